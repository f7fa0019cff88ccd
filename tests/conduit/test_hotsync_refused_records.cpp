// A handheld record the desktop cannot take (a date that is none, an id past the desktop's 16-bit
// columns, one patient held twice) is refused with a log line naming it and the value, stays on
// the handheld, and every HotSync that leaves it out fails and names it once on the standard error.
#include "HotSyncProgram.h"

#include "SyncManager.h"

namespace {

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

TEST_F(HotSyncProgramTest, RecordsTheDesktopCannotTakeAreRefusedAtEveryHotSyncAndTold)
{
    registerConduit(VANTORA_BIN_DIR "/Velvix.dll");
    registerHandheld();
    // Record id, patient id and birth date; 12 and 13 are applied.
    const std::vector<std::tuple<std::uint32_t, int, std::string>> patients = {
        {7, 1001, "1980-02-30"},  {8, 1002, "0000-01-01"},  {9, 1003, "65535-12-31"}, {10, 1004, "1980-13-01"},
        {11, 1005, "1980-02-00"}, {12, 1006, "1980-02-29"}, {13, 32767, "1950-01-31"}, {14, 40000, "1950-01-31"},
        {15, 65535, "1950-01-31"}, {16, 1010, "1950-01-31"}, {17, 1010, "1950-01-31"}, {18, 1010, "1950-01-31"}};
    std::vector<hotsync::PalmRecord> records;
    std::vector<std::string> refusals;
    for (const auto& [recordId, id, birth] : patients) {
        records.push_back(changedPatient(recordId, demohandheld::stamp(2026, 12, 7, 10, 0, 0), {id, "P", birth}));
        const std::string name = "Palm record " + std::to_string(recordId) + " of VelvixPatients (PatientId = " +
                                 std::to_string(id) + ") was not applied: ";
        if (recordId <= 11)
            refusals.push_back(name + "DateOfBirth " + birth + " is no date");
        else if (recordId == 14 || recordId == 15)
            refusals.push_back(name + "PatientId " + std::to_string(id) + " is past 32767, the largest the desktop "
                                      "holds");
    }
    refusals.push_back("Palm records 16, 17 and 18 of VelvixPatients hold the same PatientId = 1010: none was applied");
    storePatients(records);
    hotsync::PalmDatabase history = demohandheld::emptyDatabase(demohandheld::kHistoryDatabase,
                                                                demohandheld::historyLayout());
    history.records = {{1, SYNC_REC_DIRTY, 0, demohandheld::historyBytes(1006, 3, 1)},
                       {2, SYNC_REC_DIRTY, 0, demohandheld::historyBytes(1006, 40000, 1)}};
    storeDatabase(history);

    // The sub-record goes with its parent, which is applied at the first HotSync.
    const std::vector<std::string> firstOnly = {
        "Palm record 2 of VelvixHistory (PatientId = 1006 AND SicknessCode = 40000 AND SicknessTypeCode = 1) was not "
        "applied: SicknessCode 40000 is past 32767, the largest the desktop holds",
        "Handheld records not applied: 11"};
    for (const std::vector<std::string>& also : {firstOnly, {"Handheld records not applied: 10"}}) {
        const ProgramRun run = runHotSync({"VLVX", handheldFolder});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        for (const std::vector<std::string>& told : {refusals, also})
            for (const std::string& refusal : told)
                EXPECT_EQ(occurrences(run.errors, refusal + "\n"), 1u) << refusal << " in:\n" << run.errors;
        EXPECT_EQ(logText().find("Failure: INSERT"), std::string::npos) << logText();
        EXPECT_EQ(count("SELECT COUNT(*) FROM Patient WHERE PatientId IN (1006, 32767)"), 2);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Patient"), 2);
        EXPECT_EQ(text("SELECT DateOfBirth FROM Patient WHERE PatientId = 1006"), "1980-02-29");
        EXPECT_EQ(desktopHistory(1006), "3;");
    }
    for (const hotsync::PalmRecord& record : storedPatients().records)
        EXPECT_EQ((record.flags & SYNC_REC_DIRTY) != 0, record.uniqueId != 12 && record.uniqueId != 13)
            << record.uniqueId;
}

}  // namespace
