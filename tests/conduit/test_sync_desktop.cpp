// Desktop rows that are new, changed or deleted since the handheld last saw them reach the
// handheld; sub-tables follow their parents.
#include "ConduitMessages.h"
#include "SyncTestEnvironment.h"

#include "SyncManager.h"

using demohandheld::Patient;
using demohandheld::stamp;

namespace {

// Kept at file scope so the free handler function can reach it. SetUp clears it, so each test sees
// only its own messages.
std::vector<std::string> shownMessages;

void recordMessage(const std::string& text, const std::string& caption)
{
    // Joins caption and text. For example, the failed-pass test expects "Error en SolicitaCambios:
    // " followed by the SQL text.
    shownMessages.push_back(caption + ": " + text);
}

class DesktopChangesTest : public SyncTest {
protected:
    void SetUp() override
    {
        // The base environment is set up first, then this test's handheld is registered, before
        // the handler is installed.
        SyncTest::SetUp();
        registerHandheld();
        shownMessages.clear();
        // Messages are recorded instead of shown, so tests can count them.
        SetConduitMessageHandler(recordMessage);
    }

    void TearDown() override
    {
        // The handler is removed before the base tear-down, so nothing pushes into the vector
        // after the test ends.
        SetConduitMessageHandler(nullptr);
        SyncTest::TearDown();
    }

    void insertDesktopPatient(int id, const std::string& names, const std::string& vxts = "NULL")
    {
        // names goes between single quotes and vxts goes in raw, so callers pass a #...# literal
        // or NULL. Every row gets birth date 1950-01-31, insurance code 1, and account AC plus the
        // id; 25001 gives 'AC25001'.
        execute("INSERT INTO Patient (PatientId, [Names], DateOfBirth, AccountNumber, InsuranceCode, VXTS) VALUES (" +
                std::to_string(id) + ", '" + names + "', #1950/01/31#, 'AC" + std::to_string(id) + "', 1, " + vxts + ")");
    }

