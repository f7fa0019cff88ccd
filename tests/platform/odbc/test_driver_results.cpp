/*
 * Tests how the driver returns values, describes columns, counts rows, binds parameters and
 * reports errors. Every check goes through ODBC calls, and where the stored form matters it also
 * goes through valueOnFile on the file itself. The SetUp of DriverResultTest adds two rows and
 * then connects, so each test starts on an open connection with no statement. The text helper
 * reads one column of the fetched row as character data. insertOne prepares a one-parameter insert
 * on a fresh statement and returns either the word stored or the SQLSTATE. DriverOdbc2Test keeps
 * only the base SetUp, so it can change odbcVersion before it connects.
 */
#include "DriverFixture.h"

#include <cmath>

namespace odbctest {
namespace {

class DriverResultTest : public DriverTest {
protected:
    void SetUp() override
    {
        DriverTest::SetUp();
        // Row 7 fills every column so that each type can be read back. Row 8 leaves every column
        // but Code NULL, which gives a NULL to read and a second row for counts, such as the 2
        // rows updated below.
        runOnFile("INSERT INTO Items VALUES (7, 'abcdefg', '2026-12-09', '13:05:00', '2026-12-07 08:30:05', 1, 12.5, 70000);"
                  "INSERT INTO Items (Code, Name) VALUES (8, NULL)");
        connectOrFail();
    }

