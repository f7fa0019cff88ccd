// A patient id stands for one person on every handheld: the desktop gives no id a handheld may
// still hold, a handheld cannot delete a patient the desktop still needs, and a handheld record
// the desktop no longer knows never takes the place of the desktop's patient of its id. The
// desktop side runs through the desktop program's own routines; restores are the database file
// copied back, as a clerk does.
#include "ClerkAndHotSync.h"

#include "SyncManager.h"
#include "VNSQLCharges.h"
#include "VNSQLPatients.h"

#include <map>

using demohandheld::Patient;
using demohandheld::stamp;

namespace {

// The VXTS literal for rows that start in step; every handheld edit in these tests is later.
const std::string kSynchronisedStamp = "#2026-12-01 08:00:00#";
const Patient kHartigan{25298, "HARTIGAN, AMBROSE", "1940-05-06", "HA-1", 1};
const Patient kQuill{25299, "QUILL, OTTO", "1938-11-20", "QO-9", 3, 2, 5, 1};

class PatientIdsTest : public ClerkAndHotSyncTest {
protected:
    // Two handhelds are registered for every test; the first uses the fixture's default folder.
    void SetUp() override
    {
        ClerkAndHotSyncTest::SetUp();
        firstHandheld = handheldFolder;
        secondHandheld = addHandheld("Second", "Dr Bo", 77);
    }

    // The clerk closes the desktop program while the file is copied.
    void backUp()
    {
        // Dropping the connection first keeps the file from being held open while it is copied;
        // the desktop reopens afterwards.
        Globals().DbConnection.reset();
        backUpDesktop(temp.file("backup.mdb"));
        openClerksDesktop();
    }

    void restore()
    {
        // After restoring, the desktop forgets everything added since backUp, including ids it
        // handed out.
        Globals().DbConnection.reset();
        restoreDesktop(temp.file("backup.mdb"));
        openClerksDesktop();
    }

    // synchronise works on the handheld in use, so each folder is selected before its run.
    void synchroniseBoth()
    {
        useHandheld(firstHandheld);
        synchronise();
        useHandheld(secondHandheld);
        synchronise();
    }

    // One HotSync of the handheld by the hotsync program, which must succeed.
    void hotSync(const std::string& folder)
    {
        useHandheld(folder);
        // Runs the separate HotSync program on that folder, so the conduit is exercised as a real
        // HotSync would.
        ProgramRun run = runHotSync({"VLVX", folder});
        EXPECT_EQ(run.exitCode, 0) << run.output;
    }

    qint16 clerkAddsPatient(const QString& names, qint16 sicknessCode)
    {
        QString error;
        qint16 patientId = 0;
        // InsertPatient fills patientId with the id it chose and returns 0 on success; the patient
        // gets one history item.
        EXPECT_EQ(InsertPatient(patientId, names, QDate(1971, 3, 2), "ACC", 2, {{sicknessCode, 1, false}}, error), 0)
            << error.toStdString();
        return patientId;
    }

    // The doctor enters a patient with one history item on the handheld.
    void doctorAddsPatient(const std::string& folder, const Patient& patient, int sicknessCode)
    {
        useHandheld(folder);
        hotsync::PalmDatabase patients = storedPatients();
        // Record id 900 in both databases, marked dirty so the next HotSync brings patient and
        // history in.
        patients.records.push_back(changedPatient(900, stamp(2026, 12, 8, 9, 0, 0), patient));
        storeDatabase(patients);
        hotsync::PalmDatabase history = storedDatabase(demohandheld::kHistoryDatabase);
        history.records.push_back({900, SYNC_REC_DIRTY, 0, demohandheld::historyBytes(patient.id, sicknessCode, 1)});
        storeDatabase(history);
    }

    std::string nameOnHandheld(int patientId)
    {
        return demohandheld::patientField(handheldPatient(patientId).bytes, "names");
    }

