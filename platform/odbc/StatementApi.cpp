// Running statements: direct execution, prepare and execute, and closing the cursor.
#include "Windows1252.h"
#include "DriverHandles.h"
#include "ParameterValues.h"

#include <cctype>
#include <optional>
#include <string_view>

using namespace odbcdriver;

namespace {

// The statement's first word in upper case, past blanks and opening parentheses.
std::string firstKeyword(std::string_view sql)
{
    // Stops at the first character that is not a letter, so "  ((select* from t" gives "SELECT",
    // and text that starts with a digit, quote or comment gives "".
    std::size_t position = 0;
    while (position < sql.size() &&
           (std::isspace(static_cast<unsigned char>(sql[position])) || sql[position] == '(')) {
        ++position;
    }
    std::string keyword;
    while (position < sql.size() && std::isalpha(static_cast<unsigned char>(sql[position]))) {
        keyword.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(sql[position]))));
        ++position;
    }
    return keyword;
}

// Shared by direct execution and SQLExecute: it clears the previous cursor and row count, opens a
// transaction when needed, reads the parameter values, then runs the text either as a query that
// keeps its rows or as a change that records how many rows it affected.
SQLRETURN run(Statement& statement, const std::string& sql)
{
    // Done before any check, so an execution that fails still leaves no earlier result set open
    // and a row count of -1.
    statement.closeCursor();
    statement.rowCount = -1;
    std::string error;
    Connection& connection = statement.connection;
    // In manual-commit mode a transaction is opened lazily, only when none is open; a failure to
    // begin is returned as it came, before any parameter is read.
    if (connection.manualCommit && connection.database->transactionLevel() == 0) {
        const SQLRETURN begun = connection.beginTransaction(statement);
        if (!succeeded(begun)) {
            return begun;
        }
    }
    std::vector<jet::Value> values;
    const SQLRETURN read = parameterValues(statement, values);
    if (!succeeded(read)) {
        return read;
    }
    const std::string keyword = firstKeyword(sql);
    // Only a statement whose first word is SELECT gives a result set; every other first word,
    // including an empty one, goes through execute and leaves hasResultSet as closeCursor left it.
    if (keyword == "SELECT") {
        jet::Rows rows;
        if (!statement.connection.database->query(sql, values, rows, error)) {
            return statement.fail(statement.connection.database->lastError());
        }
        statement.result = std::move(rows);
        statement.hasResultSet = true;
        return SQL_SUCCESS;
    }
    long affected = 0;
    if (!statement.connection.database->execute(sql, values, affected, error)) {
        return statement.fail(statement.connection.database->lastError());
    }
    statement.rowCount = affected;
    // Only these three keywords can turn zero affected rows into SQL_NO_DATA: a DELETE that
    // matches nothing returns SQL_NO_DATA with rowCount 0, unless the environment asked for ODBC 2
    // behaviour, where it stays SQL_SUCCESS.
    const bool searchedChange = keyword == "UPDATE" || keyword == "DELETE" || keyword == "INSERT";
    if (searchedChange && affected == 0 &&
        statement.connection.environment.odbcVersion != SQL_OV_ODBC2) {
        return SQL_NO_DATA;
    }
    return SQL_SUCCESS;
}

// A zero length passes; a negative length passes only as SQL_NTS, which asks for the text up to
// its terminator.
SQLRETURN checkedArguments(Statement& statement, const void* text, SQLINTEGER length)
{
    if (text == nullptr) {
        return statement.fail("HY009", "Invalid use of null pointer");
    }
    if (length < 0 && length != SQL_NTS) {
        return statement.fail("HY090", "Invalid string or buffer length");
    }
    return SQL_SUCCESS;
}

// The statement text of a call, in UTF-8: from the single-byte code page, or from UTF-16 through
// the wide calls; the length counts characters.
SQLRETURN checkedText(Statement& statement, const SQLCHAR* text, SQLINTEGER length, std::string& sql)
{
    const SQLRETURN checked = checkedArguments(statement, text, length);
    if (succeeded(checked)) {
        sql = codepage::windows1252ToUtf8(inputText(text, length));
    }
    return checked;
}

SQLRETURN checkedText(Statement& statement, const SQLWCHAR* text, SQLINTEGER length, std::string& sql)
{
    const SQLRETURN checked = checkedArguments(statement, text, length);
    if (!succeeded(checked)) {
        return checked;
    }
    // Empty when the buffer is not valid UTF-16; that case is reported as a syntax error rather
    // than converted.
    std::optional<std::string> utf8 = wideInputText(text, length);
    if (!utf8) {
        return statement.fail("42000", "Syntax error or access violation: the statement is not UTF-16 text");
    }
    sql = std::move(*utf8);
    return SQL_SUCCESS;
}

template <typename Character>
SQLRETURN executeDirectly(SQLHSTMT statementHandle, const Character* text, SQLINTEGER length)
{
    return runOn<Statement>(statementHandle, SQL_HANDLE_STMT, [&](Statement& statement) -> SQLRETURN {
        std::string sql;
        const SQLRETURN checked = checkedText(statement, text, length, sql);
        // Cleared even when the text is refused, so a later SQLExecute fails with HY010 instead of
        // running text prepared earlier.
        statement.prepared = false;
        return succeeded(checked) ? run(statement, sql) : checked;
    });
}

