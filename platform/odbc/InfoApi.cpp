// What the driver tells about itself, and its diagnostic records.
#include "Windows1252.h"
#include "DriverHandles.h"

#include <algorithm>

using namespace odbcdriver;

namespace {

// The functions this driver reports as implemented. Every form of SQLGetFunctions answers from
// this table, so an entry added here is reported by all of them; in the ODBC 2 array form, only
// ids below 100 appear.
constexpr SQLUSMALLINT kSupportedFunctions[] = {
    SQL_API_SQLALLOCHANDLE,   SQL_API_SQLFREEHANDLE,     SQL_API_SQLSETENVATTR,
    SQL_API_SQLGETENVATTR,    SQL_API_SQLDRIVERCONNECT,  SQL_API_SQLDISCONNECT,
    SQL_API_SQLSETCONNECTATTR, SQL_API_SQLGETCONNECTATTR, SQL_API_SQLENDTRAN,
    SQL_API_SQLEXECDIRECT,    SQL_API_SQLPREPARE,        SQL_API_SQLEXECUTE,
    SQL_API_SQLFREESTMT,      SQL_API_SQLCLOSECURSOR,    SQL_API_SQLMORERESULTS,
    SQL_API_SQLCANCEL,        SQL_API_SQLNUMRESULTCOLS,  SQL_API_SQLDESCRIBECOL,
    SQL_API_SQLCOLATTRIBUTE,  SQL_API_SQLFETCH,          SQL_API_SQLFETCHSCROLL,
    SQL_API_SQLGETDATA,       SQL_API_SQLROWCOUNT,       SQL_API_SQLGETINFO,
    SQL_API_SQLGETFUNCTIONS,  SQL_API_SQLGETDIAGREC,     SQL_API_SQLGETDIAGFIELD,
    SQL_API_SQLBINDPARAMETER, SQL_API_SQLNUMPARAMS};

// A linear scan of the table, used for the single-function form of SQLGetFunctions.
bool isSupported(SQLUSMALLINT function)
{
    for (const SQLUSMALLINT supported : kSupportedFunctions) {
        if (supported == function) {
            return true;
        }
    }
    return false;
}

// Wraps the literal in a std::string for copyText and passes the connection to it, whereas the
// diagnostic functions below pass nullptr.
SQLRETURN answerText(Connection& connection, const char* text, SQLPOINTER value, SQLSMALLINT length,
                     SQLSMALLINT* stringLength)
{
    return copyText(&connection, std::string(text), value, length, stringLength);
}

// ODBC fixes the width of each numeric item, so each caller picks Number (SQLUSMALLINT,
// SQLUINTEGER, SQLINTEGER, SQLLEN or SQLRETURN) to match. The buffer length is never consulted. A
// null value pointer writes nothing and still returns SQL_SUCCESS.
template <typename Number>
SQLRETURN answerNumber(Number number, SQLPOINTER value)
{
    if (value != nullptr) {
        *static_cast<Number*>(value) = number;
    }
    return SQL_SUCCESS;
}

// Every answer is a constant except SQL_DATA_SOURCE_READ_ONLY, which reads the connection's
// accessMode. An info type not listed records HY096 on the connection.
SQLRETURN information(Connection& connection, SQLUSMALLINT infoType, SQLPOINTER value,
                      SQLSMALLINT length, SQLSMALLINT* stringLength)
{
    switch (infoType) {
    case SQL_DRIVER_NAME: return answerText(connection, "libvantoraodbc.so", value, length, stringLength);
    case SQL_DRIVER_VER: return answerText(connection, "01.00.0000", value, length, stringLength);
    case SQL_DRIVER_ODBC_VER: return answerText(connection, "03.00", value, length, stringLength);
    case SQL_DBMS_NAME: return answerText(connection, "ACCESS", value, length, stringLength);
    case SQL_DBMS_VER: return answerText(connection, "04.00.0000", value, length, stringLength);
    // These four names are answered as empty strings.
    case SQL_DATA_SOURCE_NAME:
    case SQL_SERVER_NAME:
    case SQL_USER_NAME:
    case SQL_DATABASE_NAME:
        return answerText(connection, "", value, length, stringLength);
    case SQL_IDENTIFIER_QUOTE_CHAR: return answerText(connection, "`", value, length, stringLength);
    // "Y" only when accessMode equals SQL_MODE_READ_ONLY; any other mode reports the source as
    // writable.
    case SQL_DATA_SOURCE_READ_ONLY:
        return answerText(connection, connection.accessMode == SQL_MODE_READ_ONLY ? "Y" : "N", value,
                          length, stringLength);
    case SQL_ACCESSIBLE_TABLES:
    case SQL_MULT_RESULT_SETS:
        return answerText(connection, "N", value, length, stringLength);
    // No transaction support is reported, and cursors are said to survive commit and rollback
    // unchanged.
    case SQL_TXN_CAPABLE: return answerNumber<SQLUSMALLINT>(SQL_TC_NONE, value);
    case SQL_CURSOR_COMMIT_BEHAVIOR:
    case SQL_CURSOR_ROLLBACK_BEHAVIOR:
        return answerNumber<SQLUSMALLINT>(SQL_CB_PRESERVE, value);
    case SQL_GETDATA_EXTENSIONS:
        return answerNumber<SQLUINTEGER>(SQL_GD_ANY_COLUMN | SQL_GD_ANY_ORDER, value);
    case SQL_MAX_COLUMN_NAME_LEN:
    case SQL_MAX_TABLE_NAME_LEN:
        return answerNumber<SQLUSMALLINT>(64, value);
    // In ODBC, 0 here means no fixed limit or an unknown one.
    case SQL_MAX_CONCURRENT_ACTIVITIES:
    case SQL_MAX_DRIVER_CONNECTIONS:
        return answerNumber<SQLUSMALLINT>(0, value);
    case SQL_SCROLL_OPTIONS: return answerNumber<SQLUINTEGER>(SQL_SO_FORWARD_ONLY, value);
    case SQL_ODBC_INTERFACE_CONFORMANCE: return answerNumber<SQLUINTEGER>(SQL_OIC_CORE, value);
    default: return connection.fail("HY096", "Information type out of range");
    }
}

// Only environment, connection and statement handles are accepted. Any other kind, such as a
// descriptor, gives null, which the diagnostic functions turn into SQL_INVALID_HANDLE before
// touching the handle.
odbcdriver::Handle* anyHandle(SQLSMALLINT handleType, SQLHANDLE handle)
{
    if (handleType != SQL_HANDLE_ENV && handleType != SQL_HANDLE_DBC && handleType != SQL_HANDLE_STMT) {
        return nullptr;
    }
    return handleAs<odbcdriver::Handle>(handle, handleType);
}

}  // namespace

