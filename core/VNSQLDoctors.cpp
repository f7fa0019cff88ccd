/*
 * Keeps doctors and the doctors who cover them: one row in Doctors and link rows in
 * DoctorCoveringDoctors, both keyed by DoctorCode. InsertDoctor and UpdateDoctor write the row and
 * its links inside one transaction, and each passes its result to EndTransaction. UpdateDoctor
 * starts only while the stored doctor, links included (StoredDoctor), still matches the state the
 * editor loaded. DeleteDoctor is refused while a charge, an admitted patient, a visiting row or
 * another doctor's covering list still names the code.
 */
#include "VNSQLDoctors.h"

#include "RecordDeletion.h"
#include "SqlCodes.h"
#include "SqlExecution.h"
#include "SqlLiterals.h"
#include "StoredState.h"

RecordsetPtr GetDoctor(qint16 doctorCode)
{
    return ReadRecordset(QStringLiteral("SELECT * FROM Doctors") + QStringLiteral(" WHERE DoctorCode=")
                             + QString::number(doctorCode),
                         true, ReaderFailure::Silent);
}

RecordsetPtr GetDoctors()
{
    return ReadRecordset(QStringLiteral("SELECT * FROM Doctors"), false, ReaderFailure::Silent);
}

qint16 NextDoctorCode()
{
    return NextCodeBelow1000(QStringLiteral("Doctors"), QStringLiteral("DoctorCode"));
}

qint16 InsertDoctor(qint16& doctorCode, const QString& description, const QString& billingDoctorCode,
                    const QString& coveringList, QString& error)
{
    // The code is chosen before the transaction begins. A 0 means none was found, and that is
    // answered as a database error (1) without any transaction being opened.
    const qint16 newCode = NextDoctorCode();
    if (newCode == 0)
        return 1;
    qint16 result = BeginTransaction(error);
    if (result != 0)
        return result;
    const QString sql = QStringLiteral("INSERT INTO Doctors (DoctorCode, Description, BillingDoctorCode) VALUES (")
                        + QString::number(newCode) + QStringLiteral(", ") + QStringLiteral("'")
                        + SqlQuotesDoubled(description) + QStringLiteral("',") + QStringLiteral("'")
                        + SqlQuotesDoubled(billingDoctorCode) + QStringLiteral("'") + QStringLiteral(")");
    result = ExecuteStatement(sql, QString(), error);
    if (result == 0) {
        // Captures newCode by reference. WalkCodeList calls it once for each code in the list,
        // inside the transaction opened above.
        const CodeAction insertLink = [&](qint16 code, QString& detailError) {
            return InsertCoveringDoctor(newCode, code, detailError);
        };
        // Any covering link that fails makes the result 2, the answer for a detail row failing on
        // insert, even though the doctor row itself was written.
        if (WalkCodeList(coveringList, insertLink, error) != 0)
            result = 2;
    }
    EndTransaction(result, error);
    // Checked after EndTransaction, so the caller's doctorCode is set only when the result is
    // still 0 after it.
    if (result == 0)
        doctorCode = newCode;
    return result;
}

StoredRecord StoredDoctor(qint16 doctorCode)
{
    StoredRecord doctor = StoredRow(QStringLiteral("doctor"), QStringLiteral("Doctors"), QStringLiteral("DoctorCode"),
                                    doctorCode);
    // The links are part of the compared state. They are ordered by CoveringDoctorCode so that
    // both reads list the same links in the same order.
    doctor.queries << QStringLiteral("SELECT * FROM DoctorCoveringDoctors WHERE DoctorCode=")
                          + QString::number(doctorCode) + QStringLiteral(" ORDER BY CoveringDoctorCode");
    return doctor;
}

