#pragma once
#include "ListView.h"
#include "Recordset.h"

#include <QString>
#include <QTreeWidgetItem>
#include <QWidget>

// The in-memory sub-lists of the edit dialogs (wards of a facility, covering doctors, a
// patient's history, a charge's codes, a patient's visiting doctors): each row's state lives
// in its field `checked` until OK writes it.
// Editors fill their sub-list with FillSubList and wire their remove button to
// ToggleSelectedLine.
enum RowState : qint16 {
    RowStored = 0,
    RowAdded = 1,    // inserted on OK
    RowRemoved = 2,  // deleted on OK; its line reads "*" and the text
    RowChanged = 3,  // updated on OK
};

// Shows the named dialog that adds to or changes the sub-list (ShowDialogByName), then gives
// the keyboard to the list: left on the button that opened the dialog, Enter would open it
// again instead of pressing the editor's Ok. False when no dialog has that name.
bool ShowSubListDialog(const QString& dialogName, QWidget* editor, ListView& list);

// FillListView, with the "*" in front of the line of every row marked for removal.
void FillSubList(ListView& list, Recordset& rows);

// The line the user chose: the current line when it is selected, else the first selected one;
// nullptr without a selection.
QTreeWidgetItem* SelectedLine(const ListView& list);

// Moves the recordset onto the row the line shows; false when it names no row.
bool PositionOnLine(Recordset& rows, const QTreeWidgetItem& line);

// Toggles the removal of the line's row: a row added in this dialog goes at once, a marked row
// is unmarked, any other row is marked. Lines are refilled after a row goes, so every key still
// names its row, and then nothing is selected, so a second press cannot mark a row the user
// did not choose.
void ToggleRowRemoval(ListView& list, QTreeWidgetItem& item, Recordset& rows);

// The remove button of every sub-list: ToggleRowRemoval on the selected line (nothing without
// one), then the keyboard goes back to the list, so that Enter presses the editor's Ok instead
// of the remove button again. Answers the row's state before the click, -1 without a selected
// line; a row that stays is left current.
qint16 ToggleSelectedLine(ListView& list, Recordset& rows);
