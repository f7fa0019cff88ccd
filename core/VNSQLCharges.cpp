/*
 * Reads and writes charges, each keyed by patient, creation date and creation time, together with
 * their diagnosis and procedure detail rows. Inserts and updates run in one transaction guarded by
 * a check that the patient is still stored and, for an update, that the charge is as loaded.
 * Detail rows are added, removed or reconciled within that transaction, and a nonzero result rolls
 * everything back. Posting and archiving read which charges qualify under the same transaction,
 * then change each one's Status through SetChargeStatus. The routines answer 0 on success and 1 on
 * a database error, with other codes for refusals and error holding the text.
 */
#include "VNSQLCharges.h"

#include "AsisRutinasRecordsets.h"
#include "ProgramIds.h"
#include "SqlCodes.h"
#include "SqlExecution.h"
#include "SqlLiterals.h"
#include "VNSQLPatients.h"

#include <QDateTime>
#include <QSet>

namespace {

QString chargeKeyCondition(qint32 patientId, const QDate& chargeDate, const QTime& chargeTime)
{
    // Starts with WHERE, so callers append it straight after the table name; the date is written
    // month first and the time in 24-hour form, both between # delimiters.
    return QStringLiteral("WHERE PatientId=") + QString::number(patientId) + QStringLiteral("  AND ChargeDate=#")
           + SqlDateMonthFirst(chargeDate) + QStringLiteral("# AND ChargeTime =#") + SqlTime(chargeTime)
           + QStringLiteral("#");
}

qint16 insertDetail(const QString& table, const QString& codeColumn, qint32 patientId, const QDate& chargeDate,
                    const QTime& chargeTime, qint16 code, QString& error)
{
    const QString sql = QStringLiteral("INSERT INTO ") + table
                        + QStringLiteral(" (PatientId, ChargeDate, ChargeTime,  ") + codeColumn
                        + QStringLiteral(" ) VALUES (") + QString::number(patientId) + QStringLiteral(", ")
                        + QStringLiteral("#") + SqlDateMonthFirst(chargeDate) + QStringLiteral("#, ")
                        + QStringLiteral("#") + SqlTime(chargeTime) + QStringLiteral("#, ") + QString::number(code)
                        + QStringLiteral(")");
    // An empty no-row text means this returns only 0 or 1.
    return ExecuteStatement(sql, QString(), error);
}

qint16 deleteDetail(const QString& table, const QString& codeColumn, qint32 patientId, const QDate& chargeDate,
                    const QTime& chargeTime, qint16 code, const QString& noRowText, QString& error)
{
    const QString sql = QStringLiteral("DELETE FROM ") + table + QStringLiteral(" ")
                        + chargeKeyCondition(patientId, chargeDate, chargeTime) + QStringLiteral(" AND ")
                        + codeColumn + QStringLiteral(" = ") + QString::number(code);
    // With a non-empty noRowText, a delete that matched no row answers 2.
    return ExecuteStatement(sql, noRowText, error);
}

// Inside the caller's transaction; stops at the first charge that fails.
qint16 setStatusOfAll(const QList<ChargeKey>& charges, qint32 printLot, qint16 status, QString& error)
{
    for (const ChargeKey& key : charges) {
        // Each charge is updated by SetChargeStatus with the same print lot and status, so charges
        // before a failing one have already been changed.
        const qint16 result = SetChargeStatus(key.patientId, key.chargeDate, key.chargeTime, printLot, status, error);
        if (result != 0)
            return result;
    }
    return 0;
}

}  // namespace

