// Records changed on the handheld reach the desktop table and the mirror table.
#include "SyncStatus.h"
#include "SyncTestEnvironment.h"

#include "FieldConversion.h"
#include "SyncManager.h"
#include "test_handheld_layout.h"

using demohandheld::Patient;
using demohandheld::stamp;

namespace {

// Values run id, names, date of birth, account number, insurance code; the tests read
// InsuranceCode back as the fifth value, so kAnn stores "2".
const Patient kAnn{1001, "ANN O'HARA", "1961-04-09", "A-1", 2};
const Patient kBen{1002, "BEN WU", "1970-12-01", "A-2", 0};

// Every test here runs against a handheld that is already registered, so synchronise() finds its
// user and the mirror rows can carry that user's id.
class HandheldChangesTest : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        // Registration comes before any test body: synchronisedPatient tags mirror rows with
        // kUserId, and the log checks expect the registered user's name and id.
        registerHandheld();
    }

    // Gives the desktop a row and its mirror row as a finished HotSync leaves them.
    void synchronisedPatient(std::uint32_t recordId, const Patient& patient, const std::string& vxts)
    {
        insertDesktopPatient(patient, vxts);
        // Copies the desktop row into the mirror table with the same VXTS and adds this handheld's
        // user and record id, so the next HotSync treats the pair as in step and judges later
        // changes against that stamp.
        execute("INSERT INTO VXPatient (PatientId, [Names], DateOfBirth, AccountNumber, InsuranceCode, InFacilityCode, "
                "InWardCode, InDoctorCode, VXTS, PDTId, PDTRecordId) SELECT PatientId, [Names], DateOfBirth, "
                "AccountNumber, InsuranceCode, InFacilityCode, InWardCode, InDoctorCode, VXTS, " +
                std::to_string(kUserId) + ", " + std::to_string(recordId) + " FROM Patient WHERE PatientId = " +
                std::to_string(patient.id));
    }
};

