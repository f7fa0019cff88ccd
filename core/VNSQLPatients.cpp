/*
 * Writes patients with their history items, visiting doctors and admission location, and reads a
 * patient and the diagnosis or procedure rows of a charge. New ids come from NextPatientId, in the
 * range from 25000 to the 16-bit maximum, and are chosen before the insert's transaction opens.
 * Updates, and inserts of history and visiting-doctor rows, first pass PatientStored, which
 * refuses an id beyond the program's ids or a patient who is not stored. Editor saves also pass
 * UnchangedSince against the state that was loaded. UpdatePatient and SetPatientLocation set VXTS
 * through changeStamp inside that same transaction.
 */
#include "VNSQLPatients.h"

#include "Messages.h"
#include "ProgramIds.h"
#include "RecordDeletion.h"
#include "SqlExecution.h"
#include "SqlLiterals.h"
#include "StoredState.h"

#include <QDateTime>

#include <limits>

namespace {

// The desktop gives ids from 25000 to the highest its 16-bit ids hold, the handhelds theirs
// below. A database restored, or filled by an older conduit, may name larger ones: a write for
// such an id is refused rather than stored under the id cut to 16 bits (ProgramIds.h).
constexpr qint32 kFirstDesktopPatientId = 25000;
// Equals 32767. kNamedDesktopIds spells out 25000 and 32767 itself, so a change to either constant
// has to be made in that query as well.
constexpr qint32 kLastPatientId = std::numeric_limits<qint16>::max();

// The stamp assignment of a save, inside its transaction: now, or the first later second with
// which no handheld holds the patient. The HotSync sends a row again when its stamp differs from
// the one it gave each handheld, to the second; a save in the same second as a version a handheld
// already holds (or as a handheld's clock running ahead stamped it) would never reach it, and
// with it a change of history alone. 0, or 1 with the description.
qint16 changeStamp(qint32 patientId, QString& assignment, QString& error)
{
    QDateTime stamp = QDateTime::currentDateTime();
    for (;;) {
        RecordsetPtr held;
        // Counts the VXPatient rows that hold this patient with exactly the candidate second as
        // their stamp.
        if (!QueryRecordset(QStringLiteral("SELECT COUNT(*) FROM VXPatient WHERE PatientId=%1 AND VXTS=#%2#")
                                .arg(patientId)
                                .arg(SqlStamp(stamp)),
                            true, held, error))
            return 1;
        if (held->Field(0).toInt() == 0)
            break;
        // For example, a save at 10:00:05 while a handheld holds the patient stamped 10:00:05
        // tries 10:00:06 next, and so on until no row matches.
        stamp = stamp.addSecs(1);
    }
    // The assignment is spliced into the caller's SET list, just before its WHERE clause.
    assignment = QStringLiteral(" VXTS = #") + SqlStamp(stamp) + QStringLiteral("# ");
    return 0;
}

QString chargeDetailsQuery(const QString& table, const QString& codeTable, const QString& codeColumn,
                           const QString& realCodeColumn, const QString& billingCodeColumn, qint32 patientId,
                           const QDate& chargeDate, const QTime& chargeTime)
{
    // An inner join, so a detail row whose code has no row in the code table is not returned. Each
    // detail row comes with that code's Description, real code and billing code; for example,
    // ChargeDiagnosis rows come with Diagnosis.Description, RealDiagnosisCode and
    // BillingDiagnosisCode.
    return QStringLiteral("SELECT ") + table + QStringLiteral(".*, ") + codeTable + QStringLiteral(".Description, ")
           + codeTable + QLatin1Char('.') + realCodeColumn + QStringLiteral(", ") + codeTable + QLatin1Char('.')
           + billingCodeColumn + QStringLiteral(" ") + QStringLiteral("FROM ") + codeTable
           + QStringLiteral(" INNER JOIN ") + table + QStringLiteral(" ON ") + codeTable + QLatin1Char('.')
           + codeColumn + QStringLiteral(" = ") + table + QLatin1Char('.') + codeColumn + QStringLiteral(" ")
           + QStringLiteral("WHERE ") + QStringLiteral("PatientId = ") + QString::number(patientId)
           + QStringLiteral(" and ChargeDate = #") + SqlDateMonthFirst(chargeDate)
           + QStringLiteral("# and ChargeTime = #") + SqlTime(chargeTime) + QStringLiteral("#");
}

// A date of birth that is not known is stored as Null.
QString dateOfBirthLiteral(const QDate& date, QString (*format)(const QDate&))
{
    // The format is chosen by the caller: InsertPatient writes the date month first, UpdatePatient
    // year first.
    return date.isValid() ? QStringLiteral("#") + format(date) + QStringLiteral("#") : QStringLiteral("Null");
}

// Stores or removes each history item in turn; the first failure ends the walk and is answered.
qint16 writeHistory(qint32 patientId, const PatientHistoryChanges& history, QString& error)
{
    for (const PatientHistoryChange& item : history) {
        const qint16 result =
            item.remove ? DeletePatientHistory(patientId, item.sicknessCode, item.sicknessTypeCode, error)
                        : InsertPatientHistory(patientId, item.sicknessCode, item.sicknessTypeCode, error);
        // Earlier items are already written when a later one fails. The callers turn that failure
        // into 2 or 3 and pass it to EndTransaction.
        if (result != 0)
            return result;
    }
    return 0;
}

// Every id that a stored row names: a new patient given one would inherit the row (a charge,
// a history item, a visiting doctor), or be taken by a handheld for the patient it holds there
// (the conduit's mirror).
const QString kNamedDesktopIds = QStringLiteral(
    "SELECT PatientId FROM (SELECT PatientId FROM Patient UNION SELECT PatientId FROM VXPatient UNION SELECT "
    "PatientId FROM PatientCharges UNION SELECT PatientId FROM PatientHistory UNION SELECT PatientId FROM "
    "PatientDoctors) WHERE PatientId >= 25000 AND PatientId <= 32767 ORDER BY PatientId");

}  // namespace