    // Returns the records of the history database as the handheld now stores them.
    std::vector<hotsync::PalmRecord> historyRecords() { return storedDatabase(demohandheld::kHistoryDatabase).records; }
};

TEST_F(DesktopChangesTest, NewDesktopRowsGoToTheHandheldOnce)
{
    insertDesktopPatient(25001, "TEST PATIENT", "#2026-12-07 10:15:00#");
    insertDesktopPatient(25002, "NO STAMP");
    synchronise();

    hotsync::PalmRecord stamped = handheldPatient(25001);
    // The first six bytes of a handheld patient record hold its stamp.
    EXPECT_EQ(stamped.bytes.substr(0, 6), stamp(2026, 12, 7, 10, 15, 0));
    EXPECT_EQ(demohandheld::patientField(stamped.bytes, "names"), "'TEST PATIENT'");
    // The birth date comes back unpadded, as #1950-1-31#.
    EXPECT_EQ(demohandheld::patientField(stamped.bytes, "birth"), "#1950-1-31#");
    EXPECT_EQ(demohandheld::patientField(stamped.bytes, "account"), "'AC25001'");
    EXPECT_EQ(demohandheld::patientField(stamped.bytes, "insurance"), "1");
    // A record written from the desktop is not left marked dirty.
    EXPECT_EQ(stamped.flags & SYNC_REC_DIRTY, 0);
    EXPECT_EQ(handheldPatient(25002).bytes.substr(0, 6), std::string(6, '\0'))
        << "a row without a stamp gets six zero bytes";

    // The mirror row ties handheld 4242 and the record's uniqueId to the patient and its stamp.
    // Later syncs compare against this row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM VXPatient WHERE PDTId = 4242 AND PatientId = 25001 AND PDTRecordId = " +
                    std::to_string(stamped.uniqueId) + " AND VXTS = '2026-12-07 10:15:00'"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM VXPatient WHERE PatientId = 25002 AND VXTS IS NULL"), 1) << logText();
    // Expected on a sync that writes rows. The one-time test checks that it is absent when nothing
    // is sent.
    EXPECT_TRUE(logged("Clearing SortInfo"));

    // A second sync with no desktop change must send nothing new.
    synchronise();
    EXPECT_EQ(storedPatients().records.size(), 2u) << "the mirror rows keep them from being sent again";
    EXPECT_EQ(count("SELECT COUNT(*) FROM VXPatient"), 2);
    // A normal sync shows no message box.
    EXPECT_TRUE(shownMessages.empty());
}

TEST_F(DesktopChangesTest, ARowWithoutADateIsSentOnceAndComesBackWithoutOne)
{
    // This row has neither a birth date nor a stamp.
    execute("INSERT INTO Patient (PatientId, [Names]) VALUES (25003, 'NO BIRTH DATE')");
    synchronise();
    hotsync::PalmRecord record = handheldPatient(25003);
    // The mirror keeps the date as NULL.
    EXPECT_EQ(count("SELECT COUNT(*) FROM VXPatient WHERE PatientId = 25003 AND DateOfBirth IS NULL"), 1) << logText();
    synchronise();
    // Still one record: the NULL date does not make the row look changed, so it is not sent again.
    EXPECT_EQ(storedPatients().records.size(), 1u);

    hotsync::PalmDatabase patients = storedPatients();
    // Marks the record as edited on the handheld; this replaces all of its flags.
    patients.records[0].flags = SYNC_REC_DIRTY;
    // Writes the 19 characters of "RENAMED ON HANDHELD" from offset 8, where this overwrite
    // expects the name text.
    patients.records[0].bytes.replace(8, 19, std::string("RENAMED ON HANDHELD"));
    storeDatabase(patients);
    synchronise();
    // The handheld edit reaches the desktop.
    EXPECT_EQ(text("SELECT [Names] FROM Patient WHERE PatientId = 25003"), "RENAMED ON HANDHELD") << logText();
    // No date is invented for the row on its way back.
    EXPECT_EQ(text("SELECT DateOfBirth FROM Patient WHERE PatientId = 25003"), "");
    // The record keeps the same uniqueId through the round trip.
    EXPECT_EQ(record.uniqueId, handheldPatient(25003).uniqueId);
}

TEST_F(DesktopChangesTest, ChangedComparedColumnsOrStampsSendARowAgain)
{
    insertDesktopPatient(25001, "FIRST NAME", "#2026-12-01 10:00:00#");
    insertDesktopPatient(25002, "STAMP ONLY");
    synchronise();
    // Kept to check that the change is written over this same record, not added as a new one.
    std::uint32_t firstId = handheldPatient(25001).uniqueId;

    // Changes both a compared column and the stamp.
    execute("UPDATE Patient SET [Names] = 'SECOND NAME', VXTS = #2026-12-08 09:00:00# WHERE PatientId = 25001");
    // Changes only the stamp. The row is still sent again.
    execute("UPDATE Patient SET VXTS = #2026-12-08 09:00:00# WHERE PatientId = 25002");
    synchronise();
    hotsync::PalmRecord changed = handheldPatient(25001);
    EXPECT_EQ(changed.uniqueId, firstId) << "written over the same record";
    EXPECT_EQ(demohandheld::patientField(changed.bytes, "names"), "'SECOND NAME'");
    EXPECT_EQ(changed.bytes.substr(0, 6), stamp(2026, 12, 8, 9, 0, 0));
    // The mirror row is updated along with the handheld.
    EXPECT_EQ(text("SELECT [Names] FROM VXPatient WHERE PatientId = 25001"), "SECOND NAME");
    EXPECT_EQ(handheldPatient(25002).bytes.substr(0, 6), stamp(2026, 12, 8, 9, 0, 0))
        << "a save may have changed only the row's sub-rows";

    // A change to an empty (NULL) value is not seen by the comparison.
    execute("UPDATE Patient SET AccountNumber = NULL WHERE PatientId = 25002");
    // Setting the account to NULL is missed by the comparison, so the handheld keeps 'AC25002'.
    synchronise();
    EXPECT_EQ(demohandheld::patientField(handheldPatient(25002).bytes, "account"), "'AC25002'");
    // No record is added by that sync either.
    EXPECT_EQ(storedPatients().records.size(), 2u);
}

TEST_F(DesktopChangesTest, RowsTheHandheldCannotHoldWholeAreSentOnce)
{
    insertDesktopPatient(25001, "A NAME LONGER THAN THE FORTY LETTERS OF THE HANDHELD", "#2026-12-01 10:00:00#");
    // A character outside the handheld's code page arrives as '?', as the next checks expect.
    insertDesktopPatient(25002, "\xC5\x81UKASZ OUTSIDE THE CODE PAGE", "#2026-12-01 10:00:00#");
    execute("INSERT INTO PatientHistory (PatientId, SicknessCode, SicknessTypeCode) VALUES (25001, 1, 1)");
    execute("INSERT INTO PatientHistory (PatientId, SicknessCode, SicknessTypeCode) VALUES (25002, 2, 1)");
    synchronise();
    // Cut to 40 characters: "A NAME LONGER THAN THE FORTY LETTERS OF " ends with the space after
    // OF.
    EXPECT_EQ(demohandheld::patientField(handheldPatient(25001).bytes, "names"),
              "'A NAME LONGER THAN THE FORTY LETTERS OF '");
    EXPECT_EQ(demohandheld::patientField(handheldPatient(25002).bytes, "names"), "'?UKASZ OUTSIDE THE CODE PAGE'");
    std::vector<std::uint32_t> historyIds;
    for (const hotsync::PalmRecord& record : historyRecords())
        historyIds.push_back(record.uniqueId);
    ASSERT_EQ(historyIds.size(), 2u);

    // Only the log text written by the next sync is searched.
    const std::size_t logBefore = logText().size();
    synchronise();
    // Nothing is cleared because nothing is written again, even though the stored names differ
    // from the desktop's.
    EXPECT_EQ(logText().find("Clearing SortInfo", logBefore), std::string::npos) << logText().substr(logBefore);
    std::vector<std::uint32_t> historyIdsAfter;
    for (const hotsync::PalmRecord& record : historyRecords())
        historyIdsAfter.push_back(record.uniqueId);
    EXPECT_EQ(historyIdsAfter, historyIds) << "their history is not recreated";
}

TEST_F(DesktopChangesTest, DeletedDesktopRowsLeaveTheHandheld)
{
    insertDesktopPatient(25001, "STAYS");
    insertDesktopPatient(25002, "GOES");
    synchronise();
    ASSERT_TRUE(handheldHasPatient(25002));

    // Deleting the desktop row removes both the handheld record and its mirror row.
    execute("DELETE FROM Patient WHERE PatientId = 25002");
    synchronise();
    EXPECT_FALSE(handheldHasPatient(25002));
    EXPECT_TRUE(handheldHasPatient(25001));
    EXPECT_EQ(count("SELECT COUNT(*) FROM VXPatient WHERE PatientId = 25002"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM VXPatient WHERE PatientId = 25001"), 1);
}

TEST_F(DesktopChangesTest, TheExtraConditionLimitsNewAndDeletedRows)
{
    // The field after VXTS is the extra condition, which limits which Patient rows take part.
    useTableDescription("T,VelvixPatients,Patient,Patient,VXPatient,N,N,VXTS,InFacilityCode <> 0\n"
                        "F,id,PatientId,K\nF,names,Names,C\nF,facility,InFacilityCode,C\nP,VelvixPrefs\n");
    insertDesktopPatient(25001, "ADMITTED");
    insertDesktopPatient(25002, "AT HOME");
    // Only 25001 is given a nonzero facility, so only it meets the condition.
    execute("UPDATE Patient SET InFacilityCode = 3 WHERE PatientId = 25001");
    synchronise();
    EXPECT_TRUE(handheldHasPatient(25001));
    EXPECT_FALSE(handheldHasPatient(25002));

    // 25001 now falls outside the condition.
    execute("UPDATE Patient SET InFacilityCode = 0 WHERE PatientId = 25001");
    synchronise();
    EXPECT_FALSE(handheldHasPatient(25001)) << "a row that leaves the condition is deleted from the handheld";
    // The mirror empties, but the desktop rows themselves stay.
    EXPECT_EQ(count("SELECT COUNT(*) FROM VXPatient"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Patient"), 2);
}

TEST_F(DesktopChangesTest, PurgeModeRebuildsTheHandheldFromTheDesktop)
{
    insertDesktopPatient(25001, "DESKTOP ONE", "#2026-12-01 10:00:00#");
    execute("INSERT INTO PatientHistory (PatientId, SicknessCode, SicknessTypeCode) VALUES (25001, 4, 1)");
    // This mirror row says handheld 4242 already holds record 3 for this patient.
    execute("INSERT INTO VXPatient (PatientId, [Names], PDTId, PDTRecordId) VALUES (25001, 'DESKTOP ONE', 4242, 3)");
    // The handheld has changed record 3 and a patient, 1001, that exists only there.
    storePatients({changedPatient(3, stamp(2026, 12, 9, 0, 0, 0), {25001, "HANDHELD ONE"}),
                   changedPatient(4, stamp(2026, 12, 9, 0, 0, 0), {1001, "ONLY ON HANDHELD"})});
    hotsync::PalmDatabase history = demohandheld::emptyDatabase(demohandheld::kHistoryDatabase,
                                                                demohandheld::historyLayout());
    // A dirty history item for the handheld-only patient.
    history.records.push_back({1, SYNC_REC_DIRTY, 0, demohandheld::historyBytes(1001, 9, 9)});
    storeDatabase(history);
    // The argument 1 runs the purge, as the logged message shows.
    synchronise(1);

    EXPECT_TRUE(logged("Purging table!!"));
    EXPECT_EQ(text("SELECT [Names] FROM Patient WHERE PatientId = 25001"), "DESKTOP ONE");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Patient"), 1) << "nothing comes from the handheld";
    ASSERT_EQ(storedPatients().records.size(), 1u);
    EXPECT_EQ(demohandheld::patientField(storedPatients().records[0].bytes, "names"), "'DESKTOP ONE'");
    // The mirror points at the record the purge wrote.
    EXPECT_EQ(count("SELECT COUNT(*) FROM VXPatient WHERE PDTRecordId = " +
                    std::to_string(storedPatients().records[0].uniqueId)),
              1);
    ASSERT_EQ(historyRecords().size(), 1u);
    // History is rebuilt from the desktop row (25001, 4, 1); the handheld's dirty item is gone.
    EXPECT_EQ(historyRecords()[0].bytes, demohandheld::historyBytes(25001, 4, 1));
}

TEST_F(DesktopChangesTest, SubTablesFollowTheirParents)
{
    // The handheld brings a new patient with two history items and a changed one with one.
    insertDesktopPatient(1002, "CHANGED", "#2026-12-01 10:00:00#");
    // The mirror maps patient 1002 to handheld record 8. Record 7 has no mirror, so it arrives as
    // new.
    execute("INSERT INTO VXPatient (PatientId, [Names], PDTId, PDTRecordId) VALUES (1002, 'CHANGED', 4242, 8)");
    execute("INSERT INTO PatientHistory (PatientId, SicknessCode, SicknessTypeCode) VALUES (1002, 1, 1)");
    execute("INSERT INTO PatientHistory (PatientId, SicknessCode, SicknessTypeCode) VALUES (1002, 2, 1)");
    // And the desktop has a new patient of its own with one item.
    insertDesktopPatient(25001, "FROM DESKTOP");
    execute("INSERT INTO PatientHistory (PatientId, SicknessCode, SicknessTypeCode) VALUES (25001, 6, 2)");

    storePatients({changedPatient(7, stamp(2026, 12, 7, 10, 0, 0), {1001, "NEW ON HANDHELD"}),
                   changedPatient(8, stamp(2026, 12, 7, 10, 0, 0), {1002, "CHANGED ON HANDHELD"})});
    hotsync::PalmDatabase history = demohandheld::emptyDatabase(demohandheld::kHistoryDatabase,
                                                                demohandheld::historyLayout());
    // The fourth record's third field is 8, unlike the others; the test expects it to be treated
    // as deleted.
    history.records = {{1, 0, 0, demohandheld::historyBytes(1001, 3, 1)},
                       {2, 0, 0, demohandheld::historyBytes(1001, 4, 2)},
                       {3, 0, 0, demohandheld::historyBytes(1002, 5, 1)},
                       {4, 0, 8, demohandheld::historyBytes(1002, 9, 9)}};
    storeDatabase(history);
    synchronise();

    // Returns the sickness codes of the patient's desktop history, each followed by ';'.
    EXPECT_EQ(desktopHistory(1001), "3;4;") << logText();
    EXPECT_EQ(desktopHistory(1002), "5;") << "the handheld's items replace the desktop's; deleted ones are left out";
    EXPECT_EQ(desktopHistory(25001), "6;");

    // On the handheld: the handheld's own items stay (the deleted one goes), the desktop patient's
    // item arrives as a new record.
    std::vector<std::string> onHandheld;
    for (const hotsync::PalmRecord& record : historyRecords())
        onHandheld.push_back(record.bytes);
    // Four records: the handheld's three kept items plus the desktop's new one.
    EXPECT_EQ(onHandheld.size(), 4u);
    auto holds = [&onHandheld](const std::string& bytes) {
        return std::find(onHandheld.begin(), onHandheld.end(), bytes) != onHandheld.end();
    };
    EXPECT_TRUE(holds(demohandheld::historyBytes(1001, 3, 1)));
    EXPECT_TRUE(holds(demohandheld::historyBytes(1002, 5, 1)));
    EXPECT_TRUE(holds(demohandheld::historyBytes(25001, 6, 2)));
    EXPECT_FALSE(holds(demohandheld::historyBytes(1002, 9, 9)));
}

TEST_F(DesktopChangesTest, FailedSubTableStatementsAreLoggedWithTheParentsKey)
{
    // A view of the history that lacks the parent's key: it can be counted, but neither read by
    // parent nor deleted from.
    execute("CREATE VIEW HistoryWithoutPatient AS SELECT SicknessCode, SicknessTypeCode FROM PatientHistory");
    // The S line names the sub-table view and its base table; the B lines list its fields, all
    // keyed.
    useTableDescription("T,VelvixPatients,Patient,Patient,VXPatient,N,N,VXTS\nF,id,PatientId,K\nF,names,Names,C\n"
                        "S,VelvixHistory,HistoryWithoutPatient,PatientHistory\nB,id,PatientId,K\n"
                        "B,sickness,SicknessCode,K\nB,type,SicknessTypeCode,K\nP,VelvixPrefs\n");
    insertDesktopPatient(25001, "FROM DESKTOP");
    storePatients({changedPatient(7, stamp(2026, 12, 7, 10, 0, 0), {1001, "NEW ON HANDHELD"})});
    synchronise();

    // The delete for handheld patient 1001 fails on the view because the view has no PatientId.
    // The log names that key.
    EXPECT_TRUE(logged("EliminaFilasSubTablaPC Failure: DELETE FROM HistoryWithoutPatient WHERE [PatientId]=1001"))
        << logText();
    // The read for desktop patient 25001 fails the same way and is logged with its full statement.
    EXPECT_TRUE(logged("SolicitaFilasSubTablaPC Failure: SELECT [PatientId],[SicknessCode],[SicknessTypeCode] FROM "
                       "HistoryWithoutPatient WHERE [PatientId]=25001"))
        << logText();
}

TEST_F(DesktopChangesTest, AFailedPassQueryIsShownAndEndsTheTablesPasses)
{
    // The description names VXMissing as the mirror, and no table of that name exists.
    useTableDescription("T,VelvixPatients,Patient,Patient,VXMissing,N,N,VXTS\n"
                        "F,id,PatientId,K\nF,names,Names,C\nP,VelvixPrefs\n");
    insertDesktopPatient(25001, "NEVER SENT");
    synchronise();

    // This is the new-rows pass, which checks the mirror with NOT EXISTS.
    const std::string sql = "SELECT [VXTS],[PatientId],[Names] FROM Patient WHERE NOT EXISTS ( SELECT * FROM VXMissing "
                            "WHERE [PatientId]=Patient.[PatientId] AND PDTId = 4242)";
    EXPECT_TRUE(logged("SolicitaFilasCambiadasEnPC Failure: " + sql)) << logText();
    EXPECT_TRUE(logged("Error asking for PC changes"));
    // Exactly one box appears; the failure ends this table's later passes.
    ASSERT_EQ(shownMessages.size(), 1u) << "one box; the later passes do not run";
    EXPECT_EQ(shownMessages[0], "Error en SolicitaCambios: " + sql);
    // Nothing reaches the handheld.
    EXPECT_TRUE(storedPatients().records.empty());
}

TEST_F(DesktopChangesTest, RowLevelFailuresAreLoggedAndTheNextRowIsTaken)
{
    // A handheld that has given out its last record id takes no new record; its records still change.
    hotsync::PalmDatabase patients = demohandheld::emptyDatabase(demohandheld::kPatientsDatabase,
                                                                 demohandheld::patientLayout());
    // With the seed at the largest id, the handheld can hand out no new record id.
    patients.uniqueIdSeed = hotsync::kPalmLargestUniqueId;
    patients.records.push_back({7, 0, 0, demohandheld::patientBytes(stamp(2026, 1, 1, 0, 0, 0), Patient{25001, "BEFORE"})});
    storeDatabase(patients);
    insertDesktopPatient(25001, "CHANGED");
    // The mirror still holds the old name, so the changed row is sent.
    execute("INSERT INTO VXPatient (PatientId, [Names], PDTId, PDTRecordId) VALUES (25001, 'BEFORE', 4242, 7)");
    insertDesktopPatient(25002, "NEW");
    insertDesktopPatient(25003, "NEW TOO");
    synchronise();

    // The error code logged is SYNC_ERR_DATABASE_FULL.
    EXPECT_TRUE(logged("Error writing data to palm in :0 , err=" + std::to_string(SYNC_ERR_DATABASE_FULL))) << logText();
    EXPECT_TRUE(logged("Update from PC Failed"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM VXPatient WHERE PatientId IN (25002, 25003)"), 0) << "a failed row gets no mirror";
    EXPECT_EQ(demohandheld::patientField(handheldPatient(25001).bytes, "names"), "'CHANGED'")
        << "the rows after a failed one are taken";
    // The mirror for record 7 is updated after the write succeeds.
    EXPECT_EQ(text("SELECT [Names] FROM VXPatient WHERE PDTRecordId = 7"), "CHANGED");
}

TEST_F(DesktopChangesTest, ColumnsAreReadByTheirExactNames)
{
    // The stamp column is given as lower-case vxts. Columns are read by exact name, so reading the
    // stamp fails.
    useTableDescription("T,VelvixPatients,Patient,Patient,VXPatient,N,N,vxts\n"
                        "F,id,PatientId,K\nF,names,Names,C\nP,VelvixPrefs\n");
    insertDesktopPatient(25001, "STAMP IN OTHER CASE");
    synchronise();
    EXPECT_TRUE(logged("Fail to retrieve TS data from Patient")) << logText();

    // Now the names column is given in lower case, so the handheld row's name cannot be extracted.
    useTableDescription("T,VelvixPatients,Patient,Patient,VXPatient,N,N,VXTS\n"
                        "F,id,PatientId,K\nF,names,names,C\nP,VelvixPrefs\n");
    storePatients({changedPatient(3, stamp(2026, 12, 7, 10, 0, 0), {25001, "FROM HANDHELD"})});
    synchroniseRefusing(1);
    EXPECT_TRUE(logged("Unable to extract column : names")) << logText();
    EXPECT_TRUE(logged("Fail to retrieve names from row"));
    // The desktop name is left as it was.
    EXPECT_EQ(text("SELECT [Names] FROM Patient WHERE PatientId = 25001"), "STAMP IN OTHER CASE");
    EXPECT_EQ(storedPatients().records.size(), 1u);
}

TEST_F(DesktopChangesTest, AMirrorThatRefusesTheRowIsLogged)
{
    // VXShort has no AccountNumber column, although the description lists account.
    execute("CREATE TABLE VXShort (PatientId SMALLINT, [Names] TEXT, PDTId INTEGER, PDTRecordId INTEGER)");
    useTableDescription("T,VelvixPatients,Patient,Patient,VXShort,N,N,VXTS\n"
                        "F,id,PatientId,K\nF,names,Names,C\nF,account,AccountNumber,C\nP,VelvixPrefs\n");
    insertDesktopPatient(25001, "NO MIRROR");
    synchronise();
    EXPECT_TRUE(logged("InsertVX Failed")) << logText();
    // The record still reaches the handheld, even though the mirror refused the row.
    EXPECT_TRUE(handheldHasPatient(25001));

    // VXGone does not exist, so removing mirror rows fails.
    useTableDescription("T,VelvixPatients,Patient,Patient,VXGone,N,N,VXTS\n"
                        "F,id,PatientId,K\nF,names,Names,C\nP,VelvixPrefs\n");
    storePatients({changedPatient(3, stamp(2026, 12, 7, 10, 0, 0), {1001, "FROM HANDHELD"})});
    synchronise();
    // Clearing the mirror row for handheld record 3 fails and is logged with its full statement.
    EXPECT_TRUE(logged("Failure: DELETE FROM VXGone WHERE PDTId = 4242 AND PDTRecordId = 3")) << logText();
    EXPECT_TRUE(logged("Delete Failed"));
    // The handheld patient is still inserted into the desktop.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Patient WHERE PatientId = 1001"), 1);
}

TEST_F(DesktopChangesTest, PassStatementsAreWrittenAsTheDesktopReadsThem)
{
    useTableDescription("T,VelvixPatients,Patient,Patient,VXPatient,N,N,VXTS,InFacilityCode <> 0\n"
                        "F,id,PatientId,K\nF,names,Names,C\nF,account,AccountNumber,N\nP,VelvixPrefs\n");
    // A first sync with a working mirror, so the next one runs the changed-rows pass.
    synchronise();
    useTableDescription("T,VelvixPatients,Patient,Patient,VXNone,N,N,VXTS,InFacilityCode <> 0\n"
                        "F,id,PatientId,K\nF,names,Names,C\nF,account,AccountNumber,N\nP,VelvixPrefs\n");
    // VXNone lacks Names, AccountNumber and VXTS, so the changed-rows query fails and its text is
    // logged.
    execute("CREATE TABLE VXNone (PatientId SMALLINT, PDTId INTEGER, PDTRecordId INTEGER)");
    synchronise();
    // C fields are compared with a binary StrComp, the N field is joined by equality, and the
    // stamp is compared with both one-sided NULL cases.
    EXPECT_TRUE(logged("SolicitaFilasCambiadasEnPC Failure: SELECT Patient.[VXTS],Patient.[PatientId],Patient.[Names],"
                       "Patient.[AccountNumber],PDTRecordId FROM VXNone INNER JOIN Patient ON "
                       "VXNone.[PatientId]=Patient.[PatientId] AND VXNone.[AccountNumber]=Patient.[AccountNumber] "
                       "WHERE PDTId = 4242 AND (StrComp(VXNone.[Names], Patient.[Names], 0)<>0 OR VXNone.[VXTS]<>Patient.[VXTS] OR "
                       "VXNone.[VXTS] IS NULL AND Patient.[VXTS] IS NOT NULL OR VXNone.[VXTS] IS NOT NULL AND "
                       "Patient.[VXTS] IS NULL)"))
        << logText();
}

}  // namespace
