/*
 * Tests how jet::Connection runs single statements: affected-row counts, Jet-style literals such
 * as #date#, TOP and @@IDENTITY, the declared column types reported with query results, and the
 * error kinds set in lastError. It also checks that a statement is refused when text follows it or
 * it holds a NUL, that repeated and cached statement texts still see new rows, and that foreign
 * keys and case-insensitive text comparison are enforced. The fixture opens one connection per
 * test. Its execute and query helpers record a failure without stopping the test.
 */
#include "JetTestDatabase.h"

#include <tuple>
#include <variant>

using jet::ColumnType;
using jet::Rows;

namespace {

class JetStatements : public JetDatabaseTest {
protected:
    void SetUp() override
    {
        JetDatabaseTest::SetUp();
        connection = openConnection();
        ASSERT_TRUE(connection);
    }

    // affected starts at -1, so a call that never sets it shows up in the result. A failing
    // statement is only an EXPECT failure, and the value is returned anyway.
    long execute(const std::string& sql)
    {
        long affected = -1;
        std::string error;
        EXPECT_TRUE(connection->execute(sql, affected, error)) << sql << ": " << error;
        return affected;
    }

    // On failure this returns whatever rows holds, usually empty, so later assertions fail on
    // sizes rather than crash in the helper.
    Rows query(const std::string& sql)
    {
        Rows rows;
        std::string error;
        EXPECT_TRUE(connection->query(sql, rows, error)) << sql << ": " << error;
        return rows;
    }

    std::unique_ptr<jet::Connection> connection;
};

// Gives "<not text>" for any non-string value, so a wrong type shows up as a readable mismatch
// instead of std::get throwing.
std::string text(const jet::Value& value)
{
    return std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : "<not text>";
}

}  // namespace

TEST_F(JetStatements, AffectedRowsCountOnlyTheRowsOfThatStatement)
{
    EXPECT_EQ(execute("INSERT INTO Doctors (DoctorCode, Description, BillingDoctorCode) VALUES (1, 'Ames', 'A1')"), 1);
    EXPECT_EQ(execute("INSERT INTO Doctors (DoctorCode, Description, BillingDoctorCode) VALUES (2, 'Boyd', 'B2')"), 1);
    EXPECT_EQ(execute("UPDATE Doctors SET BillingDoctorCode = 'X'"), 2);
    // Nothing matched: 0, not the count of the UPDATE before.
    EXPECT_EQ(execute("DELETE FROM Doctors WHERE DoctorCode = 99"), 0);
    // A SELECT run through execute changes no rows and reports 0.
    EXPECT_EQ(execute("SELECT * FROM Doctors"), 0);
    EXPECT_EQ(execute("DELETE FROM Doctors WHERE DoctorCode = 2"), 1);
    EXPECT_EQ(countDirectly("SELECT COUNT(*) FROM Doctors"), 1);
}

TEST_F(JetStatements, ApostropheTextIsStoredAndReadBackUnchanged)
{
    // The doubled apostrophe is SQL's escape for one quote. The #, brackets and double quotes sit
    // inside the string literal, so any rewriting of Jet syntax must leave them untouched there.
    execute("INSERT INTO Doctors (DoctorCode, Description, BillingDoctorCode) VALUES (1, 'O''Brien #1 \"Jr\" [x]', '')");
    const Rows rows = query("SELECT Description FROM Doctors WHERE Description = 'O''Brien #1 \"Jr\" [x]'");
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(text(rows.rows[0][0]), "O'Brien #1 \"Jr\" [x]");
}

TEST_F(JetStatements, ValuesComeBackAsNullIntegerRealOrText)
{
    // Literals are read month first. #12/09/2026# is stored as "2026-12-09", #13:05:00# as
    // "13:05:00" and #2026/12/09 13:05:00# as "2026-12-09 13:05:00", as the checks below show.
    // Posted comes back as an integer and NULL as a null value.
    execute("INSERT INTO PatientCharges (PatientId, ChargeDate, ChargeTime, Amount, Stamp, Posted, PrintLot) "
            "VALUES (25000, #12/09/2026#, #13:05:00#, 12.5, #2026/12/09 13:05:00#, 1, NULL)");
    const Rows rows = query("SELECT PatientId, ChargeDate, ChargeTime, Amount, Stamp, Posted, PrintLot FROM PatientCharges");
    ASSERT_EQ(rows.rows.size(), 1u);
    const auto& row = rows.rows[0];
    EXPECT_EQ(std::get<std::int64_t>(row[0]), 25000);
    EXPECT_EQ(text(row[1]), "2026-12-09");
    EXPECT_EQ(text(row[2]), "13:05:00");
    EXPECT_DOUBLE_EQ(std::get<double>(row[3]), 12.5);
    EXPECT_EQ(text(row[4]), "2026-12-09 13:05:00");
    EXPECT_EQ(std::get<std::int64_t>(row[5]), 1);
    EXPECT_TRUE(jet::isNull(row[6]));
}