qint16 InsertCharge(qint32 patientId, QDate& chargeDate, QTime& chargeTime, const QDate& chargeRealDate,
                    qint32 emCode, qint16 doctorCode, qint16 referDoctorCode, qint16 facilityCode,
                    const QString& diagnosisList, const QString& procedureList, qint16 status, QString& error)
{
    // The key is stored to the second, so it is handed back to the second.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();
    // The date and time of the key are taken once, here, and used for the charge row and for each
    // of its detail rows.
    const QTime time(now.time().hour(), now.time().minute(), now.time().second());

    // Stored for a patient no longer there, the charge would bill the next patient given his id.
    qint16 result = BeginUnlessRefused({PatientStored(patientId)}, error);
    // A refusal has already rolled back its transaction.
    if (result != 0)
        return result;
    const QString sql =
        QStringLiteral("INSERT INTO PatientCharges (PatientId, ChargeDate, ChargeTime, ChargeRealDate, "
                       "FacilityCode, EMCode, DoctorCode, ReferDoctorCode, Status) VALUES (")
        + QString::number(patientId) + QStringLiteral(", ") + QStringLiteral("#") + SqlDateMonthFirst(today)
        + QStringLiteral("#, ") + QStringLiteral("#") + SqlTime(time) + QStringLiteral("#, ") + QStringLiteral("#")
        + SqlDateMonthFirst(chargeRealDate) + QStringLiteral("#, ") + QString::number(facilityCode) + QStringLiteral(",")
        + QString::number(emCode) + QStringLiteral(",") + QString::number(doctorCode) + QStringLiteral(",") + QString::number(referDoctorCode)
        + QStringLiteral(",") + QString::number(status) + QStringLiteral(")");
    // With no no-row text this gives 0 or 1; on 1 the transaction is rolled back before any detail
    // row is tried.
    result = ExecuteStatement(sql, QString(), error);
    if (result == 1) {
        EndTransaction(result, error);
        return result;
    }

    const CodeAction insertDiagnosis = [&](qint16 code, QString& detailError) {
        return InsertChargeDiagnosis(patientId, today, time, code, detailError);
    };
    const CodeAction insertProcedure = [&](qint16 code, QString& detailError) {
        return InsertChargeProcedure(patientId, today, time, code, detailError);
    };
    // The procedures are tried even after a failed diagnosis.
    if (WalkCodeList(diagnosisList, insertDiagnosis, error) != 0)
        result = 2;
    if (WalkCodeList(procedureList, insertProcedure, error) != 0)
        result = 2;

    // A nonzero result rolls back the charge together with all its detail rows, and a failed
    // commit turns a 0 into 1.
    EndTransaction(result, error);
    // The caller's date and time are set only for a committed charge, so a failure leaves them as
    // they were.
    if (result == 0) {
        chargeDate = today;
        chargeTime = time;
    }
    return result;
}

StoredRecord StoredCharge(qint32 patientId, const QDate& chargeDate, const QTime& chargeTime)
{
    const QString key = chargeKeyCondition(patientId, chargeDate, chargeTime);
    // The charge row comes first, since RecordFound reads the first query. The detail codes are
    // sorted so that two reads of the same rows compare equal.
    return {QStringLiteral("charge"),
            {QStringLiteral("SELECT * FROM PatientCharges ") + key,
             QStringLiteral("SELECT DiagnosisCode FROM ChargeDiagnosis ") + key
                 + QStringLiteral(" ORDER BY DiagnosisCode"),
             QStringLiteral("SELECT ProcedureCode FROM ChargeProcedures ") + key
                 + QStringLiteral(" ORDER BY ProcedureCode")}};
}

qint16 UpdateCharge(qint32 patientId, const QDate& chargeDate, const QTime& chargeTime,
                    const QDate& chargeRealDate, qint32 emCode, qint16 doctorCode, qint16 referDoctorCode,
                    qint16 facilityCode, const QString& diagnosisList, const QString& procedureList,
                    qint16 status, const StoredState& loaded, QString& error)
{
    // The unchanged check runs before the patient check, so a changed charge is reported even when
    // its patient is also gone.
    qint16 result = BeginUnlessRefused(
        {UnchangedSince(StoredCharge(patientId, chargeDate, chargeTime), loaded), PatientStored(patientId)}, error);
    if (result != 0)
        return result;
    // Read inside the transaction, which holds the write lock: these are the rows reconciled.
    const RecordsetPtr storedDiagnoses = GetChargeDiagnoses(patientId, chargeDate, chargeTime);
    const RecordsetPtr storedProcedures = GetChargeProcedures(patientId, chargeDate, chargeTime);

    const CodeAction deleteDiagnosis = [&](qint16 code, QString& detailError) {
        return DeleteChargeDiagnosis(patientId, chargeDate, chargeTime, code, detailError);
    };
    const CodeAction insertDiagnosis = [&](qint16 code, QString& detailError) {
        return InsertChargeDiagnosis(patientId, chargeDate, chargeTime, code, detailError);
    };
    const CodeAction deleteProcedure = [&](qint16 code, QString& detailError) {
        return DeleteChargeProcedure(patientId, chargeDate, chargeTime, code, detailError);
    };
    const CodeAction insertProcedure = [&](qint16 code, QString& detailError) {
        return InsertChargeProcedure(patientId, chargeDate, chargeTime, code, detailError);
    };
    // A failure while reconciling diagnoses gives 3 and skips both the procedures and the UPDATE.
    if (ReconcileCodeList(storedDiagnoses, QStringLiteral("DiagnosisCode"), diagnosisList, deleteDiagnosis,
                          insertDiagnosis, error)
        != 0)
        result = 3;
    if (result == 0
        && ReconcileCodeList(storedProcedures, QStringLiteral("ProcedureCode"), procedureList, deleteProcedure,
                             insertProcedure, error)
               != 0)
        result = 3;

    // The charge row is updated only after both detail lists were reconciled; ChargeRealDate is
    // written year first here.
    if (result == 0) {
        const QString sql = QStringLiteral("UPDATE PatientCharges SET") + QStringLiteral(" ChargeRealDate= #")
                            + SqlDateYearFirst(chargeRealDate) + QStringLiteral("#")
                            + QStringLiteral(", FacilityCode = ") + QString::number(facilityCode)
                            + QStringLiteral(", EMCode = ") + QString::number(emCode) + QStringLiteral(", DoctorCode = ")
                            + QString::number(doctorCode) + QStringLiteral(", ReferDoctorCode = ") + QString::number(referDoctorCode)
                            + QStringLiteral(", Status = ") + QString::number(status) + QStringLiteral(" ")
                            + chargeKeyCondition(patientId, chargeDate, chargeTime);
        // Gives 2 when the keyed row is no longer there.
        result = ExecuteStatement(sql, kNoRowUpdated, error);
    }
    // Commits only a 0; a 2 or 3 rolls back every detail change made above.
    EndTransaction(result, error);
    return result;
}

