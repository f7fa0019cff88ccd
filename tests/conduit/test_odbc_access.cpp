/*
 * Exercises the connection-string builders and the ODBC wrapper functions against a practice
 * database made fresh for each test. ConnectionStringTest points HOTSYNC_DIR at a new temporary
 * folder, so the settings written with UserDataSetString are the only ones
 * BuildUserConnectionString can find. OdbcAccessTest points unixODBC at the build's driver
 * registry, creates the practice database, and builds a default connection string; each test calls
 * connect() before using ExecuteSQL, OpenQuery, GetColumnByName, GetColumnByIndex and CloseQuery.
 * TearDown closes any statement handle still held and then disconnects, so a test may end with a
 * query open. Every wrapper result is checked as 0 for success and 1 for failure.
 */
#include "ConnectionStrings.h"
#include "OdbcAccess.h"
#include "PracticeDatabase.h"
#include "TempDir.h"
#include "UserData.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace std::string_literals;

// An empty variant alternative. As a parameter it binds as SQL NULL, and StatementWithValues
// writes it as the word NULL.
const SqlValue kNull = std::monostate{};

// Points unixODBC at the odbcinst.ini that the build generates beside the programs.
void useProjectDriverRegistry()
{
    // Test programs live in <build>/tests, the generated odbcinst.ini in <build>/odbc.
    const auto registry = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "odbc";
    // A fatal assertion in a void helper returns only from this helper, so the fixture's SetUp
    // keeps running after a failure here.
    ASSERT_TRUE(std::filesystem::exists(registry / "odbcinst.ini")) << registry;
    // The overwrite flag 1 replaces any ODBCSYSINI already set, so the generated registry is used
    // for the rest of the process.
    setenv("ODBCSYSINI", registry.c_str(), 1);
}

// Each test gets a new TempDir, and HOTSYNC_DIR points at it, so no setting stored by one test is
// seen by another; the missing-DBQ case relies on this.
class ConnectionStringTest : public ::testing::Test {
protected:
    // The folder member is already constructed when SetUp runs, so its path exists before the
    // variable is set.
    void SetUp() override { setenv("HOTSYNC_DIR", folder.path().c_str(), 1); }

    testsupport::TempDir folder;
    // Shared output of both builders. Each call overwrites it with the connection string on
    // success, or with the error message on failure.
    std::string text;
};

TEST_F(ConnectionStringTest, DefaultsNameTheWorkgroupOnlyWhenThereIsOne)
{
    // With a workgroup, the SystemDB pair follows DBQ, and each pair ends with its own semicolon.
    EXPECT_EQ(BuildDefaultConnectionString("/data/Vantora.mdb", "/data/Vantora.mdw", text), 0);
    EXPECT_EQ(text, "DRIVER=Microsoft Access Driver (*.mdb);DBQ=/data/Vantora.mdb;SystemDB=/data/Vantora.mdw;");
    // An empty workgroup drops the SystemDB pair entirely rather than writing it with an empty
    // value.
    EXPECT_EQ(BuildDefaultConnectionString("/data/Vantora.mdb", "", text), 0);
    EXPECT_EQ(text, "DRIVER=Microsoft Access Driver (*.mdb);DBQ=/data/Vantora.mdb;");
}

TEST_F(ConnectionStringTest, UserSettingsAreReadFromTheConduitsSection)
{
    // Settings are keyed by user number and section name. The DBQ stored under "Other" must not
    // leak into the "Velvix" result.
    ASSERT_EQ(UserDataSetString(7, "Velvix", "DBQ", "/u/Practice.mdb"), 0);
    ASSERT_EQ(UserDataSetString(7, "Velvix", "SystemDB", "/u/Practice.mdw"), 0);
    ASSERT_EQ(UserDataSetString(7, "Other", "DBQ", "/elsewhere.mdb"), 0);
    EXPECT_EQ(BuildUserConnectionString("Velvix", 7, text), 0);
    EXPECT_EQ(text, "DRIVER=Microsoft Access Driver (*.mdb);DBQ=/u/Practice.mdb;SystemDB=/u/Practice.mdw;");

    // An empty stored SystemDB is treated like a missing one, and the pair is left out.
    ASSERT_EQ(UserDataSetString(7, "Velvix", "SystemDB", ""), 0);
    EXPECT_EQ(BuildUserConnectionString("Velvix", 7, text), 0);
    EXPECT_EQ(text, "DRIVER=Microsoft Access Driver (*.mdb);DBQ=/u/Practice.mdb;");
}

