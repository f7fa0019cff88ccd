/*
 * Makes a uniquely named folder under the system temp directory from random 64-bit numbers and
 * removes it recursively on destruction. It also offers byte-exact file helpers, and scribbleOver
 * builds on readFile and writeFile to damage a range of a file in place.
 */
#include "TempDir.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir()
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = std::filesystem::temp_directory_path() / ("vantora-test-" + std::to_string(random()));
        // create_directory returns false when the name already exists, so a collision tries a new
        // number, up to 100 times in all.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void scribbleOver(const std::string& path, std::size_t from, std::size_t to)
{
    std::string bytes = readFile(path);
    for (std::size_t i = from; i < to && i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    writeFile(path, bytes);
}

}  // namespace testsupport