qint16 DeleteCharge(qint32 patientId, const QDate& chargeDate, const QTime& chargeTime, QString& error)
{
    const QString sql = QStringLiteral("DELETE FROM PatientCharges ")
                        + chargeKeyCondition(patientId, chargeDate, chargeTime);
    // Only the charge row is deleted here; this statement does not touch its detail rows.
    return ExecuteStatement(sql, kNoRowDeleted, error);
}

qint16 SetChargeStatus(qint32 patientId, const QDate& chargeDate, const QTime& chargeTime, qint32 printLot,
                       qint16 status, QString& error)
{
    QString sql = QStringLiteral("UPDATE PatientCharges SET");
    // A negative print lot leaves PrintLot unchanged; ArchiveCharges passes -1 so that only the
    // status changes.
    if (printLot >= 0)
        sql += QStringLiteral(" PrintLot = ") + QString::number(printLot) + QStringLiteral(",");
    sql += QStringLiteral(" [Status] = ") + QString::number(status) + QStringLiteral(" ")
           + chargeKeyCondition(patientId, chargeDate, chargeTime);
    // Answers 2 with kNoRowUpdated when no charge has this key.
    return ExecuteInTransaction(sql, kNoRowUpdated, error);
}

qint16 ReadyCharges(const QList<ChargeKey>& charges, QList<ChargeKey>& ready, QString& error)
{
    RecordsetPtr stored;
    const QString sql = QStringLiteral("SELECT PatientId, ChargeDate, ChargeTime FROM PatientCharges WHERE [Status] = 0");
    if (!QueryRecordset(sql, true, stored, error))
        return 1;
    // All ready keys are gathered in a set, so each asked charge is checked without another query.
    QSet<ChargeKey> storedReady;
    for (stored->MoveFirst(); !stored->EndOfFile(); stored->MoveNext())
        storedReady.insert(ChargeKeyOfCurrentRow(*stored));
    ready.clear();
    // Keeps the asked order and any repeats: asking for A, B, A when only A has Status 0 gives A,
    // A.
    for (const ChargeKey& key : charges) {
        if (storedReady.contains(key))
            ready.append(key);
    }
    return 0;
}

qint16 PrintLotsHeld(qint32 first, qint32 last, QSet<qint32>& lots, QString& error)
{
    lots.clear();
    RecordsetPtr held;
    // BETWEEN includes both ends, so first 10 and last 12 looks at lots 10, 11 and 12.
    const QString sql = QStringLiteral("SELECT DISTINCT PrintLot FROM PatientCharges WHERE PrintLot BETWEEN ")
                        + QString::number(first) + QStringLiteral(" AND ") + QString::number(last);
    if (!QueryRecordset(sql, true, held, error))
        return 1;
    for (held->MoveFirst(); !held->EndOfFile(); held->MoveNext())
        lots.insert(qint32(held->Field(QStringLiteral("PrintLot")).toLongLong()));
    return 0;
}

