/*
 * Runs the conduit's SQL on the practice database through ODBC. ConnectDatabase makes the
 * environment and connection handles and hands them to an OdbcConnection, which owns them. The
 * overloads that take only text run on a statement handle of their own, which ExecuteSQL frees at
 * once and CloseQuery frees when the query ends. The overloads with values run on
 * PreparedStatements cached per SQL text. idleStatementFor finds one, OpenQuery marks it
 * queryOpen, and CloseQuery marks it idle again. Transactions switch autocommit off and back on,
 * and use the driver's own connection attributes for the write lock.
 */
#include "OdbcAccess.h"

#include "PreparedStatement.h"
#include "VantoraOdbc.h"

#include <sqlext.h>

#include <vector>

namespace {

constexpr SQLULEN kLoginTimeoutSeconds = 5;
// Receives the completed connection string, which is not used afterwards.
constexpr SQLSMALLINT kConnectionOutputSize = 1024;
constexpr SQLSMALLINT kColumnNameSize = 50;  // names of up to 49 characters

bool succeeded(SQLRETURN result)
{
    return result == SQL_SUCCESS || result == SQL_SUCCESS_WITH_INFO;
}

// Reads one column of the fetched row as character data into value, cut to size - 1.
bool readColumn(SQLHSTMT statement, SQLUSMALLINT columnNumber, std::string& value, std::size_t size)
{
    value.clear();
    // A zero size leaves no room even for the terminator, so SQLGetData is not called and the
    // result is empty text.
    if (size == 0) {
        return true;
    }
    std::vector<char> buffer(size, '\0');
    SQLLEN indicator = 0;
    // SQLGetData writes at most size - 1 characters and a terminator. A longer value returns
    // SQL_SUCCESS_WITH_INFO, which counts as success, so with size 100 a 150-character value reads
    // as its first 99 characters.
    const SQLRETURN result = SQLGetData(statement, columnNumber, SQL_C_CHAR, buffer.data(),
                                        static_cast<SQLLEN>(size), &indicator);
    if (!succeeded(result)) {
        return false;
    }
    // A NULL value leaves value empty.
    if (indicator != SQL_NULL_DATA) {
        value = buffer.data();
    }
    return true;
}

// The messages of the handle's diagnostic records, one after the other.
std::string diagnostics(SQLSMALLINT handleType, SQLHANDLE handle)
{
    std::string messages;
    // Five characters of SQLSTATE and a terminator.
    SQLCHAR state[6] = {};
    SQLINTEGER nativeError = 0;
    SQLCHAR message[SQL_MAX_MESSAGE_LENGTH] = {};
    SQLSMALLINT length = 0;
    // Diagnostic records are numbered from 1. The loop ends at the first number SQLGetDiagRec does
    // not return, and joins the messages with spaces.
    for (SQLSMALLINT record = 1; succeeded(SQLGetDiagRec(handleType, handle, record, state, &nativeError, message,
                                                         sizeof message, &length));
         ++record)
        messages += (messages.empty() ? "" : " ") + std::string(reinterpret_cast<const char*>(message));
    return messages;
}

// The reason of a failed call on the handle, or a plain one when the driver gave none.
std::string failureReason(SQLSMALLINT handleType, SQLHANDLE handle)
{
    const std::string told = diagnostics(handleType, handle);
    return told.empty() ? "The ODBC driver gave no reason." : told;
}

}  // namespace

OdbcConnection::OdbcConnection(SQLHENV environment, SQLHDBC connection)
    : environment_(environment), connection_(connection)
{
}

OdbcConnection::~OdbcConnection()
{
    // The statements end before the connection they belong to.
    preparedByHandle_.clear();
    // preparedByHandle_ holds only pointers to the statements. The vectors in preparedByText_ own
    // them, so clearing that map ends them.
    preparedByText_.clear();
    // The handles are freed in the reverse order of their allocation: the connection before its
    // environment.
    SQLDisconnect(connection_);
    SQLFreeHandle(SQL_HANDLE_DBC, connection_);
    SQLFreeHandle(SQL_HANDLE_ENV, environment_);
}

