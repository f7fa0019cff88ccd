// Patient data routines against a practice database.
#include "DataRoutinesTest.h"
#include "VNSQLCharges.h"
#include "VNSQLPatients.h"

#include <QDateTime>
#include <QRegularExpression>

#include <map>

namespace {

// Fixture whose helpers seed rows through run(). Statements sent by run() are not counted in
// writes(): after addPatient and one UpdatePatient, writes() holds exactly one statement. So each
// test sees only the statements issued by the routine it calls.
class PatientRoutines : public DataRoutinesTest {
protected:
    // Seeds a patient with a fixed birth date, account, insurance 2, facility 3 and last charge
    // date, so later checks can tell which of these a routine changed. The names text is placed
    // inside the quoted literal as is, so callers pass names without a single quote.
    void addPatient(int id, const QString& names = "SOME PATIENT")
    {
        run(QString("INSERT INTO Patient (PatientId, Names, DateOfBirth, AccountNumber, InsuranceCode, InFacilityCode, "
                    "LastChargeDate) VALUES (%1, '%2', '1950-01-31', 'A7', 2, 3, '2026-11-01')")
                .arg(id)
                .arg(names));
    }
    // Seeds a charge on 2026-12-07 with status 0. The time tells one patient's charges apart. No
    // patient row is needed: a charge for 25003 is seeded with no such patient.
    void addCharge(int patientId, const QString& time)
    {
        run(QString("INSERT INTO PatientCharges (PatientId, ChargeDate, ChargeTime, Status) VALUES (%1, '2026-12-07', "
                    "'%2', 0)")
                .arg(patientId)
                .arg(time));
    }
};

// The statement with its change stamp replaced by <now>, after checking the stamp lies within
// the call.
QString withoutStamp(const QString& sql, const QDateTime& before, const QDateTime& after)
{
    // Captures the date-time inside the #yyyy/MM/dd HH:mm:ss# literal that follows VXTS. Being
    // static, the expression is compiled once for all calls.
    static const QRegularExpression stamp("VXTS = #(\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2})#");
    const QRegularExpressionMatch match = stamp.match(sql);
    EXPECT_TRUE(match.hasMatch()) << sql.toStdString();
    const QDateTime stamped = QDateTime::fromString(match.captured(1), "yyyy/MM/dd HH:mm:ss");
    // The stamp has whole seconds while before keeps milliseconds. A stamp of 10:00:00 written
    // just after a before of 10:00:00.700 would fall below before, so one second of slack admits
    // it.
    EXPECT_GE(stamped, before.addSecs(-1));
    EXPECT_LE(stamped, after);
    QString text = sql;
    // Only the captured date-time is replaced, so the expected text still shows the surrounding
    // "VXTS = #<now>#".
    return text.replace(match.capturedStart(1), match.capturedLength(1), "<now>");
}

}  // namespace

// --- patient rows ---------------------------------------------------------------------------

TEST_F(PatientRoutines, InsertAllocatesTheIdAndWritesTheStatementWithoutAStamp)
{
    qint16 patientId = 0;
    // Prefilled so the test can show that a successful call leaves the error text unwritten.
    QString error = "untouched";
    ASSERT_EQ(InsertPatient(patientId, "O'Brien", QDate(1950, 1, 31), "A'7", 2, {}, error), 0) << error.toStdString();
    EXPECT_EQ(patientId, 25000) << "the first desktop patient";
    EXPECT_EQ(error, "untouched");
    // On insert, quotes in text are doubled, the birth date is written as #MM/dd/yyyy# and no VXTS
    // is set.
    EXPECT_EQ(writes(), QStringList({"INSERT INTO Patient (PatientId, [Names] , DateOfBirth, AccountNumber, "
                                     "InsuranceCode) VALUES (25000, 'O''Brien',#01/31/1950#, 'A''7',2)"}));
    // VXTS stays null after an insert, shown as <null>.
    EXPECT_EQ(rows("SELECT PatientId, Names, DateOfBirth, AccountNumber, InsuranceCode, VXTS FROM Patient"),
              QStringList({"25000|O'Brien|1950-01-31|A'7|2|<null>"}));
}

