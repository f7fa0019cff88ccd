#include "HotSyncLogReader.h"

#include "HotSyncLogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

namespace hotsync {

namespace {

// What the log holds from offset on; empty when there is no log.
std::string logFrom(std::uintmax_t offset)
{
    const int descriptor = openHotSyncLog(O_RDONLY);
    if (descriptor < 0)
        return {};
    std::string bytes;
    char block[65536];
    ssize_t count = 0;
    off_t at = static_cast<off_t>(offset);
    while ((count = ::pread(descriptor, block, sizeof block, at)) != 0) {
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            break;
        bytes.append(block, static_cast<std::size_t>(count));
        at += count;
    }
    ::close(descriptor);
    return bytes;
}

}  // namespace

bool startHotSyncLogRun(std::uintmax_t& start, std::string& error)
{
    const bool kept = keepHotSyncLogBounded();
    if (!kept)
        error = "The HotSync log " + hotSyncLogPath() + " could not be kept within its bound: " + std::strerror(errno);
    start = 0;
    const int descriptor = openHotSyncLog(O_RDONLY);
    struct stat status {};
    if (descriptor >= 0 && ::fstat(descriptor, &status) == 0)
        start = static_cast<std::uintmax_t>(status.st_size);
    if (descriptor >= 0)
        ::close(descriptor);
    return kept;
}

std::vector<std::string> hotSyncLogTextsFrom(std::uintmax_t offset)
{
    std::vector<std::string> texts;
    std::istringstream log(logFrom(offset));
    const std::string textEntry = "\tText\t";
    std::string line;
    while (std::getline(log, line)) {
        std::size_t at = line.find(textEntry);
        if (at != std::string::npos)
            texts.push_back(line.substr(at + textEntry.size()));
    }
    return texts;
}

}  // namespace hotsync
