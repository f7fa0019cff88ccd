// The HotSync manager program: finds the registered conduit, loads it and runs one HotSync of a
// handheld folder, from a terminal.
#include "HotSyncProgram.h"
#include "PrivateDisk.h"

#include "PracticeDatabase.h"
#include "UserData.h"
#include "Workgroup.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstdlib>

using demohandheld::stamp;

namespace {

// Each test starts with a registered handheld, a patient only on the desktop (25001) and a changed
// patient only on the handheld (1001), so one successful HotSync can be checked in both
// directions.
class HotSyncManagerTest : public HotSyncProgramTest {
protected:
    void SetUp() override
    {
        HotSyncProgramTest::SetUp();
        registerHandheld();
        execute("INSERT INTO Patient (PatientId, [Names]) VALUES (25001, 'ON DESKTOP')");
        // Record 3 is marked changed, so a run that reaches the conduit must insert patient 1001
        // on the desktop.
        storePatients({changedPatient(3, stamp(2026, 12, 7, 10, 0, 0), {1001, "ON HANDHELD"})});
    }
};

TEST_F(HotSyncManagerTest, OneHotSyncOfAHandheldFolderThroughTheRegisteredConduit)
{
    registerConduit(VANTORA_BIN_DIR "/Velvix.dll");
    ProgramRun run = runHotSync({"VLVX", handheldFolder});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(logged("Synching Velvix! Velvix  with User: Dr Alma Id: 4242")) << logText();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Patient WHERE PatientId = 1001"), 1);
    EXPECT_TRUE(handheldHasPatient(25001));
    // Two rows for this handheld's id, the same number as the patients exchanged: 1001 going up
    // and 25001 coming down.
    EXPECT_EQ(count("SELECT COUNT(*) FROM VXPatient WHERE PDTId = 4242"), 2);
}

TEST_F(HotSyncManagerTest, ARelativeLibraryNameLiesInTheHotSyncDirectory)
{
    // The copy under the test's HotSync directory is the only library that the bare name
    // "Velvix.dll" can reach.
    std::filesystem::create_directories(temp.file("HotSync"));
    std::filesystem::copy_file(VANTORA_BIN_DIR "/Velvix.dll", temp.file("HotSync/Velvix.dll"));
    registerConduit("Velvix.dll");
    ProgramRun run = runHotSync({"VLVX", handheldFolder});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(count("SELECT COUNT(*) FROM Patient WHERE PatientId = 1001"), 1) << logText();
}

TEST_F(HotSyncManagerTest, TheActionKeptForTheUserDecidesTheHotSync)
{
    registerConduit(VANTORA_BIN_DIR "/Velvix.dll");
    // Both values are kept for the same user and creator id; the first run must follow NextAction,
    // and the second falls back to Action.
    ASSERT_EQ(UserDataSetString(kUserId, "HotSync Manager", "VLVX.Action", "6"), 0);
    ASSERT_EQ(UserDataSetString(kUserId, "HotSync Manager", "VLVX.NextAction", "3"), 0);
    EXPECT_EQ(runHotSync({"VLVX", handheldFolder}).exitCode, 0);
    EXPECT_TRUE(logged("Purging table!!")) << "the choice for the next HotSync comes first";
    // The purge ran instead of an exchange, so handheld patient 1001 never reached the desktop.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Patient WHERE PatientId = 1001"), 0);

    EXPECT_EQ(runHotSync({"VLVX", handheldFolder}).exitCode, 0);
    EXPECT_TRUE(logged("Velvix! - Velvix - sync configured to Do Nothing")) << logText();
}

TEST_F(HotSyncManagerTest, AFailedHotSyncIsToldOnTheTerminal)
{
    registerConduit(VANTORA_BIN_DIR "/Velvix.dll");
    const std::string missing = temp.file("missing.mdb");
    // DBQ names a file that was never created, so the connection fails and the message carries
    // this path.
    ASSERT_EQ(UserDataSetString(kUserId, kConduitName, "DBQ", missing.c_str()), 0);
    ProgramRun run = runHotSync({"VLVX", handheldFolder});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("Connection could not be stablished with Velvix with connection string "
                              "DRIVER=Microsoft Access Driver (*.mdb);DBQ=" + missing),
              std::string::npos)
        << run.output;
}

