// Charge data routines against a practice database.
#include "DataRoutinesTest.h"
#include "VNSQLCharges.h"

#include <QDateTime>
#include <QThread>

namespace {

// kDay, kTime and patient 25001 form the key of the one charge stored by SetUp. kKey is the WHERE
// clause that the routines must append to it, with the date as MM/dd/yyyy and the time as HH:mm:ss
// between # signs. It is compared character for character, including the double space after the
// patient id.
const QDate kDay(2026, 12, 7);
const QTime kTime(10, 15, 0);
const QString kKey = "WHERE PatientId=25001  AND ChargeDate=#12/07/2026# AND ChargeTime =#10:15:00#";

// Each test starts from four patients and a single charge of 25001 at kDay/kTime with no details.
// It also has diagnosis codes 3, 4, 5, 13 and 40 and procedure codes 7, 8 and 9, so that details
// can be stored and read back joined to their code tables.
class ChargeRoutines : public DataRoutinesTest {
protected:
    void SetUp() override
    {
        DataRoutinesTest::SetUp();
        // A charge is stored only for a stored patient.
        for (int patientId : {25001, 25002, 25003, 25009})
            run(QString("INSERT INTO Patient (PatientId, Names) VALUES (%1, 'P%1')").arg(patientId));
        // This charge row's EMCode 12, FacilityCode 3 and doctor codes are what the update tests
        // expect to see replaced.
        run("INSERT INTO PatientCharges (PatientId, ChargeDate, ChargeTime, ChargeRealDate, FacilityCode, EMCode, "
            "DoctorCode, ReferDoctorCode, Status, PrintLot) VALUES (25001, '2026-12-07', '10:15:00', '2026-12-01', 3, "
            "12, 4, 0, 0, 0)");
        // The stored details are read joined to their code tables.
        for (int code : {3, 4, 5, 13, 40})
            run(QString("INSERT INTO Diagnosis (DiagnosisCode, Description) VALUES (%1, 'D%1')").arg(code));
        for (int code : {7, 8, 9})
            run(QString("INSERT INTO Procedures (ProcedureCode, Description) VALUES (%1, 'P%1')").arg(code));
    }

    // Arranges detail rows for the stored charge with run(). The exact writes() lists below hold
    // only statements issued by the routines, so these rows are not expected there.
    void storeDiagnoses(std::initializer_list<int> codes)
    {
        for (int code : codes)
            run(QString("INSERT INTO ChargeDiagnosis VALUES (25001, '2026-12-07', '10:15:00', %1)").arg(code));
    }
    void storeProcedures(std::initializer_list<int> codes)
    {
        for (int code : codes)
            run(QString("INSERT INTO ChargeProcedures VALUES (25001, '2026-12-07', '10:15:00', %1)").arg(code));
    }
    // Codes come back ordered by the numeric column, so 3, 17 and 120 read in that order rather
    // than as text.
    QStringList diagnoses(int patientId = 25001)
    {
        return rows(QString("SELECT DiagnosisCode FROM ChargeDiagnosis WHERE PatientId=%1 ORDER BY DiagnosisCode")
                        .arg(patientId));
    }
    QStringList procedures(int patientId = 25001)
    {
        return rows(QString("SELECT ProcedureCode FROM ChargeProcedures WHERE PatientId=%1 ORDER BY ProcedureCode")
                        .arg(patientId));
    }
    // Updates the stored charge so that the expected statement shows EMCode 14, DoctorCode 5,
    // ReferDoctorCode 6, FacilityCode 7, Status 1 and a real date of 2026-11-30. It passes
    // whatever Loaded returns for the same key.
    qint16 update(const QString& diagnosisList, const QString& procedureList, QString& error)
    {
        return UpdateCharge(25001, kDay, kTime, QDate(2026, 11, 30), 14, 5, 6, 7, diagnosisList, procedureList, 1,
                            Loaded(StoredCharge(25001, kDay, kTime)),
                            error);
    }
};

}  // namespace

// --- inserting ------------------------------------------------------------------------------

