#pragma once
// Handheld records the run does not apply. Each refusal is one log line that names the records,
// logged once however often their table is exchanged in the run; the records stay on the handheld
// as they are, and the run ends as a failure, so that the HotSync manager tells the user.
#include "SyncRun.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PalmRecordEntry;
struct SyncTableDescription;

// Logs the line that refuses the number of records it names, unless the run logged it already.
void RefuseHandheldRecords(const SyncRun& run, std::size_t records, const std::string& text);
// Refuses one record: "Palm record <id> of <database> (<key>) was not applied: <reason>".
void RefuseHandheldRecord(const SyncRun& run, const SyncTableDescription& table, const PalmRecordEntry& entry,
                          const std::string& reason);
// How many records the run refused.
std::size_t RecordsNotApplied(const SyncRun& run);

// The record's key fields (K and A) as "<column> = <literal>", joined by " AND ".
std::string KeyText(const SyncTableDescription& table, const std::vector<std::uint8_t>& bytes);
// All of the record's fields as "<column> = <literal>", joined by ", ".
std::string ValuesText(const SyncTableDescription& table, const std::vector<std::uint8_t>& bytes);
// "Palm record <id> of <database> (<key>)".
std::string RecordName(const SyncTableDescription& table, const PalmRecordEntry& entry);

// True, refused, for a record shorter than its layout: its missing fields would reach the desktop
// as zeros, its key included, so it is never applied.
bool RefuseShortRecord(const SyncRun& run, const SyncTableDescription& table, const PalmRecordEntry& entry);
// True, refused, for a record that holds a value the desktop cannot store: a date or time that is
// none, or a key past the desktop's 16-bit columns (which would cut it to another id).
bool RefuseValuesTheDesktopCannotHold(const SyncRun& run, const SyncTableDescription& table,
                                      const PalmRecordEntry& entry);