    // Each patient's name by id, as a literal, on the desktop and on the handheld in use.
    std::multimap<int, std::string> desktopPatients()
    {
        // Names are wrapped in quotes like patientField's literals, so both maps compare directly;
        // a multimap shows a duplicated id as two entries instead of hiding one.
        std::multimap<int, std::string> names;
        for (const auto& row : query("SELECT PatientId, [Names] FROM Patient").rows)
            names.emplace(static_cast<int>(std::get<std::int64_t>(row[0])), "'" + std::get<std::string>(row[1]) + "'");
        return names;
    }

    std::multimap<int, std::string> handheldPatients()
    {
        std::multimap<int, std::string> names;
        for (const hotsync::PalmRecord& record : storedPatients().records)
            names.emplace(std::stoi(demohandheld::patientField(record.bytes, "id")),
                          demohandheld::patientField(record.bytes, "names"));
        return names;
    }

    void expectHandheldsHoldTheDesktopsPatients(const std::vector<std::string>& folders)
    {
        for (const std::string& folder : folders) {
            useHandheld(folder);
            // Each handheld must hold the desktop's patients and history exactly, with no extra or
            // missing id.
            EXPECT_EQ(handheldPatients(), desktopPatients()) << folder;
            EXPECT_EQ(handheldHistoryRecords(), desktopHistoryRecords()) << folder;
        }
    }

