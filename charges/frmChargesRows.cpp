/*
 * Row helpers that the charges list and its operations share: the query of one charge by its key,
 * finding a charge's row, making a row's charge the current one, and the Ready test.
 */
#include "frmChargesRows.h"

#include "AppGlobals.h"
#include "ProgramIds.h"
#include "RecordsetValues.h"
#include "SqlLiterals.h"

QString StoredChargeQuery(const ChargeKey& key)
{
    // The key's date and time are placed between # delimiters and the patient id as a plain
    // number.
    return "SELECT * FROM ChargesDescriptive WHERE PatientId=" + QString::number(key.patientId) + " and ChargeDate=#" +
           SqlDateMonthFirst(key.chargeDate) + "# and ChargeTime=#" + SqlTime(key.chargeTime) + "#";
}

bool MoveToCharge(Recordset& charges, const ChargeKey& key)
{
    // The fields are looked up once: a list holds many thousand charges.
    const int patientField = charges.FieldIndex("PatientId");
    const int dateField = charges.FieldIndex("ChargeDate");
    const int timeField = charges.FieldIndex("ChargeTime");
    // A linear scan from the first row that stops on the first match, leaving it current.
    for (charges.MoveFirst(); !charges.EndOfFile(); charges.MoveNext()) {
        if (charges.Field(patientField).toInt() == key.patientId &&
            charges.Field(dateField).toDate() == key.chargeDate && charges.Field(timeField).toTime() == key.chargeTime)
            return true;
    }
    return false;
}

bool MakeCurrentCharge(const Recordset& charges, ChargeKey& key)
{
    key = ChargeKeyOfCurrentRow(charges);
    AppGlobals& globals = Globals();
    // The date and time globals change only after the patient id has been taken.
    if (!TakeProgramId(key.patientId, QStringLiteral("patient"), globals.CurrentPatientId))
        return false;
    globals.CurrentChargeDate = key.chargeDate;
    globals.CurrentChargeTime = key.chargeTime;
    return true;
}

bool IsReadyCharge(const Recordset& charges)
{
    const QVariant status = charges.Field("status");
    // Null is tested first because a Null would convert to 0 and count as Ready.
    return !recordsetvalues::isNull(status) && status.toInt() == 0;
}