PreparedStatement* OdbcConnection::idleStatementFor(const std::string& sql)
{
    // operator[] makes an empty list for text not seen before. Lists only grow, so every statement
    // stays prepared until the connection ends.
    std::vector<std::unique_ptr<PreparedStatement>>& prepared = preparedByText_[sql];
    for (const std::unique_ptr<PreparedStatement>& statement : prepared)
        if (!statement->queryOpen)
            return statement.get();
    std::unique_ptr<PreparedStatement> statement = PreparedStatement::prepare(connection_, sql);
    if (!statement)
        return nullptr;
    // Registered by its handle so that CloseQuery, given only the handle, can find it.
    preparedByHandle_[statement->handle()] = statement.get();
    prepared.push_back(std::move(statement));
    return prepared.back().get();
}

PreparedStatement* OdbcConnection::preparedOf(SQLHSTMT statement) const
{
    const auto prepared = preparedByHandle_.find(statement);
    return prepared == preparedByHandle_.end() ? nullptr : prepared->second;
}

int ConnectDatabase(std::unique_ptr<OdbcConnection>& connection, const std::string& connectionString,
                    const std::string& user, const std::string& password, std::string& reason)
{
    // Reset first, so the old connection has already ended when the new one fails and connection
    // stays empty.
    connection.reset();
    SQLHENV newEnvironment = SQL_NULL_HENV;
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &newEnvironment))) {
        reason = "The ODBC driver manager could not be started.";
        return 1;
    }
    SQLHDBC newConnection = SQL_NULL_HDBC;
    // The ODBC version is set on the environment before a connection handle is allocated from it.
    if (!succeeded(SQLSetEnvAttr(newEnvironment, SQL_ATTR_ODBC_VERSION,
                                 reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) ||
        !succeeded(SQLAllocHandle(SQL_HANDLE_DBC, newEnvironment, &newConnection))) {
        reason = failureReason(SQL_HANDLE_ENV, newEnvironment);
        SQLFreeHandle(SQL_HANDLE_ENV, newEnvironment);
        return 1;
    }
    // connectionString is joined as it is, so it must be empty or end with a semicolon for UID to
    // start an attribute of its own.
    std::string fullString = connectionString + "UID=" + user + ";PWD=" + password + ";";
    SQLCHAR output[kConnectionOutputSize] = {};
    SQLSMALLINT outputLength = 0;
    if (!succeeded(SQLSetConnectAttr(newConnection, SQL_ATTR_LOGIN_TIMEOUT,
                                     reinterpret_cast<SQLPOINTER>(kLoginTimeoutSeconds), 0)) ||
        !succeeded(SQLDriverConnect(newConnection, nullptr,
                                    reinterpret_cast<SQLCHAR*>(fullString.data()), SQL_NTS, output,
                                    kConnectionOutputSize, &outputLength, SQL_DRIVER_NOPROMPT))) {
        reason = failureReason(SQL_HANDLE_DBC, newConnection);
        SQLFreeHandle(SQL_HANDLE_DBC, newConnection);
        SQLFreeHandle(SQL_HANDLE_ENV, newEnvironment);
        return 1;
    }
    connection = std::make_unique<OdbcConnection>(newEnvironment, newConnection);
    return 0;
}

void DisconnectDatabase(std::unique_ptr<OdbcConnection>& connection)
{
    connection.reset();
}

int BeginTransaction(OdbcConnection& connection, WriteLock writeLock)
{
    // The write-lock attribute is set before autocommit is switched off. When it fails, && skips
    // that second step and autocommit stays on.
    const SQLULEN atFirstWrite = writeLock == WriteLock::AtFirstWrite ? SQL_TRUE : SQL_FALSE;
    return succeeded(SQLSetConnectAttr(connection.handle(), vantoraodbc::kAttrWriteLockAtFirstWrite,
                                       reinterpret_cast<SQLPOINTER>(atFirstWrite), 0)) &&
                   succeeded(SQLSetConnectAttr(connection.handle(), SQL_ATTR_AUTOCOMMIT,
                                               reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0))
               ? 0
               : 1;
}

int TakeWriteLock(OdbcConnection& connection)
{
    return succeeded(SQLSetConnectAttr(connection.handle(), vantoraodbc::kAttrTakeWriteLock,
                                       reinterpret_cast<SQLPOINTER>(SQLULEN{SQL_TRUE}), 0))
               ? 0
               : 1;
}

int EndTransaction(OdbcConnection& connection, bool commit)
{
    // The connection returns to autocommit even when ending the transaction failed. The result is
    // 1 when either step failed.
    const bool ended =
        succeeded(SQLEndTran(SQL_HANDLE_DBC, connection.handle(), commit ? SQL_COMMIT : SQL_ROLLBACK));
    const bool autoCommit = succeeded(SQLSetConnectAttr(connection.handle(), SQL_ATTR_AUTOCOMMIT,
                                                        reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0));
    return ended && autoCommit ? 0 : 1;
}