    // Column n of the fetched row read whole as character data; "<null>" for NULL.
    std::string text(SQLUSMALLINT column)
    {
        char buffer[256] = {};
        SQLLEN indicator = 0;
        // The 256-byte buffer is expected to hold the whole value, so plain SQL_SUCCESS is
        // required.
        const SQLRETURN result = SQLGetData(statement, column, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
        EXPECT_EQ(result, SQL_SUCCESS) << sqlState(SQL_HANDLE_STMT, statement);
        return indicator == SQL_NULL_DATA ? "<null>" : std::string(buffer);
    }

    // Inserts one row with the value bound to the one column given; the SQLSTATE when refused.
    std::string insertOne(const std::string& column, SQLSMALLINT valueType, SQLSMALLINT parameterType, void* value)
    {
        newStatement();
        std::string sql = "INSERT INTO Items (" + column + ") VALUES (?)";
        EXPECT_EQ(SQLPrepare(statement, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS), SQL_SUCCESS);
        // Column size and decimal digits are 0 and no indicator is given. Character values are
        // therefore read up to their terminating NUL, and fixed-size C types at their own size.
        EXPECT_EQ(SQLBindParameter(statement, 1, SQL_PARAM_INPUT, valueType, parameterType, 0, 0, value, 0, nullptr),
                  SQL_SUCCESS) << sqlState(SQL_HANDLE_STMT, statement);
        const SQLRETURN result = SQLExecute(statement);
        // SQL_SUCCESS_WITH_INFO also counts as stored. Callers compare the result against SQLSTATE
        // strings.
        return SQL_SUCCEEDED(result) ? "stored" : sqlState(SQL_HANDLE_STMT, statement);
    }
};

TEST_F(DriverResultTest, EveryValueIsCharacterDataWithDatesAndTimesAsAccessGivesThem)
{
    ASSERT_EQ(execute("SELECT Code, Name, Day, At, Stamp, Done, Price, Total FROM Items WHERE Code = 7"), SQL_SUCCESS);
    SQLSMALLINT columns = 0;
    ASSERT_EQ(SQLNumResultCols(statement, &columns), SQL_SUCCESS);
    EXPECT_EQ(columns, 8);
    ASSERT_EQ(SQLFetch(statement), SQL_SUCCESS);
    EXPECT_EQ(text(1), "7");
    EXPECT_EQ(text(2), "abcdefg");
    EXPECT_EQ(text(3), "2026-12-09 00:00:00");
    EXPECT_EQ(text(4), "1899-12-30 13:05:00");
    EXPECT_EQ(text(5), "2026-12-07 08:30:05");
    EXPECT_EQ(text(6), "1");
    EXPECT_EQ(text(7), "12.5");
    EXPECT_EQ(text(8), "70000");
    EXPECT_EQ(SQLFetch(statement), SQL_NO_DATA);
}

TEST_F(DriverResultTest, NullIsReportedThroughTheIndicator)
{
    ASSERT_EQ(execute("SELECT Name FROM Items WHERE Code = 8"), SQL_SUCCESS);
    ASSERT_EQ(SQLFetch(statement), SQL_SUCCESS);
    EXPECT_EQ(text(1), "<null>");
    char buffer[8] = {};
    // Once the NULL has been read, a second SQLGetData on the column returns SQL_NO_DATA, even
    // with no indicator pointer.
    EXPECT_EQ(SQLGetData(statement, 1, SQL_C_CHAR, buffer, sizeof buffer, nullptr), SQL_NO_DATA);
}

TEST_F(DriverResultTest, LongValuesAreReadInParts)
{
    ASSERT_EQ(execute("SELECT Name FROM Items WHERE Code = 7"), SQL_SUCCESS);
    ASSERT_EQ(SQLFetch(statement), SQL_SUCCESS);
    char buffer[4] = {};
    SQLLEN indicator = 0;
    // A 4-byte buffer takes 3 characters and the NUL. For 'abcdefg' (7 characters) the calls
    // return 'abc' with indicator 7, then 'def' with the 4 still remaining, then 'g' with plain
    // success, then SQL_NO_DATA.
    EXPECT_EQ(SQLGetData(statement, 1, SQL_C_CHAR, buffer, sizeof buffer, &indicator), SQL_SUCCESS_WITH_INFO);
    EXPECT_EQ(sqlState(SQL_HANDLE_STMT, statement), "01004");
    EXPECT_EQ(std::string(buffer), "abc");
    EXPECT_EQ(indicator, 7);
    EXPECT_EQ(SQLGetData(statement, 1, SQL_C_CHAR, buffer, sizeof buffer, &indicator), SQL_SUCCESS_WITH_INFO);
    EXPECT_EQ(std::string(buffer), "def");
    EXPECT_EQ(indicator, 4);
    EXPECT_EQ(SQLGetData(statement, 1, SQL_C_CHAR, buffer, sizeof buffer, &indicator), SQL_SUCCESS);
    EXPECT_EQ(std::string(buffer), "g");
    EXPECT_EQ(SQLGetData(statement, 1, SQL_C_CHAR, buffer, sizeof buffer, &indicator), SQL_NO_DATA);
}

TEST_F(DriverResultTest, ColumnsAreDescribedWithTheirNamesAndTypes)
{
    ASSERT_EQ(execute("SELECT Code, Name AS ItemName, Stamp FROM Items"), SQL_SUCCESS);
    SQLCHAR name[64] = {};
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT type = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullable = 0;
    ASSERT_EQ(SQLDescribeCol(statement, 2, name, sizeof name, &nameLength, &type, &size, &digits, &nullable),
              SQL_SUCCESS);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name)), "ItemName");
    EXPECT_EQ(type, SQL_VARCHAR);
    // A 3-byte name buffer holds 'Co' and its NUL, while nameLength still reports 4, the full
    // length of Code.
    ASSERT_EQ(SQLDescribeCol(statement, 1, name, 3, &nameLength, &type, &size, &digits, &nullable),
              SQL_SUCCESS_WITH_INFO);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name)), "Co");
    EXPECT_EQ(nameLength, 4);
    EXPECT_EQ(type, SQL_SMALLINT);
    SQLLEN displaySize = 0;
    ASSERT_EQ(SQLColAttribute(statement, 3, SQL_DESC_DISPLAY_SIZE, nullptr, 0, nullptr, &displaySize), SQL_SUCCESS);
    // 19 is the length of 'YYYY-MM-DD HH:MM:SS', the form in which a DATETIME comes back.
    EXPECT_EQ(displaySize, 19);
    // Only three columns are selected, so column 4 is an invalid descriptor index.
    EXPECT_EQ(SQLDescribeCol(statement, 4, name, sizeof name, &nameLength, &type, &size, &digits, &nullable),
              SQL_ERROR);
    EXPECT_EQ(sqlState(SQL_HANDLE_STMT, statement), "07009");
}