qint16 PostCharges(const QList<ChargeKey>& charges, qint32 printLot, QList<ChargeKey>& posted, QString& error)
{
    posted.clear();
    qint16 result = BeginTransaction(error);
    if (result != 0)
        return result;
    // Read under the transaction's write lock: no other user changes them before the commit.
    QList<ChargeKey> ready;
    // ReadyCharges keeps only asked charges still at Status 0, so a charge that another user
    // posted in the meantime is left out.
    result = ReadyCharges(charges, ready, error);
    if (result == 0)
        result = setStatusOfAll(ready, printLot, 1, error);
    EndTransaction(result, error);
    // posted is filled only after a commit; on any failure it stays empty.
    if (result == 0)
        posted = ready;
    return result;
}

qint16 ArchiveCharges(const QDate& until, qint32& toArchive, qint16& patientWalked, QString& error)
{
    toArchive = 0;
    qint16 result = BeginTransaction(error);
    if (result != 0)
        return result;
    RecordsetPtr selection;
    // Charges at Status 2 are left out. The order puts each patient's rows together, with the
    // latest service date first.
    result = OpenRecordset(selection,
                           QStringLiteral("SELECT * FROM PatientCharges WHERE [Status] <> 2 "
                                          "ORDER BY PatientId, ChargeRealDate DESC"),
                           error);
    QList<ChargeKey> older;
    // If OpenRecordset answered nonzero, nothing is marked and EndTransaction rolls back.
    if (result == 0) {
        bool firstRow = true;
        qint32 walked = 0;
        for (selection->MoveFirst(); !selection->EndOfFile(); selection->MoveNext()) {
            const ChargeKey key = ChargeKeyOfCurrentRow(*selection);
            // A patient's first row is the latest charge by date of service: it always stays.
            if (firstRow || key.patientId != walked) {
                walked = key.patientId;
                // patientWalked follows the patient being walked and is 0 for an id beyond 16
                // bits; after the loop it holds the last patient.
                HoldProgramId(walked, patientWalked);
                firstRow = false;
                continue;
            }
            const QDate serviceDate = selection->Field(QStringLiteral("ChargeRealDate")).toDate();
            // A charge without a valid service date is never archived, and one dated on until
            // itself stays. Example: one patient's rows 10, 5 and 1 days before until keep the
            // first row and archive the other two.
            if (serviceDate.isValid() && serviceDate < until)
                older.append(key);
        }
        // The count is of the charges chosen and is set even when marking them then fails.
        toArchive = qint32(older.size());
        // -1 leaves each charge's PrintLot as it was; Status 2 keeps the charge out of later
        // selections.
        result = setStatusOfAll(older, -1, 2, error);
    }
    EndTransaction(result, error);
    return result;
}

qint16 InsertChargeDiagnosis(qint32 patientId, const QDate& chargeDate, const QTime& chargeTime,
                             qint16 diagnosisCode, QString& error)
{
    // Diagnosis rows carry the charge's three key columns plus their DiagnosisCode.
    return insertDetail(QStringLiteral("ChargeDiagnosis"), QStringLiteral("DiagnosisCode"), patientId, chargeDate,
                        chargeTime, diagnosisCode, error);
}

qint16 DeleteChargeDiagnosis(qint32 patientId, const QDate& chargeDate, const QTime& chargeTime,
                             qint16 diagnosisCode, QString& error)
{
    // Answers 2 when no such diagnosis row was there to delete.
    return deleteDetail(QStringLiteral("ChargeDiagnosis"), QStringLiteral("DiagnosisCode"), patientId, chargeDate,
                        chargeTime, diagnosisCode, kNoRowDeleted, error);
}

qint16 InsertChargeProcedure(qint32 patientId, const QDate& chargeDate, const QTime& chargeTime,
                             qint16 procedureCode, QString& error)
{
    return insertDetail(QStringLiteral("ChargeProcedures"), QStringLiteral("ProcedureCode"), patientId, chargeDate,
                        chargeTime, procedureCode, error);
}

qint16 DeleteChargeProcedure(qint32 patientId, const QDate& chargeDate, const QTime& chargeTime,
                             qint16 procedureCode, QString& error)
{
    // Works like DeleteChargeDiagnosis, but gives its own text for a missing row, returned with 2.
    return deleteDetail(QStringLiteral("ChargeProcedures"), QStringLiteral("ProcedureCode"), patientId, chargeDate,
                        chargeTime, procedureCode, QStringLiteral("No records afected by the DELETE"), error);
}