TEST_F(JetStatements, ChargeKeyLiteralsFindTheRowStoredWithOtherLiteralForms)
{
    // #2026-1-5# and #01/05/2026# must both become 2026-01-05, and #9:3:7# and #09:03:07# both
    // 09:03:07, or the WHERE would match nothing. The uneven spacing around = is part of the
    // check.
    execute("INSERT INTO PatientCharges (PatientId, ChargeDate, ChargeTime) VALUES (25001, #2026-1-5#, #9:3:7#)");
    EXPECT_EQ(execute("UPDATE PatientCharges SET PrintLot = 7 WHERE PatientId=25001  AND ChargeDate=#01/05/2026# "
                      "AND ChargeTime =#09:03:07#"),
              1);
}

TEST_F(JetStatements, DeclaredTypesOfTableColumns)
{
    const Rows rows = query("SELECT * FROM PatientCharges");
    // Types come from the table's column declarations, in table order, even through SELECT *.
    const std::vector<std::pair<std::string, ColumnType>> expected = {
        {"PatientId", ColumnType::Integer16}, {"ChargeDate", ColumnType::Date},     {"ChargeTime", ColumnType::Time},
        {"Amount", ColumnType::Double},       {"Stamp", ColumnType::DateTime},      {"Posted", ColumnType::Flag},
        {"PrintLot", ColumnType::Integer32},  {"Total", ColumnType::Integer32},     {"Ratio", ColumnType::Double}};
    ASSERT_EQ(rows.columns.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rows.columns[i].name, expected[i].first);
        EXPECT_EQ(rows.columns[i].type, expected[i].second) << expected[i].first;
    }
    const Rows doctors = query("SELECT BillingDoctorCode FROM Doctors");
    EXPECT_EQ(doctors.columns.at(0).type, ColumnType::Text);
}

TEST_F(JetStatements, DeclaredTypesThroughAViewAndComputedColumns)
{
    // No rows at all: the columns are still there.
    const Rows rows = query("SELECT * FROM DoctorsDescriptive WHERE DoctorCode = 0");
    EXPECT_TRUE(rows.rows.empty());
    ASSERT_EQ(rows.columns.size(), 3u);
    EXPECT_EQ(rows.columns[0].name, "DoctorCode");
    EXPECT_EQ(rows.columns[0].type, ColumnType::Integer16);
    EXPECT_EQ(rows.columns[1].name, "Names");
    EXPECT_EQ(rows.columns[1].type, ColumnType::Text);
    EXPECT_EQ(rows.columns[2].name, "NameLength");
    // A computed column has no declared type, so it reports Unknown, while DoctorCode keeps its
    // table type through the view.
    EXPECT_EQ(rows.columns[2].type, ColumnType::Unknown);
}

TEST_F(JetStatements, DeclaredTypeNames)
{
    // A null declaration, which SQLite gives for expressions, maps to Unknown. The mapping is by
    // declared name: varchar(50) gives Text, INT gives Integer32, FLOAT gives Double, and BLOB is
    // not mapped.
    EXPECT_EQ(jet::columnTypeFromDeclaration(nullptr), ColumnType::Unknown);
    EXPECT_EQ(jet::columnTypeFromDeclaration("varchar(50)"), ColumnType::Text);
    EXPECT_EQ(jet::columnTypeFromDeclaration("INT"), ColumnType::Integer32);
    EXPECT_EQ(jet::columnTypeFromDeclaration("FLOAT"), ColumnType::Double);
    EXPECT_EQ(jet::columnTypeFromDeclaration("BLOB"), ColumnType::Unknown);
}

TEST_F(JetStatements, TopWithOrderByGivesTheFirstRowsInThatOrder)
{
    for (int code = 1; code <= 5; ++code)
        execute("INSERT INTO Doctors (DoctorCode, Description, BillingDoctorCode) VALUES (" + std::to_string(code) +
                ", 'D', '')");
    // TOP has to apply after the ordering. With codes 1 to 5 in descending order, the first two
    // rows are 5 and 4.
    const Rows rows = query("SELECT TOP 2 * FROM Doctors ORDER BY DoctorCode DESC");
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(std::get<std::int64_t>(rows.rows[0][0]), 5);
    EXPECT_EQ(std::get<std::int64_t>(rows.rows[1][0]), 4);
}

