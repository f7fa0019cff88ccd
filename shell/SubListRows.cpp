/*
 * Keeps each sub-list row's removal state in its `checked` field and mirrors it on the line as a
 * leading "*". FillSubList refills the list through FillListView and then re-marks the lines. The
 * toggle routines first move the recordset onto the line's row through the position in its item
 * key. They then change the field and the line's text together, so the mark follows the field.
 */
#include "SubListRows.h"

#include "FormRegistry.h"
#include "ListViewRoutines.h"

namespace {

const QString kMark = QStringLiteral("*");

// Reads the current row's `checked` field. A Null or non-numeric value converts to 0, which is
// RowStored.
qint16 rowState(const Recordset& rows)
{
    return qint16(rows.Field("checked").toInt());
}

}  // namespace

bool ShowSubListDialog(const QString& dialogName, QWidget* editor, ListView& list)
{
    const bool shown = ShowDialogByName(dialogName, editor);
    list.setFocus(Qt::OtherFocusReason);
    return shown;
}

void FillSubList(ListView& list, Recordset& rows)
{
    FillListView(list, rows);
    for (int index = 0; index < list.topLevelItemCount(); ++index) {
        QTreeWidgetItem& item = *list.topLevelItem(index);
        // FillListView leaves the recordset past its last row, so each line moves it back by the
        // position in its key. A key that names no row leaves its line unmarked.
        if (rows.SetAbsolutePosition(ListItemPosition(ListView::ItemKey(item))) && rowState(rows) == RowRemoved)
            item.setText(0, kMark + item.text(0));
    }
}

QTreeWidgetItem* SelectedLine(const ListView& list)
{
    QTreeWidgetItem* current = list.currentItem();
    if (current && current->isSelected())
        return current;
    const QList<QTreeWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

bool PositionOnLine(Recordset& rows, const QTreeWidgetItem& line)
{
    return rows.SetAbsolutePosition(ListItemPosition(ListView::ItemKey(line)));
}

void ToggleRowRemoval(ListView& list, QTreeWidgetItem& item, Recordset& rows)
{
    if (!PositionOnLine(rows, item))
        return;
    switch (rowState(rows)) {
    case RowAdded:
        // An added row was never stored, so it simply leaves the recordset. The refill gives the
        // remaining lines keys that match their rows again.
        rows.Delete();
        FillSubList(list, rows);
        ClearListSelection(list);
        return;
    case RowRemoved:
        rows.SetField("checked", RowStored);
        rows.Update();
        // Drops the single "*" that marking put in front of the text.
        item.setText(0, item.text(0).mid(1));
        return;
    default:
        rows.SetField("checked", RowRemoved);
        rows.Update();
        item.setText(0, kMark + item.text(0));
        return;
    }
}

qint16 ToggleSelectedLine(ListView& list, Recordset& rows)
{
    // Left on the button the mouse pressed, Enter would toggle the row back.
    list.setFocus(Qt::OtherFocusReason);
    QTreeWidgetItem* line = SelectedLine(list);
    if (!line || !PositionOnLine(rows, *line))
        return -1;
    // Read before the toggle, because marking or unmarking rewrites the field and a deleted added
    // row has no field left to read.
    const qint16 before = rowState(rows);
    ToggleRowRemoval(list, *line, rows);
    return before;
}