TEST_F(HandheldChangesTest, NewHandheldRecordsAreInsertedWithTheirMirrorRows)
{
    // Two dirty records the desktop has never seen: their record ids 7 and 8 must reappear as
    // PDTRecordId in the mirror table, and their patient ids pick the desktop rows.
    storePatients({changedPatient(7, stamp(2026, 12, 7, 10, 15, 0), kAnn),
                   changedPatient(8, stamp(2026, 12, 7, 11, 0, 5), kBen)});
    synchronise();

    EXPECT_EQ(text("SELECT [Names] FROM Patient WHERE PatientId = 1001"), "ANN O'HARA");
    EXPECT_EQ(text("SELECT DateOfBirth FROM Patient WHERE PatientId = 1001"), "1961-04-09");
    EXPECT_EQ(text("SELECT AccountNumber FROM Patient WHERE PatientId = 1001"), "A-1");
    EXPECT_EQ(text("SELECT InsuranceCode FROM Patient WHERE PatientId = 1001"), "2");
    // The six-byte stamp at the front of the handheld record becomes the row's VXTS to the second.
    EXPECT_EQ(text("SELECT VXTS FROM Patient WHERE PatientId = 1001"), "2026-12-07 10:15:00");
    EXPECT_EQ(text("SELECT VXTS FROM Patient WHERE PatientId = 1002"), "2026-12-07 11:00:05");
    // The quote is doubled inside the SQL literal to match the stored apostrophe, proving the name
    // was escaped on the way in and not cut at the quote.
    EXPECT_EQ(count("SELECT COUNT(*) FROM VXPatient WHERE PDTId = 4242 AND PDTRecordId = 7 AND PatientId = 1001 "
                    "AND [Names] = 'ANN O''HARA'"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM VXPatient WHERE PDTId = 4242 AND PDTRecordId = 8 AND PatientId = 1002"), 1);
    // Streaming logText() prints the whole log when a check fails, which shows what the conduit
    // did instead.
    EXPECT_TRUE(logged("Palm Modified records: 2")) << logText();
    EXPECT_TRUE(logged("VelvixPatients with Patient, 1 subtables")) << logText();
    EXPECT_TRUE(logged("Synching Velvix! Velvix  with User: Dr Alma Id: 4242")) << logText();

    // Written back: no longer modified, so a second HotSync has nothing to bring.
    for (const hotsync::PalmRecord& record : storedPatients().records)
        EXPECT_EQ(record.flags & SYNC_REC_DIRTY, 0) << record.uniqueId;
    // A second run proves the dirty flags were cleared: nothing is counted as modified and neither
    // mirror rows nor handheld records are duplicated.
    synchronise();
    EXPECT_TRUE(logged("Palm Modified records: 0")) << logText();
    EXPECT_EQ(count("SELECT COUNT(*) FROM VXPatient"), 2);
    EXPECT_EQ(storedPatients().records.size(), 2u);
}

TEST_F(HandheldChangesTest, TheNewerSideWinsAndEqualStampsGoToTheHandheld)
{
    // Both sides changed each name since the handheld was last given it.
    Patient olderOnDesktop = kAnn;
    olderOnDesktop.names = "ANN OLD";
    Patient sameTime{1003, "CARL SAME", "1980-02-29", "A-3", 1};
    // Each pair starts in step at the given stamp; the updates below then change names on the
    // desktop, and only the second patient's update also moves VXTS.
    synchronisedPatient(7, olderOnDesktop, "#2026-12-01 09:00:00#");
    synchronisedPatient(8, kBen, "#2026-12-01 09:00:00#");
    synchronisedPatient(9, {1003, "CARL", "1980-02-29", "A-3", 1}, "#2026-12-31 23:59:59#");
    // The name changes but VXTS stays at the synchronised stamp, so the handheld's later stamp
    // wins for this patient.
    execute("UPDATE Patient SET [Names] = 'ANN OLDER' WHERE PatientId = 1001");
    // Moving the desktop stamp past the handheld's makes the desktop version win for this patient.
    execute("UPDATE Patient SET [Names] = 'BEN DESKTOP', VXTS = #2026-12-08 09:00:00# WHERE PatientId = 1002");
    // Left at the same stamp as the handheld record below, so this tie must go to the handheld.
    execute("UPDATE Patient SET [Names] = 'CARL DESKTOP' WHERE PatientId = 1003");

    Patient handheldBen = kBen;
    handheldBen.names = "BEN HANDHELD";
    storePatients({changedPatient(7, stamp(2026, 12, 7, 10, 15, 0), kAnn),
                   changedPatient(8, stamp(2026, 12, 7, 10, 15, 0), handheldBen),
                   changedPatient(9, stamp(2026, 12, 31, 23, 59, 59), sameTime)});
    synchronise();

    // Handheld newer than desktop: its name and its stamp are both taken.
    EXPECT_EQ(text("SELECT [Names] FROM Patient WHERE PatientId = 1001"), "ANN O'HARA");
    EXPECT_EQ(text("SELECT VXTS FROM Patient WHERE PatientId = 1001"), "2026-12-07 10:15:00");
    EXPECT_EQ(text("SELECT [Names] FROM Patient WHERE PatientId = 1003"), "CARL SAME");
    // A second later than the version it replaces, whose stamp other handhelds may hold.
    EXPECT_EQ(text("SELECT VXTS FROM Patient WHERE PatientId = 1003"), "2027-01-01 00:00:00");
    // The mirror row gets the same bumped stamp as the desktop row; 23:59:59 on the last day of
    // the year plus one second rolls over to midnight of the next year.
    EXPECT_EQ(text("SELECT VXTS FROM VXPatient WHERE PDTRecordId = 9"), "2027-01-01 00:00:00");
    // The handheld record's first six bytes are rewritten too, so all three copies agree on the
    // bumped stamp.
    EXPECT_EQ(handheldPatient(1003).bytes.substr(0, 6), stamp(2027, 1, 1, 0, 0, 0));

    // The desktop's later change stays and goes back over the handheld record, stamp included.
    EXPECT_EQ(text("SELECT [Names] FROM Patient WHERE PatientId = 1002"), "BEN DESKTOP");
    // handheldPatient looks the record up by patient id; uniqueId 8 below shows the desktop
    // version overwrote the handheld record in place rather than adding one.
    hotsync::PalmRecord ben = handheldPatient(1002);
    EXPECT_EQ(demohandheld::patientField(ben.bytes, "names"), "'BEN DESKTOP'");
    EXPECT_EQ(ben.bytes.substr(0, 6), stamp(2026, 12, 8, 9, 0, 0));
    EXPECT_EQ(ben.uniqueId, 8u);
    EXPECT_EQ(text("SELECT [Names] FROM VXPatient WHERE PDTRecordId = 8"), "BEN DESKTOP");
    // One mirror row per handheld record: the desktop win for record 8 updated its row instead of
    // adding another.
    EXPECT_EQ(count("SELECT COUNT(*) FROM VXPatient"), 3);
}

TEST_F(HandheldChangesTest, DeletedRecordsLeaveBothSidesUnlessTheDesktopRowIsNewer)
{
    // Synchronised before the handheld deletion time, so the deletion is newer and both sides drop
    // the patient.
    synchronisedPatient(7, kAnn, "#2026-12-01 09:00:00#");
    // Synchronised after the handheld deletion time, so the desktop row is newer and survives.
    synchronisedPatient(8, kBen, "#2026-12-08 09:00:00#");
    storePatients({deletedPatient(7, stamp(2026, 12, 7, 10, 0, 0), kAnn),
                   deletedPatient(8, stamp(2026, 12, 7, 10, 0, 0), kBen),
                   deletedPatient(9, stamp(2026, 12, 7, 10, 0, 0), {1009, "NEVER SYNCED"})});
    synchronise();

    // The deletion reaches both the desktop table and the mirror table.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Patient WHERE PatientId = 1001"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM VXPatient WHERE PDTRecordId = 7"), 0);
    EXPECT_FALSE(handheldHasPatient(1001));
    EXPECT_FALSE(handheldHasPatient(1009)) << "a record the desktop never had is removed as well";

    // The desktop changed Ben after the handheld deleted him: he comes back, undeleted.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Patient WHERE PatientId = 1002"), 1);
    hotsync::PalmRecord ben = handheldPatient(1002);
    // Bit 8 of the category is the deletion mark these tests set; it is clear on the record the
    // desktop sends back.
    EXPECT_EQ(ben.category & 8, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM VXPatient WHERE PDTRecordId = 8"), 1);
}

TEST_F(HandheldChangesTest, ADeletedRecordWhoseDesktopRowIsNewerComesBackOnceWithItsHistory)
{
    synchronisedPatient(8, kBen, "#2026-12-01 09:00:00#");
    const Patient carl{1003, "CARL"};
    synchronisedPatient(9, carl, "#2026-12-01 09:00:00#");
    execute("UPDATE Patient SET [Names] = 'BEN DESKTOP', VXTS = #2026-12-08 09:00:00# WHERE PatientId = 1002");
    execute("INSERT INTO PatientHistory (PatientId, SicknessCode, SicknessTypeCode) VALUES (1002, 1, 1)");
    execute("INSERT INTO PatientHistory (PatientId, SicknessCode, SicknessTypeCode) VALUES (1002, 2, 1)");
    execute("INSERT INTO PatientHistory (PatientId, SicknessCode, SicknessTypeCode) VALUES (1003, 1, 1)");
    storePatients({deletedPatient(8, stamp(2026, 12, 7, 10, 0, 0), kBen),
                   {9, 0, 0, demohandheld::patientBytes(stamp(2026, 12, 1, 9, 0, 0), carl)}});
    hotsync::PalmDatabase history = demohandheld::emptyDatabase(demohandheld::kHistoryDatabase,
                                                                demohandheld::historyLayout());
    // The handheld's history already matches the three desktop history rows: two for the returning
    // patient, one for the other.
    history.records = {{1, 0, 0, demohandheld::historyBytes(1002, 1, 1)},
                       {2, 0, 0, demohandheld::historyBytes(1002, 2, 1)},
                       {50, 0, 0, demohandheld::historyBytes(1003, 1, 1)}};
    storeDatabase(history);
    synchronise();

    EXPECT_EQ(demohandheld::patientField(handheldPatient(1002).bytes, "names"), "'BEN DESKTOP'");
    EXPECT_EQ(text("SELECT [Names] FROM VXPatient WHERE PDTRecordId = 8"), "BEN DESKTOP");
    // Still three records: sending the returning patient back replaces his two history items
    // instead of adding copies.
    EXPECT_EQ(storedDatabase(demohandheld::kHistoryDatabase).records.size(), 3u) << logText();
    EXPECT_EQ(logText().find("Error deleting RecId"), std::string::npos) << "its history is replaced once";
}

TEST_F(HandheldChangesTest, ARecordShorterThanItsLayoutIsRefused)
{
    synchronisedPatient(7, kAnn, "#2026-12-01 09:00:00#");
    Patient renamed = kAnn;
    renamed.names = "ANN CUT SHORT";
    hotsync::PalmRecord fewBytesShort = changedPatient(7, stamp(2026, 12, 7, 10, 0, 0), renamed);
    // Cut to 72 bytes, a few short of the patient layout, so the name and later fields are
    // incomplete.
    fewBytesShort.bytes.resize(72);
    hotsync::PalmRecord threeBytes = changedPatient(9, stamp(2026, 12, 7, 10, 0, 0), kBen);
    // Three bytes do not even hold the six-byte stamp.
    threeBytes.bytes.resize(3);
    storePatients({fewBytesShort, threeBytes, changedPatient(10, stamp(2026, 12, 7, 10, 0, 0), {1004, "DAN"})});
    std::string shortHistory = demohandheld::historyBytes(1004, 4, 2);
    shortHistory.resize(10);
    hotsync::PalmDatabase history = demohandheld::emptyDatabase(demohandheld::kHistoryDatabase,
                                                                demohandheld::historyLayout());
    history.records = {{1, 0, 0, demohandheld::historyBytes(1004, 3, 1)}, {2, 0, 0, shortHistory}};
    storeDatabase(history);
    // Three records are refused here: the two short patient records and the short history record.
    synchroniseRefusing(3);

    // Every field of the existing desktop row is unchanged, so nothing from the short record was
    // written.
    EXPECT_EQ(text("SELECT [Names] FROM Patient WHERE PatientId = 1001"), "ANN O'HARA") << logText();
    EXPECT_EQ(text("SELECT DateOfBirth FROM Patient WHERE PatientId = 1001"), "1961-04-09");
    EXPECT_EQ(text("SELECT AccountNumber FROM Patient WHERE PatientId = 1001"), "A-1");
    EXPECT_EQ(text("SELECT InsuranceCode FROM Patient WHERE PatientId = 1001"), "2");
    // The three-byte record creates no row, not even one with PatientId 0.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Patient WHERE PatientId = 0"), 0);
    EXPECT_TRUE(logged("Palm record 7 of VelvixPatients is shorter than its layout and was not applied"));
    EXPECT_TRUE(logged("Palm record 9 of VelvixPatients is shorter than its layout and was not applied"));
    // The complete history record is applied; the short one beside it is not.
    EXPECT_EQ(count("SELECT COUNT(*) FROM PatientHistory WHERE PatientId = 1004"), 1);
    EXPECT_TRUE(logged("Palm record 2 of VelvixHistory is shorter than its layout and was not applied"));

    // It stays refused: never padded, not even when its patient changes again.
    editOnHandheld({1004, "DAN AGAIN"}, stamp(2026, 12, 8, 10, 0, 0));
    // The same three stay refused on the next run, even though the patient itself is applied.
    synchroniseRefusing(3);
    EXPECT_EQ(text("SELECT [Names] FROM Patient WHERE PatientId = 1004"), "DAN AGAIN");
    EXPECT_EQ(count("SELECT COUNT(*) FROM PatientHistory WHERE PatientId = 1004"), 1);
    // The short history record's bytes on the handheld are exactly as written: nothing padded or
    // rewrote it.
    for (const hotsync::PalmRecord& record : storedDatabase(demohandheld::kHistoryDatabase).records)
        if (record.uniqueId == 2)
            EXPECT_EQ(record.bytes, shortHistory);
}

TEST_F(HandheldChangesTest, ARecordWithoutAnIdGetsOneOnce)
{
    // Record id 0 means the handheld gave the record no id; three runs show one id is assigned
    // once, since a repeat would add patient or mirror rows.
    storePatients({changedPatient(0, stamp(2026, 12, 7, 10, 15, 0), kAnn)});
    for (int run = 0; run < 3; ++run)
        synchronise();

    ASSERT_EQ(storedPatients().records.size(), 1u) << logText();
    const hotsync::PalmRecord ann = storedPatients().records[0];
    EXPECT_NE(ann.uniqueId, 0u);
    EXPECT_EQ(ann.flags & SYNC_REC_DIRTY, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM VXPatient"), 1);
    // The mirror row is keyed by the assigned id, so the next run recognises the record.
    EXPECT_EQ(count("SELECT COUNT(*) FROM VXPatient WHERE PDTRecordId = " + std::to_string(ann.uniqueId)), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Patient"), 1);
}

TEST_F(HandheldChangesTest, TwoRecordsOfOnePatientAreLoggedAndNeitherIsApplied)
{
    synchronisedPatient(7, kAnn, "#2026-12-01 09:00:00#");
    Patient annRenamed = kAnn;
    annRenamed.names = "ANN RENAMED";
    Patient annAgain = kAnn;
    annAgain.names = "ANN AGAIN";
    Patient benAgain = kBen;
    benAgain.names = "BEN AGAIN";
    // Records 7 and 9 share patient 1001, and 8 and 10 share patient 1002, which the desktop has
    // never had.
    storePatients({changedPatient(7, stamp(2026, 12, 7, 10, 0, 0), annRenamed),
                   changedPatient(9, stamp(2026, 12, 7, 10, 0, 0), annAgain),
                   changedPatient(8, stamp(2026, 12, 7, 10, 0, 0), kBen),
                   changedPatient(10, stamp(2026, 12, 7, 10, 0, 0), benAgain)});
    // Four records refused: both of each pair, since the conduit cannot tell which one to apply.
    synchroniseRefusing(4);

    EXPECT_TRUE(logged("Palm records 7 and 9 of VelvixPatients hold the same PatientId = 1001: neither was applied"))
        << logText();
    EXPECT_TRUE(logged("Palm records 8 and 10 of VelvixPatients hold the same PatientId = 1002: neither was applied"));
    EXPECT_EQ(text("SELECT [Names] FROM Patient WHERE PatientId = 1001"), "ANN O'HARA");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Patient WHERE PatientId = 1002"), 0);
    ASSERT_EQ(storedPatients().records.size(), 4u);
    // The refused records stay dirty so they come again on the next HotSync.
    for (const hotsync::PalmRecord& record : storedPatients().records)
        EXPECT_NE(record.flags & SYNC_REC_DIRTY, 0) << record.uniqueId;

    // The doctor deletes the record made by mistake: the other one is applied, the patient stays.
    hotsync::PalmDatabase patients = storedPatients();
    // Index 1 is the second record stored, the one with id 9; category 8 marks it deleted.
    patients.records[1].category = 8;
    storeDatabase(patients);
    // Only the two records sharing 1002 are refused now; the surviving 1001 record is applied and
    // the deleted one removed.
    synchroniseRefusing(2);
    EXPECT_EQ(text("SELECT [Names] FROM Patient WHERE PatientId = 1001"), "ANN RENAMED") << logText();
    EXPECT_EQ(storedPatients().records.size(), 3u);
    EXPECT_EQ(demohandheld::patientField(handheldPatient(1001).bytes, "names"), "'ANN RENAMED'");
}

TEST_F(HandheldChangesTest, ATableWithoutStampColumnAlwaysTakesTheHandheldVersion)
{
    // This T line has no eighth item, unlike the descriptions below ending in VXTS, so the table
    // has no stamp column.
    useTableDescription("T,VelvixPatients,Patient,Patient,VXPatient,N,N\n"
                        "F,id,PatientId,K\nF,names,Names,C\nF,birth,DateOfBirth,C\nP,VelvixPrefs\n");
    // The desktop stamp is far newer than the handheld's, which would win if stamps were compared
    // at all.
    synchronisedPatient(7, kAnn, "#2030-01-01 00:00:00#");
    Patient renamed = kAnn;
    renamed.names = "ANN RENAMED";
    storePatients({changedPatient(7, stamp(2001, 1, 1, 0, 0, 0), renamed)});
    synchronise();

    EXPECT_EQ(text("SELECT [Names] FROM Patient WHERE PatientId = 1001"), "ANN RENAMED");
    EXPECT_EQ(text("SELECT VXTS FROM Patient WHERE PatientId = 1001"), "2030-01-01 00:00:00")
        << "no stamp column: the stamp is not written";
}

TEST_F(HandheldChangesTest, AnAutonumberIsReadBackIntoTheHandheldRecord)
{
    execute("CREATE TABLE Notes (NoteId INTEGER PRIMARY KEY, PatientId SMALLINT, Note TEXT, Source TEXT)");
    execute("CREATE TABLE VXNotes (NoteId INTEGER, PatientId SMALLINT, Note TEXT, Source TEXT, PDTId INTEGER, "
            "PDTRecordId INTEGER)");
    // Note 40 already exists, so the autonumber the handheld note receives is 41.
    execute("INSERT INTO Notes (NoteId, PatientId, Note) VALUES (40, 1, 'earlier')");
    hotsync::PalmDatabase notes;
    notes.name = "VelvixNotes";
    HandheldLayout layout;
    layout.recordLength = 30;
    // Layout offsets run two ahead of the record bytes: the note at 8 is written at byte 6, the id
    // at 24 is read back at bytes 22 to 25, and the patient word at 28 ends at byte 27, which is
    // why 28 bytes hold a 30-byte layout.
    layout.fields = {{"note", kFieldText, 16, 8}, {"noteid", kFieldDoubleWord, 4, 24}, {"patient", kFieldWord, 2, 28}};
    notes.appInfo = demohandheld::layoutBlock(layout);
    std::string bytes(28, '\0');
    bytes.replace(0, 6, stamp(2026, 12, 7, 10, 0, 0));
    bytes.replace(6, 5, "fever");
    // Low byte of the big-endian patient word, so the note belongs to patient 3.
    bytes[27] = 3;
    notes.records.push_back({5, SYNC_REC_DIRTY, 0, bytes});
    storeDatabase(notes);
    // Type A marks noteid as the autonumber, and the D line supplies the literal 'hh' for Source,
    // a column the handheld record lacks.
    useTableDescription("T,VelvixNotes,Notes,Notes,VXNotes,N,N\n"
                        "F,noteid,NoteId,A\nF,note,Note,C\nF,patient,PatientId,N\nD,'hh',Source\nP,VelvixPrefs\n");
    synchronise();

    EXPECT_EQ(count("SELECT COUNT(*) FROM Notes WHERE NoteId = 41 AND Note = 'fever' AND PatientId = 3 AND Source = 'hh'"), 1) << logText();
    // The earlier desktop note goes to the handheld as a new record after it.
    hotsync::PalmDatabase stored = storedDatabase("VelvixNotes");
    ASSERT_EQ(stored.records.size(), 2u);
    EXPECT_EQ(stored.records[0].uniqueId, 5u);
    EXPECT_EQ(stored.records[0].bytes.substr(22, 4), std::string("\0\0\0\x29", 4)) << "41, big-endian";
    // The mirror row carries the assigned id and the constant, tied to handheld record 5.
    EXPECT_EQ(count("SELECT COUNT(*) FROM VXNotes WHERE NoteId = 41 AND Source = 'hh' AND PDTRecordId = 5"), 1)
        << logText();
}

TEST_F(HandheldChangesTest, FailedDesktopStatementsAreLoggedAndTheRecordIsLeftAlone)
{
    // The fourth item names a table that does not exist, so every INSERT, UPDATE and DELETE
    // written below fails.
    useTableDescription("T,VelvixPatients,Patient,PatientMissing,VXPatient,N,N,VXTS\n"
                        "F,id,PatientId,K\nF,names,Names,C\nP,VelvixPrefs\n");
    synchronisedPatient(7, kAnn, "#2026-12-01 09:00:00#");
    synchronisedPatient(9, {1003, "CARL"}, "#2026-12-01 09:00:00#");
    Patient annRenamed = kAnn;
    annRenamed.names = "ANN RENAMED";
    storePatients({changedPatient(7, stamp(2026, 12, 7, 10, 0, 0), annRenamed),
                   changedPatient(8, stamp(2026, 12, 7, 10, 0, 0), kBen),
                   deletedPatient(9, stamp(2026, 12, 7, 10, 0, 0), {1003, "CARL"})});
    synchroniseRefusing(3);

    EXPECT_TRUE(logged("Failure: INSERT INTO PatientMissing ([VXTS] ,[PatientId] ,[Names] ) VALUES "
                       "(#2026-12-07 10:00:00#,1002,'BEN WU')"))
        << logText();
    EXPECT_TRUE(logged("Insert Failed"));
    EXPECT_TRUE(logged("Failure: UPDATE PatientMissing SET [VXTS] = #2026-12-07 10:00:00#, [Names] = 'ANN RENAMED' "
                       "WHERE [PatientId] =1001"))
        << logText();
    EXPECT_TRUE(logged("Failure: DELETE FROM PatientMissing WHERE Patient.[PatientId] = 1003")) << logText();
    // The update of 7 and the delete of 9 failed.
    const std::string log = logText();
    // Exactly two "Update Failed" lines: the failed update and the failed delete both report this
    // way, while the failed insert reports "Insert Failed".
    std::size_t first = log.find("\tUpdate Failed\n");
    ASSERT_NE(first, std::string::npos);
    std::size_t second = log.find("\tUpdate Failed\n", first + 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(log.find("\tUpdate Failed\n", second + 1), std::string::npos);

    // Nothing changed: the mirror rows stay and the records stay modified for the next HotSync.
    EXPECT_EQ(count("SELECT COUNT(*) FROM VXPatient WHERE PDTRecordId = 7"), 1);
    // Record 8 was never inserted, so it gets no mirror row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM VXPatient WHERE PDTRecordId = 8"), 0);
    for (const hotsync::PalmRecord& record : storedPatients().records)
        EXPECT_NE(record.flags & SYNC_REC_DIRTY, 0) << record.uniqueId;
}

// A value of every field type reaches the desktop as the desktop stores it, and a statement that
// fails writes each into the log as its literal.
TEST_F(HandheldChangesTest, AValueOfEveryTypeIsStoredExactlyAndLoggedAsItsLiteral)
{
    const std::string columns = "Name TEXT, Code SMALLINT, Count INTEGER, Ratio REAL, Weight DOUBLE, Born DATE, "
                                "Seen TIME, Fee CURRENCY, Visit DATETIME, VXTS DATETIME";
    execute("CREATE TABLE Kinds (" + columns + ")");
    execute("CREATE TABLE VXKinds (" + columns + ", PDTId INTEGER, PDTRecordId INTEGER)");
    const HandheldLayout layout = handheldtest::everyTypeLayout();
    std::vector<std::uint8_t> record;
    // Sizes the record to the layout and fills defaults before each field is converted into it.
    SetRecordDefaults(layout, record);
    // One text per field, in layout order: "0-0-0" for the date and the unpadded date-time check
    // how odd values are stored.
    const char* texts[] = {"O'Neil", "7", "-5", "1.1", "0.1234567", "0-0-0", "2026-12-07 08:05:09", "-12.34",
                           "2026-3-4 5:6:7"};
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        std::string text = texts[i];
        ConvertField(ConversionMode::TextToRecord, record, text, layout.fields[i]);
    }
    std::string bytes(record.begin(), record.end());
    // The stamp goes over the first six bytes after conversion, as the record's change time.
    bytes.replace(0, 6, stamp(2026, 1, 2, 3, 4, 5));
    hotsync::PalmDatabase kinds;
    kinds.name = "VelvixKinds";
    kinds.appInfo = demohandheld::layoutBlock(layout);
    kinds.records.push_back({5, SYNC_REC_DIRTY, 0, bytes});
    storeDatabase(kinds);
    const std::string fields = "F,name,Name,K\nF,code,Code,C\nF,count,Count,C\nF,ratio,Ratio,C\nF,weight,Weight,C\n"
                               "F,born,Born,C\nF,seen,Seen,C\nF,fee,Fee,C\nF,visit,Visit,C\nP,VelvixPrefs\n";
    // KindsMissing makes the insert fail, so each value appears in the log as its SQL literal.
    useTableDescription("T,VelvixKinds,Kinds,KindsMissing,VXKinds,N,N,VXTS\n" + fields);
    synchroniseRefusing(1);
    // Reals are logged with six decimals, the "0-0-0" date as NULL, text with its quote doubled,
    // and the time parts of times and date-times padded to two digits.
    EXPECT_TRUE(logged("Failure: INSERT INTO KindsMissing ([VXTS] ,[Name] ,[Code] ,[Count] ,[Ratio] ,[Weight] ,[Born] "
                       ",[Seen] ,[Fee] ,[Visit] ) VALUES (#2026-01-02 03:04:05#,'O''Neil',7,-5,1.100000,0.123457,NULL,"
                       "#08:05:09#,-12.34,#2026-3-4 05:06:07#)"))
        << logText();
    // A refused record is named by its key field's literal as well as its record id.
    EXPECT_TRUE(logged("Palm record 5 of VelvixKinds (Name = 'O''Neil') was not applied: the failure above kept it out"))
        << logText();

    // With the real table the same record now goes in.
    useTableDescription("T,VelvixKinds,Kinds,Kinds,VXKinds,N,N,VXTS\n" + fields);
    synchronise();
    // Weight keeps only the six decimals of its literal, the date becomes NULL, and the
    // date-time's month and day gain leading zeros.
    const std::vector<jet::Value> stored = {std::string("O'Neil"), std::int64_t{7}, std::int64_t{-5}, 1.1, 0.123457,
                                            std::monostate{}, std::string("08:05:09"), -12.34,
                                            std::string("2026-03-04 05:06:07"), std::string("2026-01-02 03:04:05")};
    const std::string select = "SELECT Name, Code, Count, Ratio, Weight, Born, Seen, Fee, Visit, VXTS FROM ";
    // The desktop table and the mirror table must hold identical values.
    for (const char* table : {"Kinds", "VXKinds"}) {
        const jet::Rows rows = query(select + table);
        ASSERT_EQ(rows.rows.size(), 1u) << table << logText();
        EXPECT_EQ(rows.rows[0], stored) << table;
    }
}

}  // namespace
