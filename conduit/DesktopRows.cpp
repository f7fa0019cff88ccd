/*
 * Turns one handheld record into bound desktop statements. FieldValue reads each field from the
 * record's bytes through the layout descriptor its description points at. keyConditions and the
 * column builders put a "?" in the text for each value, in the same order as the SqlValues they
 * fill, and RunDesktopStatement or CountDesktopRows run the result and log any failure. FindPCRow
 * leaves the desktop row's stamp and texts in the table description, where ComparePCTimestamp and
 * later callers read them. The first six bytes of a record are its stamp. kNamingRows drives both
 * the refusal of a deletion and the rows deleted along with a desktop row.
 */
#include "DesktopRows.h"

#include "ConduitLog.h"
#include "FetchedRow.h"
#include "FieldConversion.h"
#include "HandheldLayout.h"
#include "OdbcAccess.h"
#include "TableDescription.h"

#include <sqlext.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Sizes passed to the column reads: this one for stamps, the next one for field values and counts.
constexpr std::size_t kStampTextSize = 30;
constexpr std::size_t kValueTextSize = 200;

// Every field that is not compared (keys and the autonumber) is a match field: UpdatePCRow puts it
// in its WHERE, and ReadMirrorRow does not read it.
bool isMatchField(const SyncFieldDescription& field)
{
    return field.kind != FieldKind::Compared;
}

// The separator goes only between parts, and no parts give "". A leading empty part is dropped
// without a separator, so {"", "a"} gives "a".
std::string joined(const std::vector<std::string>& parts, const std::string& separator)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : separator) + part;
    return text;
}

// at() throws std::out_of_range when the description's descriptorIndex is outside the layout; a
// negative index becomes a huge size and throws too.
const HandheldFieldDescriptor& descriptorOf(const HandheldLayout& layout, const SyncFieldDescription& field)
{
    return layout.fields.at(static_cast<std::size_t>(field.descriptorIndex));
}

struct StampParts {
    int year, month, day, hour, minute, second;
};

StampParts stampParts(const std::vector<std::uint8_t>& record)
{
    // Each byte is read as signed, so 0xFF is -1 and its year is 1999. Bytes {24, 5, 6, 13, 7, 9}
    // give 2024-05-06 13:07:09.
    auto part = [&record](std::size_t i) { return static_cast<int>(static_cast<std::int8_t>(record[i])); };
    return {part(0) + 2000, part(1), part(2), part(3), part(4), part(5)};
}

// The stamp as a date and time. A stamp that is no date (the six zero bytes a row without a
// desktop stamp gets) is NULL: the database refuses it as a date, and the row would never reach
// its table or mirror.
SqlValue stampValue(const std::vector<std::uint8_t>& record)
{
    StampParts parts = stampParts(record);
    if (!IsDesktopDateTime(parts.year, parts.month, parts.day, parts.hour, parts.minute, parts.second))
        return std::monostate{};
    return StampValue{{parts.year, parts.month, parts.day}, {parts.hour, parts.minute, parts.second}};
}

// "<qualifier>.[F1] = ?" for every key field (K or A), joined by " AND ", with their values in
// values. The desktop statements qualify the columns with T1.
std::string keyConditions(const std::string& qualifier, const SyncTableDescription& table,
                          const HandheldLayout& layout, const std::vector<std::uint8_t>& record, SqlValues& values)
{
    // One value is pushed per key field, in the order of the "?" in the text, so the two stay
    // aligned after joining.
    std::vector<std::string> conditions;
    for (const SyncFieldDescription& field : table.fields) {
        if (IsKeyField(field)) {
            conditions.push_back(qualifier + "." + Bracketed(field.desktopColumn) + " = ?");
            values.push_back(FieldValue(layout, field, record));
        }
    }
    return joined(conditions, " AND ");
}

