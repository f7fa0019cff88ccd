#include "SubTables.h"

#include "ConduitLog.h"
#include "DesktopRows.h"
#include "FetchedRow.h"
#include "FieldConversion.h"
#include "HandheldLayout.h"
#include "OdbcAccess.h"
#include "PalmRecordEdits.h"
#include "PalmTables.h"
#include "RecordRefusals.h"
#include "ResolutionLog.h"
#include "SyncManager.h"
#include "SyncStatus.h"
#include "TableDescription.h"

#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::size_t kValueTextSize = 100;

// "[sub F1]=?" for every linked parent field, joined by " AND ", with the parent record's values in
// values.
std::string linkConditions(const SyncTableDescription& parent, const std::vector<std::uint8_t>& parentRecord,
                           const SyncTableDescription& sub, SqlValues& values)
{
    const HandheldLayout& layout = ReadTableLayout(parent);
    std::string text;
    for (const SyncFieldDescription& field : parent.fields) {
        if (field.subTableLink >= 0) {
            text += (text.empty() ? "" : " AND ") +
                    Bracketed(sub.fields[static_cast<std::size_t>(field.subTableLink)].desktopColumn) + "=?";
            values.push_back(FieldValue(layout, field, parentRecord));
        }
    }
    return text;
}

// Both sides of a link key: fields as desktop literals, each ended by a zero byte, which no
// literal holds.
void appendToKey(std::string& key, const std::string& literal)
{
    key += literal;
    key += '\0';
}

// The parent's key fields as a record holds them, in one text; heldAs gives the record's field
// that holds each.
template <typename HeldAs>
std::string linkKey(const SyncTableDescription& parent, const HandheldLayout& layout,
                    const std::vector<std::uint8_t>& bytes, HeldAs heldAs)
{
    std::string key;
    for (const SyncFieldDescription& field : parent.fields)
        if (IsKeyField(field))
            appendToKey(key, FieldLiteral(layout, heldAs(field), bytes));
    return key;
}

// The sub-table's records by the key of their parent.
using RecordsByKey = std::unordered_map<std::string, std::vector<std::size_t>>;

RecordsByKey recordsByParentKey(const SyncTableDescription& parent, SyncTableDescription& sub)
{
    RecordsByKey byKey;
    for (std::size_t i = 0; i < sub.records.size(); ++i)
        byKey[SubRecordKey(parent, sub, sub.records[i].bytes)].push_back(i);
    return byKey;
}

// Reads the fetched sub-row into the sub-table's value texts; false when a column cannot be read (logged).
bool readSubRow(SQLHSTMT statement, SyncTableDescription& sub)
{
    for (SyncFieldDescription& field : sub.fields) {
        if (GetColumnByName(statement, field.desktopColumn, field.value, kValueTextSize) != 0) {
            ConduitLog("Fail to retrieve " + field.desktopColumn + " from row");
            return false;
        }
    }
    return true;
}

// Calls onRow for every desktop sub-row of the parent record, read into the sub-table's value
// texts, with a new record of the sub-table's defaults; a row that cannot be read is skipped.
void forEachDesktopSubRow(const SyncRun& run, const SyncTableDescription& parent,
                          const std::vector<std::uint8_t>& parentRecord, SyncTableDescription& sub,
                          const std::function<void(std::vector<std::uint8_t>& record)>& onRow)
{
    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (SolicitaFilasSubTablaPC(*run.connection, parent, parentRecord, sub, statement) != 0) {
        ConduitLog("Error asking SubTable rows");
        return;
    }
    const HandheldLayout& layout = ReadTableLayout(sub);
    while (FetchNextRow(statement)) {
        if (!readSubRow(statement, sub))
            continue;
        std::vector<std::uint8_t> record;
        SetRecordDefaults(layout, record);
        onRow(record);
    }
    CloseQuery(*run.connection, statement);
}

// Writes every desktop sub-row of the parent record to the handheld as a new record.
void sendDesktopSubRows(const SyncRun& run, const SyncTableDescription& parent,
                        const std::vector<std::uint8_t>& parentRecord, SyncTableDescription& sub)
{
    forEachDesktopSubRow(run, parent, parentRecord, sub, [&sub](std::vector<std::uint8_t>& record) {
        std::uint32_t recordId = 0;
        if (WriteDesktopRowToPalm(sub, recordId, record) != 0)
            ConduitLog("Update from PC Failed");
    });
}

