// The database failing under the driver, each failure caused for real: the SQLSTATE of its kind,
// with the database's own text in the diagnostic record.
#include "DriverFixture.h"
#include "JetConnection.h"
#include "PrivateDisk.h"
#include "VantoraOdbc.h"

#include <sys/mount.h>

#include <cerrno>
#include <filesystem>

namespace odbctest {
namespace {

class DriverFailureTest : public DriverTest {
protected:
    // What a failing statement answered.
    std::string failureOf(const std::string& sql)
    {
        EXPECT_EQ(execute(sql), SQL_ERROR) << sql;
        return diagnostic(SQL_HANDLE_STMT, statement);
    }

    SQLRETURN setAttribute(SQLHDBC on, SQLINTEGER attribute, SQLULEN value)
    {
        return SQLSetConnectAttr(on, attribute, reinterpret_cast<SQLPOINTER>(value), 0);
    }
};

constexpr const char* kPrefix = "[Vantora][ODBC Access Driver] ";

TEST_F(DriverFailureTest, ALockHeldByAnotherProgramIsHYT00AndAChangeSinceTheFirstReadIs40001)
{
    connectOrFail();
    SQLHDBC hotSync = SQL_NULL_HDBC;
    ASSERT_EQ(SQLAllocHandle(SQL_HANDLE_DBC, environment, &hotSync), SQL_SUCCESS);
    std::string text = connectionString();
    ASSERT_TRUE(SQL_SUCCEEDED(SQLDriverConnect(hotSync, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS,
                                               nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT)));
    // Its manual-commit transaction holds the write lock from its begin.
    ASSERT_EQ(setAttribute(hotSync, SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF), SQL_SUCCESS);
    const std::string locked = std::string("HYT00 ") + kPrefix + "database is locked";
    EXPECT_EQ(setAttribute(connection, SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF), SQL_ERROR);
    EXPECT_EQ(diagnostic(SQL_HANDLE_DBC, connection), locked);
    EXPECT_EQ(failureOf("INSERT INTO Items (Code) VALUES (1)"), locked);
    ASSERT_EQ(SQLEndTran(SQL_HANDLE_DBC, hotSync, SQL_ROLLBACK), SQL_SUCCESS);
    ASSERT_EQ(setAttribute(hotSync, SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_ON), SQL_SUCCESS);

    ASSERT_EQ(setAttribute(connection, vantoraodbc::kAttrWriteLockAtFirstWrite, SQL_TRUE), SQL_SUCCESS);
    ASSERT_EQ(setAttribute(connection, SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF), SQL_SUCCESS);
    ASSERT_EQ(execute("SELECT COUNT(*) FROM Items"), SQL_SUCCESS);
    SQLHSTMT hotSyncWrite = SQL_NULL_HSTMT;
    ASSERT_EQ(SQLAllocHandle(SQL_HANDLE_STMT, hotSync, &hotSyncWrite), SQL_SUCCESS);
    std::string insert = "INSERT INTO Items (Code) VALUES (2)";
    ASSERT_EQ(SQLExecDirect(hotSyncWrite, reinterpret_cast<SQLCHAR*>(insert.data()), SQL_NTS), SQL_SUCCESS);
    EXPECT_EQ(failureOf("INSERT INTO Items (Code) VALUES (3)"), std::string("40001 ") + kPrefix + "database is locked");
    EXPECT_EQ(setAttribute(connection, vantoraodbc::kAttrTakeWriteLock, SQL_TRUE), SQL_ERROR);
    EXPECT_EQ(diagnostic(SQL_HANDLE_DBC, connection),
              std::string("40001 ") + kPrefix + "Another program changed the database since this transaction first read it");
    EXPECT_EQ(SQLEndTran(SQL_HANDLE_DBC, connection, SQL_ROLLBACK), SQL_SUCCESS);

    SQLFreeHandle(SQL_HANDLE_STMT, hotSyncWrite);
    SQLDisconnect(hotSync);
    SQLFreeHandle(SQL_HANDLE_DBC, hotSync);
}

TEST_F(DriverFailureTest, AFullDiskIsHY000WithTheDatabasesText)
{
    const std::string disk = folder.file("disk");
    std::filesystem::create_directory(disk);
    const auto copies = testsupport::copyOntoPrivateDisk(disk, "2m", {databasePath, workgroupPath});
    if (copies.empty()) {
        GTEST_SKIP() << "this machine lets the test mount no disk of its own";
    }
    databasePath = copies[0];
    workgroupPath = copies[1];
    // Connected before the disk fills: the database's shared memory takes its room now, its log none yet.
    connectOrFail();
    EXPECT_EQ(testsupport::fillDisk(disk, "filler"), ENOSPC);
    EXPECT_EQ(failureOf("INSERT INTO Items (Code) VALUES (1)"), std::string("HY000 ") + kPrefix + "database or disk is full");
    SQLDisconnect(connection);
    statement = SQL_NULL_HSTMT;  // gone with the connection
    ::umount2(disk.c_str(), MNT_DETACH);
}

TEST_F(DriverFailureTest, ADamagedFileAndAReplacedFileAreHY000WithTheirReason)
{
    // Pages of items scribbled over: the connection opens, reading them fails.
    std::string rows;
    for (int i = 0; i < 400; ++i) {
        rows += "INSERT INTO Items (Code, Name) VALUES (" + std::to_string(i) + ", '" + std::string(200, 'n') + "');";
    }
    runOnFile("BEGIN;" + rows + "COMMIT;");
    ASSERT_GT(std::filesystem::file_size(databasePath), 40000u);
    testsupport::scribbleOver(databasePath, 12288, 28672);
    connectOrFail();
    EXPECT_EQ(failureOf("SELECT Name FROM Items"), std::string("HY000 ") + kPrefix + "database disk image is malformed");

    // A backup restored over the file, as cp and mv do it, while the connection is open.
    std::filesystem::copy_file(databasePath, databasePath + ".restoring");
    std::filesystem::rename(databasePath + ".restoring", databasePath);
    EXPECT_EQ(failureOf("DELETE FROM Items"), std::string("HY000 ") + kPrefix + jet::kDatabaseFileReplaced);
}

}  // namespace
}  // namespace odbctest
