// A handheld record that the desktop cannot take (a date that is no date, an id past the desktop's
// 16-bit columns, two records of one patient) is refused with a log line naming it and the value,
// stays on the handheld as it is, and every HotSync that leaves it out ends as a failure that
// names it once on the standard error.
#include "HotSyncProgram.h"

#include "SyncManager.h"

using demohandheld::Patient;
using demohandheld::stamp;

namespace {

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

class RefusedRecordsTest : public HotSyncProgramTest {
protected:
    void SetUp() override
    {
        HotSyncProgramTest::SetUp();
        registerConduit(VANTORA_BIN_DIR "/Velvix.dll");
        registerHandheld();
    }

    static hotsync::PalmRecord newPatient(std::uint32_t recordId, int patientId, const std::string& birth)
    {
        return changedPatient(recordId, stamp(2026, 12, 7, 10, 0, 0),
                              Patient{patientId, "PATIENT " + std::to_string(patientId), birth});
    }
};

TEST_F(RefusedRecordsTest, RecordsTheDesktopCannotTakeAreRefusedAtEveryHotSyncAndTold)
{
    storePatients({newPatient(7, 1001, "1980-02-30"), newPatient(8, 1002, "0000-01-01"),
                   newPatient(9, 1003, "65535-12-31"), newPatient(10, 1004, "1980-13-01"),
                   newPatient(11, 1005, "1980-02-00"), newPatient(12, 1006, "1980-02-29"),
                   newPatient(13, 32767, "1950-01-31"), newPatient(14, 40000, "1950-01-31"),
                   newPatient(15, 65535, "1950-01-31"), newPatient(16, 1010, "1950-01-31"),
                   newPatient(17, 1010, "1950-01-31"), newPatient(18, 1010, "1950-01-31"),
                   newPatient(19, 1011, "1950-01-31"), newPatient(20, 1011, "1950-01-31")});
    hotsync::PalmDatabase history = demohandheld::emptyDatabase(demohandheld::kHistoryDatabase,
                                                                demohandheld::historyLayout());
    history.records = {{1, SYNC_REC_DIRTY, 0, demohandheld::historyBytes(1006, 3, 1)},
                       {2, SYNC_REC_DIRTY, 0, demohandheld::historyBytes(1006, 40000, 1)}};
    storeDatabase(history);
    std::vector<std::string> refusals = {
        "Palm record 7 of VelvixPatients (PatientId = 1001) was not applied: DateOfBirth 1980-02-30 is no date",
        "Palm record 8 of VelvixPatients (PatientId = 1002) was not applied: DateOfBirth 0000-01-01 is no date",
        "Palm record 9 of VelvixPatients (PatientId = 1003) was not applied: DateOfBirth 65535-12-31 is no date",
        "Palm record 10 of VelvixPatients (PatientId = 1004) was not applied: DateOfBirth 1980-13-01 is no date",
        "Palm record 11 of VelvixPatients (PatientId = 1005) was not applied: DateOfBirth 1980-02-00 is no date",
        "Palm record 14 of VelvixPatients (PatientId = 40000) was not applied: PatientId 40000 is past 32767, the "
        "largest the desktop holds",
        "Palm record 15 of VelvixPatients (PatientId = 65535) was not applied: PatientId 65535 is past 32767, the "
        "largest the desktop holds",
        "Palm records 16, 17 and 18 of VelvixPatients hold the same PatientId = 1010: none was applied",
        "Palm records 19 and 20 of VelvixPatients hold the same PatientId = 1011: neither was applied"};
    // A sub-record is tried with its parent, which is applied at the first HotSync.
    const std::vector<std::string> firstHotSyncOnly = {
        "Palm record 2 of VelvixHistory (PatientId = 1006 AND SicknessCode = 40000 AND SicknessTypeCode = 1) was not "
        "applied: SicknessCode 40000 is past 32767, the largest the desktop holds",
        "Handheld records not applied: 13"};
    refusals.insert(refusals.end(), firstHotSyncOnly.begin(), firstHotSyncOnly.end());

    for (int hotSync = 0; hotSync < 2; ++hotSync) {
        const ProgramRun run = runHotSync({"VLVX", handheldFolder});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        for (const std::string& refusal : refusals)
            EXPECT_EQ(occurrences(run.errors, refusal + "\n"), 1u) << refusal << " in:\n" << run.errors;
        EXPECT_EQ(logText().find("Failure: INSERT"), std::string::npos) << logText();
        EXPECT_EQ(count("SELECT COUNT(*) FROM Patient"), 2) << "only 1006 and 32767";
        EXPECT_EQ(text("SELECT DateOfBirth FROM Patient WHERE PatientId = 1006"), "1980-02-29");
        EXPECT_EQ(count("SELECT COUNT(*) FROM Patient WHERE PatientId = 32767"), 1);
        EXPECT_EQ(desktopHistory(1006), "3;");
        EXPECT_EQ(count("SELECT COUNT(*) FROM VXPatient"), 2);
        refusals.resize(refusals.size() - firstHotSyncOnly.size());
        refusals.push_back("Handheld records not applied: 12");
    }
    for (const hotsync::PalmRecord& record : storedPatients().records) {
        const bool applied = record.uniqueId == 12 || record.uniqueId == 13;
        EXPECT_EQ((record.flags & SYNC_REC_DIRTY) != 0, !applied) << record.uniqueId;
    }
}

}  // namespace