TEST_F(PatientRoutines, UpdateWritesTheStatementWithTheCurrentStamp)
{
    addPatient(25001);
    const QDateTime before = QDateTime::currentDateTime();
    QString error;
    // The patient's stored state is read before the update and handed to UpdatePatient along with
    // the new values.
    const StoredState loaded = Loaded(StoredPatient(25001));
    ASSERT_EQ(UpdatePatient(25001, "TEST PATIENT", QDate(1950, 1, 31), "A7", 2, {}, loaded, error), 0)
        << error.toStdString();
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_EQ(writes().size(), 1);
    // The update writes the birth date as #yyyy/MM/dd#, unlike the insert's #MM/dd/yyyy#, and sets
    // VXTS to the current time.
    EXPECT_EQ(withoutStamp(writes().first(), before, after),
              "UPDATE Patient SET [Names]='TEST PATIENT',  DateOfBirth = #1950/01/31#,  AccountNumber='A7',  "
              "InsuranceCode=2,  VXTS = #<now>#  WHERE PatientId = 25001");
    const QStringList stored = rows("SELECT Names, VXTS FROM Patient WHERE PatientId = 25001");
    ASSERT_EQ(stored.size(), 1);
    // Only the year of the stored stamp is checked. For example, a before of 2026-12-07 expects
    // the row to start with "TEST PATIENT|2026".
    EXPECT_TRUE(stored.first().startsWith("TEST PATIENT|" + before.date().toString(Qt::ISODate).left(4)));
}

TEST_F(PatientRoutines, TypedTextIsStoredUnchangedAndNeverChangesTheStatement)
{
    // Each text mixes quotes, statement separators, SQL keywords, brackets, the date-literal form
    // or non-ASCII letters. Each must round-trip through both the insert and the update.
    const QStringList texts = {"O'Brien", "x'); DROP TABLE Patient; --", "'';'", "a;b;c", "SELECT * FROM Doctors",
                               "\"quoted\" [Names]", "#01/01/2000#", "ÁÑ ü"};
    for (const QString& text : texts) {
        qint16 patientId = 0;
        QString error;
        ASSERT_EQ(InsertPatient(patientId, text, QDate(2000, 1, 1), text, 1, {}, error), 0) << error.toStdString();
        RecordsetPtr patient = GetPatient(patientId);
        ASSERT_TRUE(patient);
        EXPECT_EQ(patient->Field("Names").toString(), text);
        EXPECT_EQ(patient->Field("AccountNumber").toString(), text);

        // The extra quote makes each update differ from its insert and gives the escaping one more
        // quote to double.
        const QString changed = text + "'";
        ASSERT_EQ(UpdatePatient(patientId, changed, QDate(2000, 1, 2), changed, 1, {}, Loaded(StoredPatient(patientId)),
                                error),
                  0)
            << error.toStdString();
        patient = GetPatient(patientId);
        ASSERT_TRUE(patient);
        EXPECT_EQ(patient->Field("Names").toString(), changed);
        EXPECT_EQ(patient->Field("DateOfBirth").toDate(), QDate(2000, 1, 2));
    }
    // One row per text shows that no text added or removed rows: eight texts leave eight patients.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Patient"), QStringList({QString::number(texts.size())}));
}

