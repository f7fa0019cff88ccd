#pragma once
// The log lines that tell what one side lost when the HotSync settled a change both sides made:
// a deletion undone by the other side's later change, a field both changed, or sub-rows the
// other side's newer record replaced.
#include "SyncRun.h"

#include <string>

struct HandheldFieldDescriptor;
struct PalmRecordEntry;
struct SyncFieldDescription;
struct SyncTableDescription;

// The record the handheld deleted comes back from the desktop, which changed its row later. Read
// before the desktop's row goes over the record.
std::string DeletionUndoneText(const SyncTableDescription& table, const PalmRecordEntry& entry);

// Logs that the record just inserted brings back a row the desktop deleted: one the mirror says
// the handheld was given under this key (table.mirroredRecordIds, then its mirror row). A mirror
// that cannot be read leaves it unsaid (logged).
void LogRowBroughtBack(const SyncRun& run, const SyncTableDescription& table, const PalmRecordEntry& entry);

// Both sides changed the field since the handheld was last given the record: the newer side's
// value replaces the other's. field.value holds the desktop's value.
std::string FieldConflictText(const SyncTableDescription& table, const PalmRecordEntry& entry,
                              const SyncFieldDescription& field, bool handheldNewer);

// The handheld's newer change of the parent record replaced the record's desktop sub-rows; this
// one, whose values ValuesText gives, the handheld did not hold.
std::string SubRowReplacedText(const SyncTableDescription& parent, const PalmRecordEntry& entry,
                               const SyncTableDescription& sub, const std::string& rowValues);
