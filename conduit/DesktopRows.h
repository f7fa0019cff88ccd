#pragma once
// The desktop statements that apply one handheld record to its desktop table and mirror table.
// Each is built as Jet SQL text and run on the run's connection; a statement that fails is
// logged as "Failure: <statement>" and answers 1.
#include "OdbcAccess.h"
#include "SyncRun.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct HandheldLayout;
struct PalmRecordEntry;
struct SyncFieldDescription;
struct SyncTableDescription;

// A column name as every statement writes it: "[" name "]".
std::string Bracketed(const std::string& column);

// The field of the record as the value a desktop statement is given: NULL for a date the
// handheld holds as no date.
SqlValue FieldValue(const HandheldLayout& layout, const SyncFieldDescription& field,
                    const std::vector<std::uint8_t>& record);
// The same as the desktop SQL literal the log shows.
std::string FieldLiteral(const HandheldLayout& layout, const SyncFieldDescription& field,
                         const std::vector<std::uint8_t>& record);

// The record's HandheldTimeStamp as "YYYY-MM-DD HH:MM:SS" (each byte read as a signed number).
std::string HandheldStampText(const std::vector<std::uint8_t>& record);

// Makes the record's HandheldTimeStamp one second later.
void StampOneSecondLater(std::vector<std::uint8_t>& record);

// Looks the record's desktop row up by its key fields. On success found tells whether a row
// exists; its stamp goes to the table's desktopStamp and its values to the fields' value texts.
// 1 when the lookup failed (logged).
int FindPCRow(const SyncRun& run, SyncTableDescription& table, PalmRecordEntry& entry, bool& found);

// 1: the desktop row found last is newer than the record; 0: same time; 2: the record is newer
// (always when the desktop row has no stamp).
int ComparePCTimestamp(const SyncTableDescription& table, const PalmRecordEntry& entry);

// Deletes the record's desktop row with the rows that belong to it alone (a patient's visiting
// doctors), as the desktop program's own delete does.
int DeletePCRow(const SyncRun& run, SyncTableDescription& table, PalmRecordEntry& entry);
// Whether rows of other tables keep the record's desktop row from being deleted, as the desktop
// program's own delete refuses a patient who has charges; a refusal is logged. 0, or 1 when they
// could not be counted (logged).
int RefuseDeletionInUse(const SyncRun& run, SyncTableDescription& table, PalmRecordEntry& entry, bool& refused);
// The tables whose rows name a row of the table by its key field, as a patient's charges and
// visiting doctors name their patient.
std::vector<std::string> TablesNaming(const SyncTableDescription& table, const SyncFieldDescription& key);
// The fields of the table that tell two of its rows apart as two persons when their keys do not
// (a patient's names and birth date), by index of the table's fields; none for other tables.
std::vector<std::size_t> IdentityFields(const SyncTableDescription& table);
// Inserts the record into the desktop table (its autonumber field, if any, read back into the
// record). The caller writes the record back to the handheld.
int InsertPCRow(const SyncRun& run, SyncTableDescription& table, PalmRecordEntry& entry);
// Updates the compared fields of the desktop row that assigned marks (by index of the table's
// fields), and its stamp when stamped; with nothing to assign there is no statement. The caller
// writes the record back.
int UpdatePCRow(const SyncRun& run, SyncTableDescription& table, PalmRecordEntry& entry,
                const std::vector<bool>& assigned, bool stamped);

// What the handheld was last given or sent of a record, as its mirror row holds it.
struct MirrorRow {
    bool found = false;               // false when the mirror has no row for the record
    std::string stamp;                // T6 text, empty for none
    std::vector<std::string> values;  // the compared fields' values, by index of the table's fields
};

// Reads the record's mirror row. 0, or 1 when the mirror could not be read (logged).
int ReadMirrorRow(const SyncRun& run, const SyncTableDescription& table, std::uint32_t recordId, MirrorRow& row);

// How many mirror rows say that the run's handheld holds the record under its key. 0, or 1 when
// they could not be counted (logged).
int CountMirrorRows(const SyncRun& run, const SyncTableDescription& table, const PalmRecordEntry& entry,
                    std::size_t& count);

int InsertMirrorRow(const SyncRun& run, SyncTableDescription& table, std::uint32_t recordId,
                    std::vector<std::uint8_t>& bytes);
int DeleteMirrorRow(const SyncRun& run, const SyncTableDescription& table, std::uint32_t recordId);
// Removes every mirror row of the run's handheld.
int PurgePCRows(const SyncRun& run, const SyncTableDescription& table);

// The number in the first column of the query's one row (a COUNT), with the values of its "?". 0,
// or 1 when the query failed (logged "Failure: <statement>") or gave no row.
int CountDesktopRows(const SyncRun& run, const std::string& sql, const SqlValues& values, std::size_t& count);

// Runs a statement without rows, with the values of its "?"; logs "Failure: <statement>" when it
// fails. 0 or 1.
int RunDesktopStatement(const SyncRun& run, const std::string& sql, const SqlValues& values = {});
