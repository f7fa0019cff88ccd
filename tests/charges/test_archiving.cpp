/*
 * Exercises the archive form. It sets Status to 2 on every charge dated before the picked date,
 * except each patient's latest charge that is not yet archived, and it shows one message per run.
 * archiveUntil drives one run and reports whether the form closed. stored reads every charge back
 * as 'patient|real date|status|lot' in a fixed order. The tests check the date boundary, and that
 * lots and the other statuses survive. They also check that a failed update, a full disk or an
 * unreadable selection leaves every charge as it was, and that a run killed after any write
 * archives either all of its range or none of it.
 */
#include "ClerksFixture.h"

#include "DatePicker.h"
#include "frmArchiveCharges.h"
#include "frmCharges.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

class ArchivingTest : public ClerksTest {
protected:
    // Runs "Archive" with the date; answers whether the dialog closed.
    bool archiveUntil(const QDate& until)
    {
        frmArchiveCharges dialog;
        // The date on the picker is the only input the archive takes.
        dialog.findChild<DatePicker*>("DTPicker1")->setDate(until);
        dialog.findChild<QPushButton*>("OKButton")->click();
        // Success closes the form as Accepted. Every failure below keeps it open.
        return dialog.result() == QDialog::Accepted;
    }

    QStringList stored()
    {
        return rows("SELECT PatientId, ChargeRealDate, Status, PrintLot FROM PatientCharges "
                    "ORDER BY PatientId, ChargeRealDate, ChargeTime");
    }
};

TEST_F(ArchivingTest, OpensOnItsDesignDate)
{
    frmArchiveCharges dialog;
    EXPECT_EQ(dialog.windowTitle(), "Archive Charges");
    // The picker opens on a fixed date, not on today's date.
    EXPECT_EQ(dialog.findChild<DatePicker*>("DTPicker1")->date(), QDate(2002, 4, 1));
    EXPECT_EQ(dialog.findChild<QPushButton*>("OKButton")->text(), "Archive");
    addCharge(25000, "2001-01-01", 1, 0, 0, 1);
    addCharge(25000, "2001-02-01", 1, 0, 0, 2);
    // Charges added while the form is open stay untouched after Cancel, and none of them reaches
    // Status 2.
    dialog.findChild<QPushButton*>("CancelButton")->click();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PatientCharges WHERE Status = 2"), QStringList({"0"}));
    EXPECT_TRUE(shownMessages.isEmpty());
}

TEST_F(ArchivingTest, EarlierChargesAreArchivedAndEachPatientsLatestStays)
{
    addCharge(25000, "2026-01-10", 1, 1, 5, 1);
    addCharge(25000, "2026-02-15", 1, 0, 0, 2);
    addCharge(25000, "2026-03-20", 1, 0, 0, 3);
    addCharge(25001, "2020-05-05", 1, 0, 0, 4);
    EXPECT_TRUE(archiveUntil(QDate(2026, 3, 1)));
    EXPECT_EQ(shownMessages, QStringList({"Process ended successfully"}));
    // Until 2026-03-01: patient 25000's latest charge is 03-20, so 01-10 and 02-15 become 2.
    // Patient 25001's only charge is from 2020, but it is that patient's latest, so it stays 0.
    EXPECT_EQ(stored(), QStringList({"25000|2026-01-10|2|5", "25000|2026-02-15|2|0", "25000|2026-03-20|0|0",
                                     "25001|2020-05-05|0|0"}))
        << "Ready and Posted charges alike, lots kept, a single old charge stays";
    // The walk over the patients leaves the last patient it visited as the current one.
    EXPECT_EQ(Globals().CurrentPatientId, 25001) << "the last patient walked";

    EXPECT_TRUE(archiveUntil(QDate(2026, 4, 1)));
    // Index 2 is the 03-20 charge. It is now before the cutoff, yet it stays 0 as 25000's latest.
    EXPECT_EQ(stored()[2], "25000|2026-03-20|0|0") << "the latest is always kept";
}