TEST_F(DriverResultTest, ChangesReportTheirRowCountsAndNoDataWhenNothingChanged)
{
    SQLLEN rows = 0;
    ASSERT_EQ(execute("UPDATE Items SET Total = 1"), SQL_SUCCESS);
    ASSERT_EQ(SQLRowCount(statement, &rows), SQL_SUCCESS);
    EXPECT_EQ(rows, 2);
    // Under ODBC 3 an UPDATE or DELETE that matches no row returns SQL_NO_DATA. DriverOdbc2Test
    // checks the ODBC 2 answer.
    EXPECT_EQ(execute("UPDATE Items SET Total = 1 WHERE Code = 99"), SQL_NO_DATA);
    EXPECT_EQ(execute("DELETE FROM Items WHERE Code = 99"), SQL_NO_DATA);
    ASSERT_EQ(execute("SELECT * FROM Items"), SQL_SUCCESS);
    ASSERT_EQ(SQLRowCount(statement, &rows), SQL_SUCCESS);
    // A SELECT affects no rows, so the count is -1.
    EXPECT_EQ(rows, -1);
    EXPECT_EQ(execute("CREATE TABLE Other (Code SMALLINT)"), SQL_SUCCESS);
}

TEST_F(DriverResultTest, ErrorsCarryTheirSqlState)
{
    EXPECT_EQ(execute("SELECT * FROM Missing"), SQL_ERROR);
    EXPECT_EQ(sqlState(SQL_HANDLE_STMT, statement), "42S02");
    EXPECT_EQ(execute("UPDATE Items SET Missing = 1"), SQL_ERROR);
    EXPECT_EQ(sqlState(SQL_HANDLE_STMT, statement), "42S22");
    EXPECT_EQ(execute("UPDATE Items SET WHERE Code = 7"), SQL_ERROR);
    EXPECT_EQ(sqlState(SQL_HANDLE_STMT, statement), "42000");
    // The index is added directly on the file while the driver connection is open, so the next
    // insert of Code 7 collides with row 7.
    runOnFile("CREATE UNIQUE INDEX ItemCodes ON Items (Code)");
    EXPECT_EQ(execute("INSERT INTO Items (Code) VALUES (7)"), SQL_ERROR);
    EXPECT_EQ(sqlState(SQL_HANDLE_STMT, statement), "23000");
    ASSERT_EQ(execute("UPDATE Items SET Total = 2"), SQL_SUCCESS);
    // The UPDATE left no result set, so fetching is an invalid cursor state.
    EXPECT_EQ(SQLFetch(statement), SQL_ERROR);
    EXPECT_EQ(sqlState(SQL_HANDLE_STMT, statement), "24000");
}

TEST_F(DriverResultTest, TextCrossesInTheSingleByteCodePage)
{
    ASSERT_EQ(execute("INSERT INTO Items (Code, Name) VALUES (9, 'Jos\xE9 \x80')"), SQL_SUCCESS);
    ASSERT_EQ(execute("SELECT Name FROM Items WHERE Name = 'Jos\xE9 \x80'"), SQL_SUCCESS);
    ASSERT_EQ(SQLFetch(statement), SQL_SUCCESS);
    EXPECT_EQ(text(1), "Jos\xE9 \x80");
    // The file holds a longer byte sequence than the driver was given. The driver therefore
    // converts text in both directions between its single-byte code page and the database's
    // encoding.
    EXPECT_EQ(valueOnFile("SELECT Name FROM Items WHERE Code = 9"), "Jos\xC3\xA9 \xE2\x82\xAC");
}