TEST_F(ChargeRoutines, InsertWritesTheChargeAndItsCodesUnderTheMomentOfCreation)
{
    // The stored time keeps only whole seconds, so a charge created 999 ms after this point can
    // read up to a second earlier. The lower bound is moved back by that second.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);
    QDate chargeDate;
    QTime chargeTime;
    // Seeded so the test can show that a successful insert leaves error alone.
    QString error = "untouched";
    // Going by the expected statement, 70000 lands in EMCode and 3 in FacilityCode. Each code in a
    // list is enclosed by ';' separators.
    ASSERT_EQ(InsertCharge(25002, chargeDate, chargeTime, QDate(2026, 12, 1), 70000, 4, 0, 3, ";3;17;120;", ";7;", 0,
                           error),
              0)
        << error.toStdString();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_EQ(error, "untouched");
    ASSERT_TRUE(chargeDate.isValid());
    const QDateTime created(chargeDate, chargeTime);
    EXPECT_GE(created, before);
    EXPECT_LE(created, after);
    EXPECT_EQ(chargeTime.msec(), 0) << "the key is handed back as stored, to the second";

    // The key is rendered in the same formats the routine writes into its statements.
    const QString d = chargeDate.toString("MM/dd/yyyy");
    const QString t = chargeTime.toString("HH:mm:ss");
    // The charge row comes first and leaves PrintLot out of its columns. Then there is one
    // ChargeDiagnosis insert per listed code in list order, then the procedures.
    EXPECT_EQ(writes(),
              QStringList({"INSERT INTO PatientCharges (PatientId, ChargeDate, ChargeTime, ChargeRealDate, FacilityCode, "
                           "EMCode, DoctorCode, ReferDoctorCode, Status) VALUES (25002, #"
                               + d + "#, #" + t + "#, #12/01/2026#, 3,70000,4,0,0)",
                           "INSERT INTO ChargeDiagnosis (PatientId, ChargeDate, ChargeTime,  DiagnosisCode ) VALUES (25002, #"
                               + d + "#, #" + t + "#, 3)",
                           "INSERT INTO ChargeDiagnosis (PatientId, ChargeDate, ChargeTime,  DiagnosisCode ) VALUES (25002, #"
                               + d + "#, #" + t + "#, 17)",
                           "INSERT INTO ChargeDiagnosis (PatientId, ChargeDate, ChargeTime,  DiagnosisCode ) VALUES (25002, #"
                               + d + "#, #" + t + "#, 120)",
                           "INSERT INTO ChargeProcedures (PatientId, ChargeDate, ChargeTime,  ProcedureCode ) VALUES (25002, #"
                               + d + "#, #" + t + "#, 7)"}));
    // Read back, the stored date is ISO while the statements used MM/dd/yyyy.
    EXPECT_EQ(rows("SELECT ChargeDate, ChargeTime, ChargeRealDate, EMCode FROM PatientCharges WHERE PatientId=25002"),
              QStringList({chargeDate.toString(Qt::ISODate) + "|" + t + "|2026-12-01|70000"}));
    EXPECT_EQ(diagnoses(25002), QStringList({"3", "17", "120"}));
    EXPECT_EQ(procedures(25002), QStringList({"7"}));
}

TEST_F(ChargeRoutines, InsertWithEmptyListsAndAListWithoutItsFinalSeparator)
{
    QDate chargeDate;
    QTime chargeTime;
    QString error;
    // A code is taken only when a ';' follows it, so ";3;17" yields just 3. The empty procedure
    // list writes no procedure rows.
    ASSERT_EQ(InsertCharge(25003, chargeDate, chargeTime, kDay, 1, 1, 0, 1, ";3;17", "", 0, error), 0);
    EXPECT_EQ(diagnoses(25003), QStringList({"3"})) << "the last code of ;3;17 has no closing separator";
    EXPECT_TRUE(procedures(25003).isEmpty());
}

TEST_F(ChargeRoutines, InsertWhoseSecondDiagnosisFailsTriesAllProceduresThenRollsBack)
{
    const QStringList before = snapshot();
    QDate chargeDate(1900, 1, 1);
    QTime chargeTime(0, 0);
    QString error;
    // The second 5 repeats a detail key and fails, which gives result 2. The procedure list is
    // still attempted in full before the whole insert is undone.
    EXPECT_EQ(InsertCharge(25002, chargeDate, chargeTime, kDay, 1, 1, 0, 1, ";5;5;", ";7;8;", 0, error), 2);
    EXPECT_FALSE(error.isEmpty()) << "the failed detail row's text";
    // Both 7 and 8 were issued even though a diagnosis had already failed.
    EXPECT_EQ(writes().filter("INSERT INTO ChargeProcedures").size(), 2);
    EXPECT_EQ(snapshot(), before);
    // The dates are seeded with a known value so that an untouched output can be told apart from a
    // written one.
    EXPECT_EQ(chargeDate, QDate(1900, 1, 1)) << "no key is handed back after a failure";
    EXPECT_EQ(chargeTime, QTime(0, 0));
}