TEST_F(ArchivingTest, APatientBeyondTheProgramsIdsHasHisOwnChargesArchived)
{
    run("INSERT INTO Patient (PatientId, Names, InsuranceCode) VALUES (40000, 'ZELLER, MARGUERITE', 1)");
    addCharge(40000, "2026-01-10", 1, 1, 5, 1);
    addCharge(40000, "2026-03-20", 1, 0, 0, 2);
    EXPECT_TRUE(archiveUntil(QDate(2026, 4, 1)));
    EXPECT_EQ(shownMessages, QStringList({"Process ended successfully"}));
    EXPECT_EQ(stored(), QStringList({"40000|2026-01-10|2|5", "40000|2026-03-20|0|0"}));
    // Patient 40000 is archived like any other patient, but never becomes the current patient, so
    // CurrentPatientId stays 0.
    EXPECT_EQ(Globals().CurrentPatientId, 0) << "no patient the program cannot hold is current";
}

TEST_F(ArchivingTest, ArchivedChargesDoNotCountAsTheLatest)
{
    // The 03-25 charge is already archived, so 03-01 is the latest one not archived and stays.
    // Only 02-01 and 01-01 are archived.
    addCharge(25001, "2026-03-25", 1, 2, 0, 1);
    addCharge(25001, "2026-03-01", 1, 0, 0, 2);
    addCharge(25001, "2026-02-01", 1, 0, 0, 3);
    addCharge(25001, "2026-01-01", 1, 0, 0, 4);
    EXPECT_TRUE(archiveUntil(QDate(2026, 3, 1)));
    EXPECT_EQ(stored(), QStringList({"25001|2026-01-01|2|0", "25001|2026-02-01|2|0", "25001|2026-03-01|0|0",
                                     "25001|2026-03-25|2|0"}));
}

TEST_F(ArchivingTest, AChargeOnThePickedDateStaysAndOneOfTwoLatestIsKept)
{
    addCharge(25000, "2026-03-01", 1, 0, 0, 1);
    addCharge(25000, "2026-03-20", 1, 0, 0, 2);
    addCharge(25001, "2026-03-20", 1, 0, 0, 3);
    // Patient 25001 has two charges on the latest date. At 2026-04-01, exactly one of them must
    // stay.
    addCharge(25001, "2026-03-20", 1, 0, 0, 4);
    EXPECT_TRUE(archiveUntil(QDate(2026, 3, 1)));
    // At 2026-03-01, the 03-01 charge is not before the date, and the 03-20 charges are the
    // latest, so nothing is archived.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PatientCharges WHERE Status = 2"), QStringList({"0"}))
        << "strictly before the picked date";
    EXPECT_TRUE(archiveUntil(QDate(2026, 4, 1)));
    EXPECT_EQ(rows("SELECT PatientId, COUNT(*) FROM PatientCharges WHERE Status = 2 GROUP BY PatientId"),
              QStringList({"25000|1", "25001|1"}));
}

TEST_F(ArchivingTest, AChargeThatCannotBeArchivedLeavesTheRangeAsItWasWithOneMessage)
{
    addCharge(25000, "2026-01-01", 1, 0, 0, 1);
    addCharge(25000, "2026-01-02", 1, 0, 0, 2);
    addCharge(25000, "2026-01-03", 1, 0, 0, 3);
    // The trigger aborts any update of the first charge (time 10:00:01), which is the oldest of
    // the two to archive.
    run("CREATE TRIGGER KeepFirst BEFORE UPDATE ON PatientCharges WHEN OLD.ChargeTime = '10:00:01' "
        "BEGIN SELECT RAISE(ABORT, 'charge locked'); END");
    EXPECT_FALSE(archiveUntil(QDate(2026, 2, 1))) << "the dialog stays open to try again";
    // The count is 2 because 01-03 is the latest charge and is not selected. The database's text
    // follows the count.
    EXPECT_EQ(shownMessages, QStringList({"None of the 2 charges to archive was archived.\n\ncharge locked"}))
        << shownMessages.join("|").toStdString();
    // The second charge could have been archived on its own, yet it also stays 0, because the
    // range is written as a whole.
    EXPECT_EQ(rows("SELECT ChargeTime, Status FROM PatientCharges ORDER BY ChargeTime"),
              QStringList({"10:00:01|0", "10:00:02|0", "10:00:03|0"}));
}

