// ODBC's wide calls: statement texts and values in UTF-16, stored and read back unchanged, or
// refused when they are not UTF-16.
#include "DriverFixture.h"

#include <string_view>
#include <vector>

namespace odbctest {
namespace {

// Adds nothing to DriverTest and only gives these tests their own suite name.
class WideCallTest : public DriverTest {};

// Copies each UTF-16 code unit as it stands, lone surrogates included, and appends a 0 unit so the
// result can be passed with SQL_NTS.
std::vector<SQLWCHAR> wide(std::u16string_view text)
{
    std::vector<SQLWCHAR> units(text.begin(), text.end());
    units.push_back(0);
    return units;
}

// A Python program using pyodbc (Debian's python3-pyodbc) reaches the driver through its wide calls.
TEST_F(WideCallTest, PyodbcStoresAndReadsBackExactlyWhatItSent)
{
    // The connection string is wrapped in single quotes for the shell, so it must contain none
    // itself.
    const std::string output = commandOutput("/usr/bin/python3 " VANTORA_SOURCE_DIR
                                             "/tests/platform/odbc/unicode_client.py '" + connectionString() + "'");
    EXPECT_EQ(output, "{\"changed\": 1, \"names\": [\"M\\u00fcller\", \"a\\u20acb\", \"\\u0416 \\ud83d\\ude00\"], "
                      "\"column\": \"N\\u00e4m\\u00e9\"}\n");
    // The same rows are read again through valueOnFile, so the stored text is checked apart from
    // what the wide calls return.
    EXPECT_EQ(valueOnFile("SELECT Name FROM Items WHERE Code = 1"), "M\xC3\xBCller");
    EXPECT_EQ(valueOnFile("SELECT Name FROM Items WHERE Code = 3"), "\xD0\x96 \xF0\x9F\x98\x80");
    // Only the row with Code 2 may carry Total 7, which matches the script's count of one changed
    // row.
    EXPECT_EQ(valueOnFile("SELECT group_concat(Code) FROM Items WHERE Total = 7"), "2");
}

TEST_F(WideCallTest, TextThatIsNotUtf16IsRefusedAndValuesAreReadInParts)
{
    connectOrFail();
    newStatement();
    // A lone high surrogate makes the statement text invalid UTF-16, and executing it fails with
    // SQLSTATE 42000.
    auto loneSurrogate = wide(u"INSERT INTO Items (Code, Name) VALUES (1, 'a\xD800')");
    EXPECT_EQ(SQLExecDirectW(statement, loneSurrogate.data(), SQL_NTS), SQL_ERROR);
    EXPECT_EQ(sqlState(SQL_HANDLE_STMT, statement), "42000");

    auto insert = wide(u"INSERT INTO Items (Code, Name) VALUES (2, ?)");
    ASSERT_EQ(SQLPrepareW(statement, insert.data(), SQL_NTS), SQL_SUCCESS);
    // value and length are the lambda's own copies, and the bound pointers stay valid because
    // SQLExecute runs before the lambda returns.
    const auto run = [&](std::vector<SQLWCHAR> value, SQLLEN length) {
        EXPECT_EQ(SQLBindParameter(statement, 1, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 0, 0, value.data(), 0,
                                   &length),
                  SQL_SUCCESS);
        const SQLRETURN result = SQLExecute(statement);
        return SQL_SUCCEEDED(result) ? "stored" : sqlState(SQL_HANDLE_STMT, statement);
    };
    EXPECT_EQ(run(wide(u"a\xDC00"), SQL_NTS), "22018");
    // A length of 3 bytes is not a whole number of UTF-16 units, so the call is refused with
    // HY090.
    EXPECT_EQ(run(wide(u"ab"), 3), "HY090");
    // Neither refused execution left a row behind.
    EXPECT_EQ(valueOnFile("SELECT COUNT(*) FROM Items"), "0");
    EXPECT_EQ(run(wide(u"\u0416\U0001F600x"), SQL_NTS), "stored");
    EXPECT_EQ(valueOnFile("SELECT Name FROM Items"), "\xD0\x96\xF0\x9F\x98\x80x");

    newStatement();
    auto select = wide(u"SELECT Name FROM Items");
    ASSERT_EQ(SQLExecDirectW(statement, select.data(), SQL_NTS), SQL_SUCCESS);
    ASSERT_EQ(SQLFetch(statement), SQL_SUCCESS);
    SQLWCHAR part[3] = {};
    SQLLEN indicator = 0;
    // The buffer holds 6 bytes, which is two units plus the closing 0. The value is four units:
    // one, a surrogate pair, then one. So the first part ends inside the pair, and the indicator
    // reports all 8 bytes.
    EXPECT_EQ(SQLGetData(statement, 1, SQL_C_WCHAR, part, sizeof part, &indicator), SQL_SUCCESS_WITH_INFO);
    EXPECT_EQ(std::u16string(part, part + 2), u"\u0416\xD83D");
    EXPECT_EQ(indicator, 8);
    // The second part takes the remaining 4 bytes, which is two units, and the third call finds
    // nothing left.
    EXPECT_EQ(SQLGetData(statement, 1, SQL_C_WCHAR, part, sizeof part, &indicator), SQL_SUCCESS);
    EXPECT_EQ(std::u16string(part, part + 2), u"\xDE00x");
    EXPECT_EQ(indicator, 4);
    EXPECT_EQ(SQLGetData(statement, 1, SQL_C_WCHAR, part, sizeof part, &indicator), SQL_NO_DATA);
}

}  // namespace
}  // namespace odbctest
