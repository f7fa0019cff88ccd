/*
 * Implements the dialog that picks one row. The constructor builds a type-ahead list from the
 * parameter columns and loads it at once. OK, a double-click or Cancel then writes the outcome
 * into the parameters' code global. List items are keyed by each row's absolute position in the
 * recordset, which is how a selected line is mapped back to its row.
 */
#include "SingleChoicePicker.h"

#include "AsisRutinasRecordsets.h"
#include "ListViewRoutines.h"
#include "Messages.h"
#include "TypeAheadListView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

SingleChoicePicker::SingleChoicePicker(SingleChoiceParameters parameters, QWidget* parent)
    : QDialog(parent), parameters_(std::move(parameters)), list_(new TypeAheadListView(this))
{
    setObjectName(parameters_.formName);
    setWindowTitle(parameters_.caption);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const ListColumn& column : parameters_.columns)
        list_->AddColumn(column.key, column.caption, column.widthTwips);

    auto* okButton = new QPushButton("Ok", this);
    okButton->setObjectName("btnOk");
    okButton->setDefault(true);
    auto* cancelButton = new QPushButton("Cancel", this);
    cancelButton->setObjectName("btnCancel");
    connect(okButton, &QPushButton::clicked, this, &SingleChoicePicker::okClicked);
    connect(cancelButton, &QPushButton::clicked, this, &SingleChoicePicker::reject);
    // A double-click runs the same checks as OK, so it too can be refused and leave the dialog
    // open.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &SingleChoicePicker::okClicked);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    load();
}

void SingleChoicePicker::load()
{
    QString error;
    // On a failed query the message is shown and the list stays empty, so OK then reports that
    // nothing is selected.
    if (OpenRecordset(rows_, parameters_.query(), error) != 0) {
        ShowMessage(error);
        return;
    }
    if (rows_->RecordCount() == 0)
        return;
    FillListView(*list_, *rows_);
    rows_->MoveFirst();
    // For example, codeField "Code" and a global holding 42 give the search "Code = 42". A code
    // found nowhere leaves no row selected.
    const QString preselection = parameters_.codeField + " = " + QString::number(parameters_.pickedCode.read());
    if (rows_->Find(preselection) && !rows_->EndOfFile()) {
        if (QTreeWidgetItem* item = list_->FindItem(ListItemKey(rows_->AbsolutePosition()))) {
            list_->setCurrentItem(item);
            list_->scrollToItem(item);
        }
    }
}

void SingleChoicePicker::okClicked()
{
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty() || !rows_ ||
        !rows_->SetAbsolutePosition(ListItemPosition(ListView::ItemKey(*selected.first())))) {
        ShowMessage(parameters_.nothingSelectedMessage);
        return;
    }
    if (!parameters_.pickedCode.take(rows_->Field(parameters_.codeField).toLongLong(), parameters_.recordName))
        return;
    if (parameters_.takeOtherResults)
        parameters_.takeOtherResults(*rows_);
    accept();
}

void SingleChoicePicker::reject()
{
    // Cancel, Escape and the close box all pass through here, so the global reads 0 afterwards
    // whatever was preselected.
    parameters_.pickedCode.take(0, parameters_.recordName);
    QDialog::reject();
}
