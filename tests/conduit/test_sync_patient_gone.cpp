// A clerk's dialogs are open on a patient when a HotSync applies a handheld's deletion of him:
// what the clerk then saves for him is refused, so nothing passes to the next patient given his
// id. The HotSync is the hotsync program; the clerk's side runs through the desktop program's
// own routines.
#include "ClerkAndHotSync.h"

#include "VNSQLCharges.h"
#include "VNSQLPatients.h"

using demohandheld::Patient;
using demohandheld::stamp;

namespace {

const Patient kYarrow{25299, "YARROW, IDA", "1944-02-11", "YI-2", 1};
const Patient kZeller{25300, "ZELLER, OTTO", "1938-11-20", "ZO-9", 1};

class PatientGoneTest : public ClerkAndHotSyncTest {
protected:
    void hotSync()
    {
        const ProgramRun run = runHotSync({"VLVX", handheldFolder});
        ASSERT_EQ(run.exitCode, 0) << run.output << logText();
    }
};

TEST_F(PatientGoneTest, WhatAClerkSavesForAPatientAHotSyncDeletedIsRefused)
{
    insertDesktopPatient(kYarrow, "#2026-12-01 08:00:00#");
    insertDesktopPatient(kZeller, "#2026-12-01 08:00:00#");
    hotSync();  // registers the handheld, which receives both patients
    ASSERT_TRUE(handheldHasPatient(25300));

    // The clerk opens the admission of Zeller and starts his first charge; the doctor deletes him
    // on the handheld, and the HotSync applies it.
    StoredState location;
    QString error;
    ASSERT_TRUE(location.Read(StoredPatientLocation(25300), error)) << error.toStdString();
    editOnHandheld(kZeller, stamp(2026, 12, 8, 9, 0, 0), 8);
    hotSync();
    ASSERT_EQ(count("SELECT COUNT(*) FROM Patient WHERE PatientId = 25300"), 0);

    const QString gone = "There is no patient 25300 in the database: another user or a HotSync may have deleted it. "
                         "Nothing was stored.";
    QDate chargeDate;
    QTime chargeTime;
    EXPECT_EQ(InsertCharge(25300, chargeDate, chargeTime, QDate(2026, 12, 8), 1, 1, 0, 1, ";", ";", 0, error), 2);
    EXPECT_EQ(error, gone);
    EXPECT_EQ(SetPatientLocation(25300, 1, 1, 1, location, error), 2);
    EXPECT_EQ(error, gone);
    EXPECT_EQ(InsertPatientDoctor(25300, 1, 1, 1, error), 2);
    EXPECT_EQ(error, gone);

    // The next new patient may take the id that nothing names any more, and inherits nothing.
    qint16 newId = 0;
    ASSERT_EQ(InsertPatient(newId, "Newman, Quentin", QDate(1971, 3, 2), "NQ-7", 1, {}, error), 0)
        << error.toStdString();
    const std::string ofNewPatient = " WHERE PatientId = " + std::to_string(newId);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PatientCharges" + ofNewPatient), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PatientDoctors" + ofNewPatient), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PatientCharges"), 0);
}

}  // namespace
