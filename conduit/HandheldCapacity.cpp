/*
 * Decides whether a table and its sub-tables can be exchanged without any handheld database going
 * past 65535 records. Cheap counts come first: the handheld's held records plus the desktop's row
 * count. Keys are read for an exact count only when that sum passes the limit. Parent keys are
 * read at most once and shared with the sub-table checks, which need them to tell which desktop
 * sub-rows belong to a parent the handheld will hold. A failed count or an excess is logged, and
 * false keeps the table out of the exchange.
 */
#include "HandheldCapacity.h"

#include "ConduitLog.h"
#include "DesktopRows.h"
#include "FetchedRow.h"
#include "FieldConversion.h"
#include "OdbcAccess.h"
#include "SubTables.h"
#include "TableDescription.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr std::size_t kMostHandheldRecords = 65535;
// Width handed to each column read, for key values and for the count column alike.
constexpr std::size_t kValueTextSize = 100;

using KeyOfRecord = std::function<std::string(std::vector<std::uint8_t>&)>;

// Names the database that overflows and the table that is skipped; returning false lets callers
// pass the result straight back.
bool refuse(const SyncTableDescription& table, const SyncTableDescription& database, std::size_t records)
{
    ConduitLog(database.handheldDatabase + " would hold up to " + std::to_string(records) +
               " records; a handheld database holds at most " + std::to_string(kMostHandheldRecords) + ". " +
               table.handheldDatabase + " was not exchanged.");
    return false;
}

bool notCounted(const SyncTableDescription& table)
{
    ConduitLog(table.handheldDatabase + " was not exchanged: the desktop rows could not be counted.");
    return false;
}

// Runs the query, whose first columns are those of fields in order, and hands each row's key (as
// keyOf gives it for a record of the layout holding those values) with the text of the column after
// them. False when the query fails (logged).
bool readKeys(const SyncRun& run, const std::string& sql, const HandheldLayout& layout,
              const std::vector<const SyncFieldDescription*>& fields, const KeyOfRecord& keyOf,
              const std::function<void(const std::string& key, const std::string& next)>& onRow)
{
    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (OpenQuery(*run.connection, statement, sql) != 0) {
        ConduitLog("Failure: " + sql);
        return false;
    }
    while (FetchNextRow(statement)) {
        std::vector<std::uint8_t> record;
        // Each row starts from a record at its defaults, so bytes that no column fills are the
        // same for every row and keys built from the record compare equal.
        SetRecordDefaults(layout, record);
        // ODBC columns count from 1; after the loop, column is the one following the fields, the
        // one handed on as next.
        int column = 1;
        for (const SyncFieldDescription* field : fields) {
            std::string value;
            GetColumnByIndex(statement, column++, value, kValueTextSize);
            ConvertField(ConversionMode::TextToRecord, record, value,
                         layout.fields.at(static_cast<std::size_t>(field->descriptorIndex)));
        }
        std::string next;
        GetColumnByIndex(statement, column, next, kValueTextSize);
        onRow(keyOf(record), next);
    }
    CloseQuery(*run.connection, statement);
    return true;
}

std::string columnList(const std::vector<const SyncFieldDescription*>& fields)
{
    std::string text;
    for (const SyncFieldDescription* field : fields)
        text += (text.empty() ? "" : ",") + Bracketed(field->desktopColumn);
    return text;
}

std::string extraCondition(const SyncTableDescription& table)
{
    return table.extraCondition.empty() ? "" : " WHERE " + table.extraCondition;
}

// The parent keys the handheld will hold: those it holds and the desktop's; newOnDesktop counts
// the desktop's keys that it does not hold yet.
bool parentKeysAfter(const SyncRun& run, SyncTableDescription& table, std::unordered_set<std::string>& keys,
                     std::size_t& newOnDesktop)
{
    std::vector<const SyncFieldDescription*> keyFields;
    for (const SyncFieldDescription& field : table.fields)
        if (IsKeyField(field))
            keyFields.push_back(&field);
    // Held keys go in first, so desktop rows the handheld already holds are not counted as new.
    for (PalmRecordEntry& held : table.heldRecords)
        keys.insert(ParentKey(table, held.bytes));
    newOnDesktop = 0;
    const auto keyOf = [&table](std::vector<std::uint8_t>& record) { return ParentKey(table, record); };
    return readKeys(run, "SELECT " + columnList(keyFields) + " FROM " + table.readTable + extraCondition(table),
                    ReadTableLayout(table), keyFields, keyOf, [&](const std::string& key, const std::string&) {
                        // insert reports a new key only once, so a key held already, or repeated
                        // among desktop rows, adds nothing.
                        if (keys.insert(key).second)
                            ++newOnDesktop;
                    });
}

