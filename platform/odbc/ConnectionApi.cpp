// Connecting with DBQ, SystemDB, UID and PWD, and the connection's attributes.
#include "Windows1252.h"
#include "ConnectionAttributes.h"
#include "DriverHandles.h"
#include "VantoraOdbc.h"
#include "Workgroup.h"

#include <filesystem>

using namespace odbcdriver;

namespace {

// Opens the database as the desktop's connection does, refusing a missing database, a
// missing workgroup file, an account it does not hold and a workgroup file that is not the
// database's own. Without SystemDB the workgroup file is the one beside the database.
SQLRETURN openDatabase(Connection& connection, const ConnectionAttributes& attributes)
{
    // Settings are filled from the parsed DBQ, SystemDB, UID and PWD.
    jet::ConnectionSettings settings;
    settings.databasePath = attributes.database;
    settings.workgroupPath = attributes.workgroup.empty()
                                 ? jet::workgroupPathFor(attributes.database)
                                 : attributes.workgroup;
    settings.userId = attributes.user;
    settings.password = attributes.password;

    // The error_code form keeps the checks from throwing; a path that cannot be examined counts as
    // missing.
    std::error_code ignored;
    // Both files are checked before opening, so each missing one gets its own 08001 message; an
    // empty DBQ reads "Could not find file ''.".
    if (settings.databasePath.empty() || !std::filesystem::is_regular_file(settings.databasePath, ignored)) {
        return connection.fail("08001", "Could not find file '" + settings.databasePath + "'.");
    }
    if (!std::filesystem::is_regular_file(settings.workgroupPath, ignored)) {
        return connection.fail("08001", "The workgroup information file '" + settings.workgroupPath +
                                            "' is missing.");
    }
    std::string error;
    // Workgroup and Account refusals both become 28000 with a fixed sentence; only a Database
    // refusal passes on open's own text.
    jet::Connection::Refusal refusal = jet::Connection::Refusal::Database;
    // database stays null on failure, so the connection remains unconnected and a later connect is
    // allowed.
    connection.database = jet::Connection::open(settings, error, &refusal);
    if (!connection.database) {
        // An account refused, or a workgroup file that is damaged or not the database's own.
        return refusal != jet::Connection::Refusal::Database
                   ? connection.fail("28000", "Not a valid account name or password.")
                   : connection.fail("08001", error);
    }
    return SQL_SUCCESS;
}

// Commits or rolls back the open transaction, if any.
SQLRETURN endTransaction(Connection& connection, bool commit)
{
    // With no open level, committing or rolling back succeeds without touching the database.
    if (connection.database->transactionLevel() == 0) {
        return SQL_SUCCESS;
    }
    std::string error;
    // The SQLSTATE comes from lastError's kind; the error text filled in here is not used.
    const bool ended = commit ? connection.database->commitTrans(error) : connection.database->rollbackTrans(error);
    return ended ? SQL_SUCCESS : connection.fail(connection.database->lastError());
}

// Leaving manual-commit mode commits what is open; entering it begins a transaction at once,
// so that a database another program keeps locked is known before anything is written (unless
// the transaction is to take the write lock only at its first write).
SQLRETURN setAutoCommit(Connection& connection, bool on)
{
    // Asking for the mode already in force does nothing, for example AUTOCOMMIT_ON while
    // autocommit is on.
    if (on == !connection.manualCommit) {
        return SQL_SUCCESS;
    }
    // Before a connection exists only the mode is recorded; no transaction is begun.
    if (connection.database) {
        const SQLRETURN done = on ? endTransaction(connection, true) : connection.beginTransaction(connection);
        // On failure the mode is left as it was; a locked database (HYT00) leaves the connection
        // in autocommit.
        if (!succeeded(done)) {
            return done;
        }
    }
    connection.manualCommit = !on;
    return SQL_SUCCESS;
}

}  // namespace

ODBC_DRIVER_EXPORT SQLRETURN SQL_API SQLDriverConnect(SQLHDBC ConnectionHandle, SQLHWND,
                                                      SQLCHAR* InConnectionString,
                                                      SQLSMALLINT StringLength1,
                                                      SQLCHAR* OutConnectionString,
                                                      SQLSMALLINT BufferLength,
                                                      SQLSMALLINT* StringLength2Ptr, SQLUSMALLINT)
{
    // There is no dialog to prompt with: every completion mode connects with what it is given.
    return runOn<Connection>(ConnectionHandle, SQL_HANDLE_DBC, [&](Connection& connection) -> SQLRETURN {
        // A handle that already holds a database answers 08002.
        if (connection.database) {
            return connection.fail("08002", "Connection name in use");
        }
        // Any negative length other than SQL_NTS is refused, as is a null string.
        if (InConnectionString == nullptr || (StringLength1 < 0 && StringLength1 != SQL_NTS)) {
            return connection.fail("HY090", "Invalid string or buffer length");
        }
        // The bytes are read as Windows-1252 and turned into UTF-8 only for parsing; the text
        // copied out is the original bytes.
        const std::string text = inputText(InConnectionString, StringLength1);
        const SQLRETURN opened =
            openDatabase(connection, parseConnectionAttributes(codepage::windows1252ToUtf8(text)));
        if (!succeeded(opened)) {
            return opened;
        }
        // A cut copy answers SQL_SUCCESS_WITH_INFO with 01004 while the connection stays open.
        return copyText(&connection, text, OutConnectionString, BufferLength, StringLength2Ptr);
    });
}

