/*
 * Trims the HotSync log before a run, then records its size as the run's start offset. After the
 * run, the log is read from that offset, and the text after the first "\tText\t" marker in each
 * line is kept. Lines without the marker are skipped.
 */
#include "HotSyncLogReader.h"

#include "HotSyncLogFile.h"

#include <cerrno>
#include <cstring>
#include <sstream>

namespace hotsync {

bool startHotSyncLogRun(std::uintmax_t& start, std::string& error)
{
    const bool kept = keepHotSyncLogBounded();
    if (!kept)
        error = "The HotSync log " + hotSyncLogPath() + " could not be kept within its bound: " + std::strerror(errno);
    // The size is taken after trimming, even when trimming failed, so the offset matches the log
    // as it now stands.
    start = hotSyncLogSize();
    return kept;
}

std::vector<std::string> hotSyncLogTextsFrom(std::uintmax_t offset)
{
    std::vector<std::string> texts;
    std::istringstream log(hotSyncLogFrom(offset));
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