// Columns and values of an insert: the stamp, the constant columns, then the fields (the
// autonumber field only when asked). The constants stand in the text; the record's values go
// to boundValues, with "?" for each in the text.
void insertColumnsAndValues(const SyncTableDescription& table, const HandheldLayout& layout,
                            const std::vector<std::uint8_t>& record, bool withAutonumber, std::string& columns,
                            std::string& values, SqlValues& boundValues)
{
    // The constants' values go into the text as they stand and nothing is bound for them, so
    // boundValues holds exactly one value per "?". The desktop insert leaves the autonumber out
    // for the database to assign; the mirror insert keeps it, so the mirror holds the number that
    // was read back.
    std::vector<std::string> columnList;
    std::vector<std::string> valueList;
    if (!table.timeStampColumn.empty()) {
        columnList.push_back(Bracketed(table.timeStampColumn) + " ");
        valueList.push_back("?");
        boundValues.push_back(stampValue(record));
    }
    for (const ConstantColumn& constant : table.constantColumns) {
        columnList.push_back(Bracketed(constant.desktopColumn) + " ");
        valueList.push_back(constant.value);
    }
    for (const SyncFieldDescription& field : table.fields) {
        if (field.kind == FieldKind::Autonumber && !withAutonumber)
            continue;
        columnList.push_back(Bracketed(field.desktopColumn) + " ");
        valueList.push_back("?");
        boundValues.push_back(FieldValue(layout, field, record));
    }
    columns = joined(columnList, ",");
    values = joined(valueList, ",");
}

// Reads "SELECT @@IDENTITY" into the table's autonumber field of the record.
void readAutonumber(const SyncRun& run, const SyncTableDescription& table, const HandheldLayout& layout,
                    std::vector<std::uint8_t>& record)
{
    // Only the first autonumber field is read; a table without one runs no query at all.
    for (const SyncFieldDescription& field : table.fields) {
        if (field.kind != FieldKind::Autonumber)
            continue;
        // @@IDENTITY is the last autonumber inserted on the connection, so this has to follow the
        // INSERT on the same connection, with no other insert between them.
        const std::string sql = "SELECT @@IDENTITY";
        SQLHSTMT statement = SQL_NULL_HSTMT;
        // When the query cannot be opened, the record keeps its field as it was.
        if (OpenQuery(*run.connection, statement, sql) != 0) {
            ConduitLog("Failure: " + sql);
            return;
        }
        std::string identity;
        if (IsFetchedRow(SQLFetch(statement)))
            GetColumnByIndex(statement, 1, identity, kValueTextSize);
        else
            ConduitLog("Failure: " + sql);
        CloseQuery(*run.connection, statement);
        // If no row came back, identity is empty and is still converted into the field.
        ConvertField(ConversionMode::TextToRecord, record, identity, descriptorOf(layout, field));
        return;
    }
}

// Rows of other practice tables that name a desktop row by its key, as the desktop program's
// own delete treats them: a patient who has charges is not deleted; his visiting doctors go with
// him. (His history is a sub-table and follows him.) Left behind, they would pass to the next
// patient given the same id.
struct NamingRows {
    const char* namedTable;  // T2 of the named row
    const char* keyColumn;   // its key column, which the naming table names it by
    const char* namingTable;
    bool blocksDeletion;
    const char* one;  // how the log counts blocking rows
    const char* many;
};

// Each entry applies only to a table whose writeTable is its namedTable. The charges entry refuses
// the deletion; the doctors entry is deleted along with its patient.
constexpr NamingRows kNamingRows[] = {
    {"Patient", "PatientId", "PatientCharges", true, "charge", "charges"},
    {"Patient", "PatientId", "PatientDoctors", false, "", ""},
};

// The columns that tell two rows of a table apart as two persons.
struct IdentityColumns {
    const char* table;  // T2
    const char* columns[2];
};

// IdentityFields matches these against the table's writeTable and its compared fields, ignoring
// case.
constexpr IdentityColumns kIdentityColumns[] = {
    {"Patient", {"Names", "DateOfBirth"}},
};