// Reads from PatientsDescriptive, not from the Patient table that the writes below use.
RecordsetPtr GetPatient(qint32 patientId)
{
    return ReadRecordset(QStringLiteral("SELECT * FROM PatientsDescriptive WHERE PatientId=") + QString::number(patientId),
                         true, ReaderFailure::Silent);
}

// The highest id plus 1 while that fits; once 32767 is named (a handheld's patient, say), the
// lowest id left free from 25000 up, so that one id at the top never stops new patients.
qint16 NextPatientId()
{
    // The query returns ids ascending and free of duplicates (UNION), which the gap search below
    // relies on. A failed read gives 0, which InsertPatient answers as 1.
    const RecordsetPtr named = ReadRecordset(kNamedDesktopIds, true, ReaderFailure::Message);
    if (!named)
        return 0;
    // No desktop id is named yet, so the first one is 25000.
    if (named->RecordCount() == 0)
        return qint16(kFirstDesktopPatientId);
    // Moves to the last row, which holds the highest id because the rows are in ascending order.
    named->SetAbsolutePosition(named->RecordCount());
    const qint32 highest = named->Field(0).toInt();
    if (highest < kLastPatientId)
        return qint16(highest + 1);
    qint32 free = kFirstDesktopPatientId;
    // Steps up while each row equals the next expected id, and the first gap stops it. For
    // example, named ids 25000, 25001, 25003 … 32767 give 25002.
    for (named->MoveFirst(); !named->EndOfFile() && named->Field(0).toInt() == free; named->MoveNext())
        ++free;
    // free passes 32767 only when every id from 25000 to 32767 is named.
    if (free <= kLastPatientId)
        return qint16(free);
    ShowMessage(QStringLiteral("No new patient id is left: every id from %1 to %2 is in use.")
                    .arg(kFirstDesktopPatientId)
                    .arg(kLastPatientId),
                MessageButtons::Ok);
    return 0;
}