// At most how many records the sub-table's database holds after the exchange.
bool subRecordsAfter(const SyncRun& run, SyncTableDescription& table, SyncTableDescription& sub,
                     const std::unordered_set<std::string>& parentKeys, std::size_t& records)
{
    LinkSubTable(table, sub);
    std::unordered_map<std::string, std::size_t> held;
    // Several held sub-records can share one parent key, so they are counted per key.
    for (PalmRecordEntry& record : sub.heldRecords)
        ++held[SubRecordKey(table, sub, record.bytes)];
    std::unordered_map<std::string, std::size_t> desktop;
    std::vector<const SyncFieldDescription*> linked;
    for (const SyncFieldDescription& field : table.fields)
        if (field.subTableLink >= 0)
            linked.push_back(&sub.fields.at(static_cast<std::size_t>(field.subTableLink)));
    const auto keyOf = [&table, &sub](std::vector<std::uint8_t>& record) { return SubRecordKey(table, sub, record); };
    const std::string columns = columnList(linked);
    // Grouping yields one row per linked value with its count in the column after them, which
    // readKeys hands on as the second argument.
    if (!readKeys(run, "SELECT " + columns + ", COUNT(*) FROM " + sub.readTable + " GROUP BY " + columns,
                  ReadTableLayout(sub), linked, keyOf, [&desktop](const std::string& key, const std::string& count) {
                      // Adds rather than sets, because different column texts can become the same
                      // key once stored, for example when cut to the field's width.
                      desktop[key] += std::strtoul(count.c_str(), nullptr, 10);
                  }))
        return false;
    records = 0;
    // Held sub-records of a parent that will not be kept, or that the desktop has none for, stay
    // on the handheld.
    for (const auto& [key, count] : held)
        if (!parentKeys.count(key) || !desktop.count(key))
            records += count;
    // For a kept parent, the larger of the two counts is the bound: 3 held and 5 on the desktop
    // give 5; 4 held and 2 give 4.
    for (const auto& [key, count] : desktop)
        if (parentKeys.count(key))
            records += std::max(count, held.count(key) ? held.at(key) : 0);
    return true;
}

}  // namespace

bool TableFitsTheHandheld(const SyncRun& run, SyncTableDescription& table, TableDescriptionFile& file)
{
    // Plain counts settle it unless the handheld and the desktop together hold more than the limit.
    std::size_t desktopRows = 0;
    // The parent count honours the table's extra condition; the sub-table count below does not.
    if (CountDesktopRows(run, "SELECT COUNT(*) FROM " + table.readTable + extraCondition(table), {}, desktopRows) != 0)
        return notCounted(table);
    std::unordered_set<std::string> parentKeys;
    bool parentKeysRead = false;
    const auto readParentKeys = [&](std::size_t& parents) {
        std::size_t newOnDesktop = 0;
        parentKeysRead = parentKeysAfter(run, table, parentKeys, newOnDesktop);
        // Overlap is counted once here: with 60000 held and 10000 desktop rows of which 9000 are
        // held, parents becomes 61000.
        parents = table.heldRecords.size() + newOnDesktop;
        return parentKeysRead;
    };
    // The plain sum is an upper bound; 60000 + 10000 = 70000 is over the limit and calls for the
    // exact count.
    std::size_t parents = table.heldRecords.size() + desktopRows;
    if (parents > kMostHandheldRecords) {
        if (!readParentKeys(parents))
            return notCounted(table);
        if (parents > kMostHandheldRecords)
            return refuse(table, table, parents);
    }
    for (int i = 0; i < table.subTableCount; ++i) {
        SyncTableDescription& sub = file.subTables.at(static_cast<std::size_t>(table.firstSubTable + i));
        std::size_t subRows = 0;
        if (CountDesktopRows(run, "SELECT COUNT(*) FROM " + sub.readTable, {}, subRows) != 0)
            return notCounted(table);
        std::size_t records = sub.heldRecords.size() + subRows;
        // Below the limit the plain sum settles it, and no keys are read.
        if (records <= kMostHandheldRecords)
            continue;
        if (!parentKeysRead && !readParentKeys(parents))
            return notCounted(table);
        // records is replaced by the exact bound worked out from the keys.
        if (!subRecordsAfter(run, table, sub, parentKeys, records))
            return notCounted(table);
        if (records > kMostHandheldRecords)
            return refuse(table, sub, records);
    }
    return true;
}