// A text given with its length is taken whole: a NUL inside it, or a second statement, runs nothing.
TEST_F(DriverResultTest, AStatementGivenWithItsLengthIsTakenWhole)
{
    using namespace std::string_literals;
    // The first text hides a NUL inside a comment, and the second adds a second statement. Both
    // are passed with their byte length rather than SQL_NTS.
    for (std::string sql : {"UPDATE Items SET Total = 8 /* \0 */ WHERE Code = 7"s,
                            "UPDATE Items SET Total = 8; DELETE FROM Items"s}) {
        newStatement();
        const auto length = static_cast<SQLINTEGER>(sql.size());
        EXPECT_EQ(SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(sql.data()), length), SQL_ERROR);
        EXPECT_EQ(sqlState(SQL_HANDLE_STMT, statement), "42000");
        // Preparing the text succeeds, but executing it is refused with the same 42000 as direct
        // execution.
        ASSERT_EQ(SQLPrepare(statement, reinterpret_cast<SQLCHAR*>(sql.data()), length), SQL_SUCCESS);
        EXPECT_EQ(SQLExecute(statement), SQL_ERROR);
        EXPECT_EQ(sqlState(SQL_HANDLE_STMT, statement), "42000");
    }
    // Rows 7 and 8 still hold their original Total, 70000 and NULL, so a count of 2 shows that
    // neither the update nor the delete ran.
    ASSERT_EQ(execute("SELECT COUNT(*) FROM Items WHERE Total = 70000 OR Total IS NULL"), SQL_SUCCESS);
    ASSERT_EQ(SQLFetch(statement), SQL_SUCCESS);
    EXPECT_EQ(text(1), "2");
}

