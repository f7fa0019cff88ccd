/*
 * Collects the ids of a table's single numbered key that are already in use, so that a new id can
 * be chosen that nobody holds. NumberedKey decides whether the table has such a key.
 * ReadDesktopIds and AddHandheldIds then add into one std::set that the caller owns, the desktop's
 * ids within a range and the handheld's from its held records. The set sorts the ids and merges
 * duplicates.
 */
#include "HeldIds.h"

#include "ConduitLog.h"
#include "DesktopRows.h"
#include "FetchedRow.h"
#include "FieldConversion.h"
#include "HandheldLayout.h"
#include "OdbcAccess.h"
#include "TableDescription.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Characters read for one id as text. GetColumnByIndex cuts the value to one less than this.
constexpr std::size_t kValueTextSize = 100;

}  // namespace

const SyncFieldDescription* NumberedKey(const SyncTableDescription& table)
{
    const SyncFieldDescription* key = nullptr;
    // The loop fails at the second field that IsKeyField accepts, or at any such field whose kind
    // is not FieldKind::Key, so a compound or non-K key yields null.
    for (const SyncFieldDescription& field : table.fields) {
        if (!IsKeyField(field))
            continue;
        if (key != nullptr || field.kind != FieldKind::Key)
            return nullptr;
        key = &field;
    }
    const HandheldLayout& layout = ReadTableLayout(table);
    // The descriptor index is checked against the layout first, because it indexes the layout's
    // fields on the next line.
    if (key == nullptr || key->descriptorIndex < 0 || static_cast<std::size_t>(key->descriptorIndex) >= layout.fields.size())
        return nullptr;
    const std::uint16_t type = layout.fields[static_cast<std::size_t>(key->descriptorIndex)].type;
    // Only the handheld's word and double-word types count as numbers. A key stored any other way
    // yields null.
    return type == kFieldWord || type == kFieldDoubleWord ? key : nullptr;
}

int ReadDesktopIds(const SyncRun& run, const SyncTableDescription& table, const SyncFieldDescription& key, long first,
                   long last, std::set<long>& ids)
{
    // The ids are read from the write table, then the mirror table, then every table that
    // TablesNaming returns for the key.
    std::vector<std::string> holders = {table.writeTable, table.mirrorTable};
    for (const std::string& naming : TablesNaming(table, key))
        holders.push_back(naming);
    const std::string column = Bracketed(key.desktopColumn);
    std::string sql;
    SqlValues values;
    for (const std::string& holder : holders) {
        // Each SELECT has its own pair of placeholders, so the values repeat first and last once
        // per table. With 3 tables the values are first, last, first, last, first, last. UNION
        // drops ids that appear in more than one table.
        sql += (sql.empty() ? "SELECT " : " UNION SELECT ") + column + " FROM " + holder + " WHERE " + column +
               " >= ? AND " + column + " <= ?";
        values.push_back(std::int64_t{first});
        values.push_back(std::int64_t{last});
    }
    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (OpenQuery(*run.connection, statement, sql, values) != 0) {
        ConduitLog("Failure: " + StatementWithValues(sql, values));
        return 1;
    }
    while (FetchNextRow(statement)) {
        std::string id;
        GetColumnByIndex(statement, 1, id, kValueTextSize);
        // strtol reads the text as base 10.
        ids.insert(std::strtol(id.c_str(), nullptr, 10));
    }
    CloseQuery(*run.connection, statement);
    return 0;
}

void AddHandheldIds(const SyncTableDescription& table, const SyncFieldDescription& key, std::set<long>& ids)
{
    const HandheldLayout& layout = ReadTableLayout(table);
    for (const PalmRecordEntry& held : table.heldRecords) {
        // A numbered key: a whole number.
        const SqlValue id = FieldValue(layout, key, held.bytes);
        if (const auto* number = std::get_if<std::int64_t>(&id))
            ids.insert(static_cast<long>(*number));
    }
}
