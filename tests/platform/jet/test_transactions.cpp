/*
 * Tests nested transactions on jet::Connection: beginTrans raises transactionLevel, commitTrans
 * folds a level into the one below, and rollbackTrans undoes only its own level. notes() counts
 * through a separate direct reader and so sees only committed rows, while notesSeenByConnection
 * reads through the connection and includes its own pending rows. Further tests cover closing with
 * an open transaction, file copies as backups, a transaction the database itself ended, lock and
 * snapshot conflicts, and a full disk.
 */
#include "JetTestDatabase.h"
#include "PrivateDisk.h"

#include <sys/mount.h>

#include <cerrno>
#include <filesystem>

namespace {

class JetTransactions : public JetDatabaseTest {
protected:
    void SetUp() override
    {
        JetDatabaseTest::SetUp();
        connection = openConnection();
        ASSERT_TRUE(connection);
    }

    // The body is placed inside quotes without escaping, so callers pass text with no apostrophe.
    void insertNote(const std::string& body)
    {
        long affected = 0;
        std::string error;
        ASSERT_TRUE(connection->execute("INSERT INTO Notes (Body) VALUES ('" + body + "')", affected, error)) << error;
    }

    void begin()
    {
        std::string error;
        ASSERT_TRUE(connection->beginTrans(error)) << error;
    }
    void commit()
    {
        std::string error;
        ASSERT_TRUE(connection->commitTrans(error)) << error;
    }
    void rollback()
    {
        std::string error;
        ASSERT_TRUE(connection->rollbackTrans(error)) << error;
    }

    // Reads through its own connection, so it counts only rows committed to the file.
    long long notes() { return countDirectly("SELECT COUNT(*) FROM Notes"); }
    long long notesSeenByConnection()
    {
        jet::Rows rows;
        std::string error;
        EXPECT_TRUE(connection->query("SELECT COUNT(*) FROM Notes", rows, error)) << error;
        return rows.rows.empty() ? -1 : std::get<std::int64_t>(rows.rows[0][0]);
    }

    std::unique_ptr<jet::Connection> connection;
};

}  // namespace

TEST_F(JetTransactions, OuterCommitMakesRowsVisibleToOthers)
{
    begin();
    insertNote("a");
    EXPECT_EQ(notes(), 0);
    commit();
    EXPECT_EQ(notes(), 1);
    EXPECT_EQ(connection->transactionLevel(), 0);
}

TEST_F(JetTransactions, InnerCommitThenOuterRollbackUndoesAll)
{
    begin();
    insertNote("outer");
    begin();
    insertNote("inner");
    commit();
    // The inner commit only folds into level 1. The connection sees both rows, other readers see
    // none.
    EXPECT_EQ(connection->transactionLevel(), 1);
    EXPECT_EQ(notesSeenByConnection(), 2);
    EXPECT_EQ(notes(), 0);
    rollback();
    EXPECT_EQ(connection->transactionLevel(), 0);
    EXPECT_EQ(notesSeenByConnection(), 0);
    EXPECT_EQ(notes(), 0);
}

TEST_F(JetTransactions, ThreeLevelsRollBackOnlyTheirOwnLevel)
{
    begin();
    insertNote("one");
    begin();
    insertNote("two");
    begin();
    insertNote("three");
    EXPECT_EQ(connection->transactionLevel(), 3);
    commit();  // level 3 folds into level 2
    rollback();  // level 2 undoes "two" and "three"
    EXPECT_EQ(notesSeenByConnection(), 1);
    begin();
    insertNote("again");
    commit();
    commit();
    EXPECT_EQ(connection->transactionLevel(), 0);
    EXPECT_EQ(notes(), 2);
}