WriteCheck PatientStored(qint32 patientId)
{
    // The stored check is built here. The returned lambda runs it only for an id the program can
    // hold; any other id gets the beyond-range text and 2, without that check being called.
    const WriteCheck stored = RecordStored(
        StoredRow(QStringLiteral("patient %1").arg(patientId), QStringLiteral("Patient"), QStringLiteral("PatientId"),
                  patientId));
    return [patientId, stored](QString& error) -> qint16 {
        if (IsProgramId(patientId))
            return stored(error);
        error = IdBeyondProgramText(QStringLiteral("patient"), patientId);
        return 2;
    };
}

StoredRecord StoredPatient(qint32 patientId)
{
    StoredRecord patient = StoredRow(QStringLiteral("patient"), QStringLiteral("Patient"), QStringLiteral("PatientId"),
                                     patientId);
    // History rows belong to the compared state, in a fixed order by both codes, so a change to
    // history alone also refuses a save based on a stale load.
    patient.queries << QStringLiteral("SELECT * FROM PatientHistory WHERE PatientId=") + QString::number(patientId)
                           + QStringLiteral(" ORDER BY SicknessCode, SicknessTypeCode");
    return patient;
}

qint16 InsertPatient(qint16& patientId, const QString& names, const QDate& dateOfBirth,
                     const QString& accountNumber, qint16 insuranceCode, const PatientHistoryChanges& history,
                     QString& error)
{
    // Chosen before the transaction opens. A 0 (read failed, or no id left) is answered as 1.
    const qint16 newId = NextPatientId();
    if (newId == 0)
        return 1;
    qint16 result = BeginTransaction(error);
    if (result != 0)
        return result;
    const QString sql =
        QStringLiteral("INSERT INTO Patient (PatientId, [Names] , DateOfBirth, AccountNumber, InsuranceCode) VALUES (")
        + QString::number(newId) + QStringLiteral(", ") + QStringLiteral("'") + SqlQuotesDoubled(names)
        + QStringLiteral("',") + dateOfBirthLiteral(dateOfBirth, SqlDateMonthFirst) + QStringLiteral(", ")
        + QStringLiteral("'") + SqlQuotesDoubled(accountNumber) + QStringLiteral("',")
        + QString::number(insuranceCode) + QStringLiteral(")");
    result = ExecuteStatement(sql, QString(), error);
    // A failed history item makes the whole insert 2. patientId is set below only when the result
    // is still 0 after EndTransaction.
    if (result == 0 && writeHistory(newId, history, error) != 0)
        result = 2;
    EndTransaction(result, error);
    if (result == 0)
        patientId = newId;
    return result;
}

qint16 UpdatePatient(qint32 patientId, const QString& names, const QDate& dateOfBirth,
                     const QString& accountNumber, qint16 insuranceCode, const PatientHistoryChanges& history,
                     const StoredState& loaded, QString& error)
{
    // Here the unchanged check comes before the stored check, the reverse of SetPatientLocation's
    // order.
    qint16 result =
        BeginUnlessRefused({UnchangedSince(StoredPatient(patientId), loaded), PatientStored(patientId)}, error);
    if (result != 0)
        return result;
    QString stamp;
    // Runs inside the transaction. On failure stamp is not assigned, and the statement built below
    // is not run; the failure goes on to EndTransaction.
    result = changeStamp(patientId, stamp, error);
    const QString sql = QStringLiteral("UPDATE Patient SET") + QStringLiteral(" [Names]='") + SqlQuotesDoubled(names)
                        + QStringLiteral("', ") + QStringLiteral(" DateOfBirth = ")
                        + dateOfBirthLiteral(dateOfBirth, SqlDateYearFirst) + QStringLiteral(", ")
                        + QStringLiteral(" AccountNumber='") + SqlQuotesDoubled(accountNumber)
                        + QStringLiteral("', ") + QStringLiteral(" InsuranceCode=") + QString::number(insuranceCode)
                        + QStringLiteral(", ") + stamp + QStringLiteral(" WHERE PatientId = ")
                        + QString::number(patientId);
    if (result == 0)
        result = ExecuteStatement(sql, kNoRowUpdated, error);
    // A history failure after the row update answers 3, the code for a detail row failing while
    // updating.
    if (result == 0 && writeHistory(patientId, history, error) != 0)
        result = 3;
    EndTransaction(result, error);
    return result;
}