// Case-insensitive equality of whole names. The four-iterator std::equal also requires equal
// lengths, so "Patient" does not match "Patients".
bool sameName(const std::string& name, const char* other)
{
    return std::equal(name.begin(), name.end(), other, other + std::strlen(other), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// The key field of the table that the naming rows use, or none.
const SyncFieldDescription* namedKey(const SyncTableDescription& table, const NamingRows& naming)
{
    if (!sameName(table.writeTable, naming.namedTable))
        return nullptr;
    // The pointer returned points into table.fields. TablesNaming compares it by address, and it
    // stays valid only while that vector is not resized.
    for (const SyncFieldDescription& field : table.fields)
        if (IsKeyField(field) && sameName(field.desktopColumn, naming.keyColumn))
            return &field;
    return nullptr;
}

// "FROM <naming table> WHERE [key] = ?", with the record's key in values.
std::string namingRowsOf(const NamingRows& naming, const SyncFieldDescription& key, const HandheldLayout& layout,
                         const std::vector<std::uint8_t>& record, SqlValues& values)
{
    // The caller prefixes "DELETE" or "SELECT COUNT(*)", and the leading space of this text joins
    // them.
    values.push_back(FieldValue(layout, key, record));
    return std::string(" FROM ") + naming.namingTable + " WHERE " + Bracketed(naming.keyColumn) + " = ?";
}

// Keeps the fetched row's stamp and field values; false when a column cannot be read (logged).
bool keepFoundRow(SQLHSTMT statement, SyncTableDescription& table)
{
    // Cleared first, so a table without a stamp column ends with an empty desktopStamp, which
    // ComparePCTimestamp takes to mean the record is newer.
    table.desktopStamp.clear();
    if (!table.timeStampColumn.empty() &&
        GetColumnByName(statement, table.timeStampColumn, table.desktopStamp, kStampTextSize) != 0) {
        ConduitLog("Unable to extract column : " + table.timeStampColumn);
        return false;
    }
    // Columns are read by name, so each one read here has to be in the SELECT that FindPCRow
    // built. Reading stops at the first failing column, and later fields keep their earlier texts.
    for (SyncFieldDescription& field : table.fields) {
        if (GetColumnByName(statement, field.desktopColumn, field.value, kValueTextSize) != 0) {
            ConduitLog("Unable to extract column : " + field.desktopColumn);
            return false;
        }
    }
    return true;
}

}  // namespace

std::string Bracketed(const std::string& column)
{
    return "[" + column + "]";
}

SqlValue FieldValue(const HandheldLayout& layout, const SyncFieldDescription& field,
                    const std::vector<std::uint8_t>& record)
{
    const HandheldFieldDescriptor& descriptor = descriptorOf(layout, field);
    // A desktop date that was empty reaches the handheld as year, month and day 0; written back
    // as such it is no date and the database refuses the whole statement.
    if (HoldsNoDate(descriptor, record))
        return std::monostate{};
    return StoredFieldValue(descriptor, record);
}

std::string FieldLiteral(const HandheldLayout& layout, const SyncFieldDescription& field,
                         const std::vector<std::uint8_t>& record)
{
    return LiteralOf(FieldValue(layout, field, record));
}

std::string HandheldStampText(const std::vector<std::uint8_t>& record)
{
    StampParts parts = stampParts(record);
    // The parts come from single bytes, so each prints at most four characters and the text fits
    // the buffer. "%02d" pads month through second, so texts of this form compare in time order.
    char text[64];
    std::snprintf(text, sizeof text, "%02d-%02d-%02d %02d:%02d:%02d", parts.year, parts.month, parts.day, parts.hour,
                  parts.minute, parts.second);
    return text;
}

void StampOneSecondLater(std::vector<std::uint8_t>& record)
{
    using namespace std::chrono;
    const StampParts parts = stampParts(record);
    // The calendar arithmetic carries the extra second through minutes, hours, days, months and
    // years: 2024-12-31 23:59:59 becomes 2025-01-01 00:00:00, written back with the year byte as
    // 25.
    const sys_seconds later = sys_days{year{parts.year} / month{unsigned(parts.month)} / day{unsigned(parts.day)}} +
                              hours{parts.hour} + minutes{parts.minute} + seconds{parts.second + 1};
    const sys_days dayOfLater = floor<days>(later);
    const year_month_day date{dayOfLater};
    const hh_mm_ss time{later - dayOfLater};
    const int stamp[kHandheldTimeStampSize] = {int(date.year()) - 2000,     int(unsigned(date.month())),
                                               int(unsigned(date.day())),   int(time.hours().count()),
                                               int(time.minutes().count()), int(time.seconds().count())};
    for (std::size_t i = 0; i < kHandheldTimeStampSize; ++i)
        record[i] = static_cast<std::uint8_t>(stamp[i]);
}

int CountDesktopRows(const SyncRun& run, const std::string& sql, const SqlValues& values, std::size_t& count)
{
    // count is 0 whatever fails. A fetched row whose column cannot be read also gives 0, since
    // strtoul of an empty text is 0.
    count = 0;
    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (OpenQuery(*run.connection, statement, sql, values) != 0) {
        ConduitLog("Failure: " + StatementWithValues(sql, values));
        return 1;
    }
    std::string counted;
    const bool fetched = FetchNextRow(statement);
    if (fetched)
        GetColumnByIndex(statement, 1, counted, kValueTextSize);
    CloseQuery(*run.connection, statement);
    count = std::strtoul(counted.c_str(), nullptr, 10);
    // A query that opened but gave no row still answers 1.
    return fetched ? 0 : 1;
}

int RunDesktopStatement(const SyncRun& run, const std::string& sql, const SqlValues& values)
{
    if (ExecuteSQL(*run.connection, sql, values) != 0) {
        ConduitLog("Failure: " + StatementWithValues(sql, values));
        return 1;
    }
    return 0;
}

int FindPCRow(const SyncRun& run, SyncTableDescription& table, PalmRecordEntry& entry, bool& found)
{
    found = false;
    const HandheldLayout& layout = ReadTableLayout(table);
    std::vector<std::string> columns;
    if (!table.timeStampColumn.empty())
        columns.push_back(Bracketed(table.timeStampColumn));
    for (const ConstantColumn& constant : table.constantColumns)
        columns.push_back(Bracketed(constant.desktopColumn) + " ");
    for (const SyncFieldDescription& field : table.fields)
        columns.push_back(Bracketed(field.desktopColumn));
    SqlValues values;
    // The WHERE qualifies the key columns with the read table's name. Constant columns are
    // selected but not read back by keepFoundRow.
    const std::string sql = "SELECT " + joined(columns, ",") + " FROM " + table.readTable + " WHERE " +
                            keyConditions(table.readTable, table, layout, entry.bytes, values);

    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (OpenQuery(*run.connection, statement, sql, values) != 0) {
        ConduitLog("Failure: " + StatementWithValues(sql, values));
        return 1;
    }
    int result = 0;
    SQLRETURN fetched = SQLFetch(statement);
    // found is true only when every column was read; a row with a failed column answers 1 with
    // found false.
    if (IsFetchedRow(fetched)) {
        found = keepFoundRow(statement, table);
        result = found ? 0 : 1;
    } else if (fetched != SQL_NO_DATA) {
        ConduitLog("Fetch Failure");
        result = 1;
    }
    CloseQuery(*run.connection, statement);
    return result;
}

int ComparePCTimestamp(const SyncTableDescription& table, const PalmRecordEntry& entry)
{
    if (table.desktopStamp.empty())
        return 2;
    // The texts are compared byte by byte. Record "2024-05-06 13:07:09" against desktop
    // "2024-05-06 13:07:10" is below zero, which gives 1: the desktop is newer.
    int order = std::strcmp(HandheldStampText(entry.bytes).c_str(), table.desktopStamp.c_str());
    return order < 0 ? 1 : order == 0 ? 0 : 2;
}

int DeletePCRow(const SyncRun& run, SyncTableDescription& table, PalmRecordEntry& entry)
{
    const HandheldLayout& layout = ReadTableLayout(table);
    SqlValues values;
    const std::string conditions = keyConditions(table.readTable, table, layout, entry.bytes, values);
    if (RunDesktopStatement(run, "DELETE FROM " + table.writeTable + " WHERE " + conditions, values) != 0)
        return 1;
    // The non-blocking naming rows are deleted after the row itself, and blocking ones are skipped
    // here, so callers check RefuseDeletionInUse first. If one of these deletes fails, the row's
    // own delete has already run and is not undone here.
    for (const NamingRows& naming : kNamingRows) {
        const SyncFieldDescription* key = namedKey(table, naming);
        if (key == nullptr || naming.blocksDeletion)
            continue;
        SqlValues keyValue;
        const std::string rows = namingRowsOf(naming, *key, layout, entry.bytes, keyValue);
        if (RunDesktopStatement(run, "DELETE" + rows, keyValue) != 0)
            return 1;
    }
    return 0;
}

int RefuseDeletionInUse(const SyncRun& run, SyncTableDescription& table, PalmRecordEntry& entry, bool& refused)
{
    refused = false;
    const HandheldLayout& layout = ReadTableLayout(table);
    // Every blocking table is counted, and each one with rows is logged. Once set, refused stays
    // true; a count that fails answers 1 with refused as far as it got.
    for (const NamingRows& naming : kNamingRows) {
        const SyncFieldDescription* key = namedKey(table, naming);
        if (key == nullptr || !naming.blocksDeletion)
            continue;
        SqlValues values;
        const std::string sql = "SELECT COUNT(*)" + namingRowsOf(naming, *key, layout, entry.bytes, values);
        std::size_t rows = 0;
        if (CountDesktopRows(run, sql, values, rows) != 0)
            return 1;
        if (rows > 0) {
            ConduitLog(table.writeTable + " " + FieldLiteral(layout, *key, entry.bytes) + " has " + std::to_string(rows) +
                       " " + (rows == 1 ? naming.one : naming.many) +
                       " on the desktop: the handheld's deletion was refused and the record sent back");
            refused = true;
        }
    }
    return 0;
}

std::vector<std::string> TablesNaming(const SyncTableDescription& table, const SyncFieldDescription& key)
{
    std::vector<std::string> tables;
    // Blocking and non-blocking naming tables count alike. The comparison is by address, so key
    // has to be an element of table.fields itself and not a copy.
    for (const NamingRows& naming : kNamingRows)
        if (namedKey(table, naming) == &key)
            tables.push_back(naming.namingTable);
    return tables;
}

std::vector<std::size_t> IdentityFields(const SyncTableDescription& table)
{
    std::vector<std::size_t> fields;
    for (const IdentityColumns& identity : kIdentityColumns) {
        if (!sameName(table.writeTable, identity.table))
            continue;
        // Only compared fields are taken, in the order of the table's fields; a table not listed
        // in kIdentityColumns gets none.
        for (std::size_t i = 0; i < table.fields.size(); ++i)
            for (const char* column : identity.columns)
                if (table.fields[i].kind == FieldKind::Compared && sameName(table.fields[i].desktopColumn, column))
                    fields.push_back(i);
    }
    return fields;
}

int InsertPCRow(const SyncRun& run, SyncTableDescription& table, PalmRecordEntry& entry)
{
    const HandheldLayout& layout = ReadTableLayout(table);
    std::string columns;
    std::string values;
    SqlValues boundValues;
    // false leaves the autonumber column out so the database assigns it; readAutonumber then puts
    // the assigned number into entry.bytes.
    insertColumnsAndValues(table, layout, entry.bytes, false, columns, values, boundValues);
    if (RunDesktopStatement(run, "INSERT INTO " + table.writeTable + " (" + columns + ") VALUES (" + values + ")",
                            boundValues) != 0)
        return 1;
    readAutonumber(run, table, layout, entry.bytes);
    return 0;
}

int UpdatePCRow(const SyncRun& run, SyncTableDescription& table, PalmRecordEntry& entry,
                const std::vector<bool>& assigned, bool stamped)
{
    const HandheldLayout& layout = ReadTableLayout(table);
    std::vector<std::string> assignments;
    std::vector<std::string> conditions;
    SqlValues assignedValues;
    SqlValues matchedValues;
    // stamped adds nothing for a table without a stamp column.
    if (stamped && !table.timeStampColumn.empty()) {
        assignments.push_back(Bracketed(table.timeStampColumn) + " = ?");
        assignedValues.push_back(stampValue(entry.bytes));
    }
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        const SyncFieldDescription& field = table.fields[i];
        // Match fields go to the WHERE without a qualifier. Only compared fields are looked up in
        // assigned, through at(), which throws when assigned is shorter than the fields.
        if (isMatchField(field)) {
            conditions.push_back(Bracketed(field.desktopColumn) + " =?");
            matchedValues.push_back(FieldValue(layout, field, entry.bytes));
        } else if (assigned.at(i)) {
            assignments.push_back(Bracketed(field.desktopColumn) + " = ?");
            assignedValues.push_back(FieldValue(layout, field, entry.bytes));
        }
    }
    // A stamp alone is still an assignment, so stamped runs a statement even when no field is
    // marked.
    if (assignments.empty())
        return 0;
    // The SET's "?" come before the WHERE's, so the assigned values are bound first and the
    // matched ones after them.
    assignedValues.insert(assignedValues.end(), matchedValues.begin(), matchedValues.end());
    return RunDesktopStatement(run, "UPDATE " + table.writeTable + " SET " + joined(assignments, ", ") + " WHERE " +
                                        joined(conditions, " AND "),
                               assignedValues);
}