template <typename Character>
SQLRETURN prepare(SQLHSTMT statementHandle, const Character* text, SQLINTEGER length)
{
    return runOn<Statement>(statementHandle, SQL_HANDLE_STMT, [&](Statement& statement) -> SQLRETURN {
        // The text is written straight into preparedText, and only on success; the cursor is
        // closed whether or not it was accepted.
        const SQLRETURN checked = checkedText(statement, text, length, statement.preparedText);
        statement.closeCursor();
        statement.prepared = succeeded(checked);
        return checked;
    });
}

}  // namespace

ODBC_DRIVER_EXPORT SQLRETURN SQL_API SQLExecDirect(SQLHSTMT StatementHandle, SQLCHAR* StatementText,
                                                   SQLINTEGER TextLength)
{
    return executeDirectly(StatementHandle, StatementText, TextLength);
}

ODBC_DRIVER_EXPORT SQLRETURN SQL_API SQLExecDirectW(SQLHSTMT StatementHandle, SQLWCHAR* StatementText,
                                                    SQLINTEGER TextLength)
{
    return executeDirectly(StatementHandle, StatementText, TextLength);
}

ODBC_DRIVER_EXPORT SQLRETURN SQL_API SQLPrepare(SQLHSTMT StatementHandle, SQLCHAR* StatementText,
                                                SQLINTEGER TextLength)
{
    return prepare(StatementHandle, StatementText, TextLength);
}

ODBC_DRIVER_EXPORT SQLRETURN SQL_API SQLPrepareW(SQLHSTMT StatementHandle, SQLWCHAR* StatementText,
                                                 SQLINTEGER TextLength)
{
    return prepare(StatementHandle, StatementText, TextLength);
}

ODBC_DRIVER_EXPORT SQLRETURN SQL_API SQLNumParams(SQLHSTMT StatementHandle, SQLSMALLINT* ParameterCount)
{
    return runOn<Statement>(StatementHandle, SQL_HANDLE_STMT, [&](Statement& statement) -> SQLRETURN {
        // HY010 when nothing was prepared successfully, or when a direct execution came after the
        // last prepare.
        if (!statement.prepared) {
            return statement.fail("HY010", "Function sequence error");
        }
        int count = 0;
        std::string error;
        if (!statement.connection.database->parameterCount(statement.preparedText, count, error)) {
            return statement.fail(statement.connection.database->lastError());
        }
        // A null output pointer is accepted: the count is still computed and then dropped.
        if (ParameterCount != nullptr) {
            *ParameterCount = static_cast<SQLSMALLINT>(count);
        }
        return SQL_SUCCESS;
    });
}

ODBC_DRIVER_EXPORT SQLRETURN SQL_API SQLExecute(SQLHSTMT StatementHandle)
{
    return runOn<Statement>(StatementHandle, SQL_HANDLE_STMT, [&](Statement& statement) -> SQLRETURN {
        if (!statement.prepared) {
            return statement.fail("HY010", "Function sequence error");
        }
        // The stored text runs again on each call, with the parameter values as they are at that
        // moment.
        return run(statement, statement.preparedText);
    });
}

ODBC_DRIVER_EXPORT SQLRETURN SQL_API SQLFreeStmt(SQLHSTMT StatementHandle, SQLUSMALLINT Option)
{
    // Dropping is handled outside runOn: the statement goes to its connection's freeStatement, and
    // nothing here touches it after that call.
    if (Option == SQL_DROP) {
        auto* statement = handleAs<Statement>(StatementHandle, SQL_HANDLE_STMT);
        if (statement == nullptr) {
            return SQL_INVALID_HANDLE;
        }
        statement->connection.freeStatement(statement);
        return SQL_SUCCESS;
    }
    return runOn<Statement>(StatementHandle, SQL_HANDLE_STMT, [&](Statement& statement) -> SQLRETURN {
        switch (Option) {
        case SQL_CLOSE:
            // Unlike SQLCloseCursor, closing here succeeds even when no cursor is open.
            statement.closeCursor();
            return SQL_SUCCESS;
        case SQL_UNBIND:
            return SQL_SUCCESS;  // no column is ever bound
        case SQL_RESET_PARAMS:
            statement.parameters.clear();
            return SQL_SUCCESS;
        // Any option other than the three above is refused with HY092.
        default:
            return statement.fail("HY092", "Invalid attribute/option identifier");
        }
    });
}

ODBC_DRIVER_EXPORT SQLRETURN SQL_API SQLCloseCursor(SQLHSTMT StatementHandle)
{
    return runOn<Statement>(StatementHandle, SQL_HANDLE_STMT, [&](Statement& statement) -> SQLRETURN {
        // 24000 when no result set is open, so closing twice fails the second time.
        if (!statement.hasResultSet) {
            return statement.fail("24000", "Invalid cursor state");
        }
        statement.closeCursor();
        return SQL_SUCCESS;
    });
}

ODBC_DRIVER_EXPORT SQLRETURN SQL_API SQLMoreResults(SQLHSTMT StatementHandle)
{
    return runOn<Statement>(StatementHandle, SQL_HANDLE_STMT, [&](Statement& statement) -> SQLRETURN {
        // A statement never has more than one result set: the current one is closed and
        // SQL_NO_DATA is always returned.
        statement.closeCursor();
        return SQL_NO_DATA;
    });
}

ODBC_DRIVER_EXPORT SQLRETURN SQL_API SQLCancel(SQLHSTMT StatementHandle)
{
    // Statements run to their end inside the call that starts them; nothing is left to cancel.
    return runOn<Statement>(StatementHandle, SQL_HANDLE_STMT,
                            [](Statement&) -> SQLRETURN { return SQL_SUCCESS; });
}
