#pragma once
// The practice database through ODBC: one environment and one connection for the whole run,
// and the few statement operations every SQL statement of the conduit runs on. Values come
// back as text. Results are 0 for success and 1 for failure; callers write the log lines.
// Rows are fetched with SQLFetch directly: success, SQL_NO_DATA at the end, or an error.
#include "SqlValue.h"

#include <sql.h>

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class PreparedStatement;

// The run's connection: its environment and connection handles, and the statements prepared on
// it with the buffers bound to them. All of them end with it.
class OdbcConnection {
public:
    OdbcConnection(SQLHENV environment, SQLHDBC connection);
    ~OdbcConnection();
    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;

    SQLHDBC handle() const { return connection_; }
    // A statement prepared for the text on which no query is open; prepared now when the text has
    // none (or each is in use: the same query opened inside its own rows). Null when it cannot be.
    PreparedStatement* idleStatementFor(const std::string& sql);
    // The prepared statement a query runs on; null for a statement of its own.
    PreparedStatement* preparedOf(SQLHSTMT statement) const;

private:
    SQLHENV environment_;
    SQLHDBC connection_;
    std::unordered_map<std::string, std::vector<std::unique_ptr<PreparedStatement>>> preparedByText_;
    std::unordered_map<SQLHSTMT, PreparedStatement*> preparedByHandle_;
};

// Connects with the connection string followed by "UID=<user>;PWD=<password>;", a login
// time-out of 5 seconds and no prompting. On failure connection stays empty, and reason holds
// what the ODBC driver (or its manager) told of it, as the desktop program tells its user.
int ConnectDatabase(std::unique_ptr<OdbcConnection>& connection, const std::string& connectionString,
                    const std::string& user, const std::string& password, std::string& reason);

// Ends the connection with its statements, and disconnects.
void DisconnectDatabase(std::unique_ptr<OdbcConnection>& connection);

// Runs a statement that returns rows; a statement that affects no rows fails here.
int OpenQuery(OdbcConnection& connection, SQLHSTMT& statement, const std::string& sql);

// Runs a statement without rows; affecting no rows counts as success.
int ExecuteSQL(OdbcConnection& connection, const std::string& sql);

// A statement run for many records holds "?" where each value goes and is given the values, in
// order. The connection prepares each such text once and binds each value with its own C type.
int OpenQuery(OdbcConnection& connection, SQLHSTMT& statement, const std::string& sql, const SqlValues& values);
int ExecuteSQL(OdbcConnection& connection, const std::string& sql, const SqlValues& values);
// The statement with each "?" replaced by its value's literal, as the log shows it.
std::string StatementWithValues(const std::string& sql, const SqlValues& values);

// Frees a query, or closes it when its statement is kept prepared for the next values.
void CloseQuery(OdbcConnection& connection, SQLHSTMT statement);

// The value of the result column named exactly so (case included) in the fetched row, cut to
// size - 1 characters; a NULL value reads as empty text. 1 when no column has that name or
// its value cannot be read.
int GetColumnByName(SQLHSTMT statement, const std::string& columnName, std::string& value,
                    std::size_t size);

// The value of column number columnNumber (from 1), as GetColumnByName reads it. Always 0.
int GetColumnByIndex(SQLHSTMT statement, int columnNumber, std::string& value, std::size_t size);

// How a transaction takes the database's write lock: as it begins, holding it from then on, or
// only at its first write or TakeWriteLock, its reads until then seeing the database as it was at
// the first of them.
enum class WriteLock { AtBegin, AtFirstWrite };
// Starts one transaction for the statements that follow; 1 when another program kept the
// database locked past the time-out (for a lock taken at the begin), or on failure.
int BeginTransaction(OdbcConnection& connection, WriteLock writeLock = WriteLock::AtBegin);
// Takes the write lock of a transaction begun WriteLock::AtFirstWrite now, unless it holds it
// already. 0 when it holds it; 1 when another program changed the database since the
// transaction's first read, or is changing it now: what the transaction read may be out of date.
int TakeWriteLock(OdbcConnection& connection);
// Commits (or rolls back) the transaction and returns to statements that commit one by one.
int EndTransaction(OdbcConnection& connection, bool commit);