int OpenQuery(OdbcConnection& connection, SQLHSTMT& statement, const std::string& sql)
{
    statement = SQL_NULL_HSTMT;
    SQLHSTMT newStatement = SQL_NULL_HSTMT;
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_STMT, connection.handle(), &newStatement))) {
        return 1;
    }
    // Copied because SQLExecDirect takes a non-const SQLCHAR pointer.
    std::string text = sql;
    if (!succeeded(SQLExecDirect(newStatement, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS))) {
        SQLFreeHandle(SQL_HANDLE_STMT, newStatement);
        return 1;
    }
    statement = newStatement;
    return 0;
}

int ExecuteSQL(OdbcConnection& connection, const std::string& sql)
{
    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_STMT, connection.handle(), &statement))) {
        return 1;
    }
    std::string text = sql;
    const SQLRETURN result = SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    // A searched UPDATE or DELETE that affects no rows returns SQL_NO_DATA.
    return succeeded(result) || result == SQL_NO_DATA ? 0 : 1;
}

int OpenQuery(OdbcConnection& connection, SQLHSTMT& statement, const std::string& sql, const SqlValues& values)
{
    statement = SQL_NULL_HSTMT;
    PreparedStatement* prepared = connection.idleStatementFor(sql);
    if (prepared == nullptr || !prepared->run(values))
        return 1;
    // queryOpen is set only after a successful run, so a failed run leaves the statement idle for
    // reuse.
    prepared->queryOpen = true;
    statement = prepared->handle();
    return 0;
}

int ExecuteSQL(OdbcConnection& connection, const std::string& sql, const SqlValues& values)
{
    PreparedStatement* prepared = connection.idleStatementFor(sql);
    // queryOpen is not set here, so the statement is idle again as soon as it returns.
    return prepared != nullptr && prepared->run(values) ? 0 : 1;
}

std::string StatementWithValues(const std::string& sql, const SqlValues& values)
{
    std::string text;
    std::size_t next = 0;
    bool quoted = false;
    for (char c : sql) {
        // Each apostrophe flips the quoted flag, and a doubled one flips it twice. In "a = 'x?'
        // AND b = ?" only the second "?" is replaced. A "?" beyond the last value stays as it is.
        quoted = quoted != (c == '\'');
        if (c == '?' && !quoted && next < values.size())
            text += LiteralOf(values[next++]);
        else
            text += c;
    }
    return text;
}

void CloseQuery(OdbcConnection& connection, SQLHSTMT statement)
{
    // A handle with no prepared statement came from the text-only OpenQuery and is freed. A
    // prepared one only has its cursor closed and stays prepared for its next values.
    PreparedStatement* prepared = connection.preparedOf(statement);
    if (prepared == nullptr) {
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        return;
    }
    SQLFreeStmt(statement, SQL_CLOSE);
    prepared->queryOpen = false;
}

int GetColumnByName(SQLHSTMT statement, const std::string& columnName, std::string& value,
                    std::size_t size)
{
    value.clear();
    SQLSMALLINT columnCount = 0;
    if (!succeeded(SQLNumResultCols(statement, &columnCount))) {
        return 1;
    }
    // The columns are compared in order, from 1, and the first exact match is read. A failed
    // SQLDescribeCol, or no match at all, gives 1.
    for (SQLSMALLINT column = 1; column <= columnCount; ++column) {
        SQLCHAR name[kColumnNameSize] = {};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT dataType = 0;
        SQLULEN columnSize = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        if (!succeeded(SQLDescribeCol(statement, static_cast<SQLUSMALLINT>(column), name,
                                      kColumnNameSize, &nameLength, &dataType, &columnSize, &digits,
                                      &nullable))) {
            return 1;
        }
        // A name too long for the buffer is not the one wanted, even if its start is.
        if (nameLength < kColumnNameSize && columnName == reinterpret_cast<const char*>(name)) {
            return readColumn(statement, static_cast<SQLUSMALLINT>(column), value, size) ? 0 : 1;
        }
    }
    return 1;
}

int GetColumnByIndex(SQLHSTMT statement, int columnNumber, std::string& value, std::size_t size)
{
    // Always 0: a value that cannot be read leaves the text empty.
    readColumn(statement, static_cast<SQLUSMALLINT>(columnNumber), value, size);
    return 0;
}