// The handheld's newer change of the parent replaces its desktop sub-rows by the handheld's
// records of it: a row the handheld does not hold leaves the desktop with no other trace, so the
// log names it. One it holds marked deleted, the handheld deleted itself.
void logDesktopSubRowsReplaced(const SyncRun& run, const SyncTableDescription& parent, const PalmRecordEntry& entry,
                               SyncTableDescription& sub, const std::vector<std::size_t>& handheldRecords)
{
    std::set<std::string> heldRows;
    for (std::size_t index : handheldRecords)
        heldRows.insert(ValuesText(sub, sub.records[index].bytes));
    forEachDesktopSubRow(run, parent, entry.bytes, sub, [&](std::vector<std::uint8_t>& record) {
        ConvertDesktopValues(sub, record);
        const std::string values = ValuesText(sub, record);
        if (heldRows.count(values) == 0)
            ConduitLog(SubRowReplacedText(parent, entry, sub, values));
    });
}

// The sub-records of a parent that the run gave an id of its own take it too.
void followNewKey(const SyncTableDescription& parent, const PalmRecordEntry& entry, SyncTableDescription& sub)
{
    const HandheldLayout& subLayout = ReadTableLayout(sub);
    for (PalmRecordEntry& record : sub.records) {
        if (SubRecordKey(parent, sub, record.bytes) != entry.formerKey)
            continue;
        for (const SyncFieldDescription& field : parent.fields) {
            if (field.subTableLink < 0)
                continue;
            // Only a numbered key is given an id of its own.
            const SqlValue id = FieldValue(ReadTableLayout(parent), field, entry.bytes);
            const auto* number = std::get_if<std::int64_t>(&id);
            if (number == nullptr)
                continue;
            std::string idText = std::to_string(*number);
            const SyncFieldDescription& linked = sub.fields.at(static_cast<std::size_t>(field.subTableLink));
            ConvertField(ConversionMode::TextToRecord, record.bytes, idText,
                         subLayout.fields.at(static_cast<std::size_t>(linked.descriptorIndex)));
        }
    }
}

// Follows one parent entry that the run acted on; its key, as ParentKey gives it.
std::string followParent(const SyncRun& run, SyncTableDescription& parent, const PalmRecordEntry& entry,
                         SyncTableDescription& sub, const RecordsByKey& subRecords)
{
    const bool changedOnHandheld = entry.status == kStatusInsertedOnDesktop || entry.status == kStatusUpdatedOnDesktop;
    const auto ofParent = subRecords.find(ParentKey(parent, entry.bytes));
    static const std::vector<std::size_t> none;
    const std::vector<std::size_t>& handheldRecords = ofParent != subRecords.end() ? ofParent->second : none;
    // A row the desktop did not have until now holds no sub-rows there to lose.
    if (entry.status == kStatusUpdatedOnDesktop)
        logDesktopSubRowsReplaced(run, parent, entry, sub, handheldRecords);
    if (changedOnHandheld || entry.status == kStatusDeletedOnDesktop) {
        if (EliminaFilasSubTablaPC(*run.connection, parent, entry.bytes, sub) != 0)
            ConduitLog("Delete Failed");
    }
    for (std::size_t index : handheldRecords) {
        PalmRecordEntry& record = sub.records[index];
        if (changedOnHandheld && !record.deleted) {
            if (RefuseShortRecord(run, sub, record) || RefuseValuesTheDesktopCannotHold(run, sub, record))
                continue;
            if (InsertPCRow(run, sub, record) != 0) {
                ConduitLog("Insert Failed");
                RefuseHandheldRecord(run, sub, record, "the failure above kept it out");
            } else {
                WriteBackPalmRecord(sub, record);
            }
        } else {
            DeletePalmRecord(sub, record.recordId);
        }
    }
    if (entry.status == kStatusNewFromDesktop || entry.status == kStatusOverwrittenFromDesktop)
        sendDesktopSubRows(run, parent, entry.bytes, sub);
    return ParentKey(parent, entry.bytes);
}

