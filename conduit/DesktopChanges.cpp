/*
 * Sends one synced table's desktop database changes to one handheld in three passes. For each
 * pass, passSql builds a query against the mirror table of what this handheld (PDTId) holds. The
 * passes find desktop rows with no mirror row, joined rows whose compared fields or stamp differ,
 * and mirror rows with no desktop row. The Fetch functions read each result row's stamp, values
 * and record id into the table description. The pass loops then write, overwrite or delete the
 * handheld record, list it in table.records with a status and renew its mirror row. Each change
 * first takes the desktop write lock; when that fails, ApplyDesktopChanges returns
 * kDesktopChangedMeanwhile.
 */
#include "DesktopChanges.h"

#include "ConduitLog.h"
#include "ConduitMessages.h"
#include "DesktopRows.h"
#include "FetchedRow.h"
#include "FieldConversion.h"
#include "HandheldLayout.h"
#include "OdbcAccess.h"
#include "PalmRecordEdits.h"
#include "SyncManager.h"
#include "SyncStatus.h"
#include "TableDescription.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Buffer sizes handed to GetColumnByName, one for the stamp and one for each field value.
constexpr std::size_t kStampTextSize = 30;
constexpr std::size_t kValueTextSize = 100;

// Results of the Fetch functions. Only kFetched means the row's columns were read, and only
// kNoMoreRows ends a pass loop.
enum FetchResult : int { kFetched = 0, kNoMoreRows = 1, kNoRecordId = 2, kNoStamp = 3, kNoValue = 4 };

// "<prefix>[F1]<operator><other>.[F1]" for each field that passes the filter, joined.
template <typename Filter>
std::string fieldList(const SyncTableDescription& table, Filter filter, const std::string& prefix,
                      const std::string& comparison, const std::string& separator)
{
    std::string text;
    for (const SyncFieldDescription& field : table.fields) {
        if (!filter(field))
            continue;
        // The separator goes only before the second and later fields. With prefix "M.", comparison
        // "=D." and separator " AND ", key fields A and B give "M.[A]=D.[A] AND M.[B]=D.[B]".
        text += (text.empty() ? "" : separator) + prefix + Bracketed(field.desktopColumn);
        if (!comparison.empty())
            text += comparison + Bracketed(field.desktopColumn);
    }
    return text;
}

bool anyField(const SyncFieldDescription&) { return true; }
// Every field that is not compared is part of the key that pairs a desktop row with its mirror
// row.
bool matchField(const SyncFieldDescription& field) { return field.kind != FieldKind::Compared; }
bool comparedField(const SyncFieldDescription& field) { return field.kind == FieldKind::Compared; }

std::string extraCondition(const SyncTableDescription& table)
{
    // Returned ready to append to a WHERE clause, or empty when the table has no extra condition.
    return table.extraCondition.empty() ? "" : " AND " + table.extraCondition;
}

// Jet compares texts without regard to case; StrComp with 0 compares exactly, so that a change
// of letter case alone is sent too. A stamp that differs from the mirror's (NULL on one side
// included) is a change too, even with the same values: the desktop program stamps every save of
// a row, and a save may have changed only its sub-rows, which have no mirror of their own.
std::string changedRowConditions(const SyncTableDescription& table)
{
    std::vector<std::string> conditions;
    for (const SyncFieldDescription& field : table.fields)
        if (comparedField(field))
            conditions.push_back("StrComp(" + table.mirrorTable + "." + Bracketed(field.desktopColumn) + ", " +
                                 table.readTable + "." + Bracketed(field.desktopColumn) + ", 0)<>0");
    if (!table.timeStampColumn.empty()) {
        const std::string mirrored = table.mirrorTable + "." + Bracketed(table.timeStampColumn);
        const std::string desktop = table.readTable + "." + Bracketed(table.timeStampColumn);
        // The two NULL tests are needed because a comparison with NULL is never true, so <> alone
        // would miss a stamp that is set or cleared on only one side.
        conditions.push_back(mirrored + "<>" + desktop);
        conditions.push_back(mirrored + " IS NULL AND " + desktop + " IS NOT NULL");
        conditions.push_back(mirrored + " IS NOT NULL AND " + desktop + " IS NULL");
    }
    std::string text;
    for (const std::string& condition : conditions)
        text += (text.empty() ? "" : " OR ") + condition;
    return text;
}

