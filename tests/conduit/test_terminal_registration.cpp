// A handheld seen for the first time gets the next terminal number and starts from the desktop.
#include "SyncTestEnvironment.h"

#include "SyncManager.h"
#include "UserData.h"

#include <filesystem>

using demohandheld::Patient;
using demohandheld::stamp;

namespace {

// Fixture whose helper moves the shared desktop on to a second handheld user between two
// synchronisations.
class TerminalRegistrationTest : public SyncTest {
protected:
    // Another handheld on the same desktop.
    void switchHandheld(const std::string& name, std::uint32_t id)
    {
        // Rewrites the handheld's user record with the new name and id, so the next run meets a
        // user the desktop has not registered.
        demohandheld::writeHotSyncUser(handheldFolder, name, id);
        // The new handheld gets a preference database of its own, built from 0.
        storeDatabase(demohandheld::preferenceDatabase(0));
        // Points the conduit setting of the new user id at the same desktop database; the call
        // must return 0, and a failed ASSERT here leaves only this helper.
        ASSERT_EQ(UserDataSetString(id, kConduitName, "DBQ", databasePath.c_str()), 0);
    }
};

TEST_F(TerminalRegistrationTest, NewHandheldsGetTheNextTerminalAndStartFromTheDesktop)
{
    // A desktop-only patient, so the first run shows whether the handheld is filled from the
    // desktop.
    execute("INSERT INTO Patient (PatientId, [Names]) VALUES (25001, 'ON DESKTOP')");
    synchronise();

    // count returns the query's single value, so this checks that the first handheld, with an
    // empty user table, is given terminal 1.
    EXPECT_EQ(count("SELECT TerminalId FROM VXUSERS WHERE PDTId = 4242 AND PDTOwner = 'Dr Alma'"), 1);
    // Terminal 1 reaches the handheld as "1000", as terminal 2 later gives "2000".
    EXPECT_EQ(rancod(), "1000");
    EXPECT_TRUE(logged("Changing to Desktop overrides HH mode"));
    // Starting from the desktop empties the handheld table first, leaving only patient 25001 on
    // it.
    EXPECT_TRUE(logged("Purging table!!"));
    ASSERT_EQ(storedPatients().records.size(), 1u);
    EXPECT_EQ(demohandheld::patientField(storedPatients().records[0].bytes, "id"), "25001");

    // A new handheld that already holds a record of its own brings it in instead of losing it.
    switchHandheld("O'Neil", 77);
    storePatients({changedPatient(3, stamp(2026, 12, 7, 10, 0, 0), {1001, "ON HANDHELD"})});
    // The first run already logged the purge, so the log length is kept and only what the second
    // run adds is searched.
    const std::size_t logBefore = logText().size();
    synchronise();
    // The owner goes into SQL with its quote doubled; the next terminal after 1 is 2.
    EXPECT_EQ(count("SELECT TerminalId FROM VXUSERS WHERE PDTId = 77 AND PDTOwner = 'O''Neil'"), 2) << logText();
    EXPECT_EQ(rancod(), "2000");
    EXPECT_TRUE(logged("The handheld already holds records: they are exchanged with the desktop, not overwritten"));
    EXPECT_EQ(logText().find("Purging table!!", logBefore), std::string::npos);
    // The handheld's own record reaches the desktop, and the handheld then holds it beside the
    // desktop patient.
    EXPECT_EQ(text("SELECT [Names] FROM Patient WHERE PatientId = 1001"), "ON HANDHELD");
    EXPECT_EQ(storedPatients().records.size(), 2u);
}

TEST_F(TerminalRegistrationTest, AHandheldARestoredDesktopNoLongerKnowsBringsItsRecordsIn)
{
    // This patient and the second handheld's registration go into the backup taken below; whatever
    // comes after it does not.
    insertDesktopPatient({25000, "BEFORE THE BACKUP"}, "#2026-12-01 08:00:00#");
    const std::string firstHandheld = handheldFolder;
    const std::string secondHandheld = addHandheld("Second", "Dr Bo", 77);
    synchronise();
    // The desktop is closed before its file is copied and reopened afterwards, so the copy is
    // taken of a closed database.
    desktop.reset();
    std::filesystem::copy_file(databasePath, temp.file("backup.mdb"));
    reopenDesktop();

    // Registered after the backup, the first handheld then takes a new desktop patient, and its
    // doctor changes one patient and makes another.
    useHandheld(firstHandheld);
    synchronise();
    // A patient that exists only after the backup; the handheld receives it, so once the desktop
    // is restored it can only come back from the handheld.
    insertDesktopPatient({25001, "AFTER THE BACKUP"}, "#2026-12-02 08:00:00#");
    synchronise();
    // Edits made only on the handheld: a ward change to a patient both sides know, and a new
    // record 1001.
    changeOnHandheld(25000, "ward", "12", stamp(2026, 12, 8, 9, 0, 0));
    hotsync::PalmDatabase patients = storedPatients();
    patients.records.push_back(changedPatient(900, stamp(2026, 12, 8, 9, 5, 0), {1001, "MADE ON THE HANDHELD"}));
    storeDatabase(patients);

    desktop.reset();
    // The write-ahead side files beside the database are removed so the restored copy is not
    // opened together with the newer ones.
    for (const char* suffix : {"-wal", "-shm"})
        std::filesystem::remove(databasePath + suffix);
    std::filesystem::copy_file(temp.file("backup.mdb"), databasePath, std::filesystem::copy_options::overwrite_existing);
    reopenDesktop();
    synchronise();

    // After the restore the ward change, the handheld's new patient and the patient lost with the
    // restore all reach the desktop, and the handheld ends with those three.
    EXPECT_EQ(text("SELECT InWardCode FROM Patient WHERE PatientId = 25000"), "12") << logText();
    EXPECT_EQ(text("SELECT [Names] FROM Patient WHERE PatientId = 1001"), "MADE ON THE HANDHELD");
    EXPECT_EQ(text("SELECT [Names] FROM Patient WHERE PatientId = 25001"), "AFTER THE BACKUP");
    EXPECT_EQ(storedPatients().records.size(), 3u);
    EXPECT_EQ(demohandheld::patientField(handheldPatient(25000).bytes, "ward"), "12");

    // The second handheld, still known to the restored desktop, then receives all three as well.
    useHandheld(secondHandheld);
    synchronise();
    EXPECT_EQ(storedPatients().records.size(), 3u);
    EXPECT_EQ(demohandheld::patientField(handheldPatient(1001).bytes, "names"), "'MADE ON THE HANDHELD'");
    EXPECT_EQ(demohandheld::patientField(handheldPatient(25000).bytes, "ward"), "12");
}

TEST_F(TerminalRegistrationTest, ARegisteredHandheldKeepsTheAskedModeUntilItsRowIsGone)
{
    // Registers handheld 4242 first, so the second run finds its row.
    synchronise();
    storePatients({changedPatient(3, stamp(2026, 12, 7, 10, 0, 0), {1001, "ON HANDHELD"})});
    // The preference record asks for mode 5 while a handheld record is waiting.
    storeDatabase(demohandheld::preferenceDatabase(5));
    synchronise();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Patient WHERE PatientId = 1001"), 1) << "synchronised, not purged";
    EXPECT_EQ(rancod(), "5") << "the preference record is left alone";
    EXPECT_EQ(count("SELECT COUNT(*) FROM VXUSERS"), 1);

    // Removing the handheld's row and leaving one with terminal 6 makes the next run register it
    // again as MAX(TerminalId) + 1 = 7.
    execute("DELETE FROM VXUSERS WHERE PDTId = 4242");
    execute("INSERT INTO VXUSERS (PDTId, TerminalId, PDTOwner) VALUES (9, 6, 'OTHER')");
    synchronise();
    EXPECT_EQ(count("SELECT TerminalId FROM VXUSERS WHERE PDTId = 4242"), 7);
    EXPECT_EQ(rancod(), "7000");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Patient WHERE PatientId = 1001"), 1) << "the desktop rows stay";
    EXPECT_EQ(storedPatients().records.size(), 1u);
}

TEST_F(TerminalRegistrationTest, EveryFailureIsLoggedAndEndsTheRun)
{
    execute("INSERT INTO Patient (PatientId, [Names]) VALUES (25001, 'ON DESKTOP')");
    // A preference database with no record, so reading the preference record is the first thing to
    // fail.
    storeDatabase(demohandheld::emptyDatabase(demohandheld::kPreferenceDatabase, demohandheld::patientLayout()));
    synchroniseUntilTheRunEnds();
    EXPECT_TRUE(logged("Error reading preference record of VelvixPrefs")) << logText();
    EXPECT_TRUE(logged("Error opereading file " + tableDescriptionPath));

    // A preference database whose one record has the history layout: the user row is written, then
    // setting the terminal on the handheld buffer fails.
    hotsync::PalmDatabase noRancod = demohandheld::emptyDatabase(demohandheld::kPreferenceDatabase,
                                                                 demohandheld::historyLayout());
    noRancod.records.push_back({1, 0, 0, demohandheld::historyBytes(1, 2, 3)});
    storeDatabase(noRancod);
    synchroniseUntilTheRunEnds();
    EXPECT_TRUE(logged("Error setting TerminalId on PDA buffer"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM VXUSERS"), 1) << "the user row was written before";
    EXPECT_TRUE(storedPatients().records.empty()) << "the run ended";

    // Without the user table, reading the handheld's user info fails and nothing reaches the
    // handheld.
    execute("DROP TABLE VXUSERS");
    synchroniseUntilTheRunEnds();
    EXPECT_TRUE(logged("ReadUserInfoFromPC Failure: SELECT PDTId FROM VXUSERS WHERE PDTId=4242")) << logText();
    EXPECT_TRUE(logged("Error reading user info from database"));
    EXPECT_TRUE(storedPatients().records.empty());
}

TEST_F(TerminalRegistrationTest, AnUnreadableLastTerminalOrAFailedInsertEndsTheRun)
{
    // A view with PDTId but no TerminalId lets the user lookup pass and makes the MAX(TerminalId)
    // query fail.
    execute("DROP TABLE VXUSERS");
    execute("CREATE VIEW VXUSERS AS SELECT 1 AS PDTId, 1 AS Other");
    synchroniseUntilTheRunEnds();
    EXPECT_TRUE(logged("ReadLastTerminalId Failure: SELECT MAX(TerminalId) AS LastTerm FROM VXUSERS")) << logText();
    EXPECT_TRUE(logged("Error reading last terminal id"));

    execute("DROP VIEW VXUSERS");
    // A table without PDTOwner lets the lookup and the maximum succeed but makes the insert fail;
    // with the table empty the insert asks for terminal 1.
    execute("CREATE TABLE VXUSERS (PDTId INTEGER, TerminalId INTEGER)");
    synchroniseUntilTheRunEnds();
    EXPECT_TRUE(logged("Failure: INSERT INTO VXUsers (PDTId, TerminalId, PDTOwner) VALUES (4242, 1, 'Dr Alma')"))
        << logText();
    EXPECT_TRUE(logged("Error inserting User Info to PC"));
    // The run ends before the mode is switched to desktop.
    EXPECT_FALSE(logged("Changing to Desktop overrides HH mode"));
}

}  // namespace