TEST_F(ConnectionStringTest, MissingOrUnreadableDbqFailsWithItsMessage)
{
    // User 42 has nothing stored, so the call returns 1 and text carries a message naming the user
    // number.
    EXPECT_EQ(BuildUserConnectionString("Velvix", 42, text), 1);
    EXPECT_EQ(text, "No DBQ for the User 42");

    // A value longer than the 300-byte setting buffer cannot be read.
    ASSERT_EQ(UserDataSetString(42, "Velvix", "DBQ", std::string(310, 'p').c_str()), 0);
    // The over-long value fails to read and gives a different message from the missing case, so
    // the two failures can be told apart.
    EXPECT_EQ(BuildUserConnectionString("Velvix", 42, text), 1);
    EXPECT_EQ(text, "Error getting DBQ for the User 42");
}

// Each test connects only when it needs to, so the refusal tests can call ConnectDatabase
// themselves with bad credentials or paths.
class OdbcAccessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registry is set first, so everything after it in the test finds the driver through
        // the generated odbcinst.ini.
        useProjectDriverRegistry();
        std::string error;
        // ASSERT in SetUp skips the test body when the database cannot be made, and error carries
        // the reason.
        ASSERT_TRUE(practicedb::createPracticeDatabase(databasePath, error)) << error;
        // This is built with the workgroup path; tests that need another form rebuild
        // connectionString before calling connect().
        BuildDefaultConnectionString(databasePath, workgroupPath, connectionString);
    }

    void TearDown() override
    {
        // Only a handle still held is closed. A test that closes its own query resets the member
        // so it is not closed a second time.
        if (statement != SQL_NULL_HSTMT) {
            CloseQuery(*connection, statement);
        }
        // This runs whether or not connect() succeeded, so connection may still be empty here.
        DisconnectDatabase(connection);
    }

    void connect()
    {
        std::string reason;
        // These credentials are the account the refusal test shows being accepted once the
        // password matches.
        ASSERT_EQ(ConnectDatabase(connection, connectionString, "Quivo", "Quivo", reason), 0) << reason;
    }

    // folder is declared before the two paths because their initialisers call folder.file; moving
    // it below them would use an unconstructed TempDir.
    testsupport::TempDir folder;
    std::string databasePath = folder.file("Practice.mdb");
    std::string workgroupPath = folder.file("Practice.mdw");
    std::string connectionString;
    // ConnectDatabase fills this on success. The refusal test shows it staying null after each
    // failed attempt.
    std::unique_ptr<OdbcConnection> connection;
    // SQL_NULL_HSTMT means no open query. OpenQuery leaves it null when it fails.
    SQLHSTMT statement = SQL_NULL_HSTMT;
    // Reused for every column read. Each read overwrites it, even when the read fails or the
    // column is NULL.
    std::string value;
};

TEST_F(OdbcAccessTest, ConnectionIsRefusedAsTheDesktopRefusesIt)
{
    std::string reason;
    // A wrong password returns 1, and reason holds the driver's diagnostic text word for word.
    EXPECT_EQ(ConnectDatabase(connection, connectionString, "Quivo", "wrong", reason), 1);
    EXPECT_EQ(reason, "[Vantora][ODBC Access Driver] Not a valid account name or password.");
    // An unknown user is refused as well; its message is not checked.
    EXPECT_EQ(ConnectDatabase(connection, connectionString, "Nobody", "Quivo", reason), 1);
    std::string missingDatabase;
    BuildDefaultConnectionString(folder.file("Missing.mdb"), workgroupPath, missingDatabase);
    // A missing database file is refused with a message that quotes the full path.
    EXPECT_EQ(ConnectDatabase(connection, missingDatabase, "Quivo", "Quivo", reason), 1);
    EXPECT_EQ(reason, "[Vantora][ODBC Access Driver] Could not find file '" + folder.file("Missing.mdb") + "'.");
    std::string missingWorkgroup;
    BuildDefaultConnectionString(databasePath, folder.file("Missing.mdw"), missingWorkgroup);
    // A missing workgroup file is refused too. After all four failures, connection is still null.
    EXPECT_EQ(ConnectDatabase(connection, missingWorkgroup, "Quivo", "Quivo", reason), 1);
    EXPECT_EQ(connection, nullptr);
}

TEST_F(OdbcAccessTest, WithoutSystemDbTheWorkgroupBesideTheDatabaseIsUsed)
{
    // With no SystemDB pair, the test expects the driver to find the workgroup beside the database
    // and still accept the account.
    BuildDefaultConnectionString(databasePath, "", connectionString);
    connect();
    EXPECT_NE(connection, nullptr);
}