std::string passSql(int pass, std::uint32_t pdtId, const SyncTableDescription& table)
{
    const std::string& t1 = table.readTable;
    const std::string& t3 = table.mirrorTable;
    const std::string id = std::to_string(pdtId);
    const bool stamped = !table.timeStampColumn.empty();
    // New rows are desktop rows that have no mirror row for this handheld under the same key; the
    // extra condition limits which desktop rows count.
    if (pass == kPassNewRows)
        return "SELECT " + (stamped ? Bracketed(table.timeStampColumn) + "," : "") +
               fieldList(table, anyField, "", "", ",") + " FROM " + t1 + " WHERE NOT EXISTS ( SELECT * FROM " + t3 +
               " WHERE " + fieldList(table, matchField, "", "=" + t1 + ".", " AND ") + " AND PDTId = " + id + ")" +
               extraCondition(table);
    // Changed rows are desktop rows joined to this handheld's mirror rows on the key, kept when a
    // compared field or the stamp differs. PDTRecordId names the handheld record to overwrite.
    if (pass == kPassChangedRows)
        return "SELECT " + (stamped ? t1 + "." + Bracketed(table.timeStampColumn) + "," : "") +
               fieldList(table, anyField, t1 + ".", "", ",") + ",PDTRecordId FROM " + t3 + " INNER JOIN " + t1 +
               " ON " + fieldList(table, matchField, t3 + ".", "=" + t1 + ".", " AND ") + " WHERE PDTId = " + id +
               " AND (" + changedRowConditions(table) + ")";
    // Any other pass gives the deleted rows: mirror rows of this handheld with no matching desktop
    // row. The extra condition sits inside the subquery, so a desktop row that stops meeting it is
    // treated as deleted.
    return "SELECT PDTRecordId FROM " + t3 + " WHERE PDTId = " + id + " AND NOT EXISTS ( SELECT " +
           (stamped ? Bracketed(table.timeStampColumn) + "," : "") + fieldList(table, anyField, "", "", ",") +
           " FROM " + t1 + " WHERE " + fieldList(table, matchField, "", "=" + t3 + ".", " AND ") +
           extraCondition(table) + ")";
}

int fetchRow(SQLHSTMT statement)
{
    // Any false from FetchNextRow ends the pass as if the rows had run out.
    return FetchNextRow(statement) ? kFetched : kNoMoreRows;
}

int readStampAndValues(SQLHSTMT statement, SyncTableDescription& table)
{
    // Cleared first so that a table without a stamp column carries an empty stamp.
    table.desktopStamp.clear();
    if (!table.timeStampColumn.empty() &&
        GetColumnByName(statement, table.timeStampColumn, table.desktopStamp, kStampTextSize) != 0) {
        ConduitLog("Fail to retrieve TS data from " + table.readTable);
        return kNoStamp;
    }
    for (SyncFieldDescription& field : table.fields) {
        // Stops at the first column that cannot be read; the fields after it keep the values of
        // the previous row.
        if (GetColumnByName(statement, field.desktopColumn, field.value, kValueTextSize) != 0) {
            ConduitLog("Fail to retrieve " + field.desktopColumn + " from row");
            return kNoValue;
        }
    }
    return kFetched;
}

int readRecordId(SQLHSTMT statement, std::uint32_t& recordId)
{
    std::string text;
    if (GetColumnByName(statement, "PDTRecordId", text, kValueTextSize) != 0) {
        ConduitLog("Fail to retrieve PDTRecordId from row");
        return kNoRecordId;
    }
    // strtoul gives 0 for text that does not start with a number.
    recordId = static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
    return kFetched;
}

