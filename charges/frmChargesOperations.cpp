/*
 * The charges list's row operations: merging a charge the editor stored, deleting the selected
 * charges, opening the editor on a double click, and re-sorting by a clicked column. Each one
 * works on records_ and then repaints ListView1 from it, reaching an item's row through
 * ListItemPosition of the item's key. The charge key globals carry the charge from
 * MakeCurrentCharge through the editor to Insertado, so Insertado must run while they still name
 * the charge just stored.
 */
#include "frmCharges.h"

#include "AppGlobals.h"
#include "AsisRutinasRecordsets.h"
#include "BusyCursor.h"
#include "frmChargesRows.h"
#include "FormRegistry.h"
#include "ListViewRoutines.h"
#include "Messages.h"
#include "VNSQLCharges.h"

// Reads the charge the key globals name and merges it into the list: its row is overwritten when
// the list holds it, else it is appended.
void frmCharges::Insertado()
{
    BusyCursor busy;
    const AppGlobals& globals = Globals();
    const QString sql =
        StoredChargeQuery({globals.CurrentPatientId, globals.CurrentChargeDate, globals.CurrentChargeTime});
    RecordsetPtr charge;
    QString error;
    if (OpenRecordset(charge, sql, error) != 0) {
        ShowMessage(error, MessageButtons::Ok);
        return;
    }
    // A charge the database no longer holds leaves the list as it is.
    if (charge->RecordCount() == 0)
        return;
    charge->MoveFirst();
    if (!records_) {
        records_ = charge;  // the list's own query had failed: the charge starts a list
    } else if (MoveToCharge(*records_, ChargeKeyOfCurrentRow(*charge))) {
        OverwriteCurrentRow(*records_, *charge);
    } else {
        AppendCurrentRow(*records_, *charge);
    }
    ShowMergedRow(*ListView1, *records_);
}

void frmCharges::Eliminar()
{
    if (ShowMessage("Are you sure you want to delete the selected Charges?", MessageButtons::OkCancel) !=
        MessageAnswer::Ok)
        return;
    if (!records_)
        return;
    // From the last item up, so that deleted rows never shift the rows still to be visited.
    for (int index = ListView1->topLevelItemCount() - 1; index >= 0; --index) {
        const QTreeWidgetItem* item = ListView1->topLevelItem(index);
        if (!item->isSelected())
            continue;
        // The recordset is positioned on the item's row before MakeCurrentCharge reads the key
        // from it.
        records_->SetAbsolutePosition(ListItemPosition(ListView::ItemKey(*item)));
        ChargeKey key;
        // A patient id beyond 16 bits has already been reported; its row stays and the loop moves
        // on.
        if (!MakeCurrentCharge(*records_, key))
            continue;
        QString error;
        // Only a delete that succeeded removes the row; a failure is shown and the remaining
        // selected items are still handled.
        if (DeleteCharge(key.patientId, key.chargeDate, key.chargeTime, error) != 0)
            ShowMessage(error, MessageButtons::Ok);
        else
            records_->Delete();
    }
    FillListView(*ListView1, *records_);
    update();
}

void frmCharges::ListView1DblClick()
{
    QTreeWidgetItem* item = ListView1->currentItem();
    // When the current item is not selected, the first selected item is edited instead.
    if (!item || !item->isSelected()) {
        const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
        item = selected.isEmpty() ? nullptr : selected.first();
    }
    if (!item || !records_)
        return;
    records_->SetAbsolutePosition(ListItemPosition(ListView::ItemKey(*item)));
    // The position is kept before the editor runs, for DropRowIfNotStored on Cancel.
    const qint32 position = records_->AbsolutePosition();
    ChargeKey key;
    if (!MakeCurrentCharge(*records_, key) || !ShowDialogByName("frmEditCharge", this))
        return;
    // OK re-reads the charge under the key the editor's Save left; otherwise the row is checked
    // against the key as it was listed.
    if (Globals().DialogAccepted)
        Insertado();
    else
        DropRowIfNotStored(*records_, position, StoredChargeQuery(key), *ListView1);
}

void frmCharges::ListView1ColumnClick(int column)
{
    if (!records_)
        return;
    BusyCursor busy;
    // The new sort is derived from the current one and the clicked column's key.
    records_->SetSort(SortAfterColumnClick(records_->Sort(), ListView1->ColumnKey(column)));
    FillListView(*ListView1, *records_);
}