// A statement prepared once runs with new values each time, read from the bound buffers.
TEST_F(DriverResultTest, AfterTheDatabaseUndidTheTransactionNothingMoreIsStoredAndItsCommitFails)
{
    ASSERT_EQ(SQLSetConnectAttr(connection, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
              SQL_SUCCESS);
    ASSERT_EQ(execute("INSERT INTO Items (Code, Name) VALUES (9, 'undone')"), SQL_SUCCESS);
    // The database ends the transaction itself, as it does after some disk failures.
    ASSERT_EQ(execute("ROLLBACK"), SQL_SUCCESS);
    // Once the database has ended the transaction, further writes are refused and a commit fails.
    // A rollback still succeeds and clears the state.
    EXPECT_EQ(execute("INSERT INTO Items (Code, Name) VALUES (10, 'outside')"), SQL_ERROR);
    EXPECT_EQ(SQLEndTran(SQL_HANDLE_DBC, connection, SQL_COMMIT), SQL_ERROR);
    EXPECT_EQ(SQLEndTran(SQL_HANDLE_DBC, connection, SQL_ROLLBACK), SQL_SUCCESS);
    ASSERT_EQ(execute("SELECT COUNT(*) FROM Items WHERE Code > 8"), SQL_SUCCESS);
    ASSERT_EQ(SQLFetch(statement), SQL_SUCCESS);
    // 0 shows that neither row 9 nor row 10 was stored.
    EXPECT_EQ(text(1), "0");
}

TEST_F(DriverResultTest, PreparedStatementsTakeTheValuesBoundToTheirParameters)
{
    // statement is still null here because SetUp makes none, so it is allocated directly.
    ASSERT_EQ(SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement), SQL_SUCCESS);
    std::string insert = "INSERT INTO Items (Code, Name, Day, Stamp, Price) VALUES (?, ?, ?, ?, ?)";
    ASSERT_EQ(SQLPrepare(statement, reinterpret_cast<SQLCHAR*>(insert.data()), SQL_NTS), SQL_SUCCESS);
    std::string values[5];
    SQLLEN indicators[5] = {SQL_NTS, SQL_NTS, SQL_NTS, SQL_NTS, SQL_NTS};
    const SQLSMALLINT types[5] = {SQL_INTEGER, SQL_VARCHAR, SQL_TYPE_DATE, SQL_TYPE_TIMESTAMP, SQL_DOUBLE};
    // Each run copies the texts into values and binds them again. The assignment may move a
    // string's buffer, and the driver reads from the bound address at SQLExecute.
    const auto run = [&](std::vector<std::string> given) {
        for (SQLUSMALLINT i = 0; i < 5; ++i) {
            values[i] = given[i];
            EXPECT_EQ(SQLBindParameter(statement, i + 1, SQL_PARAM_INPUT, SQL_C_CHAR, types[i], 0, 0, values[i].data(),
                                       0, &indicators[i]),
                      SQL_SUCCESS);
        }
        return SQLExecute(statement);
    };
    // Dates without leading zeros, such as 2026-12-7, are accepted; the read-back below shows them
    // as 2026-12-07.
    ASSERT_EQ(run({"20", "O'Brien \x80", "2026-12-7", "2026-12-7 8:05:00", "12.34"}), SQL_SUCCESS)
        << sqlState(SQL_HANDLE_STMT, statement);
    // SQL_NULL_DATA sends NULL for Name whatever its text is. It is set back to SQL_NTS so that
    // later runs send the text again.
    indicators[1] = SQL_NULL_DATA;
    ASSERT_EQ(run({"21", "", "2026-1-31", "2026-01-31 23:59:59", "-1"}), SQL_SUCCESS) << sqlState(SQL_HANDLE_STMT, statement);
    indicators[1] = SQL_NTS;
    // 'x22' is not a number (22018), and 2026-2-30 is not a valid date (22007), so both rows are
    // refused.
    EXPECT_EQ(run({"x22", "", "2026-1-31", "2026-01-31 23:59:59", "1"}), SQL_ERROR);
    EXPECT_EQ(sqlState(SQL_HANDLE_STMT, statement), "22018");
    EXPECT_EQ(run({"22", "", "2026-2-30", "2026-01-31 23:59:59", "1"}), SQL_ERROR);
    EXPECT_EQ(sqlState(SQL_HANDLE_STMT, statement), "22007");
    // After the bindings are reset, the five markers have no values, so execution fails with
    // 07002.
    ASSERT_EQ(SQLFreeStmt(statement, SQL_RESET_PARAMS), SQL_SUCCESS);
    EXPECT_EQ(SQLExecute(statement), SQL_ERROR);
    EXPECT_EQ(sqlState(SQL_HANDLE_STMT, statement), "07002");
    // This statement is freed here; the handle allocated next is the one TearDown frees.
    SQLFreeHandle(SQL_HANDLE_STMT, statement);

    ASSERT_EQ(SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement), SQL_SUCCESS);
    std::string select = "SELECT Name, Day, Stamp, Price FROM Items WHERE Code = ?";
    ASSERT_EQ(SQLPrepare(statement, reinterpret_cast<SQLCHAR*>(select.data()), SQL_NTS), SQL_SUCCESS);
    std::int32_t code = 20;
    // code is bound by address, so setting it to 21 below and executing again selects the second
    // row without a new binding.
    ASSERT_EQ(SQLBindParameter(statement, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &code, 0, nullptr),
              SQL_SUCCESS);
    ASSERT_EQ(SQLExecute(statement), SQL_SUCCESS) << sqlState(SQL_HANDLE_STMT, statement);
    ASSERT_EQ(SQLFetch(statement), SQL_SUCCESS);
    EXPECT_EQ(text(1), "O'Brien \x80");
    EXPECT_EQ(text(2), "2026-12-07 00:00:00");
    EXPECT_EQ(text(3), "2026-12-07 08:05:00");
    EXPECT_EQ(text(4), "12.34");
    // The open cursor is closed before the same prepared statement is executed again.
    ASSERT_EQ(SQLCloseCursor(statement), SQL_SUCCESS);
    code = 21;
    ASSERT_EQ(SQLExecute(statement), SQL_SUCCESS);
    ASSERT_EQ(SQLFetch(statement), SQL_SUCCESS);
    // Row 21 had its Name sent as NULL and its Price as -1.
    EXPECT_EQ(text(1), "<null>");
    EXPECT_EQ(text(4), "-1");
}

