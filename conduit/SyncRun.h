#pragma once
// What every step of one synchronisation run shares.
#include "OdbcAccess.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

// What a step of a table's exchange answers when it could not take the desktop's write lock before
// its first change to either side: another program changed the desktop since the exchange began
// reading it, or is changing it now. Nothing was changed; the exchange runs again.
inline constexpr int kDesktopChangedMeanwhile = 3;

struct SyncRun {
    std::unique_ptr<OdbcConnection> connection;  // from the connection to the end of the run
    std::uint32_t pdtId = 0;  // the HotSync user id of the handheld
    int purgeFlag = 0;        // 1: the desktop overwrites the handheld
    // Handheld records the run left out: each log line that refused some, with how many it names.
    // Every step may refuse a record, through RefuseHandheldRecords, with the run it was given.
    mutable std::map<std::string, std::size_t> refusedRecords;
};