    std::string firstHandheld;
    std::string secondHandheld;
};

TEST_F(PatientIdsTest, ANewPatientNeverTakesTheIdOfOneAHandheldStillHolds)
{
    insertDesktopPatient(kHartigan, kSynchronisedStamp);
    insertDesktopPatient(kQuill, kSynchronisedStamp);
    execute("INSERT INTO PatientHistory (PatientId, SicknessCode, SicknessTypeCode) VALUES (25299, 1, 1)");
    synchroniseBoth();

    QString error;
    // Deleted on the desktop only; both handhelds still hold 25299 until they synchronise.
    ASSERT_EQ(DeletePatient(25299, error), 0) << error.toStdString();
    qint16 newmanId = 0;
    ASSERT_EQ(InsertPatient(newmanId, "Newman, Quentin", QDate(1971, 3, 2), "NQ-7", 2, {}, error), 0) << error.toStdString();
    ASSERT_EQ(InsertPatientHistory(newmanId, 4, 1, error), 0) << error.toStdString();
    EXPECT_NE(newmanId, 25299) << "the handhelds still hold patient 25299";

    // The second handheld has changed nothing: the old patient leaves it, Newman arrives on his own.
    useHandheld(secondHandheld);
    synchronise();
    EXPECT_EQ(nameOnHandheld(newmanId), "'Newman, Quentin'");
    EXPECT_FALSE(handheldHasPatient(25299));

    // A doctor moved the old patient to another ward on the first handheld meanwhile.
    useHandheld(firstHandheld);
    Patient moved = kQuill;
    moved.ward = 6;
    editOnHandheld(moved, stamp(2026, 12, 8, 9, 30, 0));
    synchronise();
    EXPECT_EQ(text("SELECT [Names] FROM Patient WHERE PatientId = " + std::to_string(newmanId)), "Newman, Quentin");
    EXPECT_EQ(text("SELECT AccountNumber FROM Patient WHERE PatientId = " + std::to_string(newmanId)), "NQ-7");
    EXPECT_EQ(desktopHistory(newmanId), "4;");
    EXPECT_EQ(nameOnHandheld(newmanId), "'Newman, Quentin'");
    // Without a mirror for the reuse, the ward change would have landed on the new patient.
    EXPECT_EQ(text("SELECT InWardCode FROM Patient WHERE PatientId = 25299"), "6")
        << "the handheld's change brings the old patient back under his own id";

    useHandheld(secondHandheld);
    synchronise();
    EXPECT_EQ(nameOnHandheld(newmanId), "'Newman, Quentin'");
    // The second handheld receives the patient brought back, beside the new one.
    EXPECT_EQ(nameOnHandheld(25299), "'QUILL, OTTO'");
}

TEST_F(PatientIdsTest, AHandheldCannotDeleteAPatientWhoHasCharges)
{
    insertDesktopPatient(kHartigan, kSynchronisedStamp);
    insertDesktopPatient(kQuill, kSynchronisedStamp);
    execute("INSERT INTO PatientCharges (PatientId, ChargeDate, ChargeTime, ChargeRealDate, FacilityCode, EMCode, "
            "DoctorCode) VALUES (25298, #12/01/2026#, #10:00:00#, #12/01/2026#, 1, 1, 1)");
    execute("INSERT INTO PatientHistory (PatientId, SicknessCode, SicknessTypeCode) VALUES (25298, 1, 1)");
    execute("INSERT INTO PatientDoctors (PatientId, DoctorCode, AttentionTypeCode, Frequency) VALUES (25299, 2, 1, 1)");
    synchroniseBoth();

    useHandheld(firstHandheld);
    // Category 8 marks both records deleted on the first handheld.
    editOnHandheld(kHartigan, stamp(2026, 12, 8, 9, 0, 0), 8);
    editOnHandheld(kQuill, stamp(2026, 12, 8, 9, 0, 0), 8);
    synchronise();

    EXPECT_TRUE(logged("Patient 25298 has 1 charge on the desktop: the handheld's deletion was refused and the "
                       "record sent back"))
        << logText();
    EXPECT_EQ(text("SELECT [Names] FROM Patient WHERE PatientId = 25298"), "HARTIGAN, AMBROSE");
    EXPECT_EQ(desktopHistory(25298), "1;");
    hotsync::PalmRecord hartigan = handheldPatient(25298);
    EXPECT_EQ(hartigan.category & 8, 0);
    EXPECT_EQ(hartigan.flags & SYNC_REC_DIRTY, 0);
    // Only the refused patient's one history item remains on the handheld.
    ASSERT_EQ(storedDatabase(demohandheld::kHistoryDatabase).records.size(), 1u);
    EXPECT_EQ(storedDatabase(demohandheld::kHistoryDatabase).records[0].bytes, demohandheld::historyBytes(25298, 1, 1));

    // A patient without charges goes, with the visiting doctors that were his alone.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Patient WHERE PatientId = 25299"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PatientDoctors WHERE PatientId = 25299"), 0);

    useHandheld(secondHandheld);
    synchronise();
    EXPECT_EQ(nameOnHandheld(25298), "'HARTIGAN, AMBROSE'");
    EXPECT_FALSE(handheldHasPatient(25299));
}

TEST_F(PatientIdsTest, AfterARestoreAHandheldsPatientAndTheNewDesktopPatientOfHerIdBothStay)
{
    insertDesktopPatient(kQuill, kSynchronisedStamp);
    hotSync(firstHandheld);
    hotSync(secondHandheld);
    backUp();
    // The restored file will not remember this patient, so 25300 is handed out again after the
    // restore.
    ASSERT_EQ(clerkAddsPatient("Aftermath, Alice", 4), 25300);
    hotSync(firstHandheld);
    const std::uint32_t aliceRecord = handheldPatient(25300).uniqueId;

    restore();
    ASSERT_EQ(clerkAddsPatient("Brandnew, Bruno", 7), 25300) << "nothing in the restored file names 25300";
    QDate chargeDate;
    QTime chargeTime;
    QString error;
    ASSERT_EQ(InsertCharge(25300, chargeDate, chargeTime, QDate(2026, 12, 8), 1, 1, 0, 1, ";", ";", 0, error), 0)
        << error.toStdString();

    hotSync(firstHandheld);
    // Names differ, so the handheld's record is treated as a separate patient and renumbered to
    // the next free id, 25301.
    EXPECT_TRUE(logged("Palm record " + std::to_string(aliceRecord) +
                       " of VelvixPatients and the desktop's Patient 25300 are two patients (their Names or "
                       "DateOfBirth differ): the record is now Patient 25301, a patient of its own on the desktop"))
        << logText();
    EXPECT_EQ(text("SELECT [Names] FROM Patient WHERE PatientId = 25300"), "Brandnew, Bruno");
    EXPECT_EQ(count("SELECT COUNT(*) FROM PatientCharges WHERE PatientId = 25300"), 1);
    EXPECT_EQ(desktopHistory(25300), "7;");
    EXPECT_EQ(text("SELECT [Names] FROM Patient WHERE PatientId = 25301"), "Aftermath, Alice");
    EXPECT_EQ(desktopHistory(25301), "4;");

    hotSync(secondHandheld);
    expectHandheldsHoldTheDesktopsPatients({firstHandheld, secondHandheld});
}

TEST_F(PatientIdsTest, AHandheldRegisteredAgainAfterARestoreTakesNoPatientsPlace)
{
    const std::string thirdHandheld = addHandheld("Third", "Dr Cy", 88);
    hotSync(firstHandheld);
    backUp();
    hotSync(secondHandheld);
    hotSync(thirdHandheld);
    doctorAddsPatient(secondHandheld, {2001, "Bravo, Bertha"}, 5);
    hotSync(secondHandheld);
    hotSync(firstHandheld);

    restore();
    hotSync(thirdHandheld);
    // The third handheld registered before and after the restore, so VXUSERS holds two rows for
    // it.
    EXPECT_EQ(count("SELECT TerminalId FROM VXUSERS WHERE PDTId = 88"), 2);
    EXPECT_EQ(rancod(), "2000");
    doctorAddsPatient(thirdHandheld, {2001, "Charlie, Cecil"}, 6);
    // The third handheld runs twice so it also receives what the others brought in after its first
    // run.
    for (const std::string& folder : {thirdHandheld, firstHandheld, secondHandheld, thirdHandheld})
        hotSync(folder);

    EXPECT_EQ(text("SELECT [Names] FROM Patient WHERE PatientId = 2001"), "Charlie, Cecil") << logText();
    EXPECT_EQ(desktopHistory(2001), "6;");
    ASSERT_EQ(count("SELECT COUNT(*) FROM Patient WHERE [Names] = 'Bravo, Bertha'"), 1)
        << "both handhelds that hold her bring in one patient";
    // Her id is read back because she may have been renumbered away from 2001.
    const int bravo = std::stoi(text("SELECT PatientId FROM Patient WHERE [Names] = 'Bravo, Bertha'"));
    EXPECT_EQ(desktopHistory(bravo), "5;");
    expectHandheldsHoldTheDesktopsPatients({firstHandheld, secondHandheld, thirdHandheld});
}

TEST_F(PatientIdsTest, AHandheldsDeletionOfAPatientTheRestoredDesktopGaveAwayLeavesTheNewOne)
{
    hotSync(firstHandheld);
    backUp();
    // With no patients on the desktop the clerk's first id is 25000, as the log below names.
    const Patient alice{clerkAddsPatient("Aftermath, Alice", 4), "Aftermath, Alice", "1971-03-02", "ACC", 2};
    hotSync(firstHandheld);
    const std::uint32_t aliceRecord = handheldPatient(alice.id).uniqueId;
    restore();
    ASSERT_EQ(clerkAddsPatient("Brandnew, Bruno", 7), alice.id);

    // Category 8 marks the handheld's record of this patient deleted.
    editOnHandheld(alice, stamp(2026, 12, 8, 9, 0, 0), 8);
    hotSync(firstHandheld);
    EXPECT_TRUE(logged("Palm record " + std::to_string(aliceRecord) + " of VelvixPatients, deleted on the handheld, "
                       "and the desktop's Patient 25000 are two patients (their Names or DateOfBirth differ): only "
                       "the record was removed, and the desktop's patient stays"))
        << logText();
    // The desktop patient now holding that id is untouched by the deletion.
    EXPECT_EQ(text("SELECT [Names] FROM Patient WHERE PatientId = 25000"), "Brandnew, Bruno");
    expectHandheldsHoldTheDesktopsPatients({firstHandheld});
}

}  // namespace
