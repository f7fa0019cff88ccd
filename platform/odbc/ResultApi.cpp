// Reading results: column count and descriptions, fetching rows, values as character data,
// and row counts.
#include "Utf16.h"
#include "Windows1252.h"
#include "ColumnData.h"
#include "DriverHandles.h"

using namespace odbcdriver;

namespace {

// Column numbers run from 1 to the column count, so column 0 is refused. When the result has no
// columns, every number is refused.
bool isColumnNumber(const Statement& statement, SQLUSMALLINT column)
{
    return column >= 1 && column <= statement.result.columns.size();
}

// Every numeric attribute is written at SQLLEN width. A null output pointer is accepted and
// receives nothing.
SQLRETURN answerNumber(SQLLEN value, SQLLEN* numericAttribute)
{
    if (numericAttribute != nullptr) {
        *numericAttribute = value;
    }
    return SQL_SUCCESS;
}

SQLRETURN columnAttribute(Statement& statement, SQLUSMALLINT column, SQLUSMALLINT field,
                          SQLPOINTER text, SQLSMALLINT textLength, SQLSMALLINT* length,
                          SQLLEN* number)
{
    // The count is answered before the column number is checked, so it works for any column
    // number, including 0.
    if (field == SQL_DESC_COUNT || field == SQL_COLUMN_COUNT) {
        return answerNumber(static_cast<SQLLEN>(statement.result.columns.size()), number);
    }
    if (!isColumnNumber(statement, column)) {
        return statement.fail("07009", "Invalid descriptor index");
    }
    const jet::Column& described = statement.result.columns[column - 1];
    // The database's column type is mapped once to the ODBC type, size, digits, display size and
    // type name that the cases below report.
    const SqlColumnType type = sqlColumnTypeOf(described.type);
    // Each ODBC 3 SQL_DESC identifier and its ODBC 2 SQL_COLUMN counterpart share one answer.
    switch (field) {
    case SQL_DESC_NAME:
    case SQL_DESC_LABEL:
    case SQL_DESC_BASE_COLUMN_NAME:
    case SQL_COLUMN_NAME:
        // Column names are kept in UTF-8 and are converted to the single-byte code page, since
        // this is the narrow-character call.
        return copyText(&statement, codepage::utf8ToWindows1252(described.name), text, textLength, length);
    case SQL_DESC_TYPE_NAME:
        return copyText(&statement, std::string(type.typeName), text, textLength, length);
    case SQL_DESC_TABLE_NAME:
    case SQL_DESC_BASE_TABLE_NAME:
    case SQL_DESC_SCHEMA_NAME:
    case SQL_DESC_CATALOG_NAME:
    case SQL_DESC_LITERAL_PREFIX:
    case SQL_DESC_LITERAL_SUFFIX:
    case SQL_DESC_LOCAL_TYPE_NAME:
        // Table, schema, catalog, literal affixes and the local type name are all answered as
        // empty strings.
        return copyText(&statement, std::string(), text, textLength, length);
    case SQL_DESC_TYPE:
    case SQL_DESC_CONCISE_TYPE:
        return answerNumber(type.type, number);
    case SQL_DESC_DISPLAY_SIZE:
        return answerNumber(type.displaySize, number);
    case SQL_DESC_LENGTH:
    case SQL_DESC_OCTET_LENGTH:
    case SQL_DESC_PRECISION:
    case SQL_COLUMN_LENGTH:
    case SQL_COLUMN_PRECISION:
        return answerNumber(static_cast<SQLLEN>(type.size), number);
    case SQL_DESC_SCALE:
    case SQL_COLUMN_SCALE:
        return answerNumber(type.digits, number);
    case SQL_DESC_NULLABLE:
    case SQL_COLUMN_NULLABLE:
        return answerNumber(SQL_NULLABLE_UNKNOWN, number);
    case SQL_DESC_UNSIGNED:
        // Only SQL_BIT columns are reported unsigned; every other type is reported signed.
        return answerNumber(type.type == SQL_BIT ? SQL_TRUE : SQL_FALSE, number);
    case SQL_DESC_CASE_SENSITIVE:
    case SQL_DESC_AUTO_UNIQUE_VALUE:
    case SQL_DESC_FIXED_PREC_SCALE:
        return answerNumber(SQL_FALSE, number);
    case SQL_DESC_UPDATABLE:
        return answerNumber(SQL_ATTR_READWRITE_UNKNOWN, number);
    case SQL_DESC_SEARCHABLE:
        return answerNumber(SQL_PRED_SEARCHABLE, number);
    case SQL_DESC_UNNAMED:
        return answerNumber(described.name.empty() ? SQL_UNNAMED : SQL_NAMED, number);
    default:
        return statement.fail("HY091", "Invalid descriptor field identifier");
    }
}

// Moves the cursor forward one row. rowIndex stops at the row count, so fetching past the end
// keeps returning SQL_NO_DATA without growing. For example, with two rows and rowIndex 0, the next
// fetch moves to 1 and succeeds, the one after moves to 2 and gives SQL_NO_DATA, and every later
// fetch leaves rowIndex at 2.
SQLRETURN fetchNext(Statement& statement)
{
    if (!statement.hasResultSet) {
        return statement.fail("24000", "Invalid cursor state");
    }
    const auto rowCount = static_cast<std::ptrdiff_t>(statement.result.rows.size());
    if (statement.rowIndex < rowCount) {
        ++statement.rowIndex;
    }
    // Each fetch resets every column's read offset to nullopt, meaning not yet read, so SQLGetData
    // starts each column from its beginning on the new row.
    statement.dataOffsets.assign(statement.result.columns.size(), std::nullopt);
    return statement.rowIndex < rowCount ? SQL_SUCCESS : SQL_NO_DATA;
}

// A value answered in parts when the buffer is short: offset counts the characters already given.
// The buffer's length and the indicator count bytes.
template <typename Text>
SQLRETURN answerInParts(Statement& statement, std::optional<std::size_t>& offset, bool present, const Text& text,
                        SQLPOINTER target, SQLLEN bufferLength, SQLLEN* indicator)
{
    // One byte per unit for the code-page string and two per unit for UTF-16; this converts
    // between ODBC's byte lengths and the text's units.
    constexpr auto unitBytes = static_cast<SQLLEN>(sizeof(typename Text::value_type));
    // Once a value has been fully given, a further call gives SQL_NO_DATA. For example, for an
    // empty non-NULL value, the first call copies nothing and sets offset to 0, and the second
    // call finds 0 >= 0.
    if (offset && *offset >= text.size()) {
        return SQL_NO_DATA;
    }
    if (!present) {
        if (indicator == nullptr) {
            return statement.fail("22002", "Indicator variable required but not supplied");
        }
        *indicator = SQL_NULL_DATA;
        // Setting offset records that the NULL has been reported.
        offset = 0;
        return SQL_SUCCESS;
    }
    const std::size_t start = offset.value_or(0);
    const Text rest = text.substr(start);
    // Room is counted in units, so a 10-byte buffer holds 5 UTF-16 units, one of them for the
    // terminator.
    const SQLLEN room = bufferLength / unitBytes;
    SQLLEN restLength = 0;
    const SQLRETURN copied = copyText(&statement, rest, target, room, &restLength);
    // restLength is the whole remaining length in units; it is reported in bytes, which tells the
    // caller how much is still left.
    if (indicator != nullptr) {
        *indicator = restLength * unitBytes;
    }
    std::size_t taken = rest.size();
    // When copyText truncates, this assumes it copied room − 1 units plus the terminator. For
    // example, with 12 units left and room 5, 4 units are taken, and the next call resumes at
    // offset start + 4.
    if (copied == SQL_SUCCESS_WITH_INFO) {
        taken = room > 0 ? static_cast<std::size_t>(room) - 1 : 0;
    }
    offset = start + taken;
    return copied;
}

// One column of the current row as character data: in the single-byte code page, or as UTF-16
// for SQL_C_WCHAR.
SQLRETURN getData(Statement& statement, SQLUSMALLINT column, SQLSMALLINT targetType,
                  SQLPOINTER target, SQLLEN bufferLength, SQLLEN* indicator)
{
    // Data can be read only while the cursor is on a row, that is, with rowIndex from 0 up to one
    // less than the row count.
    if (!statement.hasResultSet || statement.rowIndex < 0 ||
        statement.rowIndex >= static_cast<std::ptrdiff_t>(statement.result.rows.size())) {
        return statement.fail("24000", "Invalid cursor state");
    }
    if (!isColumnNumber(statement, column)) {
        return statement.fail("07009", "Invalid descriptor index");
    }
    // Only character targets are accepted. SQL_C_DEFAULT takes the code-page path below, as
    // SQL_C_CHAR does.
    if (targetType != SQL_C_CHAR && targetType != SQL_C_WCHAR && targetType != SQL_C_DEFAULT) {
        return statement.fail("07006", "Restricted data type attribute violation");
    }
    if (bufferLength < 0) {
        return statement.fail("HY090", "Invalid string or buffer length");
    }
    std::string text;
    // characterData renders the cell as UTF-8 text; its result says whether a value is present or
    // the cell is NULL.
    const bool present = characterData(statement.result.rows[statement.rowIndex][column - 1],
                                       statement.result.columns[column - 1].type, text);
    // A reference to the statement's per-column offset, so the progress answerInParts makes
    // carries over to the next SQLGetData on this column.
    auto& offset = statement.dataOffsets[column - 1];
    if (targetType == SQL_C_WCHAR) {
        return answerInParts(statement, offset, present, codepage::utf8ToUtf16(text), target, bufferLength, indicator);
    }
    return answerInParts(statement, offset, present, codepage::utf8ToWindows1252(text), target, bufferLength,
                         indicator);
}

// A text for the application in the encoding of its call: the single-byte code page, or UTF-16.
std::string inCallEncoding(const std::string& utf8, const SQLCHAR*)
{
    return codepage::utf8ToWindows1252(utf8);
}

// Overload resolution on the otherwise unused name pointer picks the encoding: the SQLCHAR
// overload above serves SQLDescribeCol, and this one serves SQLDescribeColW.
std::u16string inCallEncoding(const std::string& utf8, const SQLWCHAR*)
{
    return codepage::utf8ToUtf16(utf8);
}

// Shared by the narrow and wide forms of SQLDescribeCol. Every output pointer is optional.
// Nullability is always reported as unknown. The name is copied last, so copyText's result,
// including any truncation warning, is what the call returns.
template <typename Character>
SQLRETURN describeColumn(SQLHSTMT statementHandle, SQLUSMALLINT columnNumber, Character* columnName,
                         SQLSMALLINT bufferLength, SQLSMALLINT* nameLength, SQLSMALLINT* dataType,
                         SQLULEN* columnSize, SQLSMALLINT* decimalDigits, SQLSMALLINT* nullable)
{
    return runOn<Statement>(statementHandle, SQL_HANDLE_STMT, [&](Statement& statement) -> SQLRETURN {
        if (!isColumnNumber(statement, columnNumber)) {
            return statement.fail("07009", "Invalid descriptor index");
        }
        const jet::Column& column = statement.result.columns[columnNumber - 1];
        const SqlColumnType type = sqlColumnTypeOf(column.type);
        if (dataType != nullptr) {
            *dataType = type.type;
        }
        if (columnSize != nullptr) {
            *columnSize = type.size;
        }
        if (decimalDigits != nullptr) {
            *decimalDigits = type.digits;
        }
        if (nullable != nullptr) {
            *nullable = SQL_NULLABLE_UNKNOWN;
        }
        return copyText(&statement, inCallEncoding(column.name, columnName), columnName, bufferLength, nameLength);
    });
}

}  // namespace

