/*
 * Shows one recordset as a list for the main window's current filter, and carries out the list
 * commands the main window asks for. The constructor adds the columns, ties the header, mouse and
 * keys to sorting, editing and deleting, then restores the column layout and the saved filter; the
 * destructor saves them again. Refresca reads the filter back from the main window, opens its SQL
 * and fills the view. Editing, deleting and printing all work through the same recordset: an
 * item's key gives a position in it, its key field sets the current-code global, and a dialog or
 * delete routine then acts on that code.
 */
#include "ListForm.h"

#include "ApoyoImpresion.h"
#include "ApplicationTitle.h"
#include "BusyCursor.h"
#include "AsisRutinasRecordsets.h"
#include "FormRegistry.h"
#include "ListViewRoutines.h"
#include "Messages.h"
#include "UserSettings.h"
#include "ViewerCommandLine.h"

#include <QHeaderView>
#include <QMetaObject>

#include <algorithm>
#include <cmath>

namespace {

const QString kActiveFilter = QStringLiteral("ActiveFilter");

qint16 mainWindowFilter()
{
    QObject* mainForm = Globals().MainForm;
    // No main form means filter 0; a FiltroActual value that is not a number also reads as 0.
    return mainForm ? qint16(mainForm->property("FiltroActual").toInt()) : qint16(0);
}

void checkMainWindowFilter(qint16 filter)
{
    // Runs ActivaFiltro at once, before returning; without a main form nothing happens, and a
    // failed invoke is ignored.
    if (QObject* mainForm = Globals().MainForm)
        QMetaObject::invokeMethod(mainForm, "ActivaFiltro", Qt::DirectConnection, Q_ARG(qint16, filter));
}

}  // namespace

ListForm::ListForm(ListFormParameters parameters, QWidget* parent)
    : QWidget(parent), parameters_(std::move(parameters)), list_(new ListView(this))
{
    setObjectName(parameters_.formName);
    setWindowTitle(parameters_.caption);
    for (const ListColumn& column : parameters_.columns)
        list_->AddColumn(column.key, column.caption, column.widthTwips);
    list_->header()->setSectionsClickable(true);
    connect(list_->header(), &QHeaderView::sectionClicked, this, &ListForm::columnClicked);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &ListForm::itemDoubleClicked);
    // The keyboard does what the mouse and the toolbar do.
    connect(list_, &ListView::EnterPressed, this, &ListForm::itemDoubleClicked);
    connect(list_, &ListView::DeletePressed, this, &ListForm::Eliminar);
    // Run from the base constructor, so the layout and filter are restored before any derived
    // constructor body runs.
    load();
}

ListForm::~ListForm()
{
    unload();
}

void ListForm::load()
{
    LoadColumnSettings(*list_, parameters_.settingsSection);
    // A stored filter that is no number counts as the first filter.
    filterMember_ = qint16(GetSetting(kApplicationTitle, parameters_.settingsSection, kActiveFilter, "0").toInt());
    // The main window now holds the saved filter, and Refresca reads it back from there rather
    // than using filterMember_.
    checkMainWindowFilter(filterMember_);
}

void ListForm::unload()
{
    SaveColumnSettings(*list_, parameters_.settingsSection);
    releaseRows();
    // A list that does not save its filter leaves the stored value as it was.
    if (parameters_.savesActiveFilter)
        SaveSetting(kApplicationTitle, parameters_.settingsSection, kActiveFilter, QString::number(filterMember_));
}

void ListForm::releaseRows()
{
    rows_.reset();
}

void ListForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    list_->setGeometry(contentsRect());
}

bool ListForm::queryOfFilter(qint16 filter, QString& sql, QString& initialSort) const
{
    // The first filter with that number wins; without one, Refresca returns with rows_ still null,
    // so sorting and printing do nothing.
    for (const ListFilter& candidate : parameters_.filters) {
        if (candidate.number == filter) {
            sql = candidate.sql;
            initialSort = candidate.initialSort;
            return true;
        }
    }
    return false;
}

void ListForm::Refresca()
{
    BusyCursor busy;
    releaseRows();
    filterMember_ = mainWindowFilter();
    QString sql;
    QString initialSort;
    if (!queryOfFilter(filterMember_, sql, initialSort))
        return;
    QString error;
    if (OpenRecordset(rows_, sql, error) != 0) {
        ShowMessage(error);
        return;
    }
    // The result of the initial sort is not checked, unlike the sort from a column click.
    rows_->SetSort(initialSort);
    FillListView(*list_, *rows_);
}

void ListForm::refill()
{
    if (rows_)
        FillListView(*list_, *rows_);
}

void ListForm::columnClicked(int column)
{
    if (!rows_)
        return;
    BusyCursor busy;
    const QString sort = SortAfterColumnClick(rows_->Sort(), list_->ColumnKey(column), parameters_.delimitedSortKeys);
    // A sort that is refused is reported, and the list is still refilled from the recordset as it
    // is.
    if (!rows_->SetSort(sort))
        ShowMessage(rows_->LastError());
    FillListView(*list_, *rows_);
}