// Writes the fetched desktop row to the handheld over base (record id 0: a new record), lists
// it with its status and renews its mirror row. False when the desktop's write lock could not be
// taken first: nothing was written.
bool sendDesktopRow(const SyncRun& run, SyncTableDescription& table, std::uint32_t recordId,
                    std::vector<std::uint8_t> base, std::int32_t status)
{
    // Nothing is written without the lock, and the false return ends the pass.
    if (TakeWriteLock(*run.connection) != 0)
        return false;
    if (WriteDesktopRowToPalm(table, recordId, base) != 0) {
        ConduitLog("Update from PC Failed");
        // A failed write is logged and passed over. The row is not listed and its mirror row is
        // not renewed, so the pass query of a later sync finds the row again.
        return true;
    }
    table.records.push_back(PalmRecordEntry{recordId, false, status, base});
    // The old mirror row is deleted before the new one is inserted with the listed bytes; if the
    // delete fails, the insert is skipped.
    if (DeleteMirrorRow(run, table, recordId) != 0)
        ConduitLog("Delete Failed");
    else if (InsertMirrorRow(run, table, recordId, table.records.back().bytes) != 0)
        ConduitLog("InsertVX Failed");
    return true;
}

// The passes answer false when the desktop's write lock could not be taken before the first change.
bool sendNewRows(const SyncRun& run, SyncTableDescription& table, SQLHSTMT statement)
{
    const HandheldLayout& layout = ReadTableLayout(table);
    for (;;) {
        SyncYieldCycles(1);
        int fetched = FetchNewPCRow(statement, table);
        if (fetched == kNoMoreRows)
            return true;
        // A row whose columns could not be read is skipped, and the loop goes on to the next row.
        if (fetched != kFetched)
            continue;
        std::vector<std::uint8_t> record;
        // A new handheld record starts from the layout's default bytes and is written under record
        // id 0.
        SetRecordDefaults(layout, record);
        if (!sendDesktopRow(run, table, 0, record, kStatusNewFromDesktop))
            return false;
    }
}

// Whether the record's mirror row holds the fetched desktop row as the handheld stores it: its
// stamp, and its compared fields. A value the handheld cannot hold whole (longer than its field,
// or with characters outside the code page) always differs in the database, yet sending it again
// would change nothing.
bool mirrorHoldsFetchedRow(const SyncRun& run, const SyncTableDescription& table, const HandheldLayout& layout,
                           std::uint32_t recordId)
{
    MirrorRow mirrored;
    if (ReadMirrorRow(run, table, recordId, mirrored) != 0)
        return false;
    // A missing mirror row or a different stamp already means a change. The loop below stops at
    // the first compared field that differs.
    bool same = mirrored.found && mirrored.stamp == table.desktopStamp;
    for (std::size_t i = 0; same && i < table.fields.size(); ++i) {
        const SyncFieldDescription& field = table.fields[i];
        // mirrored.values runs parallel to table.fields, while descriptorIndex picks the handheld
        // field. at() throws on an index outside the layout.
        same = !comparedField(field) || SameWhenStored(layout.fields.at(static_cast<std::size_t>(field.descriptorIndex)),
                                                       field.value, mirrored.values[i]);
    }
    return same;
}

bool sendChangedRows(const SyncRun& run, SyncTableDescription& table, SQLHSTMT statement)
{
    const HandheldLayout& layout = ReadTableLayout(table);
    for (;;) {
        SyncYieldCycles(1);
        std::uint32_t recordId = 0;
        int fetched = FetchChangedPCRow(statement, table, recordId);
        if (fetched == kNoMoreRows)
            return true;
        // Skipped when mirrorHoldsFetchedRow finds nothing new for the handheld. A failed mirror
        // read counts as a change, so the row is sent.
        if (fetched != kFetched || mirrorHoldsFetchedRow(run, table, layout, recordId))
            continue;
        std::vector<std::uint8_t> record;
        // The current handheld record is the base that the desktop values are written over. If it
        // cannot be read, the layout defaults are used instead.
        if (ReadPalmRecordById(table, recordId, record) != SYNC_OK)
            SetRecordDefaults(layout, record);
        if (!sendDesktopRow(run, table, recordId, record, kStatusOverwrittenFromDesktop))
            return false;
    }
}