qint16 DeletePatient(qint32 patientId, QString& error)
{
    // Only charges block the delete. History items and visiting doctors are named as owned under
    // the patient's id.
    return DeleteUnlessInUse(
        {.record = QStringLiteral("patient"),
         .statement = QStringLiteral("DELETE FROM Patient") + QStringLiteral(" WHERE PatientId = ")
                      + QString::number(patientId),
         .code = patientId,
         .uses = {
             {QStringLiteral("PatientCharges"), QStringLiteral("PatientId = %1"), QStringLiteral("has"),
              QStringLiteral("charge"), QStringLiteral("charges")},
         },
         .owned = {{QStringLiteral("PatientHistory"), QStringLiteral("PatientId")},
                   {QStringLiteral("PatientDoctors"), QStringLiteral("PatientId")}}},
        error);
}

qint16 InsertPatientHistory(qint32 patientId, qint16 sicknessCode, qint16 sicknessTypeCode, QString& error)
{
    const QString sql = QStringLiteral("INSERT INTO PatientHistory (PatientId, SicknessCode, SicknessTypeCode) VALUES (")
                        + QString::number(patientId) + QStringLiteral(", ") + QString::number(sicknessCode)
                        + QStringLiteral(", ") + QString::number(sicknessTypeCode) + QStringLiteral(")");
    // Checked for each item: the patient must be stored and within the program's ids.
    return ExecuteUnlessRefused({PatientStored(patientId)}, sql, QString(), error);
}

qint16 DeletePatientHistory(qint32 patientId, qint16 sicknessCode, qint16 sicknessTypeCode, QString& error)
{
    const QString sql = QStringLiteral("DELETE FROM PatientHistory") + QStringLiteral(" WHERE PatientId = ")
                        + QString::number(patientId) + QStringLiteral(" and SicknessCode = ")
                        + QString::number(sicknessCode) + QStringLiteral(" and SicknessTypeCode = ")
                        + QString::number(sicknessTypeCode);
    // A delete makes no PatientStored check. kNoRowDeleted covers an item that matches no row.
    return ExecuteInTransaction(sql, kNoRowDeleted, error);
}

StoredRecord StoredPatientLocation(qint32 patientId)
{
    // Only the three admission columns are read, so edits to other patient columns do not refuse a
    // location save.
    return {QStringLiteral("admission"),
            {QStringLiteral("SELECT InFacilityCode, InWardCode, InDoctorCode FROM Patient WHERE PatientId=")
             + QString::number(patientId)}};
}

qint16 SetPatientLocation(qint32 patientId, qint16 inFacilityCode, qint16 inWardCode, qint16 inDoctorCode,
                          const StoredState& loaded, QString& error)
{
    // The patient first: a location read before he was deleted is told as the patient gone.
    qint16 result = BeginUnlessRefused(
        {PatientStored(patientId), UnchangedSince(StoredPatientLocation(patientId), loaded)}, error);
    if (result != 0)
        return result;
    QString stamp;
    result = changeStamp(patientId, stamp, error);
    QString sql = QStringLiteral("UPDATE Patient SET") + QStringLiteral(" InFacilityCode=")
                  + QString::number(inFacilityCode) + QStringLiteral(", ");
    // When the facility code is 0, LastChargeDate is also reset to the fixed date written here.
    if (inFacilityCode == 0)
        sql += QStringLiteral(" LastChargeDate = #1990/01/01#, ");
    sql += QStringLiteral(" InWardCode=") + QString::number(inWardCode) + QStringLiteral(", ")
           + QStringLiteral(" InDoctorCode=") + QString::number(inDoctorCode) + QStringLiteral(", ") + stamp
           + QStringLiteral(" WHERE PatientId = ") + QString::number(patientId);
    if (result == 0)
        result = ExecuteStatement(sql, kNoRowUpdated, error);
    EndTransaction(result, error);
    return result;
}