int ReadMirrorRow(const SyncRun& run, const SyncTableDescription& table, std::uint32_t recordId, MirrorRow& row)
{
    std::vector<std::string> columns;
    if (!table.timeStampColumn.empty())
        columns.push_back(Bracketed(table.timeStampColumn));
    for (const SyncFieldDescription& field : table.fields)
        if (!isMatchField(field))
            columns.push_back(Bracketed(field.desktopColumn));
    const std::string sql =
        "SELECT " + joined(columns, ",") + " FROM " + table.mirrorTable + " WHERE PDTId = ? AND PDTRecordId = ?";
    // Both ids are bound as 64-bit integers.
    const SqlValues keyValues = {std::int64_t{run.pdtId}, std::int64_t{recordId}};
    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (OpenQuery(*run.connection, statement, sql, keyValues) != 0) {
        ConduitLog("Failure: " + StatementWithValues(sql, keyValues));
        return 1;
    }
    // Cleared before the fetch, so a record without a mirror row answers 0 with an empty stamp and
    // all values empty. The match fields' slots always stay empty, since only compared fields are
    // read.
    row.stamp.clear();
    row.values.assign(table.fields.size(), std::string());
    row.found = FetchNextRow(statement);
    int result = 0;
    if (row.found && !table.timeStampColumn.empty() &&
        GetColumnByName(statement, table.timeStampColumn, row.stamp, kStampTextSize) != 0) {
        ConduitLog("Unable to extract column : " + table.timeStampColumn);
        result = 1;
    }
    // The loop stops at the first column that cannot be read.
    for (std::size_t i = 0; row.found && result == 0 && i < table.fields.size(); ++i) {
        const SyncFieldDescription& field = table.fields[i];
        if (!isMatchField(field) && GetColumnByName(statement, field.desktopColumn, row.values[i], kValueTextSize) != 0) {
            ConduitLog("Unable to extract column : " + field.desktopColumn);
            result = 1;
        }
    }
    CloseQuery(*run.connection, statement);
    return result;
}

