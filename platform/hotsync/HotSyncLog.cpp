#include "HotSyncLog.h"

#include "HotSyncLogFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

// A text longer than this (a statement with a huge value, a path of megabytes) is cut, so that one
// entry cannot fill the log.
constexpr std::size_t kLongestEntry = 4096;

const char* activityName(int32_t activity)
{
    switch (activity) {
    case LOG_TEXT:
        return "Text";
    case LOG_SYNC_STARTED:
        return "SyncStarted";
    case LOG_SYNC_FINISHED:
        return "SyncFinished";
    case LOG_SYNC_ABORTED:
        return "SyncAborted";
    default:
        return nullptr;
    }
}

// Written with snprintf: std::to_string would make the library one that cannot be unloaded.
std::string cutMark(std::size_t length)
{
    char text[64];
    std::snprintf(text, sizeof text, " [cut from %zu characters]", length);
    return text;
}

std::string timeNow()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

extern "C" int32_t LogAddEntry(const char* text, int32_t activity, int32_t)
{
    const char* activityText = activityName(activity);
    if (text == nullptr || activityText == nullptr)
        return 1;
    std::string entry(text);
    if (entry.size() > kLongestEntry)
        entry = entry.substr(0, kLongestEntry) + cutMark(entry.size());
    std::replace(entry.begin(), entry.end(), '\n', ' ');
    std::replace(entry.begin(), entry.end(), '\r', ' ');
    std::string line = timeNow() + "\t" + activityText + "\t" + entry + "\n";

    const int descriptor = hotsync::openHotSyncLog(O_WRONLY | O_APPEND);
    if (descriptor < 0)
        return 1;
    // Writers share the log; keeping it within its bound takes it alone. One write of the whole
    // line to a file opened for appending keeps entries whole.
    const bool written = ::flock(descriptor, LOCK_SH) == 0 &&
                         ::write(descriptor, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    const bool closed = ::close(descriptor) == 0;
    return written && closed ? 0 : 1;
}
