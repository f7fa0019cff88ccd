#pragma once
// The ids of a table's key in use on either side. Each handheld makes its own from a range of the
// ids, its terminal number times 1000 and the 999 after it; the desktop makes its own from 25000
// up. An id in use anywhere is given to no one else.
#include "SyncRun.h"

#include <set>

struct SyncFieldDescription;
struct SyncTableDescription;

inline constexpr long kIdsPerTerminal = 1000;
// The desktop's own ids run from here to the largest its 16-bit columns hold (kLargestDesktopWord).
inline constexpr long kFirstDesktopId = 25000;

// The table's key field when it is its only one and a number: the id that ranges and new ids are
// counted in. Null otherwise. The table's layout must have been read (OpenPalmTable).
const SyncFieldDescription* NumberedKey(const SyncTableDescription& table);

// Adds the ids from first to last that the desktop holds for the key: in the table, in every
// handheld's mirror rows and in the rows of other tables that name it (a patient's charges). 0, or
// 1 when they could not be read (logged).
int ReadDesktopIds(const SyncRun& run, const SyncTableDescription& table, const SyncFieldDescription& key, long first,
                   long last, std::set<long>& ids);

// Adds the ids that the handheld's records of the table hold for the key (its held records).
void AddHandheldIds(const SyncTableDescription& table, const SyncFieldDescription& key, std::set<long>& ids);