TEST_F(DriverResultTest, AValueItsParameterTypeCannotHoldIsRefused)
{
    std::int32_t tooBig = 70000;
    char tooBigText[] = "70000";
    double notANumber = std::nan("");
    double half = 2.5;
    char stamp[] = "2026-12-07 08:30:05";
    char timeOnly[] = "08:30:05";
    // 70000 is beyond the SMALLINT limit of 32767, whether it is given as a number or as text, and
    // NaN is out of range for Price. Each gives 22003.
    EXPECT_EQ(insertOne("Code", SQL_C_LONG, SQL_SMALLINT, &tooBig), "22003");
    EXPECT_EQ(insertOne("Code", SQL_C_CHAR, SQL_SMALLINT, tooBigText), "22003");
    EXPECT_EQ(insertOne("Price", SQL_C_DOUBLE, SQL_DOUBLE, &notANumber), "22003");
    // 2.5 bound to INTEGER is refused with 22001 rather than stored without its fraction.
    EXPECT_EQ(insertOne("Total", SQL_C_DOUBLE, SQL_INTEGER, &half), "22001");
    // A DATE column refuses a date with a time part with 22008, and a time with no date with
    // 22007. A time of exactly midnight is accepted below.
    EXPECT_EQ(insertOne("Day", SQL_C_CHAR, SQL_TYPE_DATE, stamp), "22008");
    EXPECT_EQ(insertOne("Day", SQL_C_CHAR, SQL_TYPE_DATE, timeOnly), "22007");

    // What fits is stored: SQL_C_LONG is taken as SQL_C_SLONG, a midnight date and time as its date.
    std::int32_t code = 32767;
    char midnight[] = "2026-12-07 00:00:00";
    EXPECT_EQ(insertOne("Code", SQL_C_LONG, SQL_SMALLINT, &code), "stored");
    EXPECT_EQ(insertOne("Day", SQL_C_CHAR, SQL_TYPE_DATE, midnight), "stored");
    // The OR finds the two rows just stored: one with Code 32767 and one with the date. Row 7's
    // Day is 2026-12-09, so it does not match.
    ASSERT_EQ(execute("SELECT Code, Day FROM Items WHERE Code = 32767 OR Day = '2026-12-07'"), SQL_SUCCESS);
    ASSERT_EQ(SQLFetch(statement), SQL_SUCCESS);
    EXPECT_EQ(text(1), "32767");
    ASSERT_EQ(SQLFetch(statement), SQL_SUCCESS);
    EXPECT_EQ(text(2), "2026-12-07 00:00:00");
    EXPECT_EQ(SQLFetch(statement), SQL_NO_DATA);
}