RecordsetPtr GetChargeDiagnoses(qint32 patientId, const QDate& chargeDate, const QTime& chargeTime)
{
    // Uses ReaderFailure::Message, unlike the Silent read in GetPatient.
    return ReadRecordset(chargeDetailsQuery(QStringLiteral("ChargeDiagnosis"), QStringLiteral("Diagnosis"),
                                            QStringLiteral("DiagnosisCode"), QStringLiteral("RealDiagnosisCode"),
                                            QStringLiteral("BillingDiagnosisCode"), patientId, chargeDate, chargeTime),
                         false, ReaderFailure::Message);
}

RecordsetPtr GetChargeProcedures(qint32 patientId, const QDate& chargeDate, const QTime& chargeTime)
{
    return ReadRecordset(chargeDetailsQuery(QStringLiteral("ChargeProcedures"), QStringLiteral("Procedures"),
                                            QStringLiteral("ProcedureCode"), QStringLiteral("RealProcedureCode"),
                                            QStringLiteral("BillingProcedureCode"), patientId, chargeDate, chargeTime),
                         false, ReaderFailure::Message);
}

qint16 InsertPatientDoctor(qint32 patientId, qint16 doctorCode, qint16 attentionTypeCode, qint16 frequency,
                           QString& error)
{
    const QString sql =
        QStringLiteral("INSERT INTO PatientDoctors (PatientId, DoctorCode, AttentionTypeCode, Frequency) VALUES (")
        + QString::number(patientId) + QStringLiteral(", ") + QString::number(doctorCode) + QStringLiteral(", ")
        + QString::number(attentionTypeCode) + QStringLiteral(", ") + QString::number(frequency) + QStringLiteral(")");
    // Like a history insert, this is refused for a patient who is not stored or whose id is beyond
    // the program's ids.
    return ExecuteUnlessRefused({PatientStored(patientId)}, sql, QString(), error);
}

qint16 UpdatePatientDoctor(qint32 patientId, qint16 doctorCode, qint16 attentionTypeCode, qint16 frequency,
                           QString& error)
{
    const QString sql = QStringLiteral("UPDATE PatientDoctors SET") + QStringLiteral(" AttentionTypeCode=")
                        + QString::number(attentionTypeCode) + QStringLiteral(", Frequency = ")
                        + QString::number(frequency) + QStringLiteral(" WHERE PatientId = ")
                        + QString::number(patientId) + QStringLiteral(" and DoctorCode = ")
                        + QString::number(doctorCode);
    // kNoRowUpdated covers a patient who has no row for this doctor.
    return ExecuteUnlessRefused({PatientStored(patientId)}, sql, kNoRowUpdated, error);
}

qint16 DeletePatientDoctor(qint32 patientId, qint16 doctorCode, QString& error)
{
    const QString sql = QStringLiteral("DELETE FROM PatientDoctors") + QStringLiteral(" WHERE PatientId = ")
                        + QString::number(patientId) + QStringLiteral(" and DoctorCode = ")
                        + QString::number(doctorCode);
    // No PatientStored check here either, matching DeletePatientHistory.
    return ExecuteInTransaction(sql, kNoRowDeleted, error);
}

qint16 MovePatientCharges(qint32 targetPatientId, qint32 sourcePatientId, QString& error)
{
    const QString sql = QStringLiteral("UPDATE PatientCharges SET") + QStringLiteral(" PatientId=")
                        + QString::number(targetPatientId) + QStringLiteral(" WHERE PatientId = ")
                        + QString::number(sourcePatientId);
    // Both patients must pass PatientStored. When the source has no charges, no row changes and
    // the answer carries the "No Charges to transfer!" text.
    return ExecuteUnlessRefused({PatientStored(targetPatientId), PatientStored(sourcePatientId)}, sql,
                                QStringLiteral("No Charges to transfer!"), error);
}
