// What the HotSync decides between two handhelds and the clerks' desktop: sub-records never outlive
// their patient on a handheld, and whatever a side loses (a deletion undone, the older value of a
// field both sides changed) is told in the log. The clerks work through the desktop program's own
// patient routines; the handhelds sync with the hotsync program.
#include "ClerkAndHotSync.h"

#include "SyncManager.h"
#include "VNSQLPatients.h"

#include <QDateTime>

#include <chrono>
#include <thread>

using demohandheld::Patient;
using demohandheld::stamp;

namespace {

const std::string kSynchronisedStamp = "#2026-12-01 08:00:00#";
const Patient kTessa{25001, "TWICE, TESSA", "1960-03-04", "TT-1", 1};
const Patient kUma{25002, "UNDONE, UMA", "1971-05-06", "UU-2", 1};
const Patient kVera{25003, "VOID, VERA", "1982-07-08", "VV-3", 1};

// A handheld clock: its HandheldTimeStamp, and the stamp's text as the log shows it.
std::string recordStamp(const QDateTime& time)
{
    const QDate day = time.date();
    return stamp(day.year(), day.month(), day.day(), time.time().hour(), time.time().minute(), time.time().second());
}

std::string stampText(const QDateTime& time)
{
    return time.toString("yyyy-MM-dd HH:mm:ss").toStdString();
}

class ResolutionsTest : public ClerkAndHotSyncTest {
protected:
    void SetUp() override
    {
        ClerkAndHotSyncTest::SetUp();
        registerHandheld();
        firstHandheld = handheldFolder;
        secondHandheld = addHandheld("Second", "Dr Bo", 77);
        execute("INSERT INTO VXUSERS (PDTId, TerminalId, PDTOwner) VALUES (77, 2, 'Dr Bo')");
    }

    void hotSync(const std::string& folder)
    {
        useHandheld(folder);
        const ProgramRun run = runHotSync({"VLVX", folder});
        EXPECT_EQ(run.exitCode, 0) << run.output;
    }

    // A clerk's acknowledged save of the patient under these names, with these history changes,
    // through the desktop program's own routines.
    void clerkSaves(const Patient& patient, const std::string& names, const PatientHistoryChanges& history = {})
    {
        StoredState opened;
        QString error;
        ASSERT_TRUE(opened.Read(StoredPatient(patient.id), error)) << error.toStdString();
        const QDate birth = QDate::fromString(QString::fromStdString(patient.birth), Qt::ISODate);
        ASSERT_EQ(UpdatePatient(patient.id, QString::fromStdString(names), birth,
                                QString::fromStdString(patient.account), patient.insurance, history, opened, error),
                  0)
            << error.toStdString();
    }