ODBC_DRIVER_EXPORT SQLRETURN SQL_API SQLGetInfo(SQLHDBC ConnectionHandle, SQLUSMALLINT InfoType,
                                                SQLPOINTER InfoValue, SQLSMALLINT BufferLength,
                                                SQLSMALLINT* StringLength)
{
    // The lookup happens on the connection that runOn hands over.
    return runOn<Connection>(ConnectionHandle, SQL_HANDLE_DBC, [&](Connection& connection) -> SQLRETURN {
        return information(connection, InfoType, InfoValue, BufferLength, StringLength);
    });
}

ODBC_DRIVER_EXPORT SQLRETURN SQL_API SQLGetFunctions(SQLHDBC ConnectionHandle, SQLUSMALLINT FunctionId,
                                                     SQLUSMALLINT* Supported)
{
    return runOn<Connection>(ConnectionHandle, SQL_HANDLE_DBC, [&](Connection& connection) -> SQLRETURN {
        // All three query forms write through Supported, so a null pointer is refused first.
        if (Supported == nullptr) {
            return connection.fail("HY009", "Invalid use of null pointer");
        }
        // In the ODBC 3 bitmap, function id n sets bit n & 15 of word n >> 4. For example,
        // SQL_API_SQLFETCHSCROLL (1021) sets bit 13 of word 63. The whole array is zeroed first
        // because the loop only ORs bits in.
        if (FunctionId == SQL_API_ODBC3_ALL_FUNCTIONS) {
            std::fill(Supported, Supported + SQL_API_ODBC3_ALL_FUNCTIONS_SIZE, 0);
            for (const SQLUSMALLINT function : kSupportedFunctions) {
                Supported[function >> 4] |= static_cast<SQLUSMALLINT>(1 << (function & 0x000F));
            }
        } else if (FunctionId == SQL_API_ALL_FUNCTIONS) {
            // The ODBC 2 form is an array of 100 flags indexed by function id. Ids of 100 and
            // above, the ODBC 3 additions, cannot be placed in it and are skipped. For example,
            // SQL_API_SQLFETCH (13) sets Supported[13].
            std::fill(Supported, Supported + 100, 0);
            for (const SQLUSMALLINT function : kSupportedFunctions) {
                if (function < 100) {
                    Supported[function] = SQL_TRUE;
                }
            }
        } else {
            *Supported = isSupported(FunctionId) ? SQL_TRUE : SQL_FALSE;
        }
        return SQL_SUCCESS;
    });
}