TEST_F(ChargeRoutines, InsertRefusedByTheDatabaseReturnsOneAndWritesNoDetail)
{
    // The database now rejects the charge row itself. That gives result 1, and its message comes
    // back in error.
    refuse("INSERT", "PatientCharges");
    const QStringList before = snapshot();
    QDate chargeDate;
    QTime chargeTime;
    QString error;
    EXPECT_EQ(InsertCharge(25002, chargeDate, chargeTime, kDay, 1, 1, 0, 1, ";5;", ";7;", 0, error), 1);
    EXPECT_TRUE(error.contains("refused by test")) << error.toStdString();
    // Only the failed charge insert is recorded: no detail statement follows a failed charge row.
    EXPECT_EQ(writes().size(), 1) << "the details are not tried";
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(chargeDate.isValid());
}

TEST_F(ChargeRoutines, TwoChargesOfOnePatientInTheSameSecondCollide)
{
    // Only when the clock shows one second before the first call and after the second did both
    // take the same key. Each attempt keeps its own results; a retry starts at the turn of a second.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Sleeps to the next turn of a second. For example, at 300 ms past it sleeps 700 ms, so
        // both inserts most likely fall inside one second.
        if (attempt > 0)
            QThread::msleep(1000 - QTime::currentTime().msec());
        // Clears the previous attempt's charge so the first insert cannot collide with it.
        run("DELETE FROM PatientCharges WHERE PatientId=25009");
        QDate firstDate, secondDate;
        QTime firstTime, secondTime;
        QString error;
        // Whole seconds are enough here, because the key keeps only whole seconds.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        ASSERT_EQ(InsertCharge(25009, firstDate, firstTime, kDay, 1, 1, 0, 1, ";", ";", 0, error), 0);
        const qint16 second = InsertCharge(25009, secondDate, secondTime, kDay, 1, 1, 0, 1, ";", ";", 0, error);
        // An equal second after both calls means both took the same key, so the second insert must
        // have failed with result 1.
        if (QDateTime::currentSecsSinceEpoch() == before) {
            EXPECT_EQ(second, 1);
            EXPECT_FALSE(secondDate.isValid()) << "no key is handed back for a charge not stored";
            return;
        }
    }
    // The collision could not be produced in three attempts, so nothing was checked.
    GTEST_SKIP() << "the clock moved on between the calls every time";
}

// --- updating -------------------------------------------------------------------------------

TEST_F(ChargeRoutines, UpdateStatementTextAndStoredValues)
{
    QString error;
    // The lists ";" hold no codes, so the UPDATE is the only write. Its real date is written as
    // yyyy/MM/dd, unlike the insert's MM/dd/yyyy.
    ASSERT_EQ(update(";", ";", error), 0) << error.toStdString();
    EXPECT_EQ(writes(), QStringList({"UPDATE PatientCharges SET ChargeRealDate= #2026/11/30#, FacilityCode = 7, "
                                     "EMCode = 14, DoctorCode = 5, ReferDoctorCode = 6, Status = 1 " + kKey}));
    EXPECT_EQ(rows("SELECT ChargeRealDate, FacilityCode, EMCode, DoctorCode, ReferDoctorCode, Status FROM PatientCharges"),
              QStringList({"2026-11-30|7|14|5|6|1"}));
}

// Stored diagnoses 3 and 13 against the list ;13;40; give the delete of 3, 13 kept and 40
// inserted. Stored procedure 8 against ;8;9; gives only the insert of 9.
TEST_F(ChargeRoutines, UpdateDeletesMissingCodesKeepsListedOnesAndInsertsNewOnes)
{
    storeDiagnoses({3, 13});
    storeProcedures({8});
    QString error;
    ASSERT_EQ(update(";13;40;", ";8;9;", error), 0) << error.toStdString();
    EXPECT_EQ(diagnoses(), QStringList({"13", "40"}));
    EXPECT_EQ(procedures(), QStringList({"8", "9"}));
    // Diagnosis deletes come first, then diagnosis inserts, then procedure inserts. The charge
    // UPDATE comes last, which is why the final entry is taken from writes() itself and checked on
    // the next line.
    EXPECT_EQ(writes(),
              QStringList({"DELETE FROM ChargeDiagnosis " + kKey + " AND DiagnosisCode = 3",
                           "INSERT INTO ChargeDiagnosis (PatientId, ChargeDate, ChargeTime,  DiagnosisCode ) VALUES "
                           "(25001, #12/07/2026#, #10:15:00#, 40)",
                           "INSERT INTO ChargeProcedures (PatientId, ChargeDate, ChargeTime,  ProcedureCode ) VALUES "
                           "(25001, #12/07/2026#, #10:15:00#, 9)",
                           writes().last()}));
    EXPECT_TRUE(writes().last().startsWith("UPDATE PatientCharges SET"));
}

