/*
 * Test fixture that builds a small database file with SQLite directly, writes a workgroup file
 * with one account beside it, and then reaches that file through the ODBC driver manager. SetUp
 * points unixODBC at the build's driver registry and creates the Items table. Tests then call
 * connect or connectOrFail, which allocate the environment and connection once, and execute, which
 * replaces the statement handle on every call. The file helpers open and close their own SQLite
 * connection per call, so they can read or change the file while a driver connection stays open.
 * TearDown frees whatever handles a test left.
 */
#include "DriverFixture.h"

#include "Workgroup.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace odbctest {

// Resolves the registry from the running executable's real path, two directories up and then odbc,
// so the result does not depend on the working directory; /proc/self/exe ties this to Linux.
void useProjectDriverRegistry()
{
    // Test programs live in <build>/tests, the generated odbcinst.ini in <build>/odbc.
    const auto registry = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "odbc";
    ASSERT_TRUE(std::filesystem::exists(registry / "odbcinst.ini")) << registry;
    // The final 1 overwrites any ODBCSYSINI already set in the calling environment.
    setenv("ODBCSYSINI", registry.c_str(), 1);
}

void DriverTest::SetUp()
{
    useProjectDriverRegistry();
    // Opening the path through SQLite creates Test.mdb, so the file and its Items table exist
    // before any driver connection is made.
    runOnFile("CREATE TABLE Items (Code SMALLINT, Name TEXT COLLATE NOCASE, Day DATE, At TIME, "
              "Stamp DATETIME, Done BIT, Price DOUBLE, Total INTEGER)");
    std::string error;
    ASSERT_TRUE(jet::writeWorkgroupFile(workgroupPath, {{kUser, kPassword}}, error)) << error;
}

void DriverTest::TearDown()
{
    // Handles are freed from child to parent: the statement, then the connection after
    // SQLDisconnect, then the environment.
    if (statement != SQL_NULL_HSTMT) {
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }
    if (connection != SQL_NULL_HDBC) {
        SQLDisconnect(connection);
        SQLFreeHandle(SQL_HANDLE_DBC, connection);
    }
    if (environment != SQL_NULL_HENV) {
        SQLFreeHandle(SQL_HANDLE_ENV, environment);
    }
}

void DriverTest::runOnFile(const std::string& sql)
{
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(databasePath.c_str(), &database), SQLITE_OK);
    char* message = nullptr;
    const int result = sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &message);
    const std::string error = message != nullptr ? message : "";
    sqlite3_free(message);
    // The database is closed before the assertion because a failing ASSERT returns from this
    // function at once and would leave it open.
    sqlite3_close(database);
    ASSERT_EQ(result, SQLITE_OK) << error;
}

std::string DriverTest::valueOnFile(const std::string& sql)
{
    sqlite3* database = nullptr;
    EXPECT_EQ(sqlite3_open(databasePath.c_str(), &database), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(database, sql.c_str(), -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW) {
        // The value is read as a blob, so the exact stored bytes come back with no text conversion
        // and tests can compare the file's own encoding.
        value.assign(static_cast<const char*>(sqlite3_column_blob(query, 0)),
                     static_cast<std::size_t>(sqlite3_column_bytes(query, 0)));
    } else {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(database);
    }
    sqlite3_finalize(query);
    sqlite3_close(database);
    return value;
}

std::string DriverTest::commandOutput(const std::string& command)
{
    std::string output;
    // Standard error is merged into the pipe so error messages reach the returned text.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    EXPECT_NE(pipe, nullptr) << command;
    if (pipe == nullptr) {
        return output;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    pclose(pipe);
    return output;
}

std::string DriverTest::connectionString(const std::string& user, const std::string& password) const
{
    return "DRIVER=Microsoft Access Driver (*.mdb);DBQ=" + databasePath + ";SystemDB=" + workgroupPath +
           ";UID=" + user + ";PWD=" + password + ";";
}

void DriverTest::allocateHandles()
{
    if (environment != SQL_NULL_HENV) {
        return;
    }
    ASSERT_EQ(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment), SQL_SUCCESS);
    // odbcVersion is read only here, so a test must set it before its first connect.
    ASSERT_EQ(SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQLLEN{odbcVersion}), 0),
              SQL_SUCCESS);
    ASSERT_EQ(SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection), SQL_SUCCESS);
}

SQLRETURN DriverTest::connect(const std::string& text)
{
    allocateHandles();
    std::string input = text;
    // input is a copy because SQLDriverConnect takes a non-const buffer.
    return SQLDriverConnect(connection, nullptr, reinterpret_cast<SQLCHAR*>(input.data()), SQL_NTS, nullptr, 0,
                            nullptr, SQL_DRIVER_NOPROMPT);
}

void DriverTest::connectOrFail()
{
    const SQLRETURN result = connect(connectionString());
    ASSERT_TRUE(SQL_SUCCEEDED(result)) << sqlState(SQL_HANDLE_DBC, connection);
}

void DriverTest::newStatement()
{
    if (statement != SQL_NULL_HSTMT) {
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }
    ASSERT_EQ(SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement), SQL_SUCCESS);
}

SQLRETURN DriverTest::execute(const std::string& sql)
{
    newStatement();
    std::string text = sql;
    return SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
}

std::string DriverTest::sqlState(SQLSMALLINT handleType, SQLHANDLE handle) const
{
    return diagnostic(handleType, handle).substr(0, 5);
}

std::string DriverTest::diagnostic(SQLSMALLINT handleType, SQLHANDLE handle) const
{
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLCHAR message[512] = {};
    SQLSMALLINT length = 0;
    // Only record 1 is read. With no record the result is empty, and sqlState then returns an
    // empty string as well.
    if (!SQL_SUCCEEDED(SQLGetDiagRec(handleType, handle, 1, state, &native, message, sizeof message, &length))) {
        return {};
    }
    return reinterpret_cast<const char*>(state) + std::string(" ") + reinterpret_cast<const char*>(message);
}

}  // namespace odbctest