bool ListForm::positionOn(const QTreeWidgetItem& item)
{
    // False without a recordset, or when the item's key gives no position the recordset accepts.
    return rows_ && rows_->SetAbsolutePosition(ListItemPosition(ListView::ItemKey(item)));
}

QList<QTreeWidgetItem*> ListForm::selectedItemsFromLast() const
{
    QList<QTreeWidgetItem*> selected;
    for (int index = list_->topLevelItemCount() - 1; index >= 0; --index) {
        QTreeWidgetItem* item = list_->topLevelItem(index);
        if (item->isSelected())
            selected.append(item);
    }
    return selected;
}

bool ListForm::takeCurrentCode()
{
    return parameters_.currentCode.take(rows_->Field(parameters_.keyField).toLongLong(), parameters_.recordName);
}

void ListForm::itemDoubleClicked()
{
    // The current item counts only while it is selected; otherwise the first selected item is
    // used, and with none nothing happens.
    QTreeWidgetItem* item = list_->currentItem();
    if (!item || !item->isSelected()) {
        const QList<QTreeWidgetItem*> selected = list_->selectedItems();
        item = selected.isEmpty() ? nullptr : selected.first();
    }
    if (!item || !positionOn(*item))
        return;
    // Kept before the dialog runs, because the dialog may move the recordset or change the current
    // code.
    const qint32 position = rows_->AbsolutePosition();
    if (!takeCurrentCode())
        return;
    ShowDialogByName(parameters_.editDialog, this);
    // The dialog leaves DialogAccepted true on OK; on any other close, the row at the saved
    // position is checked against the row query for the current code.
    if (Globals().DialogAccepted)
        Insertado();
    else
        DropRowIfNotStored(*rows_, position, parameters_.rowQuery + currentRecordCriteria(), *list_);
}

QString ListForm::currentRecordCriteria() const
{
    // With keyField "Code" and a current code of 42 this gives "Code=42".
    return parameters_.keyField + "=" + QString::number(parameters_.currentCode.read());
}

void ListForm::Insertado()
{
    RefreshListRow(rows_, parameters_.rowQuery, currentRecordCriteria(), *list_);
}

qint16 ListForm::deleteCurrentRecord(QString& error)
{
    return parameters_.deleteRoutine(parameters_.currentCode.read(), error);
}

void ListForm::Eliminar()
{
    // One confirmation covers all selected rows; any answer other than Ok stops before anything is
    // deleted.
    if (ShowMessage(parameters_.deletePrompt, MessageButtons::OkCancel) != MessageAnswer::Ok)
        return;
    for (QTreeWidgetItem* item : selectedItemsFromLast()) {
        // A row that cannot be positioned, or whose code the global refuses, is skipped and the
        // loop goes on.
        if (!positionOn(*item) || !takeCurrentCode())
            continue;
        QString error;
        // A nonzero result keeps the row in the recordset and shows the error; zero deletes the
        // recordset row.
        if (deleteCurrentRecord(error) != 0)
            ShowMessage(error);
        else
            rows_->Delete();
    }
    // The view is refilled once, after every selected row has been handled.
    refill();
    update();
}

QString ListForm::reportTitle() const
{
    QString name;
    for (const ListFilter& filter : parameters_.filters) {
        // The last filter with the number wins; none gives an empty name, so prefix "Patients ("
        // becomes "Patients ()".
        if (filter.number == filterMember_)
            name = filter.reportName;
    }
    return parameters_.reportTitlePrefix + name + ")";
}

void ListForm::Imprimir()
{
    if (!rows_)
        return;
    // Columns in the order shown; a column shrunk to nothing is left out.
    std::vector<std::pair<int, int>> shown;  // (position, column)
    for (int column = 0; column < list_->columnCount(); ++column)
        shown.emplace_back(list_->ColumnPosition(column), column);
    // Pairs sort by display position, so a column dragged to the front prints first whatever its
    // index.
    std::sort(shown.begin(), shown.end());
    QString headings;
    QString fields;
    for (const auto& [position, column] : shown) {
        const int widthTwips = int(std::lround(list_->ColumnWidth(column)));
        // A width that rounds to zero or less leaves the column out of both the headings and the
        // fields.
        if (widthTwips <= 0)
            continue;
        const QString width = ColumnSpecificationWidth(widthTwips);
        // Each column adds "text,width;" to the headings and "key,width;" to the fields, with the
        // same width in both.
        headings += list_->headerItem()->text(column) + "," + width + ";";
        fields += list_->ColumnKey(column) + "," + width + ";";
    }
    QString error;
    BusyCursor busy(kPrintingStatus);
    if (!PrintRecordset(*rows_, ViewFilePath(parameters_.viewFileName), Globals().PrintPageWidth,
                        Globals().PrintPageHeight, Globals().ReportHeading, reportTitle(), QString(), headings,
                        fields, error))
        ShowMessage(error);
}