int CountMirrorRows(const SyncRun& run, const SyncTableDescription& table, const PalmRecordEntry& entry,
                    std::size_t& count)
{
    // pdtId and recordId fill the first two "?"; keyConditions appends the key values after them,
    // qualified with the mirror table's name.
    SqlValues values = {std::int64_t{run.pdtId}, std::int64_t{entry.recordId}};
    const std::string sql = "SELECT COUNT(*) FROM " + table.mirrorTable + " WHERE PDTId = ? AND PDTRecordId = ? AND " +
                            keyConditions(table.mirrorTable, table, ReadTableLayout(table), entry.bytes, values);
    return CountDesktopRows(run, sql, values, count);
}

int InsertMirrorRow(const SyncRun& run, SyncTableDescription& table, std::uint32_t recordId,
                    std::vector<std::uint8_t>& bytes)
{
    const HandheldLayout& layout = ReadTableLayout(table);
    std::string columns;
    std::string values;
    SqlValues boundValues;
    // true keeps the autonumber, so the mirror records the number the desktop assigned. PDTId and
    // PDTRecordId come after all other columns, with their two "?" last.
    insertColumnsAndValues(table, layout, bytes, true, columns, values, boundValues);
    boundValues.push_back(std::int64_t{run.pdtId});
    boundValues.push_back(std::int64_t{recordId});
    return RunDesktopStatement(run, "INSERT INTO " + table.mirrorTable + " (" + columns + ", PDTId, PDTRecordId" +
                                        ") VALUES (" + values + ",?,?)",
                               boundValues);
}

int DeleteMirrorRow(const SyncRun& run, const SyncTableDescription& table, std::uint32_t recordId)
{
    return RunDesktopStatement(run, "DELETE FROM " + table.mirrorTable + " WHERE PDTId = ? AND PDTRecordId = ?",
                               {std::int64_t{run.pdtId}, std::int64_t{recordId}});
}

int PurgePCRows(const SyncRun& run, const SyncTableDescription& table)
{
    // The handheld's id goes into the text as a decimal number instead of being bound.
    return RunDesktopStatement(run, "DELETE FROM " + table.mirrorTable + "  WHERE PDTId = " + std::to_string(run.pdtId));
}