ODBC_DRIVER_EXPORT SQLRETURN SQL_API SQLNumResultCols(SQLHSTMT StatementHandle, SQLSMALLINT* ColumnCount)
{
    // A statement whose result has no columns reports 0. The count is narrowed to SQLSMALLINT.
    return runOn<Statement>(StatementHandle, SQL_HANDLE_STMT, [&](Statement& statement) -> SQLRETURN {
        if (ColumnCount != nullptr) {
            *ColumnCount = static_cast<SQLSMALLINT>(statement.result.columns.size());
        }
        return SQL_SUCCESS;
    });
}

ODBC_DRIVER_EXPORT SQLRETURN SQL_API SQLDescribeCol(SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber,
                                                    SQLCHAR* ColumnName, SQLSMALLINT BufferLength,
                                                    SQLSMALLINT* NameLength, SQLSMALLINT* DataType,
                                                    SQLULEN* ColumnSize, SQLSMALLINT* DecimalDigits,
                                                    SQLSMALLINT* Nullable)
{
    return describeColumn(StatementHandle, ColumnNumber, ColumnName, BufferLength, NameLength, DataType, ColumnSize,
                          DecimalDigits, Nullable);
}

ODBC_DRIVER_EXPORT SQLRETURN SQL_API SQLDescribeColW(SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber,
                                                     SQLWCHAR* ColumnName, SQLSMALLINT BufferLength,
                                                     SQLSMALLINT* NameLength, SQLSMALLINT* DataType,
                                                     SQLULEN* ColumnSize, SQLSMALLINT* DecimalDigits,
                                                     SQLSMALLINT* Nullable)
{
    return describeColumn(StatementHandle, ColumnNumber, ColumnName, BufferLength, NameLength, DataType, ColumnSize,
                          DecimalDigits, Nullable);
}