TEST_F(ChargeRoutines, UpdateMatchesWholeCodesOnly)
{
    storeDiagnoses({3});
    QString error;
    // The stored 3 is looked for as ";3;" inside ";13;" and not found, so 3 is deleted and 13 is
    // inserted.
    ASSERT_EQ(update(";13;", ";", error), 0);
    EXPECT_EQ(diagnoses(), QStringList({"13"})) << ";3; is not found inside ;13;";
}

TEST_F(ChargeRoutines, UpdateWithAnEmptyListRemovesEveryStoredCode)
{
    storeDiagnoses({3, 13});
    storeProcedures({8, 9});
    QString error;
    // Both ";" and "" count as no codes, so every stored detail of either kind is deleted.
    ASSERT_EQ(update(";", "", error), 0);
    EXPECT_TRUE(diagnoses().isEmpty());
    EXPECT_TRUE(procedures().isEmpty());
}

TEST_F(ChargeRoutines, UpdateWithAListWithoutItsFinalSeparatorDropsTheLastCode)
{
    storeDiagnoses({3, 13});
    QString error;
    // Only 3 is parsed from ";3;13", so the stored 13 is treated as removed and deleted.
    ASSERT_EQ(update(";3;13", ";", error), 0);
    EXPECT_EQ(diagnoses(), QStringList({"3"}));
}

TEST_F(ChargeRoutines, UpdateWithADuplicateCodeRollsEverythingBack)
{
    storeDiagnoses({3, 13});
    storeProcedures({8});
    const QStringList before = snapshot();
    QString error;
    // 3 and 13 are deleted and the first 40 is inserted. The second 40 fails, which gives result
    // 3, and the routine stops before the procedures and the charge UPDATE.
    EXPECT_EQ(update(";40;40;", ";", error), 3);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(writes().filter("DELETE FROM ChargeDiagnosis").size() == 2) << "3 and 13 were deleted first";
    EXPECT_TRUE(writes().filter("UPDATE PatientCharges").isEmpty()) << "the charge row is not updated";
    EXPECT_TRUE(writes().filter("ChargeProcedures").isEmpty()) << "the procedures are not touched";
    // Every detail change made before the failure is undone.
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ChargeRoutines, UpdateWhoseProcedureFailsRollsBackTheDiagnosesToo)
{
    storeDiagnoses({3});
    // Only the row whose ProcedureCode is 9 is rejected, so the diagnosis work before it succeeds.
    refuse("INSERT", "ChargeProcedures", "NEW.ProcedureCode = 9");
    const QStringList before = snapshot();
    QString error;
    // A failing procedure also yields 3. The deleted 3 and the inserted 4 are both undone.
    EXPECT_EQ(update(";4;", ";9;", error), 3);
    EXPECT_TRUE(error.contains("refused by test"));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ChargeRoutines, UpdateRefusedByTheDatabaseRollsBackTheReconciledDetails)
{
    storeDiagnoses({3});
    refuse("UPDATE", "PatientCharges");
    const QStringList before = snapshot();
    QString error;
    // The UPDATE runs after the details are reconciled. Its failure returns 1 and still undoes the
    // detail changes.
    EXPECT_EQ(update(";4;", ";", error), 1);
    EXPECT_TRUE(error.contains("refused by test"));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ChargeRoutines, UpdateOfAMissingChargeChangesNothing)
{
    QString error;
    // One second past the stored charge, so no charge row matches this key.
    const QTime missing(10, 15, 1);
    EXPECT_EQ(UpdateCharge(25001, kDay, missing, kDay, 1, 1, 0, 1, ";5;", ";", 0,
                           Loaded(StoredCharge(25001, kDay, missing)), error),
              2);
    EXPECT_EQ(error, "U:IMPACTENT");
    // The fixture stores no details, so an empty table shows that the insert of 5 made before the
    // failed update was undone.
    EXPECT_TRUE(rows("SELECT * FROM ChargeDiagnosis").isEmpty()) << "the inserted detail is rolled back";
}

// --- status, deleting and the detail routines -----------------------------------------------

TEST_F(ChargeRoutines, SetChargeStatusWithALotOrKeepingTheStoredOne)
{
    QString error;
    // With a lot given, PrintLot and the bracketed Status are both set.
    ASSERT_EQ(SetChargeStatus(25001, kDay, kTime, 202612071, 1, error), 0);
    EXPECT_EQ(writes().last(), "UPDATE PatientCharges SET PrintLot = 202612071, [Status] = 1 " + kKey);
    // A lot of -1 leaves PrintLot out of the statement, so the lot written above stays stored.
    ASSERT_EQ(SetChargeStatus(25001, kDay, kTime, -1, 2, error), 0);
    EXPECT_EQ(writes().last(), "UPDATE PatientCharges SET [Status] = 2 " + kKey);
    EXPECT_EQ(rows("SELECT PrintLot, Status FROM PatientCharges"), QStringList({"202612071|2"}));
}