// The keys of the parent records that stay on the handheld after the exchange.
std::set<std::string> keysStayingOnTheHandheld(const SyncTableDescription& parent)
{
    std::set<std::uint32_t> leaving;
    for (const PalmRecordEntry& entry : parent.records)
        if (entry.followUp == HandheldFollowUp::Removal)
            leaving.insert(entry.recordId);
    std::set<std::string> keys;
    for (const PalmRecordEntry& held : parent.heldRecords)
        if (leaving.count(held.recordId) == 0)
            keys.insert(ParentKey(parent, held.bytes));
    return keys;
}

// How many desktop rows of the parent table the sub-record's linked fields name. 0, or 1 when
// they could not be counted (logged).
int countParentRows(const SyncRun& run, const SyncTableDescription& parent, const SyncTableDescription& sub,
                    const std::vector<std::uint8_t>& bytes, std::size_t& rows)
{
    std::string conditions;
    SqlValues values;
    for (const SyncFieldDescription& field : parent.fields) {
        if (field.subTableLink < 0)
            continue;
        conditions += (conditions.empty() ? "" : " AND ") + Bracketed(field.desktopColumn) + " = ?";
        values.push_back(
            FieldValue(ReadTableLayout(sub), sub.fields.at(static_cast<std::size_t>(field.subTableLink)), bytes));
    }
    return CountDesktopRows(run, "SELECT COUNT(*) FROM " + parent.readTable + " WHERE " + conditions, values, rows);
}

// Sub-records whose parent neither the handheld (it deleted it, or an earlier HotSync removed it)
// nor the desktop holds any more: no exchange would ever reach them, so they leave the handheld.
void removeOrphans(const SyncRun& run, const SyncTableDescription& parent, SyncTableDescription& sub,
                   const RecordsByKey& subRecords, const std::set<std::string>& followed)
{
    const std::set<std::string> staying = keysStayingOnTheHandheld(parent);
    for (const auto& [key, indices] : subRecords) {
        std::size_t rows = 0;
        if (followed.count(key) != 0 || staying.count(key) != 0 ||
            countParentRows(run, parent, sub, sub.records[indices.front()].bytes, rows) != 0 || rows > 0)
            continue;
        for (std::size_t index : indices) {
            const PalmRecordEntry& record = sub.records[index];
            if (DeletePalmRecord(sub, record.recordId) == 0)
                ConduitLog(RecordName(sub, record) + " left the handheld: its parent in " + parent.readTable +
                           " is gone from the desktop");
        }
    }
}

SyncTableDescription& subTableOf(const SyncTableDescription& parent, TableDescriptionFile& file, int i)
{
    return file.subTables.at(static_cast<std::size_t>(parent.firstSubTable + i));
}

}  // namespace

int EliminaFilasSubTablaPC(OdbcConnection& connection, const SyncTableDescription& parent,
                           const std::vector<std::uint8_t>& parentRecord, const SyncTableDescription& sub)
{
    SqlValues values;
    const std::string sql =
        "DELETE FROM " + sub.readTable + " WHERE " + linkConditions(parent, parentRecord, sub, values);
    if (ExecuteSQL(connection, sql, values) != 0) {
        ConduitLog("EliminaFilasSubTablaPC Failure: " + StatementWithValues(sql, values));
        return 2;
    }
    return 0;
}

int SolicitaFilasSubTablaPC(OdbcConnection& connection, const SyncTableDescription& parent,
                            const std::vector<std::uint8_t>& parentRecord, const SyncTableDescription& sub,
                            SQLHSTMT& statement)
{
    std::string columns;
    if (!sub.timeStampColumn.empty())
        columns = Bracketed(sub.timeStampColumn) + ",";
    for (std::size_t i = 0; i < sub.fields.size(); ++i)
        columns += (i == 0 ? "" : ",") + Bracketed(sub.fields[i].desktopColumn);
    SqlValues values;
    const std::string sql =
        "SELECT " + columns + " FROM " + sub.readTable + " WHERE " + linkConditions(parent, parentRecord, sub, values);
    if (OpenQuery(connection, statement, sql, values) != 0) {
        ConduitLog("SolicitaFilasSubTablaPC Failure: " + StatementWithValues(sql, values));
        return 2;
    }
    return 0;
}