TEST_F(OdbcAccessTest, StatementsWithoutRowsSucceedEvenWhenTheyChangeNothing)
{
    connect();
    EXPECT_EQ(ExecuteSQL(*connection, "INSERT INTO VXUsers (PDTId, TerminalId, PDTOwner) VALUES (9, 1, 'Ann')"), 0);
    // An UPDATE or DELETE that matches no row still returns 0. OpenQuery treats the same DELETE as
    // a failure below.
    EXPECT_EQ(ExecuteSQL(*connection, "UPDATE VXUSERS SET TerminalId = 2 WHERE PDTId = 12345"), 0);
    EXPECT_EQ(ExecuteSQL(*connection, "DELETE FROM VXUSERS WHERE PDTId = 12345"), 0);
    // A statement the driver rejects returns 1 instead of raising.
    EXPECT_EQ(ExecuteSQL(*connection, "INSERT INTO VXUsers (PDTId, TerminalId) VALUES (9, 3)"), 1);
    EXPECT_EQ(ExecuteSQL(*connection, "UPDATE NoSuchTable SET x = 1"), 1);
}

TEST_F(OdbcAccessTest, QueriesFailOnErrorsAndOnStatementsThatAffectNoRows)
{
    connect();
    // A failed query leaves statement null rather than holding a half-made handle.
    EXPECT_EQ(OpenQuery(*connection, statement, "SELECT * FROM NoSuchTable"), 1);
    EXPECT_EQ(statement, nullptr);
    // OpenQuery also fails on a statement that produces no result rows, which sets it apart from
    // ExecuteSQL.
    EXPECT_EQ(OpenQuery(*connection, statement, "DELETE FROM VXUSERS WHERE PDTId = 12345"), 1);
    EXPECT_EQ(statement, nullptr);
}

TEST_F(OdbcAccessTest, ColumnsAreFoundByTheirExactNameAndReadAsText)
{
    connect();
    ASSERT_EQ(ExecuteSQL(*connection, "INSERT INTO VXUsers (PDTId, TerminalId, PDTOwner) VALUES (9, 4, 'Ann Lee')"), 0);
    ASSERT_EQ(OpenQuery(*connection, statement, "SELECT PDTId, TerminalId, PDTOwner, PDTOwner AS Owner FROM VXUSERS WHERE PDTId=9"), 0);
    // A row must be fetched before any column can be read.
    ASSERT_EQ(SQLFetch(statement), SQL_SUCCESS);

    EXPECT_EQ(GetColumnByName(statement, "TerminalId", value, 200), 0);
    EXPECT_EQ(value, "4");
    EXPECT_EQ(GetColumnByName(statement, "PDTOwner", value, 200), 0);
    EXPECT_EQ(value, "Ann Lee");
    // The maximum counts the terminating byte: a limit of 4 keeps the 3 characters "Ann" of "Ann
    // Lee".
    EXPECT_EQ(GetColumnByName(statement, "Owner", value, 4), 0);
    EXPECT_EQ(value, "Ann");
    // Names match exactly, including case. On a miss the call returns 1 and clears value to "".
    EXPECT_EQ(GetColumnByName(statement, "terminalid", value, 200), 1);
    EXPECT_EQ(value, "");
    // A prefix of a column name does not match.
    EXPECT_EQ(GetColumnByName(statement, "Terminal", value, 200), 1);

    // Indexes start at 1, so column 1 is PDTId and reads as "9".
    EXPECT_EQ(GetColumnByIndex(statement, 1, value, 200), 0);
    EXPECT_EQ(value, "9");
    // The WHERE clause matched one row only, so the second fetch reports no data.
    EXPECT_EQ(SQLFetch(statement), SQL_NO_DATA);
}