qint16 UpdateDoctor(qint16 doctorCode, const QString& description, const QString& billingDoctorCode,
                    const QString& coveringList, const StoredState& loaded, QString& error)
{
    // A nonzero answer (doctor changed since loaded, or a database error) returns at once, without
    // EndTransaction.
    qint16 result = BeginUnlessChanged(StoredDoctor(doctorCode), loaded, error);
    if (result != 0)
        return result;
    // Read inside the transaction, which holds the write lock: these are the links reconciled.
    const RecordsetPtr storedLinks = GetCoveringDoctors(doctorCode);

    const CodeAction deleteLink = [&](qint16 code, QString& detailError) {
        return DeleteCoveringDoctor(doctorCode, code, detailError);
    };
    const CodeAction insertLink = [&](qint16 code, QString& detailError) {
        return InsertCoveringDoctor(doctorCode, code, detailError);
    };
    // Brings the stored CoveringDoctorCode values in line with coveringList through the two
    // actions. Any failure gives 3 and skips the doctor row update below.
    if (ReconcileCodeList(storedLinks, QStringLiteral("CoveringDoctorCode"), coveringList, deleteLink, insertLink,
                          error)
        != 0)
        result = 3;

    if (result == 0) {
        const QString sql = QStringLiteral("UPDATE Doctors SET") + QStringLiteral(" Description='")
                            + SqlQuotesDoubled(description) + QStringLiteral("'")
                            + QStringLiteral(", BillingDoctorCode='") + SqlQuotesDoubled(billingDoctorCode)
                            + QStringLiteral("'") + QStringLiteral(" WHERE DoctorCode = ")
                            + QString::number(doctorCode);
        // The row is updated only after the links are reconciled, so a link failure never leaves a
        // changed description behind it.
        result = ExecuteStatement(sql, kNoRowUpdated, error);
    }
    EndTransaction(result, error);
    return result;
}

qint16 DeleteDoctor(qint16 doctorCode, QString& error)
{
    // Each use gives a table, a condition with the code in %1, and the verb and singular and
    // plural nouns for the refusal text. DoctorCode <> %1 keeps a doctor listed as covering
    // himself from blocking. His own links are named under owned, not under uses.
    return DeleteUnlessInUse(
        {.record = QStringLiteral("doctor"),
         .statement = QStringLiteral("DELETE FROM Doctors") + QStringLiteral(" WHERE DoctorCode = ")
                      + QString::number(doctorCode),
         .code = doctorCode,
         .uses = {
             {QStringLiteral("PatientCharges"), QStringLiteral("DoctorCode = %1"), QStringLiteral("has"),
              QStringLiteral("charge"), QStringLiteral("charges")},
             {QStringLiteral("PatientCharges"), QStringLiteral("ReferDoctorCode = %1"),
              QStringLiteral("is the referring doctor of"), QStringLiteral("charge"), QStringLiteral("charges")},
             {QStringLiteral("Patient"), QStringLiteral("InDoctorCode = %1"), QStringLiteral("attends"),
              QStringLiteral("admitted patient"), QStringLiteral("admitted patients")},
             {QStringLiteral("PatientDoctors"), QStringLiteral("DoctorCode = %1"), QStringLiteral("visits"),
              QStringLiteral("patient"), QStringLiteral("patients")},
             {QStringLiteral("DoctorCoveringDoctors"), QStringLiteral("CoveringDoctorCode = %1 AND DoctorCode <> %1"),
              QStringLiteral("is the covering doctor of"),
              QStringLiteral("other doctor (listed under that doctor's \"Doctors covered\")"),
              QStringLiteral("other doctors (listed under their \"Doctors covered\")")},
         },
         .owned = {{QStringLiteral("DoctorCoveringDoctors"), QStringLiteral("DoctorCode")}}},
        error);
}

qint16 InsertCoveringDoctor(qint16 doctorCode, qint16 coveringDoctorCode, QString& error)
{
    const QString sql = QStringLiteral("INSERT INTO DoctorCoveringDoctors (DoctorCode, CoveringDoctorCode) VALUES (")
                        + QString::number(doctorCode) + QStringLiteral(", ") + QString::number(coveringDoctorCode)
                        + QStringLiteral(")");
    // Runs in whatever transaction is open. InsertDoctor and UpdateDoctor call it from inside
    // theirs.
    return ExecuteStatement(sql, QString(), error);
}

qint16 DeleteCoveringDoctor(qint16 doctorCode, qint16 coveringDoctorCode, QString& error)
{
    const QString sql = QStringLiteral("DELETE FROM DoctorCoveringDoctors") + QStringLiteral(" WHERE DoctorCode = ")
                        + QString::number(doctorCode) + QStringLiteral(" and CoveringDoctorCode = ")
                        + QString::number(coveringDoctorCode);
    // Unlike the insert, this goes through ExecuteInTransaction, with kNoRowDeleted for a link
    // that matches no row.
    return ExecuteInTransaction(sql, kNoRowDeleted, error);
}

RecordsetPtr GetCoveringDoctors(qint16 doctorCode)
{
    // Unordered, unlike the query in StoredDoctor. UpdateDoctor reads it only to reconcile the
    // links.
    return ReadRecordset(QStringLiteral("SELECT * FROM DoctorCoveringDoctors where DoctorCode= ")
                             + QString::number(doctorCode),
                         false, ReaderFailure::Silent);
}