bool LinkSubTable(SyncTableDescription& parent, const SyncTableDescription& sub)
{
    for (SyncFieldDescription& field : parent.fields) {
        field.subTableLink = -1;
        if (!IsKeyField(field))
            continue;
        for (std::size_t i = 0; i < sub.fields.size() && field.subTableLink < 0; ++i)
            if (sub.fields[i].handheldName == field.handheldName)
                field.subTableLink = static_cast<int>(i);
        if (field.subTableLink < 0) {
            ConduitLog("Didn't find related key " + field.handheldName);
            return false;
        }
    }
    return true;
}

std::string ParentKey(const SyncTableDescription& parent, const std::vector<std::uint8_t>& bytes)
{
    return linkKey(parent, ReadTableLayout(parent), bytes,
                   [](const SyncFieldDescription& field) -> const SyncFieldDescription& { return field; });
}

std::string SubRecordKey(const SyncTableDescription& parent, const SyncTableDescription& sub,
                         const std::vector<std::uint8_t>& bytes)
{
    return linkKey(parent, ReadTableLayout(sub), bytes,
                   [&sub](const SyncFieldDescription& field) -> const SyncFieldDescription& {
                       return sub.fields.at(static_cast<std::size_t>(field.subTableLink));
                   });
}

int OpenSubTables(const SyncRun& run, SyncTableDescription& parent, TableDescriptionFile& file)
{
    for (int i = 0; i < parent.subTableCount; ++i) {
        SyncTableDescription& sub = subTableOf(parent, file, i);
        bool opened = OpenPalmTable(sub) == 0;
        if (!opened)
            ConduitLog("Fail to open Palm DB " + sub.handheldDatabase);
        if (!opened || !LinkSubTable(parent, sub) || (run.purgeFlag != 1 && ReadPalmTable(sub) != 0)) {
            if (opened)
                ClosePalmTable(sub);
            for (int j = 0; j < i; ++j)
                ClosePalmTable(subTableOf(parent, file, j));
            return kSubTableNotFollowed;
        }
    }
    return kSubTablesFollowed;
}

void CloseSubTables(const SyncTableDescription& parent, TableDescriptionFile& file)
{
    for (int i = 0; i < parent.subTableCount; ++i) {
        SyncTableDescription& sub = subTableOf(parent, file, i);
        ClosePalmTable(sub);
        sub.heldRecords.clear();
    }
}

int SyncSubTables(const SyncRun& run, SyncTableDescription& parent, TableDescriptionFile& file)
{
    int result = kSubTablesFollowed;
    for (int i = 0; i < parent.subTableCount; ++i) {
        SyncTableDescription& sub = subTableOf(parent, file, i);
        LinkSubTable(parent, sub);
        sub.records.clear();
        if (run.purgeFlag == 1) {
            std::int32_t error = SyncPurgeAllRecs(sub.handheldHandle);
            if (error != SYNC_OK)
                ConduitLog("Error Purging PDT data err=" + std::to_string(error));
            sub.written = true;
        } else {
            ReadAllPalmRecords(sub);
        }
        for (const PalmRecordEntry& entry : parent.records)
            if (!entry.formerKey.empty())
                followNewKey(parent, entry, sub);
        const RecordsByKey subRecords = recordsByParentKey(parent, sub);
        std::set<std::string> followed;
        for (const PalmRecordEntry& entry : parent.records)
            if (entry.status != kStatusNotActedOn)
                followed.insert(followParent(run, parent, entry, sub, subRecords));
        removeOrphans(run, parent, sub, subRecords, followed);
        if (sub.written) {
            std::int32_t error = ClearSortInfo(sub.handheldHandle);
            if (error != SYNC_OK)
                ConduitLog("Error Clearing SortInfo err=" + std::to_string(error));
        }
        if (ClosePalmTable(sub) != 0)
            result = kSubTableNotStored;
        sub.records.clear();
        sub.heldRecords.clear();
    }
    return result;
}
