/*
 * Builds a charge's key from the PatientId, ChargeDate and ChargeTime fields of the recordset's
 * current row.
 */
#include "ChargeKey.h"

ChargeKey ChargeKeyOfCurrentRow(const Recordset& charges)
{
    return {charges.Field(QStringLiteral("PatientId")).toInt(),
            charges.Field(QStringLiteral("ChargeDate")).toDate(), charges.Field(QStringLiteral("ChargeTime")).toTime()};
}
