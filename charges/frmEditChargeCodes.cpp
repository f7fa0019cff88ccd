/*
 * Shows and edits the diagnosis and procedure codes attached to one charge. OpenCodeLists opens
 * both code recordsets under the charge's key and fills ListView1 and ListView2. AddCodes appends
 * the records a picker returns in PickedItems and marks each RowAdded in its "checked" field.
 * CodeListText joins the codes of every row not marked RowRemoved.
 */
#include "frmEditCharge.h"

#include "AsisRutinasRecordsets.h"
#include "FormRegistry.h"
#include "ListViewRoutines.h"
#include "Messages.h"
#include "SqlLiterals.h"
#include "SubListRows.h"

namespace {

// A picked record: a 5-character code and a 40-character description.
constexpr int kPickedCodeLength = 5;
// PickedItems is cut into slices of this length; the first kPickedCodeLength characters of a slice
// hold the code and the rest hold the description.
constexpr int kPickedRecordLength = 45;

// The list filled from the rows, with nothing selected.
void fillCodeList(ListView& list, Recordset& rows)
{
    FillSubList(list, rows);
    ClearListSelection(list);
}

bool openCodeRows(RecordsetPtr& rows, const QString& query, const QString& keyCondition, ListView& list)
{
    QString error;
    // On an open error the message is shown and the list keeps whatever it already held.
    if (OpenRecordset(rows, query + keyCondition, error) != 0) {
        ShowMessage(error);
        return false;
    }
    fillCodeList(list, *rows);
    return true;
}

}  // namespace

bool frmEditCharge::OpenCodeLists(qint16 patientId, const QDate& chargeDate, const QTime& chargeTime)
{
    // Starts with the bare patient number because each query ends in "PatientId=". For patient 7
    // it gives "7 and ChargeDate=#...# and ChargeTime=#...#".
    const QString keyCondition = QString::number(patientId) + " and ChargeDate=#" + SqlDateMonthFirst(chargeDate) +
                                 "# and ChargeTime=#" + SqlTime(chargeTime) + "#";
    // The && stops at the first failure, so a diagnosis error leaves the procedures unopened.
    return openCodeRows(rsChargeDiagnosis, "Select * From ChargeDiagnosisDescriptive Where PatientId=", keyCondition,
                        *ListView1) &&
           openCodeRows(rsChargeProcedures, "Select * From ChargeProceduresDescriptive Where PatientId=",
                        keyCondition, *ListView2);
}

void frmEditCharge::AddCodes(const QString& pickerName, Recordset& rows, const QString& codeField, ListView& list)
{
    // Cleared first, so that a picker that answers nothing adds nothing.
    PickedItems.clear();
    ShowSubListDialog(pickerName, this, list);
    // Integer division drops a trailing partial slice: 95 characters give 2 records, and the last
    // 5 characters are ignored.
    const qsizetype records = PickedItems.size() / kPickedRecordLength;
    for (qsizetype record = 0; record < records; ++record) {
        const QString picked = PickedItems.mid(record * kPickedRecordLength, kPickedRecordLength);
        rows.AddNew();
        // A code that is not a number, or that is out of the short range, is stored as 0.
        rows.SetField(codeField, picked.left(kPickedCodeLength).trimmed().toShort());
        rows.SetField("Description", picked.mid(kPickedCodeLength).trimmed());
        rows.SetField("checked", RowAdded);
        rows.Update();
    }
    fillCodeList(list, rows);
}

QString frmEditCharge::CodeListText(Recordset& rows, const QString& codeField)
{
    // The leading semicolon puts a semicolon on both sides of every code, as in ";12;345;". An
    // empty list gives ";".
    QString codes = ";";
    for (rows.MoveFirst(); !rows.EndOfFile(); rows.MoveNext()) {
        if (rows.Field("checked").toInt() != RowRemoved)
            codes += QString::number(rows.Field(codeField).toLongLong()) + ";";
    }
    return codes;
}