TEST_F(JetStatements, IdentityOfTheLastInsertedRow)
{
    execute("INSERT INTO Notes (Body) VALUES ('first')");
    execute("INSERT INTO Notes (Body) VALUES ('second')");
    // In a fresh Notes table the two inserts get identities 1 and 2. Both lastIdentity and a
    // SELECT of @@IDENTITY report the later one.
    EXPECT_EQ(connection->lastIdentity(), 2);
    const Rows rows = query("SELECT @@IDENTITY");
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(std::get<std::int64_t>(rows.rows[0][0]), 2);
}

TEST_F(JetStatements, ErrorsCarryTheDatabaseDescription)
{
    long affected = -1;
    std::string error;
    EXPECT_FALSE(connection->execute("INSERT INTO Missing (A) VALUES (1)", affected, error));
    EXPECT_NE(error.find("no such table: Missing"), std::string::npos) << error;
    EXPECT_EQ(connection->lastError().kind, jet::ErrorKind::NoSuchTable);
    // The error string given to the caller and lastError().message are the same text.
    EXPECT_EQ(connection->lastError().message, error);

    execute("INSERT INTO Doctors (DoctorCode, Description, BillingDoctorCode) VALUES (1, 'A', '')");
    EXPECT_FALSE(connection->execute("INSERT INTO Doctors (DoctorCode, Description, BillingDoctorCode) VALUES (1, 'B', '')",
                                     affected, error));
    EXPECT_NE(error.find("UNIQUE constraint failed"), std::string::npos) << error;
    EXPECT_EQ(connection->lastError().kind, jet::ErrorKind::UniqueClash);
    // The table named in the UNIQUE failure is recorded separately from the message.
    EXPECT_EQ(connection->lastError().table, "Doctors");

    // This overload takes bound values. The last case has two placeholders and only one value,
    // which gives ParameterCount.
    for (const auto& [sql, values, kind] :
         std::vector<std::tuple<std::string, std::vector<jet::Value>, jet::ErrorKind>>{
             {"UPDATE Doctors SET Missing = 1", {}, jet::ErrorKind::NoSuchColumn},
             {"UPDATE Doctors SET WHERE DoctorCode = 1", {}, jet::ErrorKind::Syntax},
             {"UPDATE Doctors SET Description = ? WHERE DoctorCode = ?", {std::string("C")},
              jet::ErrorKind::ParameterCount}}) {
        EXPECT_FALSE(connection->execute(sql, values, affected, error)) << sql;
        EXPECT_EQ(connection->lastError().kind, kind) << sql << ": " << error;
    }

    // An invalid date literal stays as it is, and the database refuses it.
    Rows rows;
    EXPECT_FALSE(connection->query("SELECT * FROM PatientCharges WHERE ChargeDate = #13/45/2026#", rows, error));
    EXPECT_NE(error.find("#"), std::string::npos) << error;
}

