#pragma once
// The HotSync log's file, which holds patient data. It and its folder (the HotSync directory) are
// the user's alone, and the file is never reached through a link or anything else planted at its
// path. Its writers share it; keeping it within its bound takes it alone.
#include <cstdint>
#include <string>

namespace hotsync {

// The size past which the log keeps only its newest whole lines, up to half of it.
inline constexpr std::uintmax_t kHotSyncLogBound = 1024 * 1024;

std::string hotSyncLogPath();

// Opens the log with the access flags (O_RDONLY, O_RDWR, or O_WRONLY | O_APPEND). Writing creates
// the file (0600) and its folder (0700), makes an existing folder or file of the user's
// owner-only, and replaces a link or any other thing than a plain file of the user's own at the
// path by a new log. The descriptor, or -1 with errno set.
int openHotSyncLog(int accessFlags);

// The log's size, and what it holds from offset on (as much as can be read); 0 and empty when
// there is no log to read.
std::uintmax_t hotSyncLogSize();
std::string hotSyncLogFrom(std::uintmax_t offset);

// Keeps the log within its bound: past it, the log keeps only its newest whole lines, up to half
// the bound. Between HotSyncs, so that no run loses a line of its own. False with errno set.
bool keepHotSyncLogBounded();

}  // namespace hotsync
