// A HotSync whose practice database lies on a full or read-only disk says why it cannot connect,
// as the desktop program does.
#include "HotSyncProgram.h"
#include "PrivateDisk.h"

#include "PracticeDatabase.h"
#include "UserData.h"
#include "Workgroup.h"

#include <sys/mount.h>

#include <cerrno>
#include <filesystem>

namespace {

class DesktopDiskTest : public HotSyncProgramTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        HotSyncProgramTest::SetUp();
        registerConduit(VANTORA_BIN_DIR "/Velvix.dll");
    }

    void TearDown() override
    {
        if (!disk_.empty())
            ::umount2(disk_.c_str(), MNT_DETACH);
        HotSyncProgramTest::TearDown();
    }

    // The handheld's user settings name a new practice database on a disk of the test's own,
    // which is then filled (ENOSPC) or made read-only (EROFS). False when no disk can be mounted.
    bool databaseOnADiskThatRefuses(int error, std::string& database)
    {
        const std::string folder = temp.file("Disk");
        std::filesystem::create_directories(folder);
        if (!testsupport::mountPrivateDisk(folder, "4m"))
            return false;
        disk_ = folder;
        database = folder + "/practice.mdb";
        std::string creationError;
        EXPECT_TRUE(practicedb::createPracticeDatabase(database, creationError)) << creationError;
        EXPECT_EQ(UserDataSetString(kUserId, kConduitName, "DBQ", database.c_str()), 0);
        EXPECT_EQ(UserDataSetString(kUserId, kConduitName, "SystemDB", jet::workgroupPathFor(database).c_str()), 0);
        if (error == ENOSPC)
            EXPECT_EQ(testsupport::fillDisk(folder, "filler"), ENOSPC);
        else
            EXPECT_EQ(::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
        return true;
    }

private:
    std::string disk_;
};

TEST_P(DesktopDiskTest, TheReasonTheConnectionFailedIsTold)
{
    std::string database;
    if (!databaseOnADiskThatRefuses(GetParam(), database))
        GTEST_SKIP() << "this machine lets the test mount no disk of its own";
    const ProgramRun run = runHotSync({"VLVX", handheldFolder});
    EXPECT_EQ(run.exitCode, 1);
    const std::string reason =
        GetParam() == EROFS ? "The database file " + database + " is read-only, or the disk that holds it is."
                            : "The database file " + database + " cannot be read (";
    for (const std::string& told : {run.errors, logText()}) {
        EXPECT_NE(told.find("Connection could not be stablished with Velvix"), std::string::npos) << told;
        EXPECT_NE(told.find(reason), std::string::npos) << told;
    }
}

INSTANTIATE_TEST_SUITE_P(DesktopDatabase, DesktopDiskTest, ::testing::Values(ENOSPC, EROFS),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == ENOSPC ? "OnAFullDisk" : "ReadOnly";
                         });

}  // namespace