TEST_F(PatientRoutines, DeleteTakesThePatientsHistoryAndVisitingDoctorsInOneTransaction)
{
    addPatient(25001);
    addPatient(25002);
    addCharge(25002, "10:00:00");
    run("INSERT INTO PatientHistory VALUES (25001, 1, 0)");
    run("INSERT INTO PatientDoctors VALUES (25001, 4, 1, 1)");
    QString error;
    ASSERT_EQ(DeletePatient(25001, error), 0) << error.toStdString();
    // The patient row goes first, then its history items, then its visiting doctors, in this
    // order.
    EXPECT_EQ(writes(), QStringList({"DELETE FROM Patient WHERE PatientId = 25001",
                                     "DELETE FROM PatientHistory WHERE PatientId = 25001",
                                     "DELETE FROM PatientDoctors WHERE PatientId = 25001"}));
    EXPECT_EQ(rows("SELECT PatientId FROM Patient"), QStringList({"25002"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PatientHistory").first(), "0");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PatientDoctors").first(), "0");
    // The one charge belongs to 25002, so this shows that another patient's rows are left in
    // place.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PatientCharges").first(), "1");
}

// --- allocation of patient ids --------------------------------------------------------------

TEST_F(PatientRoutines, NextIdFollowsTheHighestDesktopIdAndIgnoresHandheldIds)
{
    // An empty database starts at 25000.
    EXPECT_EQ(NextPatientId(), 25000);
    addPatient(100);
    addPatient(24999);
    EXPECT_EQ(NextPatientId(), 25000) << "ids below 25000 never count";
    addPatient(25000);
    addPatient(25007);
    // The next id is the highest named id plus one, and gaps below it are not reused: 25000 and
    // 25007 give 25008, not 25001.
    EXPECT_EQ(NextPatientId(), 25008);
    // The ids from all five tables that can name a patient are unioned and limited to
    // 25000..32767, so a row in any of them counts.
    EXPECT_EQ(statements.last(), "SELECT PatientId FROM (SELECT PatientId FROM Patient UNION SELECT PatientId FROM "
                                 "VXPatient UNION SELECT PatientId FROM PatientCharges UNION SELECT PatientId FROM "
                                 "PatientHistory UNION SELECT PatientId FROM PatientDoctors) WHERE PatientId >= 25000 "
                                 "AND PatientId <= 32767 ORDER BY PatientId");
    // shownMessages collects what was shown to the clerk, so an empty list means the allocation
    // stayed silent.
    EXPECT_TRUE(shownMessages.isEmpty());
}

TEST_F(PatientRoutines, NextIdPassesTheIdsAHandheldMayStillHold)
{
    addPatient(25007);
    run("INSERT INTO VXPatient (PatientId, [Names], PDTId, PDTRecordId) VALUES (25009, 'DELETED ON THE DESKTOP', 4242, 3)");
    run("INSERT INTO VXPatient (PatientId, [Names], PDTId, PDTRecordId) VALUES (1003, 'MADE ON A HANDHELD', 4242, 4)");
    // The VXPatient row 25009 lies in range and lifts the result to 25010. The row 1003 lies below
    // 25000 and is left out.
    EXPECT_EQ(NextPatientId(), 25010);
    run("DELETE FROM VXPatient WHERE PatientId = 25009");
    EXPECT_EQ(NextPatientId(), 25008) << "once no handheld holds it";
    EXPECT_TRUE(shownMessages.isEmpty());
}

// Rows a patient deleted meanwhile left behind (a charge stored before the check for its
// patient, history and visiting doctors of an older program): a new patient given the id would
// inherit them.
TEST_F(PatientRoutines, NextIdIsNeverOneThatAStoredRowStillNames)
{
    addPatient(25007);
    addCharge(25010, "09:00:00");
    // A charge for 25010 with no patient row still takes that id, so the result is 25011.
    EXPECT_EQ(NextPatientId(), 25011);
    run("INSERT INTO PatientHistory VALUES (25011, 1, 0)");
    EXPECT_EQ(NextPatientId(), 25012);
    run("INSERT INTO PatientDoctors VALUES (25012, 4, 1, 1)");
    EXPECT_EQ(NextPatientId(), 25013);
    EXPECT_TRUE(shownMessages.isEmpty());
}

// Handheld patients at and beyond the top of the range (a database restored, or filled by an
// older conduit) never stop new patients: past 32767 the lowest free id is given.
TEST_F(PatientRoutines, IdsAtTheTopOfTheRangeNeverStopNewPatients)
{
    // 32767 is the top of the qint16 range and is taken here, so the highest id plus one would
    // overflow. 40000 and 65535 lie above the queried range. The lowest free id is therefore used:
    // 25000, 25001 and 25003 are patients and 25002 is named by a charge, leaving 25004.
    for (int id : {25000, 25001, 25003, 32767, 40000, 65535})
        addPatient(id);
    addCharge(25002, "09:00:00");
    qint16 patientId = 0;
    QString error;
    ASSERT_EQ(InsertPatient(patientId, "NEW", QDate(2000, 1, 1), "", 1, {}, error), 0) << error.toStdString();
    EXPECT_EQ(patientId, 25004);
    // After the insert takes 25004, the next free id is 25005.
    EXPECT_EQ(NextPatientId(), 25005);
    EXPECT_TRUE(shownMessages.isEmpty()) << shownMessages.join("\n").toStdString();

    // Only when every desktop id is named is none left, and the clerk is told so.
    run("WITH RECURSIVE ids(id) AS (SELECT 25005 UNION ALL SELECT id + 1 FROM ids WHERE id < 32766) "
        "INSERT INTO Patient (PatientId, Names) SELECT id, 'TAKEN' FROM ids");
    // Fills 25005..32766. Together with the seeded ids, this names every id from 25000 to 32767.
    const QStringList before = snapshot();
    // A nonzero start value shows that the failed call leaves the out parameter alone.
    patientId = 5;
    error = "untouched";
    // Failure returns 1 but reports through a shown message rather than through error.
    EXPECT_EQ(InsertPatient(patientId, "NEW", QDate(2000, 1, 1), "", 1, {}, error), 1);
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(patientId, 5);
    EXPECT_EQ(shownMessages, QStringList({"No new patient id is left: every id from 25000 to 32767 is in use."}));
    // Equal snapshots show that the refused insert stored nothing.
    EXPECT_EQ(snapshot(), before);
}

TEST_F(PatientRoutines, AllocationFailureShowsTheDatabaseDescription)
{
    // With Patient gone, the union query fails. NextPatientId returns 0 and shows one message
    // naming the table.
    run("DROP TABLE Patient");
    EXPECT_EQ(NextPatientId(), 0);
    ASSERT_EQ(shownMessages.size(), 1);
    EXPECT_TRUE(shownMessages.first().contains("Patient")) << shownMessages.first().toStdString();
}

// --- admission location ---------------------------------------------------------------------

TEST_F(PatientRoutines, DischargeResetsLastChargeDateAndStamps)
{
    addPatient(25001);
    const QDateTime before = QDateTime::currentDateTime();
    QString error;
    // Location 0, 0, 0 discharges the patient. The statement also sets LastChargeDate to
    // #1990/01/01#, written before the ward and doctor.
    ASSERT_EQ(SetPatientLocation(25001, 0, 0, 0, Loaded(StoredPatientLocation(25001)), error), 0)
        << error.toStdString();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_EQ(withoutStamp(writes().last(), before, after),
              "UPDATE Patient SET InFacilityCode=0,  LastChargeDate = #1990/01/01#,  InWardCode=0,  InDoctorCode=0,  "
              "VXTS = #<now>#  WHERE PatientId = 25001");
    // VXTS IS NOT NULL reads as 1, so the stored stamp is checked only for presence.
    const QStringList stored = rows("SELECT InFacilityCode, LastChargeDate, VXTS IS NOT NULL FROM Patient");
    EXPECT_EQ(stored, QStringList({"0|1990-01-01|1"}));
}

TEST_F(PatientRoutines, AdmissionLeavesLastChargeDateAlone)
{
    addPatient(25001);
    const QDateTime before = QDateTime::currentDateTime();
    QString error;
    // A nonzero facility admits the patient, and the statement leaves out LastChargeDate. The
    // value seeded by addPatient, 2026-11-01, therefore survives.
    ASSERT_EQ(SetPatientLocation(25001, 3, 12, 4, Loaded(StoredPatientLocation(25001)), error), 0)
        << error.toStdString();
    EXPECT_EQ(withoutStamp(writes().last(), before, QDateTime::currentDateTime()),
              "UPDATE Patient SET InFacilityCode=3,  InWardCode=12,  InDoctorCode=4,  VXTS = #<now>#  WHERE PatientId = 25001");
    EXPECT_EQ(rows("SELECT InFacilityCode, InWardCode, InDoctorCode, LastChargeDate FROM Patient"),
              QStringList({"3|12|4|2026-11-01"}));
}

// --- history items, visiting doctors and merging ---------------------------------------------

TEST_F(PatientRoutines, HistoryAndVisitingDoctorStatements)
{
    addPatient(25001);
    QString error;
    ASSERT_EQ(InsertPatientHistory(25001, 7, 2, error), 0);
    ASSERT_EQ(DeletePatientHistory(25001, 7, 2, error), 0);
    ASSERT_EQ(InsertPatientDoctor(25001, 4, 1, 2, error), 0);
    ASSERT_EQ(UpdatePatientDoctor(25001, 4, 3, 5, error), 0);
    // Checked before the delete: the update replaced attention type 1 and frequency 2 with 3 and
    // 5.
    EXPECT_EQ(rows("SELECT * FROM PatientDoctors"), QStringList({"25001|4|3|5"}));
    ASSERT_EQ(DeletePatientDoctor(25001, 4, error), 0);
    // History rows are matched on patient, sickness and type. Visiting doctors are matched on
    // patient and doctor.
    EXPECT_EQ(writes(),
              QStringList({"INSERT INTO PatientHistory (PatientId, SicknessCode, SicknessTypeCode) VALUES (25001, 7, 2)",
                           "DELETE FROM PatientHistory WHERE PatientId = 25001 and SicknessCode = 7 and SicknessTypeCode = 2",
                           "INSERT INTO PatientDoctors (PatientId, DoctorCode, AttentionTypeCode, Frequency) VALUES (25001, 4, 1, 2)",
                           "UPDATE PatientDoctors SET AttentionTypeCode=3, Frequency = 5 WHERE PatientId = 25001 and DoctorCode = 4",
                           "DELETE FROM PatientDoctors WHERE PatientId = 25001 and DoctorCode = 4"}));
    EXPECT_TRUE(rows("SELECT * FROM PatientHistory").isEmpty());
    EXPECT_TRUE(rows("SELECT * FROM PatientDoctors").isEmpty());
}

TEST_F(PatientRoutines, MoveChargesGivesEveryChargeToTheTarget)
{
    addPatient(25001);
    addPatient(25002);
    addCharge(25002, "09:00:00");
    addCharge(25002, "10:00:00");
    addCharge(25003, "11:00:00");
    QString error;
    ASSERT_EQ(MovePatientCharges(25001, 25002, error), 0);
    // A single UPDATE moves every charge of 25002. The charge of 25003 stays where it was.
    EXPECT_EQ(writes(), QStringList({"UPDATE PatientCharges SET PatientId=25001 WHERE PatientId = 25002"}));
    EXPECT_EQ(rows("SELECT PatientId, ChargeTime FROM PatientCharges ORDER BY ChargeTime"),
              QStringList({"25001|09:00:00", "25001|10:00:00", "25003|11:00:00"}));
}

TEST_F(PatientRoutines, MoveChargesThatCollideOnTheKeyMovesNone)
{
    addPatient(25001);
    addPatient(25002);
    // 25001 already has a 10:00:00 charge on the same day as one of 25002's, so the move collides
    // on patient, day and time.
    addCharge(25001, "10:00:00");
    addCharge(25002, "09:00:00");
    addCharge(25002, "10:00:00");
    const QStringList before = snapshot();
    QString error;
    EXPECT_EQ(MovePatientCharges(25001, 25002, error), 1);
    EXPECT_FALSE(error.isEmpty());
    // The 09:00:00 charge, which would not collide, stays with 25002 as well: the move stores all
    // charges or none.
    EXPECT_EQ(snapshot(), before);
}

// Each case matches no row: patient 25009 does not exist, history item (1, 0) and doctor 4 are not
// stored, and 25001 has no charges to move.
TEST_F(PatientRoutines, EveryRoutineTellsWhenNoRowChanged)
{
    addPatient(25001);
    addPatient(25002);
    struct Case {
        const char* routine;
        std::function<qint16(QString&)> call;
        QString text;
    };
    const std::vector<Case> cases = {
        {"DeletePatient", [](QString& e) { return DeletePatient(25009, e); }, "U:IMPELIENT"},
        {"DeletePatientHistory", [](QString& e) { return DeletePatientHistory(25001, 1, 0, e); }, "U:IMPELIENT"},
        {"UpdatePatientDoctor", [](QString& e) { return UpdatePatientDoctor(25001, 4, 1, 1, e); }, "U:IMPACTENT"},
        {"DeletePatientDoctor", [](QString& e) { return DeletePatientDoctor(25001, 4, e); }, "U:IMPELIENT"},
        {"MovePatientCharges", [](QString& e) { return MovePatientCharges(25002, 25001, e); }, "No Charges to transfer!"},
    };
    const QStringList before = snapshot();
    for (const Case& c : cases) {
        QString error;
        // 2 marks "no row changed", apart from 0 for success and 1 for a database error. Each
        // routine has its own text.
        EXPECT_EQ(c.call(error), 2) << c.routine;
        EXPECT_EQ(error, c.text) << c.routine;
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_F(PatientRoutines, DatabaseErrorsReturnOneAndChangeNothing)
{
    addPatient(25001);
    run("INSERT INTO PatientHistory VALUES (25001, 7, 2)");
    run("INSERT INTO PatientDoctors VALUES (25001, 4, 1, 1)");
    addPatient(25002);
    addCharge(25002, "09:00:00");
    // refuse makes the database fail that kind of statement on that table. The resulting error
    // text contains "refused by test", as the check below reads.
    for (const QString& table : {"Patient", "PatientHistory", "PatientDoctors", "PatientCharges"}) {
        refuse("INSERT", table);
        refuse("UPDATE", table);
        refuse("DELETE", table);
    }
    const std::vector<std::function<qint16(QString&)>> calls = {
        [](QString& e) { qint16 id = 0; return InsertPatient(id, "X", QDate(2000, 1, 1), "", 1, {}, e); },
        [](QString& e) {
            return UpdatePatient(25001, "X", QDate(2000, 1, 1), "", 1, {}, Loaded(StoredPatient(25001)), e);
        },
        [](QString& e) { return DeletePatient(25001, e); },
        [](QString& e) { return InsertPatientHistory(25001, 8, 2, e); },
        [](QString& e) { return DeletePatientHistory(25001, 7, 2, e); },
        [](QString& e) { return SetPatientLocation(25001, 0, 0, 0, Loaded(StoredPatientLocation(25001)), e); },
        [](QString& e) { return InsertPatientDoctor(25001, 5, 1, 1, e); },
        [](QString& e) { return UpdatePatientDoctor(25001, 4, 2, 2, e); },
        [](QString& e) { return DeletePatientDoctor(25001, 4, e); },
        [](QString& e) { return MovePatientCharges(25001, 25002, e); },
    };
    // Every call targets at least one refused table, and the snapshot shows that none of them left
    // a change.
    const QStringList before = snapshot();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        QString error;
        EXPECT_EQ(calls[i](error), 1) << "call " << i;
        EXPECT_TRUE(error.contains("refused by test")) << "call " << i << ": " << error.toStdString();
    }
    EXPECT_EQ(snapshot(), before);
}

// --- writes that name a patient who is gone or whom the program cannot hold -----------------

// The clerk's dialogs read patient 25300, then another clerk or a HotSync deletes him (he had no
// charge); 31000 never was; 40000 is a handheld's, beyond what the program holds (a database
// restored, or filled by an older conduit). Stored, a write would pass to the next patient
// given the id (a charge would bill her), or land under 40000 cut to -25536.
TEST_F(PatientRoutines, EveryWriteForAPatientWhoIsGoneOrBeyondReachIsRefused)
{
    // 25001 is kept with a charge so that moves into and out of it have a valid other side.
    addPatient(25001);
    addCharge(25001, "09:00:00");
    addPatient(25300);
    addPatient(40000);
    // Read while 25300 still exists, as a dialog opened before the deletion would hold it.
    const StoredState openedLocation = Loaded(StoredPatientLocation(25300));
    asOtherClerk([] {
        QString error;
        // An ASSERT failure here returns only from the lambda.
        ASSERT_EQ(DeletePatient(25300, error), 0) << error.toStdString();
    });
    // Rows an older program left for him.
    addCharge(25300, "10:00:00");
    run("INSERT INTO PatientDoctors VALUES (25300, 4, 1, 1)");
    const QStringList before = snapshot();

    const QString gone = "There is no patient %1 in the database: another user or a HotSync may have deleted it. "
                         "Nothing was stored.";
    const std::map<qint32, QString> refusals = {
        {25300, gone.arg(25300)},
        {31000, gone.arg(31000)},
        {40000, "Patient id 40000 is beyond the highest id this program can hold (32767): nothing can be stored for "
                "this patient here."}};
    for (const auto& [id, refusal] : refusals) {
        // Only 25300 uses the state read before the deletion; the other ids read theirs now.
        const StoredState location = id == 25300 ? openedLocation : Loaded(StoredPatientLocation(id));
        const QDate day(2026, 12, 7);
        // Nine writes per id, with MovePatientCharges tried with the id as target and as source.
        const std::vector<std::function<qint16(QString&)>> writes = {
            [&](QString& e) {
                QDate date;
                QTime time;
                return InsertCharge(id, date, time, day, 12, 4, 0, 3, ";3;", ";7;", 0, e);
            },
            [&](QString& e) {
                return UpdateCharge(id, day, QTime(10, 0), day, 12, 4, 0, 3, ";", ";", 0,
                                    Loaded(StoredCharge(id, day, QTime(10, 0))), e);
            },
            [&](QString& e) { return UpdatePatient(id, "X", day, "", 1, {}, Loaded(StoredPatient(id)), e); },
            [&](QString& e) { return SetPatientLocation(id, 3, 12, 4, location, e); },
            [&](QString& e) { return InsertPatientHistory(id, 7, 2, e); },
            [&](QString& e) { return InsertPatientDoctor(id, 5, 1, 1, e); },
            [&](QString& e) { return UpdatePatientDoctor(id, 4, 2, 2, e); },
            [&](QString& e) { return MovePatientCharges(id, 25001, e); },
            [&](QString& e) { return MovePatientCharges(25001, id, e); },
        };
        for (std::size_t i = 0; i < writes.size(); ++i) {
            QString error;
            // A refusal returns 2, as for "no row changed", with a text that names the id.
            EXPECT_EQ(writes[i](error), 2) << id << " write " << i;
            EXPECT_EQ(error, refusal) << id << " write " << i;
        }
    }
    // Across three ids times nine writes, 27 calls in all, nothing was stored.
    EXPECT_EQ(snapshot(), before);
}

// --- readers --------------------------------------------------------------------------------

TEST_F(PatientRoutines, GetPatientReadsOneReadOnlyRowOrNothingSilently)
{
    addPatient(25001, "ANN");
    run("INSERT INTO Insurance VALUES (2, 'Medicare', 'MC')");
    // GetPatient reads the PatientsDescriptive view, which supplies the insurance description
    // (Medicare) for InsuranceCode 2.
    RecordsetPtr patient = GetPatient(25001);
    ASSERT_TRUE(patient);
    EXPECT_EQ(statements.last(), "SELECT * FROM PatientsDescriptive WHERE PatientId=25001");
    EXPECT_TRUE(patient->IsReadOnly());
    EXPECT_EQ(patient->RecordCount(), 1);
    EXPECT_EQ(patient->Field("Description").toString(), "Medicare");
    EXPECT_EQ(patient->Field("DateOfBirth").toDate(), QDate(1950, 1, 31));

    // A patient who is not stored yields an empty recordset, not a null pointer.
    ASSERT_TRUE(GetPatient(25002));
    EXPECT_EQ(GetPatient(25002)->RecordCount(), 0);

    run("DROP VIEW PatientsDescriptiveInconsistent");
    run("DROP VIEW PatientsDescriptiveAdmitted");
    run("DROP VIEW PatientsDescriptiveNotAdmitted");
    run("DROP VIEW PatientsDescriptiveDupDOB");
    run("DROP VIEW PatientsDescriptiveDupName");
    run("DROP VIEW PatientsDescriptiveDupDOBName");
    run("DROP VIEW PatientsDescriptiveDupAccount");
    run("DROP VIEW PatientsDescriptive");
    // With the view gone, GetPatient returns null and, unlike the charge readers below, shows no
    // message.
    EXPECT_FALSE(GetPatient(25001));
    EXPECT_TRUE(shownMessages.isEmpty());
}

TEST_F(PatientRoutines, ChargeDetailReadersJoinTheirDescriptionsAndTellTheirFailures)
{
    run("INSERT INTO Diagnosis (DiagnosisCode, Description, RealDiagnosisCode, BillingDiagnosisCode) VALUES "
        "(3, 'Flu', '487.1', 'B3')");
    run("INSERT INTO ChargeDiagnosis VALUES (25001, '2026-12-07', '10:15:00', 3)");
    RecordsetPtr diagnoses = GetChargeDiagnoses(25001, QDate(2026, 12, 7), QTime(10, 15));
    // The date is written as #MM/dd/yyyy# and the time as #HH:mm:ss#, so QTime(10, 15) becomes
    // #10:15:00#.
    EXPECT_EQ(statements.last(),
              "SELECT ChargeDiagnosis.*, Diagnosis.Description, Diagnosis.RealDiagnosisCode, "
              "Diagnosis.BillingDiagnosisCode FROM Diagnosis INNER JOIN ChargeDiagnosis ON Diagnosis.DiagnosisCode = "
              "ChargeDiagnosis.DiagnosisCode WHERE PatientId = 25001 and ChargeDate = #12/07/2026# and ChargeTime = "
              "#10:15:00#");
    ASSERT_TRUE(diagnoses);
    // Unlike GetPatient's result, this recordset is not read-only.
    EXPECT_FALSE(diagnoses->IsReadOnly());
    ASSERT_EQ(diagnoses->RecordCount(), 1);
    EXPECT_EQ(diagnoses->Field("DiagnosisCode").toInt(), 3);
    EXPECT_EQ(diagnoses->Field("BillingDiagnosisCode").toString(), "B3");

    RecordsetPtr procedures = GetChargeProcedures(25001, QDate(2026, 12, 7), QTime(10, 15));
    EXPECT_EQ(statements.last(),
              "SELECT ChargeProcedures.*, Procedures.Description, Procedures.RealProcedureCode, "
              "Procedures.BillingProcedureCode FROM Procedures INNER JOIN ChargeProcedures ON Procedures.ProcedureCode = "
              "ChargeProcedures.ProcedureCode WHERE PatientId = 25001 and ChargeDate = #12/07/2026# and ChargeTime = "
              "#10:15:00#");
    ASSERT_TRUE(procedures);
    EXPECT_EQ(procedures->RecordCount(), 0);
    // The joined description columns are present even when no row matches.
    EXPECT_GE(procedures->FieldIndex("RealProcedureCode"), 0);
    EXPECT_TRUE(shownMessages.isEmpty());

    run("DROP TABLE ChargeProcedures");
    // On failure the reader returns null and shows one message naming the missing table.
    EXPECT_FALSE(GetChargeProcedures(25001, QDate(2026, 12, 7), QTime(10, 15)));
    ASSERT_EQ(shownMessages.size(), 1);
    EXPECT_TRUE(shownMessages.first().contains("ChargeProcedures")) << shownMessages.first().toStdString();
}