ODBC_DRIVER_EXPORT SQLRETURN SQL_API SQLDisconnect(SQLHDBC ConnectionHandle)
{
    return runOn<Connection>(ConnectionHandle, SQL_HANDLE_DBC, [&](Connection& connection) -> SQLRETURN {
        if (!connection.database) {
            return connection.fail("08003", "Connection not open");
        }
        // Frees every statement of the connection, then closes the database.
        connection.disconnect();
        return SQL_SUCCESS;
    });
}

ODBC_DRIVER_EXPORT SQLRETURN SQL_API SQLSetConnectAttr(SQLHDBC ConnectionHandle, SQLINTEGER Attribute,
                                                       SQLPOINTER Value, SQLINTEGER)
{
    return runOn<Connection>(ConnectionHandle, SQL_HANDLE_DBC, [&](Connection& connection) -> SQLRETURN {
        // Every attribute handled here is an integer carried in the pointer value itself, narrowed
        // to 32 bits.
        const auto number = static_cast<SQLUINTEGER>(reinterpret_cast<SQLULEN>(Value));
        switch (Attribute) {
        case SQL_ATTR_LOGIN_TIMEOUT:
            // Only recorded; opening does not wait.
            connection.loginTimeout = number;
            return SQL_SUCCESS;
        case SQL_ATTR_ACCESS_MODE:
            // Only recorded and answered back; nothing here acts on it.
            connection.accessMode = number;
            return SQL_SUCCESS;
        case SQL_ATTR_AUTOCOMMIT:
            // Any value other than SQL_AUTOCOMMIT_ON counts as off.
            return setAutoCommit(connection, number == SQL_AUTOCOMMIT_ON);
        case vantoraodbc::kAttrWriteLockAtFirstWrite:
            // Read at the next beginTransaction; a transaction already open keeps its way of
            // taking the lock.
            connection.writeLockAtFirstWrite = number == SQL_TRUE;
            return SQL_SUCCESS;
        case vantoraodbc::kAttrTakeWriteLock:
            // An action rather than a setting: only SQL_TRUE is accepted, and nothing is stored.
            if (number != SQL_TRUE) {
                return connection.fail("HY024", "Invalid attribute value");
            }
            return connection.database ? connection.takeWriteLock(connection)
                                       : connection.fail("08003", "Connection not open");
        case SQL_ATTR_CONNECTION_TIMEOUT:
            // Only 0 is accepted as given; any other value is answered 01S02 and SQLGetConnectAttr
            // still reports 0.
            return number == 0 ? SQL_SUCCESS
                               : connection.inform("01S02", "Option value changed");
        default:
            return connection.fail("HY092", "Invalid attribute/option identifier");
        }
    });
}

ODBC_DRIVER_EXPORT SQLRETURN SQL_API SQLGetConnectAttr(SQLHDBC ConnectionHandle, SQLINTEGER Attribute,
                                                       SQLPOINTER Value, SQLINTEGER, SQLINTEGER*)
{
    // Value is taken to point at a SQLUINTEGER; the buffer length arguments are not used.
    return runOn<Connection>(ConnectionHandle, SQL_HANDLE_DBC, [&](Connection& connection) -> SQLRETURN {
        SQLUINTEGER answer = 0;
        switch (Attribute) {
        case SQL_ATTR_LOGIN_TIMEOUT: answer = connection.loginTimeout; break;
        case SQL_ATTR_ACCESS_MODE: answer = connection.accessMode; break;
        case SQL_ATTR_AUTOCOMMIT: answer = connection.manualCommit ? SQL_AUTOCOMMIT_OFF : SQL_AUTOCOMMIT_ON; break;
        case vantoraodbc::kAttrWriteLockAtFirstWrite:
            answer = connection.writeLockAtFirstWrite ? SQL_TRUE : SQL_FALSE;
            break;
        case SQL_ATTR_CONNECTION_TIMEOUT: answer = 0; break;
        // Dead exactly while no database is open.
        case SQL_ATTR_CONNECTION_DEAD: answer = connection.database ? SQL_CD_FALSE : SQL_CD_TRUE; break;
        default: return connection.fail("HY092", "Invalid attribute/option identifier");
        }
        // A null Value still succeeds, with nothing written.
        if (Value != nullptr) {
            *static_cast<SQLUINTEGER*>(Value) = answer;
        }
        return SQL_SUCCESS;
    });
}

ODBC_DRIVER_EXPORT SQLRETURN SQL_API SQLEndTran(SQLSMALLINT HandleType, SQLHANDLE Handle,
                                                SQLSMALLINT CompletionType)
{
    // The driver manager ends an environment's transactions connection by connection.
    if (HandleType == SQL_HANDLE_ENV) {
        // An environment handle succeeds without ending anything, since each connection is ended
        // on its own call.
        return handleAs<Environment>(Handle, SQL_HANDLE_ENV) ? SQL_SUCCESS : SQL_INVALID_HANDLE;
    }
    return runOn<Connection>(Handle, SQL_HANDLE_DBC, [&](Connection& connection) -> SQLRETURN {
        if (!connection.database) {
            return connection.fail("08003", "Connection not open");
        }
        if (CompletionType != SQL_COMMIT && CompletionType != SQL_ROLLBACK) {
            return connection.fail("HY012", "Invalid transaction operation code");
        }
        // Any other code was refused above as HY012.
        return endTransaction(connection, CompletionType == SQL_COMMIT);
    });
}
