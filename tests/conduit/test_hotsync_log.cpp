// The HotSync log holds patient data: it and its folder are the user's alone, it is never written
// through a link planted at its path, and it stays within its bound whatever a run writes, while
// every line of the run that is going on stays in it.
#include "HotSyncProgram.h"

#include "HotSyncLog.h"
#include "Registry.h"
#include "UserData.h"

#include <sys/stat.h>

#include <filesystem>

namespace fs = std::filesystem;

using demohandheld::stamp;

namespace {

constexpr std::uintmax_t kLogBound = 1024 * 1024;

class HotSyncLogTest : public HotSyncProgramTest {
protected:
    void SetUp() override
    {
        HotSyncProgramTest::SetUp();
        registerHandheld();
        folder = temp.file("HotSync");
        logPath = folder + "/" + HOTSYNC_LOG_FILE_NAME;
    }

    std::string folder;
    std::string logPath;
};

TEST_F(HotSyncLogTest, TheLogAndItsFolderAreTheUsersAloneAndNeverReachedThroughALink)
{
    // A statement that fails writes the whole patient into the log.
    useTableDescription("T,VelvixPatients,Patient,PatientMissing,VXPatient,N,N,VXTS\n"
                        "F,id,PatientId,K\nF,names,Names,C\nF,birth,DateOfBirth,C\nP,VelvixPrefs\n");
    registerConduit(VANTORA_BIN_DIR "/Velvix.dll");
    storePatients({changedPatient(3, stamp(2026, 12, 7, 10, 0, 0), {1001, "PRIVATE, PENNY", "1961-04-09"})});
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    const std::string elsewhere = temp.file("elsewhere.txt");
    testsupport::writeFile(elsewhere, "another file\n");
    fs::create_symlink(elsewhere, logPath);

    const ProgramRun run = runHotSync({"VLVX", handheldFolder});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(testsupport::readFile(elsewhere), "another file\n");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(logPath)));
    EXPECT_TRUE(logged("Failure: INSERT INTO PatientMissing ([VXTS] ,[PatientId] ,[Names] ,[DateOfBirth] ) VALUES "
                       "(#2026-12-07 10:00:00#,1001,'PRIVATE, PENNY',#1961-4-9#)"))
        << logText();
    EXPECT_EQ(fs::symlink_status(logPath).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
}

TEST_F(HotSyncLogTest, TheLogKeepsItsNewestPartAndEveryLineOfTheRunGoingOn)
{
    registerConduit(VANTORA_BIN_DIR "/Velvix.dll");
    std::string older;
    for (int line = 0; older.size() < 3 * kLogBound; ++line)
        older += "2026-01-01 00:00:00\tText\tolder line " + std::to_string(line) + "\n";
    testsupport::writeFile(logPath, older);
    // A database path of 2 MB as the default, which the run logs more than once.
    const std::string longPath = "/" + std::string(2 * kLogBound, 'p') + ".mdb";
    std::string error;
    ASSERT_TRUE(registry::writeStringValue("Software\\Kelmion\\Velvix", "Database", longPath, error)) << error;
    ASSERT_EQ(UserDataSetString(kUserId, kConduitName, "DBQ", ""), 0);

    for (int hotSync = 0; hotSync < 3; ++hotSync) {
        const ProgramRun run = runHotSync({"VLVX", handheldFolder});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.errors.find("Synching Velvix! Velvix  with User: Dr Alma Id: 4242"), std::string::npos);
        EXPECT_NE(run.errors.find("Connection could not be stablished with Velvix with connection string "
                                  "DRIVER=Microsoft Access Driver (*.mdb);DBQ=/pppp"),
                  std::string::npos);
        EXPECT_LT(fs::file_size(logPath), kLogBound + 64 * 1024);
    }
    const std::string log = logText();
    EXPECT_EQ(log.rfind("2026-", 0), 0u) << "the log begins with a whole line";
    EXPECT_EQ(log.find("older line 0\n"), std::string::npos);
    EXPECT_NE(log.find("older line "), std::string::npos) << "the newest part of what was there is kept";
}

}  // namespace
