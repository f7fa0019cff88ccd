// What the clerk reads when the database refuses a write.
#include "AppGlobals.h"
#include "DataRoutinesTest.h"
#include "JetConnection.h"
#include "PracticeDatabase.h"
#include "VNSQLCharges.h"
#include "VNSQLInsurances.h"
#include "VNSQLPatients.h"

#include <filesystem>

namespace {

// Fixture for write failures. It gets databasePath, run and shownMessages from DataRoutinesTest,
// and adds a way to open a second connection on the same file.
class DatabaseFailures : public DataRoutinesTest {
protected:
    // A second program on the same database file, as a HotSync is.
    std::unique_ptr<jet::Connection> otherProgram()
    {
        std::string error;
        // EXPECT_TRUE only records a failure and lets the test go on, so a null connection can
        // still come back. Callers therefore ASSERT on the result before they use it.
        auto connection = jet::Connection::open(practicedb::connectionSettings(databasePath.toStdString()), error);
        EXPECT_TRUE(connection) << error;
        return connection;
    }
};

}  // namespace

TEST_F(DatabaseFailures, ArePlainSentencesWithTheDatabasesTextAtMostAsDetail)
{
    QDate chargeDate;
    QTime chargeTime;
    QString error;
    for (int patientId : {25001, 25002})
        run(QString("INSERT INTO Patient (PatientId, Names) VALUES (%1, 'P%1')").arg(patientId));
    // The diagnosis list ";5;5;" holds code 5 twice. The routine answers 2 and gives a plain
    // sentence with no "Details" part.
    EXPECT_EQ(InsertCharge(25001, chargeDate, chargeTime, QDate(2026, 12, 7), 1, 1, 0, 1, ";5;5;", ";", 0, error), 2);
    EXPECT_EQ(error.toStdString(), "The same diagnosis is entered twice on this charge.");

    // Merging two patients whose charges were taken at the same moment.
    for (int patientId : {25001, 25002})
        run(QString("INSERT INTO PatientCharges (PatientId, ChargeDate, ChargeTime) VALUES (%1, '2026-12-07', "
                    "'10:00:00')")
                .arg(patientId));
    // Both patients now have a charge at 2026-12-07 10:00:00, so moving the charges from one to
    // the other collides on date and time. The call answers 1.
    EXPECT_EQ(MovePatientCharges(25001, 25002, error), 1);
    EXPECT_EQ(error.toStdString(), "A charge for this patient at this date and time already exists.");

    // The second connection opens a transaction and keeps it open. Because it holds the database,
    // the insert on the program's own connection fails with "database is locked".
    const auto hotSync = otherProgram();
    ASSERT_TRUE(hotSync);
    std::string description;
    ASSERT_TRUE(hotSync->beginTrans(description)) << description;
    qint16 insuranceCode = 0;
    EXPECT_EQ(InsertInsurance(insuranceCode, "Blue", "B", error), 1);
    // The expected text is a plain sentence, then a blank line, then "Details:" followed by the
    // database's own text.
    EXPECT_EQ(error.toStdString(), "The database is busy: another program, a HotSync perhaps, is using it. Please "
                                   "try again in a moment.\n\nDetails: database is locked");
    // The rollback releases the lock, so the steps after it are not blocked.
    ASSERT_TRUE(hotSync->rollbackTrans(description)) << description;

    // Once the table is gone, the error is only the database's own text, with no sentence added
    // before it.
    run("DROP TABLE PatientCharges");
    EXPECT_EQ(DeleteCharge(25001, QDate(2026, 12, 7), QTime(10, 0), error), 1);
    EXPECT_EQ(error.toStdString(), "no such table: PatientCharges");
    // Every failure above comes back through the error argument; none is shown as a message.
    EXPECT_TRUE(shownMessages.isEmpty()) << shownMessages.join("|").toStdString();
}

TEST_F(DatabaseFailures, ASaveAfterTheFileWasReplacedIsRefusedAndSaysWhy)
{
    run("INSERT INTO PatientCharges (PatientId, ChargeDate, ChargeTime) VALUES (25001, '2026-12-07', '10:00:00')");
    // A backup restored as cp and mv do it, while the program runs.
    const std::string path = databasePath.toStdString();
    // Copying and then renaming over the path leaves the open connection holding the old file,
    // while the path names a new one.
    std::filesystem::copy_file(path, path + ".restoring");
    std::filesystem::rename(path + ".restoring", path);

    // The insert, which runs in a transaction, and the lone delete must both give this same
    // refusal.
    const std::string refused = "The database file was replaced or deleted while Vantora was running (a backup "
                            "restored, perhaps), so nothing was saved. Please close Vantora and start it again.\n\n"
                            "Details: The database file was replaced or removed while it was open; nothing was "
                            "written to it.";
    QString error;
    qint16 insuranceCode = 0;
    EXPECT_EQ(InsertInsurance(insuranceCode, "Blue", "B", error), 1);
    EXPECT_EQ(error.toStdString(), refused);
    // A statement of its own, outside a transaction.
    EXPECT_EQ(DeleteCharge(25001, QDate(2026, 12, 7), QTime(10, 0), error), 1);
    EXPECT_EQ(error.toStdString(), refused);
    EXPECT_TRUE(shownMessages.isEmpty()) << shownMessages.join("|").toStdString();
}

TEST_F(DatabaseFailures, ADamagedFileSaysSoWithTheDatabasesTextAsDetail)
{
    for (int patientId : {25001, 25002})
        run(QString("INSERT INTO Patient (PatientId, Names) VALUES (%1, 'P%1')").arg(patientId));
    // The pages of many charges scribbled over while the program was closed.
    const std::string path = databasePath.toStdString();
    // The size is taken before the charges go in, so the range that gets scribbled over is the
    // pages those 2000 charges added.
    const auto sizeBefore = std::filesystem::file_size(path);
    // The recursive query counts i from 0 to 1999. time(i, 'unixepoch') gives 2000 distinct times,
    // from 00:00:00 to 00:33:19, so no two charges collide.
    run("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999) INSERT INTO PatientCharges "
        "(PatientId, ChargeDate, ChargeTime) SELECT 25001, '2026-12-07', time(i, 'unixepoch') FROM n");
    // The program's connection is closed before the file is damaged and a new one is opened
    // afterwards, so the damage happens while nothing has the file open.
    Globals().DbConnection.reset();
    testsupport::scribbleOver(path, sizeBefore, std::filesystem::file_size(path));
    Globals().DbConnection = otherProgram();
    ASSERT_TRUE(Globals().DbConnection);

    QString error;
    // The move reaches the damaged charge pages. It is expected to give the disk sentence, with
    // the database's "malformed" text as the detail.
    EXPECT_EQ(MovePatientCharges(25002, 25001, error), 1);
    EXPECT_EQ(error.toStdString(), "The database file could not be read or written. Please check the disk or network "
                                   "drive that holds it, then try again.\n\nDetails: database disk image is malformed");
    EXPECT_TRUE(shownMessages.isEmpty()) << shownMessages.join("|").toStdString();
}