TEST_F(JetTransactions, CommitOrRollbackWithoutTransactionIsAnError)
{
    std::string error;
    EXPECT_FALSE(connection->commitTrans(error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(connection->rollbackTrans(error));
    EXPECT_FALSE(error.empty());
    begin();
    commit();
    // After a begin and its commit the level is 0 again, so one more commit has nothing to end.
    EXPECT_FALSE(connection->commitTrans(error));
}

TEST_F(JetTransactions, FailedStatementInsideATransactionKeepsIt)
{
    begin();
    insertNote("kept");
    long affected = 0;
    std::string error;
    // NoteId 1 is the identity the first row in the empty table received, so this insert clashes.
    // The failure leaves the transaction open at level 1, and "kept" is still committed.
    EXPECT_FALSE(connection->execute("INSERT INTO Notes (NoteId, Body) VALUES (1, 'dup')", affected, error));
    EXPECT_EQ(connection->transactionLevel(), 1);
    commit();
    EXPECT_EQ(notes(), 1);
}

TEST_F(JetTransactions, ClosingWithAnOpenTransactionRollsItBack)
{
    begin();
    insertNote("lost");
    // Destroying the connection with level 1 still open rolls the transaction back.
    connection.reset();
    EXPECT_EQ(notes(), 0);
}

TEST_F(JetTransactions, ACopyOfTheDatabaseFileAloneHoldsWhatWasCommitted)
{
    begin();
    long affected = 0;
    std::string error;
    ASSERT_TRUE(connection->execute("INSERT INTO PatientCharges (PatientId, ChargeDate, ChargeTime) "
                                    "VALUES (25000, #12/09/2026#, #10:15:00#)",
                                    affected, error))
        << error;
    commit();
    insertNote("without a transaction");

    // The usual backup: the database file alone, copied while the program keeps it open.
    const std::string backup = folder.file("backup.mdb");
    std::filesystem::copy_file(databasePath, backup);
    // countDirectly and notes() now read the copy. The copy has no log beside it, so both the
    // transaction's commit and the autocommitted insert must already be in the database file.
    databasePath = backup;
    EXPECT_EQ(countDirectly("SELECT COUNT(*) FROM PatientCharges"), 1);
    EXPECT_EQ(notes(), 1);
}

TEST_F(JetTransactions, AfterTheDatabaseUndidATransactionNothingRunsUntilItsOwnerEndsIt)
{
    begin();
    insertNote("undone");
    // The database ends the transaction itself, as it does after some disk failures.
    long affected = 0;
    std::string error;
    // A raw ROLLBACK ends the database transaction while the connection still counts level 1.
    // Until rollbackTrans clears that level, statements, beginTrans and commitTrans are all
    // refused.
    ASSERT_TRUE(connection->execute("ROLLBACK", affected, error)) << error;
    EXPECT_FALSE(connection->execute("INSERT INTO Notes (Body) VALUES ('outside')", affected, error));
    EXPECT_FALSE(connection->beginTrans(error));
    EXPECT_EQ(connection->transactionLevel(), 1);
    EXPECT_FALSE(connection->commitTrans(error));
    rollback();
    EXPECT_EQ(connection->transactionLevel(), 0);
    EXPECT_EQ(notes(), 0);
    insertNote("later");
    EXPECT_EQ(notes(), 1);
}

TEST_F(JetTransactions, ALockHeldElsewhereOrAChangeSinceTheFirstReadRefusesTheWriteAndSaysWhich)
{
    auto hotSync = openConnection();
    std::string error;
    ASSERT_TRUE(hotSync->beginTrans(error)) << error;
    // hotSync's default begin takes the write lock at once, so a second begin is refused straight
    // away as Busy.
    EXPECT_FALSE(connection->beginTrans(error));
    EXPECT_EQ(error, "database is locked");
    EXPECT_EQ(connection->lastError().kind, jet::ErrorKind::Busy);
    ASSERT_TRUE(hotSync->rollbackTrans(error)) << error;

    // AtFirstWrite delays the lock. The count below fixes this connection's view of the data.
    // hotSync then commits a row, so taking the lock, and any write, fails as ChangedSinceRead
    // rather than Busy.
    ASSERT_TRUE(connection->beginTrans(error, jet::Connection::WriteLock::AtFirstWrite)) << error;
    EXPECT_EQ(notesSeenByConnection(), 0);
    long affected = 0;
    ASSERT_TRUE(hotSync->execute("INSERT INTO Notes (Body) VALUES ('from the HotSync')", affected, error)) << error;
    EXPECT_FALSE(connection->takeWriteLock(error));
    EXPECT_EQ(connection->lastError().kind, jet::ErrorKind::ChangedSinceRead);
    EXPECT_FALSE(connection->execute("INSERT INTO Notes (Body) VALUES ('from the desk')", affected, error));
    EXPECT_EQ(connection->lastError().kind, jet::ErrorKind::ChangedSinceRead);
    rollback();
    EXPECT_EQ(notes(), 1);
}

TEST_F(JetTransactions, AFullDiskFailsTheCommitAndTheDatabaseUndoesTheTransaction)
{
    connection.reset();
    const std::string disk = folder.file("disk");
    std::filesystem::create_directory(disk);
    // Copies the database and workgroup onto a small disk of its own; copies[0] is the database
    // and copies[1] the workgroup. With no mount possible, the list is empty and the test is
    // skipped.
    const auto copies = testsupport::copyOntoPrivateDisk(disk, "2m", {databasePath, settings.workgroupPath});
    if (copies.empty())
        GTEST_SKIP() << "this machine lets the test mount no disk of its own";
    settings.databasePath = databasePath = copies[0];
    settings.workgroupPath = copies[1];
    // Opened before the disk fills: its shared memory takes its room now, its log none yet.
    connection = openConnection();
    EXPECT_EQ(testsupport::fillDisk(disk, "filler"), ENOSPC);

    begin();
    insertNote("kept in memory until the commit");
    std::string error;
    // The row waited until the commit, which cannot be written on the filled disk and fails as
    // DiskFull.
    EXPECT_FALSE(connection->commitTrans(error));
    EXPECT_EQ(error, "database or disk is full");
    EXPECT_EQ(connection->lastError().kind, jet::ErrorKind::DiskFull);
    long affected = 0;
    EXPECT_FALSE(connection->execute("INSERT INTO Notes (Body) VALUES ('outside')", affected, error));
    // The failed commit leaves the transaction undone by the database. As in the test above, only
    // rollbackTrans brings the level back to 0.
    EXPECT_EQ(connection->lastError().kind, jet::ErrorKind::UndoneByDatabase);
    rollback();
    connection.reset();
    ::umount2(disk.c_str(), MNT_DETACH);
}