TEST_F(ChargeRoutines, DeleteChargeRemovesTheChargeRow)
{
    QString error;
    // A single statement on the charge row. The fixture stores no details for it.
    ASSERT_EQ(DeleteCharge(25001, kDay, kTime, error), 0);
    EXPECT_EQ(writes(), QStringList({"DELETE FROM PatientCharges " + kKey}));
    EXPECT_TRUE(rows("SELECT * FROM PatientCharges").isEmpty());
}

TEST_F(ChargeRoutines, DetailStatementTexts)
{
    QString error;
    // Each detail routine issues one statement. Each delete finds the row inserted by the call
    // before it.
    ASSERT_EQ(InsertChargeDiagnosis(25001, kDay, kTime, 3, error), 0);
    ASSERT_EQ(DeleteChargeDiagnosis(25001, kDay, kTime, 3, error), 0);
    ASSERT_EQ(InsertChargeProcedure(25001, kDay, kTime, 8, error), 0);
    ASSERT_EQ(DeleteChargeProcedure(25001, kDay, kTime, 8, error), 0);
    EXPECT_EQ(writes(), QStringList({"INSERT INTO ChargeDiagnosis (PatientId, ChargeDate, ChargeTime,  DiagnosisCode ) "
                                     "VALUES (25001, #12/07/2026#, #10:15:00#, 3)",
                                     "DELETE FROM ChargeDiagnosis " + kKey + " AND DiagnosisCode = 3",
                                     "INSERT INTO ChargeProcedures (PatientId, ChargeDate, ChargeTime,  ProcedureCode ) "
                                     "VALUES (25001, #12/07/2026#, #10:15:00#, 8)",
                                     "DELETE FROM ChargeProcedures " + kKey + " AND ProcedureCode = 8"}));
}

TEST_F(ChargeRoutines, EveryRoutineTellsWhenNoRowChanged)
{
    // 11:00:00 matches no stored charge. The detail deletes use kTime, but the fixture stores no
    // details, so they match nothing either.
    const QTime otherTime(11, 0, 0);
    struct Case {
        const char* routine;
        std::function<qint16(QString&)> call;
        QString text;
    };
    // Each routine reports no affected row with result 2 and its own fixed text, compared as
    // given.
    const std::vector<Case> cases = {
        {"DeleteCharge", [&](QString& e) { return DeleteCharge(25001, kDay, otherTime, e); }, "U:IMPELIENT"},
        {"SetChargeStatus", [&](QString& e) { return SetChargeStatus(25001, kDay, otherTime, 5, 1, e); }, "U:IMPACTENT"},
        {"SetChargeStatus without lot", [&](QString& e) { return SetChargeStatus(25001, kDay, otherTime, -1, 2, e); },
         "U:IMPACTENT"},
        {"DeleteChargeDiagnosis", [&](QString& e) { return DeleteChargeDiagnosis(25001, kDay, kTime, 3, e); },
         "U:IMPELIENT"},
        {"DeleteChargeProcedure", [&](QString& e) { return DeleteChargeProcedure(25001, kDay, kTime, 3, e); },
         "No records afected by the DELETE"},
    };
    // None of the failed calls may leave any change.
    const QStringList before = snapshot();
    for (const Case& c : cases) {
        QString error;
        EXPECT_EQ(c.call(error), 2) << c.routine;
        EXPECT_EQ(error, c.text) << c.routine;
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ChargeRoutines, DatabaseErrorsOfTheSingleStatementsReturnOneAndChangeNothing)
{
    // Both statement kinds on PatientCharges are rejected by the database for the rest of the
    // test.
    refuse("UPDATE", "PatientCharges");
    refuse("DELETE", "PatientCharges");
    const QStringList before = snapshot();
    QString error;
    EXPECT_EQ(SetChargeStatus(25001, kDay, kTime, 5, 1, error), 1);
    EXPECT_TRUE(error.contains("refused by test"));
    // Cleared so the second check cannot pass on the first routine's text.
    error.clear();
    EXPECT_EQ(DeleteCharge(25001, kDay, kTime, error), 1);
    EXPECT_TRUE(error.contains("refused by test"));
    EXPECT_EQ(snapshot(), before);
}
