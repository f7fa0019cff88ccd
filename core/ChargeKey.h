#pragma once
#include "Recordset.h"

#include <QDate>
#include <QHashFunctions>
#include <QTime>
#include <QtGlobal>

// The key of a charge: patient, creation date and creation time. The patient id is kept as
// stored, so that a charge of a patient beyond the program's 16-bit ids (ProgramIds.h) is still
// found, posted and archived as itself.
struct ChargeKey {
    qint32 patientId = 0;
    QDate chargeDate;
    QTime chargeTime;

    bool operator==(const ChargeKey&) const = default;
};

inline size_t qHash(const ChargeKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.patientId, key.chargeDate, key.chargeTime);
}

// The key of the recordset's current row of charges.
ChargeKey ChargeKeyOfCurrentRow(const Recordset& charges);