TEST_F(OdbcAccessTest, NullReadsAsEmptyTextAndAMissingMaximumAsNull)
{
    connect();
    ASSERT_EQ(ExecuteSQL(*connection, "INSERT INTO VXUsers (PDTId, TerminalId) VALUES (9, 4)"), 0);
    ASSERT_EQ(OpenQuery(*connection, statement, "SELECT PDTOwner FROM VXUSERS WHERE PDTId=9"), 0);
    ASSERT_EQ(SQLFetch(statement), SQL_SUCCESS);
    // The stale text shows that the read overwrites value rather than leaving it untouched.
    value = "stale";
    // A NULL column returns 0 with empty text. A missing column returns 1.
    EXPECT_EQ(GetColumnByName(statement, "PDTOwner", value, 200), 0);
    EXPECT_EQ(value, "");
    // The handle is closed but not reset, so the next OpenQuery assigns a fresh handle to the same
    // member.
    CloseQuery(*connection, statement);

    // MAX over no rows still yields one row, whose value is NULL.
    ASSERT_EQ(OpenQuery(*connection, statement, "SELECT MAX(TerminalId) AS LastTerm FROM VXUSERS WHERE PDTId=10"), 0);
    ASSERT_EQ(SQLFetch(statement), SQL_SUCCESS);
    value = "stale";
    EXPECT_EQ(GetColumnByName(statement, "LastTerm", value, 200), 0);
    EXPECT_EQ(value, "");
    CloseQuery(*connection, statement);
    // Reset so TearDown does not close this handle again.
    statement = SQL_NULL_HSTMT;
}

TEST_F(OdbcAccessTest, DatesAndTimesReadAsTheAccessDriverGivesThem)
{
    connect();
    // Date literals here use the ISO year-month-day form; the charge below uses the month/day/year
    // form for the same day, 9 December.
    ASSERT_EQ(ExecuteSQL(*connection, "INSERT INTO Patient (PatientId, Names, DateOfBirth, VXTS) "
                                     "VALUES (25000, 'Doe', #2026-12-09#, #2026-12-07 08:30:05#)"),
              0);
    ASSERT_EQ(ExecuteSQL(*connection, "INSERT INTO PatientCharges (PatientId, ChargeDate, ChargeTime) "
                                     "VALUES (25000, #12/09/2026#, #13:05:00#)"),
              0);
    ASSERT_EQ(OpenQuery(*connection, statement,
                        "SELECT P.[DateOfBirth], P.[VXTS], C.[ChargeTime] FROM Patient AS P "
                        "INNER JOIN PatientCharges AS C ON C.PatientId = P.PatientId"),
              0);
    ASSERT_EQ(SQLFetch(statement), SQL_SUCCESS);
    // A date-only value reads back as a timestamp at midnight.
    EXPECT_EQ(GetColumnByName(statement, "DateOfBirth", value, 200), 0);
    EXPECT_EQ(value, "2026-12-09 00:00:00");
    // A limit of 30 is enough for the 19 characters of a full timestamp.
    EXPECT_EQ(GetColumnByName(statement, "VXTS", value, 30), 0);
    EXPECT_EQ(value, "2026-12-07 08:30:05");
    EXPECT_EQ(GetColumnByName(statement, "ChargeTime", value, 200), 0);
    // A time-only value reads back on the date 1899-12-30, as the driver supplies it.
    EXPECT_EQ(value, "1899-12-30 13:05:00");
}

TEST_F(OdbcAccessTest, IdentityOfTheLastInsertIsReadBack)
{
    connect();
    ASSERT_EQ(ExecuteSQL(*connection, "INSERT INTO VXUsers (PDTId, TerminalId) VALUES (31, 1)"), 0);
    // The result column has no name to match, so it is read by index 1.
    ASSERT_EQ(OpenQuery(*connection, statement, "SELECT @@IDENTITY"), 0);
    ASSERT_EQ(SQLFetch(statement), SQL_SUCCESS);
    EXPECT_EQ(GetColumnByIndex(statement, 1, value, 200), 0);
    EXPECT_EQ(value, "31");
}