ODBC_DRIVER_EXPORT SQLRETURN SQL_API SQLColAttribute(SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber,
                                                     SQLUSMALLINT FieldIdentifier,
                                                     SQLPOINTER CharacterAttribute,
                                                     SQLSMALLINT BufferLength, SQLSMALLINT* StringLength,
                                                     SQLLEN* NumericAttribute)
{
    return runOn<Statement>(StatementHandle, SQL_HANDLE_STMT, [&](Statement& statement) -> SQLRETURN {
        return columnAttribute(statement, ColumnNumber, FieldIdentifier, CharacterAttribute,
                               BufferLength, StringLength, NumericAttribute);
    });
}

ODBC_DRIVER_EXPORT SQLRETURN SQL_API SQLFetch(SQLHSTMT StatementHandle)
{
    // fetchNext already has the signature runOn expects, so it is passed directly.
    return runOn<Statement>(StatementHandle, SQL_HANDLE_STMT, fetchNext);
}

ODBC_DRIVER_EXPORT SQLRETURN SQL_API SQLFetchScroll(SQLHSTMT StatementHandle, SQLSMALLINT FetchOrientation,
                                                    SQLLEN)
{
    return runOn<Statement>(StatementHandle, SQL_HANDLE_STMT, [&](Statement& statement) -> SQLRETURN {
        // The cursor is forward-only: every orientation except SQL_FETCH_NEXT is refused, and the
        // fetch offset argument is ignored.
        if (FetchOrientation != SQL_FETCH_NEXT) {
            return statement.fail("HY106", "Fetch type out of range");  // a forward-only cursor
        }
        return fetchNext(statement);
    });
}

ODBC_DRIVER_EXPORT SQLRETURN SQL_API SQLGetData(SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber,
                                                SQLSMALLINT TargetType, SQLPOINTER TargetValue,
                                                SQLLEN BufferLength, SQLLEN* StrLen_or_Ind)
{
    return runOn<Statement>(StatementHandle, SQL_HANDLE_STMT, [&](Statement& statement) -> SQLRETURN {
        return getData(statement, ColumnNumber, TargetType, TargetValue, BufferLength, StrLen_or_Ind);
    });
}

ODBC_DRIVER_EXPORT SQLRETURN SQL_API SQLRowCount(SQLHSTMT StatementHandle, SQLLEN* RowCount)
{
    // Reports the rowCount stored on the statement, the same value that SQLGetDiagField gives for
    // SQL_DIAG_ROW_COUNT.
    return runOn<Statement>(StatementHandle, SQL_HANDLE_STMT, [&](Statement& statement) -> SQLRETURN {
        if (RowCount != nullptr) {
            *RowCount = statement.rowCount;
        }
        return SQL_SUCCESS;
    });
}