    std::size_t historyOn(const std::string& folder)
    {
        useHandheld(folder);
        return storedDatabase(demohandheld::kHistoryDatabase).records.size();
    }
    std::string firstHandheld;
    std::string secondHandheld;
};

TEST_F(ResolutionsTest, APatientBothHandheldsDeleteTakesHerHistoryOffBoth)
{
    insertDesktopPatient(kTessa, kSynchronisedStamp);
    execute("INSERT INTO PatientHistory (PatientId, SicknessCode, SicknessTypeCode) VALUES (25001, 1, 1)");
    execute("INSERT INTO PatientHistory (PatientId, SicknessCode, SicknessTypeCode) VALUES (25001, 2, 1)");
    hotSync(firstHandheld);
    hotSync(secondHandheld);
    ASSERT_EQ(historyOn(secondHandheld), 2u);
    // An older HotSync left a history record of a patient that neither side holds any more.
    hotsync::PalmDatabase history = storedDatabase(demohandheld::kHistoryDatabase);
    history.records.push_back({90, 0, 0, demohandheld::historyBytes(1777, 5, 1)});
    storeDatabase(history);

    for (const std::string& folder : {firstHandheld, secondHandheld}) {
        useHandheld(folder);
        editOnHandheld(kTessa, stamp(2026, 12, 8, 9, 0, 0), 8);
    }
    hotSync(firstHandheld);
    hotSync(secondHandheld);
    EXPECT_EQ(historyOn(firstHandheld) + historyOn(secondHandheld), 0u) << logText();
    EXPECT_FALSE(handheldHasPatient(25001));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Patient") + count("SELECT COUNT(*) FROM PatientHistory"), 0);
    EXPECT_TRUE(logged("Palm record 90 of VelvixHistory (PatientId = 1777 AND SicknessCode = 5 AND SicknessTypeCode = "
                       "1) left the handheld: its parent in Patient is gone from the desktop"))
        << logText();
}

TEST_F(ResolutionsTest, AChangeOfHistoryAloneReachesEveryHandheld)
{
    insertDesktopPatient(kTessa, kSynchronisedStamp);
    insertDesktopPatient(kUma, kSynchronisedStamp);
    for (const char* item : {"25001, 1, 1", "25001, 2, 1", "25002, 1, 1"})
        execute(std::string("INSERT INTO PatientHistory (PatientId, SicknessCode, SicknessTypeCode) VALUES (") + item +
                ")");
    hotSync(firstHandheld);
    hotSync(secondHandheld);

    // The clerk saves Tessa as she was but for one more history item; the doctor does the same
    // for Uma on the first handheld, whose clock runs two seconds ahead.
    clerkSaves(kTessa, kTessa.names, {{7, 1, false}});
    const QDateTime handheldClock = QDateTime::currentDateTime().addSecs(2);
    useHandheld(firstHandheld);
    editOnHandheld(kUma, recordStamp(handheldClock));
    hotsync::PalmDatabase history = storedDatabase(demohandheld::kHistoryDatabase);
    history.records.push_back({90, SYNC_REC_DIRTY, 0, demohandheld::historyBytes(25002, 33, 1)});
    storeDatabase(history);

    hotSync(firstHandheld);
    EXPECT_EQ(desktopHistory(25001), "1;2;7;");
    EXPECT_EQ(desktopHistory(25002), "1;33;");
    EXPECT_EQ(handheldHistoryRecords(), desktopHistoryRecords()) << "first handheld\n" << logText();
    hotSync(secondHandheld);
    EXPECT_EQ(handheldHistoryRecords(), desktopHistoryRecords()) << "second handheld\n" << logText();

    // In the very second that both handhelds now hold for Uma, the clerk adds an item to her.
    std::this_thread::sleep_until(std::chrono::system_clock::from_time_t(handheldClock.toSecsSinceEpoch()));
    clerkSaves(kUma, kUma.names, {{8, 1, false}});
    hotSync(firstHandheld);
    EXPECT_EQ(handheldHistoryRecords(), desktopHistoryRecords()) << "first handheld\n" << logText();
    hotSync(secondHandheld);
    EXPECT_EQ(handheldHistoryRecords(), desktopHistoryRecords()) << "second handheld\n" << logText();

    // Nothing is sent again: neither what the first handheld brought nor what each was given.
    const std::size_t logBefore = logText().size();
    hotSync(firstHandheld);
    hotSync(secondHandheld);
    EXPECT_EQ(logText().find("Clearing SortInfo", logBefore), std::string::npos) << logText().substr(logBefore);
}

TEST_F(ResolutionsTest, APatientBroughtBackAndTheValueThatLostAConflictAreLogged)
{
    insertDesktopPatient(kTessa, kSynchronisedStamp);
    insertDesktopPatient(kUma, kSynchronisedStamp);
    insertDesktopPatient(kVera, kSynchronisedStamp);
    hotSync(firstHandheld);

    // The doctor renames Tessa on a handheld whose clock runs 8 minutes ahead, moves Uma and, an
    // hour earlier, deleted Vera; then a clerk renames Tessa too, deletes Uma and changes Vera.
    const QDateTime handheldClock = QDateTime::currentDateTime().addSecs(8 * 60);
    const std::string handheldStamp = stampText(handheldClock);
    const std::string deletionStamp = stampText(handheldClock.addSecs(-3600));
    changeOnHandheld(25001, "names", "TWICE, TESSA ANN", recordStamp(handheldClock));
    changeOnHandheld(25002, "ward", "7", recordStamp(handheldClock));
    editOnHandheld(kVera, recordStamp(handheldClock.addSecs(-3600)), 8);
    clerkSaves(kTessa, "TWICE, TESS");
    clerkSaves(kVera, "VOID, VERA B");
    QString error;
    ASSERT_EQ(DeletePatient(25002, error), 0) << error.toStdString();
    const std::string clerkStamp = text("SELECT VXTS FROM Patient WHERE PatientId = 25001");

    hotSync(firstHandheld);
    EXPECT_EQ(text("SELECT [Names] FROM Patient WHERE PatientId = 25001"), "TWICE, TESSA ANN");
    EXPECT_TRUE(logged("Patient PatientId = 25001: both sides changed Names; the handheld's 'TWICE, TESSA ANN' (" +
                       handheldStamp + ") won over the desktop's 'TWICE, TESS' (" + clerkStamp + ")"))
        << logText();
    EXPECT_EQ(text("SELECT InWardCode FROM Patient WHERE PatientId = 25002"), "7");
    EXPECT_TRUE(logged("Patient PatientId = 25002, deleted on the desktop, was brought back by the handheld's change "
                       "of record " + std::to_string(handheldPatient(25002).uniqueId) + " (" + handheldStamp + ")"))
        << logText();
    EXPECT_TRUE(handheldHasPatient(25003));
    EXPECT_TRUE(logged("Patient PatientId = 25003, deleted on the handheld (record " +
                       std::to_string(handheldPatient(25003).uniqueId) + ", " + deletionStamp +
                       "), was brought back by the desktop's later change (" +
                       text("SELECT VXTS FROM Patient WHERE PatientId = 25003") + ")"))
        << logText();
}

TEST_F(ResolutionsTest, AHistoryItemTheHandheldsNewerChangeReplacedIsLogged)
{
    insertDesktopPatient(kTessa, kSynchronisedStamp);
    execute("INSERT INTO PatientHistory (PatientId, SicknessCode, SicknessTypeCode) VALUES (25001, 1, 1)");
    hotSync(firstHandheld);

    // A clerk adds an item to Tessa's history; the doctor renames her on a handheld whose clock
    // runs 8 minutes ahead, which holds only the item both sides had.
    clerkSaves(kTessa, kTessa.names, {{7, 1, false}});
    const QDateTime handheldClock = QDateTime::currentDateTime().addSecs(8 * 60);
    changeOnHandheld(25001, "names", "TWICE, TESSA ANN", recordStamp(handheldClock));

    hotSync(firstHandheld);
    EXPECT_EQ(desktopHistory(25001), "1;");
    const std::string lost = "PatientHistory row (PatientId = 25001, SicknessCode = 7, SicknessTypeCode = 1) of "
                             "Patient PatientId = 25001 left the desktop: the handheld's newer change of record " +
                             std::to_string(handheldPatient(25001).uniqueId) + " (" + stampText(handheldClock) +
                             ") replaced its history";
    EXPECT_TRUE(logged(lost)) << logText();
    const std::string log = logText();
    EXPECT_EQ(log.find(" left the desktop: "), log.rfind(" left the desktop: ")) << log;

    hotSync(firstHandheld);
    EXPECT_EQ(logText().find(" left the desktop: ", log.size()), std::string::npos) << logText().substr(log.size());
}

}  // namespace