// A statement for many records is prepared once and run with its values, each bound with its own
// C type, read back as the desktop stores them; the log writes them as Jet literals.
TEST_F(OdbcAccessTest, StatementsRunAgainWithTheValuesOfTheirParameters)
{
    connect();
    const std::string insert = "INSERT INTO Patient (PatientId, Names, DateOfBirth, VXTS, AccountNumber) "
                               "VALUES (?, ?, ?, ?, ?)";
    // Each variant alternative binds with its own C type. The s suffix makes the texts std::string
    // values, DateValue holds year, month and day, and StampValue pairs a date with a time.
    EXPECT_EQ(ExecuteSQL(*connection, insert,
                         {std::int64_t{25001}, "O'Hara"s, DateValue{2026, 1, 5}, StampValue{{2026, 12, 7}, {8, 30, 5}},
                          kNull}),
              0);
    EXPECT_EQ(ExecuteSQL(*connection, insert, {std::int64_t{25002}, "Lee"s, kNull, kNull, "A-7"s}), 0);
    // Repeating PatientId 25001 makes the run fail, so a prepared run reports driver errors as 1.
    EXPECT_EQ(ExecuteSQL(*connection, insert, {std::int64_t{25001}, "Twice"s, kNull, kNull, kNull}), 1);
    // StatementWithValues fills the markers in order. The integer is written bare, the quote in
    // O'Hara is doubled, the date is written as #2026-1-5# without padding, and monostate becomes
    // NULL. A value of "?" is written as '?' and is not taken for another marker.
    EXPECT_EQ(StatementWithValues(insert, {std::int64_t{25001}, "O'Hara"s, DateValue{2026, 1, 5}, kNull, "?"s}),
              "INSERT INTO Patient (PatientId, Names, DateOfBirth, VXTS, AccountNumber) "
              "VALUES (25001, 'O''Hara', #2026-1-5#, NULL, '?')");

    const std::string select = "SELECT Names, DateOfBirth, VXTS, AccountNumber FROM Patient WHERE PatientId = ?";
    ASSERT_EQ(OpenQuery(*connection, statement, select, {std::int64_t{25001}}), 0);
    ASSERT_EQ(SQLFetch(statement), SQL_SUCCESS);
    EXPECT_EQ((GetColumnByIndex(statement, 1, value, 200), value), "O'Hara");
    // The unpadded DateValue reads back as the padded "2026-01-05 00:00:00".
    EXPECT_EQ((GetColumnByIndex(statement, 2, value, 200), value), "2026-01-05 00:00:00");
    EXPECT_EQ((GetColumnByIndex(statement, 3, value, 200), value), "2026-12-07 08:30:05");
    EXPECT_EQ((GetColumnByIndex(statement, 4, value, 200), value), "");

    SQLHSTMT inner = SQL_NULL_HSTMT;
    // A second query with the same text runs on its own handle while the first is still open.
    ASSERT_EQ(OpenQuery(*connection, inner, select, {std::int64_t{25002}}), 0) << "the same query inside its own rows";
    ASSERT_EQ(SQLFetch(inner), SQL_SUCCESS);
    EXPECT_EQ((GetColumnByIndex(inner, 4, value, 200), value), "A-7");
    CloseQuery(*connection, inner);
    // The outer query keeps its position after the inner one closes; its single row is already
    // fetched.
    EXPECT_EQ(SQLFetch(statement), SQL_NO_DATA);
    CloseQuery(*connection, statement);

    ASSERT_EQ(OpenQuery(*connection, statement, select, {std::int64_t{25002}}), 0);
    ASSERT_EQ(SQLFetch(statement), SQL_SUCCESS);
    EXPECT_EQ((GetColumnByIndex(statement, 1, value, 200), value), "Lee");
    // The NULL date bound for 25002 reads back as empty text.
    EXPECT_EQ((GetColumnByIndex(statement, 2, value, 200), value), "");
}

// The values of one run are never read again: a text run again with fewer values than it has
// markers fails and changes nothing.
TEST_F(OdbcAccessTest, AStatementRunAgainWithFewerValuesFails)
{
    connect();
    const std::string insert = "INSERT INTO Patient (PatientId, Names, AccountNumber) VALUES (?, ?, ?)";
    ASSERT_EQ(ExecuteSQL(*connection, insert, {std::int64_t{25001}, "Lee"s, "A-1"s}), 0);
    // Two values for three markers fail. No value from the earlier run fills the missing one.
    EXPECT_EQ(ExecuteSQL(*connection, insert, {std::int64_t{25002}, "Ames"s}), 1);
    // An empty value list also fails against a text that has markers.
    EXPECT_EQ(ExecuteSQL(*connection, insert, {}), 1);
    const std::string select = "SELECT Names FROM Patient WHERE PatientId = ? AND AccountNumber = ?";
    // A query short of values fails like a statement and leaves statement null.
    EXPECT_EQ(OpenQuery(*connection, statement, select, {std::int64_t{25001}}), 1);
    EXPECT_EQ(statement, nullptr);

    // An empty list is accepted for text without markers.
    ASSERT_EQ(OpenQuery(*connection, statement, "SELECT COUNT(*) FROM Patient", {}), 0);
    ASSERT_EQ(SQLFetch(statement), SQL_SUCCESS);
    // A count of 1 shows that only the first, complete insert reached the table.
    EXPECT_EQ((GetColumnByIndex(statement, 1, value, 200), value), "1");
}

}  // namespace