// Whole numbers, dates and times bound in ODBC's own C types are stored as the database keeps them
// and read back exactly; what their SQL type cannot hold is refused.
TEST_F(DriverResultTest, NumbersDatesAndTimesInTheirOwnCTypesAreStoredExactly)
{
    // 5000000000 is beyond 32-bit range, so storing it exactly shows that SQL_C_SBIGINT values
    // keep all 64 bits.
    SQLBIGINT total = 5000000000;
    SQL_DATE_STRUCT day{2026, 1, 5};
    SQL_TIME_STRUCT at{8, 5, 9};
    SQL_TIMESTAMP_STRUCT stamp{2026, 3, 4, 5, 6, 7, 0};
    newStatement();
    std::string insert = "INSERT INTO Items (Code, Total, Day, At, Stamp) VALUES (30, ?, ?, ?, ?)";
    ASSERT_EQ(SQLPrepare(statement, reinterpret_cast<SQLCHAR*>(insert.data()), SQL_NTS), SQL_SUCCESS);
    const struct {
        SQLSMALLINT valueType, parameterType;
        void* value;
    } parameters[] = {{SQL_C_SBIGINT, SQL_BIGINT, &total},
                      {SQL_C_TYPE_DATE, SQL_TYPE_DATE, &day},
                      {SQL_C_TYPE_TIME, SQL_TYPE_TIME, &at},
                      {SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, &stamp}};
    for (SQLUSMALLINT i = 0; i < 4; ++i)
        ASSERT_EQ(SQLBindParameter(statement, i + 1, SQL_PARAM_INPUT, parameters[i].valueType,
                                   parameters[i].parameterType, 0, 0, parameters[i].value, 0, nullptr),
                  SQL_SUCCESS)
            << sqlState(SQL_HANDLE_STMT, statement);
    ASSERT_EQ(SQLExecute(statement), SQL_SUCCESS) << sqlState(SQL_HANDLE_STMT, statement);
    // On the file, Day holds only a date, At only a time and Stamp whole seconds. The driver pads
    // them into the timestamp form when it reads them back.
    EXPECT_EQ(valueOnFile("SELECT Total || '|' || Day || '|' || At || '|' || Stamp FROM Items WHERE Code = 30"),
              "5000000000|2026-01-05|08:05:09|2026-03-04 05:06:07");
    ASSERT_EQ(execute("SELECT Total, Day, At, Stamp FROM Items WHERE Code = 30"), SQL_SUCCESS);
    ASSERT_EQ(SQLFetch(statement), SQL_SUCCESS);
    EXPECT_EQ(text(1), "5000000000");
    EXPECT_EQ(text(2), "2026-01-05 00:00:00");
    EXPECT_EQ(text(3), "1899-12-30 08:05:09");
    EXPECT_EQ(text(4), "2026-03-04 05:06:07");

    SQL_DATE_STRUCT february30{2026, 2, 30};
    SQL_TIMESTAMP_STRUCT withFraction = stamp;
    // A nonzero fraction is refused with 22008, since the stored form keeps whole seconds only.
    withFraction.fraction = 500;
    EXPECT_EQ(insertOne("Day", SQL_C_TYPE_DATE, SQL_TYPE_DATE, &february30), "22007");
    EXPECT_EQ(insertOne("Day", SQL_C_TYPE_TIMESTAMP, SQL_TYPE_DATE, &stamp), "22008");
    EXPECT_EQ(insertOne("Stamp", SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, &withFraction), "22008");
    // A date struct has no conversion to INTEGER (07006), and a 64-bit 5000000000 overflows
    // SMALLINT (22003).
    EXPECT_EQ(insertOne("Total", SQL_C_TYPE_DATE, SQL_INTEGER, &day), "07006");
    EXPECT_EQ(insertOne("Code", SQL_C_SBIGINT, SQL_SMALLINT, &total), "22003");
}

class DriverOdbc2Test : public DriverTest {};

TEST_F(DriverOdbc2Test, ChangingNothingIsPlainSuccessForOdbc2Applications)
{
    // This is set before connectOrFail because allocateHandles reads odbcVersion only when it
    // first creates the environment.
    odbcVersion = SQL_OV_ODBC2;
    connectOrFail();
    // An ODBC 2 application gets SQL_SUCCESS where an ODBC 3 one gets SQL_NO_DATA for the same
    // DELETE that matches nothing.
    EXPECT_EQ(execute("DELETE FROM Items WHERE Code = 99"), SQL_SUCCESS);
}

}  // namespace
}  // namespace odbctest