TEST_F(JetStatements, OnlyOneStatementRunsPerCall)
{
    long affected = -1;
    std::string error;
    // The text after the semicolon makes the whole call fail before the INSERT runs, so Notes
    // stays empty. A lone trailing semicolon is accepted, and text of only spaces is refused.
    EXPECT_FALSE(connection->execute("INSERT INTO Notes (Body) VALUES ('a'); DELETE FROM Doctors", affected, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(connection->lastError().kind, jet::ErrorKind::TextAfterStatement);
    EXPECT_EQ(countDirectly("SELECT COUNT(*) FROM Notes"), 0);
    EXPECT_EQ(execute("INSERT INTO Notes (Body) VALUES ('a');"), 1);
    EXPECT_FALSE(connection->execute("   ", affected, error));
}

// SQLite stops at a NUL: the text before it must not run as if it were the whole statement.
TEST_F(JetStatements, AStatementHoldingANulIsRefusedWhole)
{
    execute("INSERT INTO Doctors (DoctorCode, Description, BillingDoctorCode) VALUES (1, 'A', ''), (2, 'B', '')");
    using namespace std::string_literals;
    // The NUL sits inside a comment, inside a string literal, and between two statements. In each
    // case the full text is refused, not its part before the NUL.
    for (const std::string& sql : {"UPDATE Doctors SET Description = 'X' /* \0 */ WHERE DoctorCode = 1"s,
                                   "UPDATE Doctors SET Description = 'Y\0' WHERE DoctorCode = 1"s,
                                   "INSERT INTO Notes (Body) VALUES ('a');\0DELETE FROM Doctors"s}) {
        long affected = -1;
        std::string error;
        EXPECT_FALSE(connection->execute(sql, {}, affected, error)) << sql;
        EXPECT_EQ(error, jet::kStatementHoldsNul);
        EXPECT_EQ(connection->lastError().kind, jet::ErrorKind::StatementHoldsNul);
        // Nothing ran, so the count is 0 and not the -1 it started with.
        EXPECT_EQ(affected, 0);
    }
    EXPECT_EQ(countDirectly("SELECT COUNT(*) FROM Doctors WHERE Description IN ('A', 'B')"), 2);
    EXPECT_EQ(countDirectly("SELECT COUNT(*) FROM Notes"), 0);

    Rows rows;
    std::string error;
    EXPECT_FALSE(connection->query("SELECT * FROM Doctors WHERE DoctorCode = 1 /*\0*/ OR 1 = 1"s, rows, error));
    EXPECT_EQ(error, jet::kStatementHoldsNul);
}

TEST_F(JetStatements, RepeatedQueryTextSeesNewRows)
{
    const std::string sql = "SELECT * FROM Doctors ORDER BY DoctorCode";
    EXPECT_TRUE(query(sql).rows.empty());
    execute("INSERT INTO Doctors (DoctorCode, Description, BillingDoctorCode) VALUES (3, 'C', '')");
    // Written through a second, direct connection, so the cached query has to see a change it did
    // not make itself.
    runDirectly("INSERT INTO Doctors (DoctorCode, Description, BillingDoctorCode) VALUES (4, 'D', '')");
    EXPECT_EQ(query(sql).rows.size(), 2u);
    // Many distinct texts in between push the first one out of the statement cache.
    for (int i = 0; i < 100; ++i)
        query("SELECT " + std::to_string(i));
    EXPECT_EQ(query(sql).rows.size(), 2u);
}

TEST_F(JetStatements, ForeignKeysAreEnforced)
{
    // The tables are created outside the connection. The cascade and the refusal of an orphan
    // child both depend on foreign keys being on for the connection.
    runDirectly("CREATE TABLE Parent (Id INTEGER PRIMARY KEY);"
                "CREATE TABLE Child (Id INTEGER REFERENCES Parent(Id) ON DELETE CASCADE)");
    execute("INSERT INTO Parent (Id) VALUES (1)");
    execute("INSERT INTO Child (Id) VALUES (1)");
    EXPECT_EQ(execute("DELETE FROM Parent WHERE Id = 1"), 1);
    EXPECT_EQ(countDirectly("SELECT COUNT(*) FROM Child"), 0);
    long affected = -1;
    std::string error;
    EXPECT_FALSE(connection->execute("INSERT INTO Child (Id) VALUES (2)", affected, error));
    EXPECT_EQ(connection->lastError().kind, jet::ErrorKind::ForeignKey) << error;
}

TEST_F(JetStatements, TextComparesWithoutCaseWhereTheSchemaSaysSo)
{
    execute("INSERT INTO Doctors (DoctorCode, Description, BillingDoctorCode) VALUES (1, 'Smith', '')");
    // 'SMITH' finds 'Smith' only through the comparison rule the Doctors schema gives Description.
    EXPECT_EQ(query("SELECT * FROM Doctors WHERE Description = 'SMITH'").rows.size(), 1u);
}

TEST_F(JetStatements, SameTextRunsAgainAfterAFailure)
{
    execute("INSERT INTO Doctors (DoctorCode, Description, BillingDoctorCode) VALUES (1, 'A', '')");
    const std::string duplicate = "INSERT INTO Doctors (DoctorCode, Description, BillingDoctorCode) VALUES (1, 'B', '')";
    // Run often enough that the text is kept prepared: each run fails alike and holds no lock.
    for (int attempt = 0; attempt < 4; ++attempt) {
        long affected = -1;
        std::string error;
        EXPECT_FALSE(connection->execute(duplicate, affected, error));
        EXPECT_NE(error.find("UNIQUE"), std::string::npos) << error;
        // Each failed run reports 0 affected rows, not a count left over from an earlier
        // statement.
        EXPECT_EQ(affected, 0);
    }
    // The direct DELETE succeeds only if the failed runs left no transaction or lock behind, and
    // the same text then inserts one row.
    runDirectly("DELETE FROM Doctors");
    EXPECT_EQ(execute(duplicate), 1);
}