TEST_F(ArchivingTest, AnArchiveKilledAtAnyMomentArchivesTheWholeRangeOrNothing)
{
    for (int second = 1; second <= 6; ++second)
        addCharge(25000 + second % 2, QString("2026-01-%1").arg(second, 2, 10, QChar('0')), 1, 0, 0, second);
    const auto archiveInChild = [this] { archiveUntil(QDate(2026, 2, 1)); };
    const auto archived = [this] { return rows("SELECT COUNT(*) FROM PatientCharges WHERE Status = 2").join(""); };
    // The first run, with 0, is not killed. It gives the number of writes that the loop below
    // kills after.
    const int writes = writesOfRun(archiveInChild, 0);
    // Each patient keeps their latest charge (01-05 and 01-06), so 4 of the 6 are archived.
    ASSERT_EQ(archived(), "4") << "each patient's latest charge stays";
    for (int killAfter = 1; killAfter <= writes; ++killAfter) {
        // Every status is reset before each killed run, so only that run's effect is counted.
        run("UPDATE PatientCharges SET Status = 0");
        writesOfRun(archiveInChild, killAfter);
        const QString count = archived();
        EXPECT_TRUE(count == "0" || count == "4")
            << count.toStdString() << " of 4 archived when killed after write " << killAfter << " of " << writes;
    }
}

TEST_F(ArchivingTest, AnArchiveOnAFullDiskShowsOneMessageAndArchivesNothing)
{
    addCharge(25000, "2026-01-01", 1, 1, 5, 1);
    addCharge(25000, "2026-01-02", 1, 0, 0, 2);
    addCharge(25000, "2026-01-03", 1, 0, 0, 3);
    putDatabaseOnFullDisk();
    EXPECT_FALSE(archiveUntil(QDate(2026, 2, 1)));
    EXPECT_EQ(shownMessages, QStringList({"None of the 2 charges to archive was archived.\n\nThe disk that holds the "
                                          "database is full. Please free some space and try again.\n\nDetails: "
                                          "database or disk is full"}))
        << shownMessages.join("|").toStdString();
    // The first charge keeps its status 1 and the other two keep 0. None of them reaches 2.
    EXPECT_EQ(rows("SELECT ChargeTime, Status FROM PatientCharges ORDER BY ChargeTime"),
              QStringList({"10:00:01|1", "10:00:02|0", "10:00:03|0"}));
}

TEST_F(ArchivingTest, ASelectionThatCannotBeReadKeepsTheDialogOpen)
{
    addCharge(25000, "2026-01-01", 1, 0, 0, 1);
    // Renaming the table makes the selection query fail, and the message begins with that query's
    // text.
    run("ALTER TABLE PatientCharges RENAME TO PatientChargesAside");
    EXPECT_FALSE(archiveUntil(QDate(2026, 2, 1)));
    ASSERT_EQ(shownMessages.size(), 1);
    EXPECT_TRUE(shownMessages[0].startsWith("SELECT * FROM PatientCharges WHERE [Status] <> 2 ORDER BY PatientId, "
                                            "ChargeRealDate DESC"));
}

TEST_F(ArchivingTest, TheChargesListMovesArchivedChargesToTheirView)
{
    addCharge(25000, "2026-01-10", 1, 1, 5, 1);
    addCharge(25000, "2026-03-20", 1, 0, 0, 2);
    EXPECT_TRUE(archiveUntil(QDate(2026, 3, 1)));
    frmCharges list;
    // All dates are shown, so only the filter decides which charge is listed.
    list.findChild<QRadioButton*>("optAllDates")->setChecked(true);
    // With FiltroActual set to 0, only the charge left unarchived is listed. With 13, only the
    // archived one is listed, and its status column reads 'Archived'.
    mainForm.FiltroActual = 0;
    list.Refresca();
    ASSERT_EQ(list.List()->topLevelItemCount(), 1);
    EXPECT_EQ(list.List()->topLevelItem(0)->text(0), "03/20/2026");
    mainForm.FiltroActual = 13;
    list.Refresca();
    ASSERT_EQ(list.List()->topLevelItemCount(), 1);
    EXPECT_EQ(list.List()->topLevelItem(0)->text(0), "01/10/2026");
    EXPECT_EQ(list.List()->topLevelItem(0)->text(6), "Archived");
}

}  // namespace
