// The open check on damaged database files: a small sound database, and the write-ahead log a
// session left behind, damaged byte by byte or cut short, opened as every program opens it. The
// open must never crash, hang or read outside the file; a refusal carries its reason, and a
// database it opens answers a query or fails with a reason.
//
// Input: byte 0 holds the flags (1: read every page, 2: the log is there, 4: the file is cut to the
// length in bytes 1 and 2); then (offset high, offset low, byte) triples, each writing its byte at
// that offset into the file and the log taken as one.
#include "JetConnection.h"
#include "Sha256.h"
#include "Workgroup.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

std::string scratchPath(const char* name)
{
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/vantora-open-fuzz-" + std::to_string(::getpid()) +
           name;
}

void require(bool condition)
{
    if (!condition)
        std::abort();
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    require(file != nullptr);
    require(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
    std::fclose(file);
}

void run(sqlite3* handle, const char* sql)
{
    require(sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK);
}

std::string hex(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0f];
    }
    return text;
}

// The files every input starts from, made once: a small sound database (a few pages of tables,
// an index, a view, a trigger and long texts), the log of a session that committed changes and
// never folded them into the file, and the workgroup file beside the database.
struct SoundFiles {
    SoundFiles()
    {
        const std::string sound = scratchPath("-sound.mdb");
        std::remove(sound.c_str());
        std::remove((sound + "-wal").c_str());
        sqlite3* handle = nullptr;
        require(sqlite3_open(sound.c_str(), &handle) == SQLITE_OK);
        run(handle, "PRAGMA page_size = 512; PRAGMA journal_mode = WAL;"
                    "CREATE TABLE Items (Code SMALLINT PRIMARY KEY, Name TEXT COLLATE NOCASE, Stamp DATETIME);"
                    "CREATE INDEX ItemsByName ON Items (Name);"
                    "CREATE VIEW Named AS SELECT Code, Name FROM Items WHERE Name IS NOT NULL;"
                    "CREATE TABLE Changes (Code SMALLINT, At DATETIME);"
                    "CREATE TRIGGER Stamped AFTER UPDATE ON Items BEGIN "
                    "INSERT INTO Changes VALUES (new.Code, '2026-12-07 08:30:05'); END;"
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                    "INSERT INTO Items SELECT i, 'Name ' || i || substr(hex(zeroblob(i * 4)), 1, i * 8), "
                    "'2026-12-07' FROM n;"
                    "PRAGMA wal_checkpoint(TRUNCATE);");
        file = readFile(sound);
        sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        run(handle, "UPDATE Items SET Name = 'Changed ' || Code WHERE Code % 3 = 0;"
                    "DELETE FROM Items WHERE Code > 35;");
        sqlite3_close(handle);
        log = readFile(sound + "-wal");
        require(file.size() > 512 && !log.empty());

        // The layout without an id, hashed once: the usual strengthening would make every open
        // slow without reaching the database sooner.
        const std::string salt = "0123456789abcdef";
        const jet::Sha256Digest digest = jet::sha256(salt + "Quivo");
        const std::string hash = hex(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
        writeFile(jet::workgroupPathFor(path), "Vantora workgroup file 1\nQuivo\t1\t" + hex(salt) + "\t" + hash + "\n");
    }

    const std::string path = scratchPath(".mdb");
    std::string file;
    std::string log;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const SoundFiles sound;
    const std::string& path = sound.path;
    if (size < 3)
        return 0;
    const std::uint8_t flags = data[0];
    const bool withLog = (flags & 2) != 0;
    std::string damaged = sound.file + (withLog ? sound.log : std::string());
    for (std::size_t at = 3; at + 3 <= size; at += 3) {
        const std::size_t offset = (std::size_t(data[at]) << 8 | data[at + 1]) % damaged.size();
        damaged[offset] = static_cast<char>(data[at + 2]);
    }
    std::string file = damaged.substr(0, sound.file.size());
    if ((flags & 4) != 0)
        file.resize(std::min(file.size(), std::size_t(data[1]) << 8 | data[2]));
    writeFile(path, file);
    std::remove((path + "-shm").c_str());
    if (withLog)
        writeFile(path + "-wal", damaged.substr(sound.file.size()));
    else
        std::remove((path + "-wal").c_str());

    jet::ConnectionSettings settings;
    settings.databasePath = path;
    settings.workgroupPath = jet::workgroupPathFor(path);
    settings.userId = "Quivo";
    settings.password = "Quivo";
    settings.checkWholeFile = (flags & 1) != 0;
    std::string error;
    const std::unique_ptr<jet::Connection> connection = jet::Connection::open(settings, error);
    if (!connection) {
        require(!error.empty());
        return 0;
    }
    jet::Rows rows;
    error.clear();
    if (!connection->query("SELECT Code, Name, Stamp FROM Items WHERE Name LIKE 'Changed%' ORDER BY Name", rows,
                           error))
        require(!error.empty());
    return 0;
}