bool removeDeletedRows(const SyncRun& run, SyncTableDescription& table, SQLHSTMT statement)
{
    for (;;) {
        SyncYieldCycles(1);
        std::uint32_t recordId = 0;
        int fetched = FetchDeletedPCRow(statement, recordId);
        if (fetched == kNoMoreRows)
            return true;
        if (fetched != kFetched)
            continue;
        // The lock is taken for each deleted row before anything is removed.
        if (TakeWriteLock(*run.connection) != 0)
            return false;
        // When the mirror row cannot be deleted, the handheld record is left in place too.
        if (DeleteMirrorRow(run, table, recordId) != 0) {
            ConduitLog("Delete Failed");
            continue;
        }
        // The record is listed with its bytes so that its sub-records follow it off the handheld.
        std::vector<std::uint8_t> record;
        if (ReadPalmRecordById(table, recordId, record) == SYNC_OK)
            table.records.push_back(PalmRecordEntry{recordId, false, kStatusDeletedFromDesktop, record});
        // The handheld record is deleted even when it could not be read and so was not listed.
        DeletePalmRecord(table, recordId);
    }
}

}  // namespace

int SolicitaFilasCambiadasEnPC(int pass, OdbcConnection& connection, std::uint32_t pdtId, SyncTableDescription& table,
                               SQLHSTMT& statement)
{
    // Opens the query of the given pass on statement. If the query cannot be opened, it logs and
    // shows the SQL and returns 2; otherwise it returns 0.
    const std::string sql = passSql(pass, pdtId, table);
    if (OpenQuery(connection, statement, sql) != 0) {
        ConduitLog("SolicitaFilasCambiadasEnPC Failure: " + sql);
        ConduitMessageBox(sql, "Error en SolicitaCambios");
        return 2;
    }
    return 0;
}

int FetchNewPCRow(SQLHSTMT statement, SyncTableDescription& table)
{
    int fetched = fetchRow(statement);
    return fetched == kFetched ? readStampAndValues(statement, table) : fetched;
}

int FetchChangedPCRow(SQLHSTMT statement, SyncTableDescription& table, std::uint32_t& recordId)
{
    // The stamp and values are read before the record id, and the code of the first failure is
    // returned.
    int fetched = fetchRow(statement);
    if (fetched == kFetched)
        fetched = readStampAndValues(statement, table);
    return fetched == kFetched ? readRecordId(statement, recordId) : fetched;
}

int FetchDeletedPCRow(SQLHSTMT statement, std::uint32_t& recordId)
{
    int fetched = fetchRow(statement);
    return fetched == kFetched ? readRecordId(statement, recordId) : fetched;
}

void CloseChangesQuery(OdbcConnection& connection, SQLHSTMT statement)
{
    // A statement that was never opened is left alone.
    if (statement != SQL_NULL_HSTMT)
        CloseQuery(connection, statement);
}

void IndexMirrorTable(const SyncRun& run, const SyncTableDescription& table)
{
    // The index covers PDTId and the key columns the passes match on; a table without key fields
    // gets no index.
    const std::string matchColumns = fieldList(table, matchField, "", "", ", ");
    if (!matchColumns.empty())
        RunDesktopStatement(run, "CREATE INDEX IF NOT EXISTS " + Bracketed(table.mirrorTable + "ByPDTKey") + " ON " +
                                     table.mirrorTable + " (PDTId, " + matchColumns + ")");
}

int ApplyDesktopChanges(const SyncRun& run, SyncTableDescription& table)
{
    // The passes run in this order: new rows, then changed rows, then deleted rows.
    for (int pass : {kPassNewRows, kPassChangedRows, kPassDeletedRows}) {
        if (pass == kPassChangedRows && !table.hasComparedField && table.timeStampColumn.empty())
            continue;
        SyncYieldCycles(1);
        SQLHSTMT statement = SQL_NULL_HSTMT;
        if (SolicitaFilasCambiadasEnPC(pass, *run.connection, run.pdtId, table, statement) != 0) {
            ConduitLog("Error asking for PC changes");
            // A query that cannot be opened ends the remaining passes, and 0 is returned.
            return 0;
        }
        bool lockTaken = true;
        if (pass == kPassNewRows)
            lockTaken = sendNewRows(run, table, statement);
        else if (pass == kPassChangedRows)
            lockTaken = sendChangedRows(run, table, statement);
        else
            lockTaken = removeDeletedRows(run, table, statement);
        // The statement is closed before the lock result is checked, so it is released on both
        // paths.
        CloseChangesQuery(*run.connection, statement);
        if (!lockTaken)
            return kDesktopChangedMeanwhile;
    }
    return 0;
}