// The user's database on a disk of the test's own, full (ENOSPC) or read-only (EROFS).
class DesktopDiskTest : public HotSyncManagerTest, public ::testing::WithParamInterface<int> {};

TEST_P(DesktopDiskTest, TheReasonAConnectionFailedIsTold)
{
    const std::string disk = temp.file("Disk");
    std::filesystem::create_directories(disk);
    // Mounting a private disk can need privileges the machine lacks; the test is skipped then, not
    // failed.
    if (!testsupport::mountPrivateDisk(disk, "4m"))
        GTEST_SKIP() << "this machine lets the test mount no disk of its own";
    const std::string database = disk + "/practice.mdb";
    std::string error;
    ASSERT_TRUE(practicedb::createPracticeDatabase(database, error)) << error;
    ASSERT_EQ(UserDataSetString(kUserId, kConduitName, "DBQ", database.c_str()), 0);
    ASSERT_EQ(UserDataSetString(kUserId, kConduitName, "SystemDB", jet::workgroupPathFor(database).c_str()), 0);
    // The disk is filled or made read-only only after the database was created on it, so only the
    // HotSync's connection is refused.
    if (GetParam() == ENOSPC)
        EXPECT_EQ(testsupport::fillDisk(disk, "filler"), ENOSPC);
    else
        EXPECT_EQ(::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    registerConduit(VANTORA_BIN_DIR "/Velvix.dll");
    const ProgramRun run = runHotSync({"VLVX", handheldFolder});
    ::umount2(disk.c_str(), MNT_DETACH);

    EXPECT_EQ(run.exitCode, 1);
    // For a full disk only the text up to the opening parenthesis is compared; for a read-only one
    // the whole sentence and its newline.
    const std::string reason =
        "[Vantora][ODBC Access Driver] The database file " + database +
        (GetParam() == EROFS ? " is read-only, or the disk that holds it is.\n" : " cannot be read (");
    // The reason must reach both the standard error and the log.
    for (const std::string& told : {run.errors, logText()}) {
        EXPECT_NE(told.find("Connection could not be stablished with Velvix"), std::string::npos) << told;
        EXPECT_NE(told.find(reason), std::string::npos) << told;
    }
}

INSTANTIATE_TEST_SUITE_P(DesktopDatabase, DesktopDiskTest, ::testing::Values(ENOSPC, EROFS),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == ENOSPC ? "OnAFullDisk" : "ReadOnly";
                         });

TEST_F(HotSyncManagerTest, RefusalsAreToldOnTheTerminal)
{
    // With no arguments the program prints its usage and exits with 2, unlike the other refusals,
    // which exit with 1.
    ProgramRun run = runHotSync({});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("usage: hotsync [--configure] <creator id> <handheld folder>"), std::string::npos);

    // No conduit has been registered yet in this test, so the lookup by creator id fails.
    run = runHotSync({"VLVX", handheldFolder});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("No conduit is registered for the creator id VLVX"), std::string::npos) << run.output;

    // Only the message is checked for a creator id that is not four characters long, not the exit
    // code.
    run = runHotSync({"TOOLONG", handheldFolder});
    EXPECT_NE(run.output.find("A creator id is four characters: TOOLONG"), std::string::npos) << run.output;

    // The registration names a library file that does not exist, so loading it fails.
    registerConduit(temp.file("missing.dll"));
    run = runHotSync({"VLVX", handheldFolder});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("The conduit library cannot be loaded"), std::string::npos) << run.output;

    registerConduit(VANTORA_BIN_DIR "/Velvix.dll");
    // The conduit loads but the folder holds no handheld, so the failure is the conduit's result,
    // reported with the creator id.
    run = runHotSync({"VLVX", temp.file("no handheld here")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("the conduit for VLVX ended with result"), std::string::npos) << run.output;
}

}  // namespace
