#pragma once
// The HotSync manager's side of the HotSync log: it keeps the log within its bound between
// HotSyncs and reads back what a run wrote to it.
#include <cstdint>
#include <string>
#include <vector>

namespace hotsync {

// Keeps the log within its bound before a run (false with the reason when it could not be), and
// gives where the entries of the run that starts next will begin.
bool startHotSyncLogRun(std::uintmax_t& start, std::string& error);

// The texts of the plain-text entries written from offset on, in order.
std::vector<std::string> hotSyncLogTextsFrom(std::uintmax_t offset);

}  // namespace hotsync