ODBC_DRIVER_EXPORT SQLRETURN SQL_API SQLGetDiagRec(SQLSMALLINT HandleType, SQLHANDLE Handle,
                                                   SQLSMALLINT RecNumber, SQLCHAR* Sqlstate,
                                                   SQLINTEGER* NativeError, SQLCHAR* MessageText,
                                                   SQLSMALLINT BufferLength, SQLSMALLINT* TextLength)
{
    // No runOn here: diagnostics are read for any of the three handle kinds, and they are read
    // without recording a new record on the handle.
    odbcdriver::Handle* handle = anyHandle(HandleType, Handle);
    if (handle == nullptr) {
        return SQL_INVALID_HANDLE;
    }
    // Record numbers are 1-based. A bad record number or a negative buffer length returns
    // SQL_ERROR without adding a diagnostic, so the records being read stay unchanged.
    if (RecNumber < 1 || BufferLength < 0) {
        return SQL_ERROR;
    }
    // A record number past the last record, including any number when the handle has no records,
    // gives SQL_NO_DATA.
    if (static_cast<std::size_t>(RecNumber) > handle->diagnostics.size()) {
        return SQL_NO_DATA;
    }
    const DiagnosticRecord& record = handle->diagnostics[RecNumber - 1];
    if (Sqlstate != nullptr) {
        // The first five characters of the SQLSTATE are written, followed by a terminator at index
        // 5, so the caller's buffer must hold six characters.
        record.sqlState.copy(reinterpret_cast<char*>(Sqlstate), 5);
        Sqlstate[5] = '\0';
    }
    if (NativeError != nullptr) {
        *NativeError = record.nativeError;
    }
    // Messages are kept in UTF-8 and are converted to the single-byte code page for this
    // narrow-character call.
    return copyText(nullptr, codepage::utf8ToWindows1252(record.message), MessageText, BufferLength, TextLength);
}

ODBC_DRIVER_EXPORT SQLRETURN SQL_API SQLGetDiagField(SQLSMALLINT HandleType, SQLHANDLE Handle,
                                                     SQLSMALLINT RecNumber, SQLSMALLINT DiagIdentifier,
                                                     SQLPOINTER DiagInfo, SQLSMALLINT BufferLength,
                                                     SQLSMALLINT* StringLength)
{
    odbcdriver::Handle* handle = anyHandle(HandleType, Handle);
    if (handle == nullptr) {
        return SQL_INVALID_HANDLE;
    }
    // Header fields ignore RecNumber, so they are answered before the record number is checked.
    switch (DiagIdentifier) {
    case SQL_DIAG_NUMBER:
        return answerNumber<SQLINTEGER>(static_cast<SQLINTEGER>(handle->diagnostics.size()), DiagInfo);
    case SQL_DIAG_RETURNCODE:
        return answerNumber<SQLRETURN>(handle->lastResult, DiagInfo);
    case SQL_DIAG_ROW_COUNT:
        // Only a statement carries rowCount; for any other handle type this field returns
        // SQL_ERROR.
        if (HandleType != SQL_HANDLE_STMT) {
            return SQL_ERROR;
        }
        return answerNumber<SQLLEN>(static_cast<Statement*>(handle)->rowCount, DiagInfo);
    default:
        break;
    }
    // From here on, the identifiers are record fields and need a valid 1-based record number.
    if (RecNumber < 1) {
        return SQL_ERROR;
    }
    if (static_cast<std::size_t>(RecNumber) > handle->diagnostics.size()) {
        return SQL_NO_DATA;
    }
    const DiagnosticRecord& record = handle->diagnostics[RecNumber - 1];
    switch (DiagIdentifier) {
    case SQL_DIAG_SQLSTATE:
        return copyText(nullptr, record.sqlState, DiagInfo, BufferLength, StringLength);
    case SQL_DIAG_MESSAGE_TEXT:
        return copyText(nullptr, codepage::utf8ToWindows1252(record.message), DiagInfo, BufferLength, StringLength);
    case SQL_DIAG_NATIVE:
        return answerNumber<SQLINTEGER>(record.nativeError, DiagInfo);
    case SQL_DIAG_CLASS_ORIGIN:
    case SQL_DIAG_SUBCLASS_ORIGIN:
        // A SQLSTATE starting with "IM" reports "ODBC 3.0" as its origin; any other reports "ISO
        // 9075". rfind with position 0 acts as a starts-with test. The class and subclass origins
        // are answered alike.
        return copyText(nullptr, std::string(record.sqlState.rfind("IM", 0) == 0 ? "ODBC 3.0" : "ISO 9075"),
                        DiagInfo, BufferLength, StringLength);
    case SQL_DIAG_CONNECTION_NAME:
    case SQL_DIAG_SERVER_NAME:
        return copyText(nullptr, std::string(), DiagInfo, BufferLength, StringLength);
    // An unknown field identifier returns SQL_ERROR without adding a record.
    default:
        return SQL_ERROR;
    }
}
