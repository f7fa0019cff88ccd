/*
 * Turns a QTreeWidget into a flat, multi-column list in which each column and each item carries a
 * text key in KeyRole. Widths are given in twips, and column positions count from 1 in visual
 * order. Columns are added one at a time with AddColumn, and item keys and check states are set
 * through the static helpers.
 */
#include "ListView.h"

#include "ContentSizing.h"
#include "Twips.h"

#include <QHeaderView>
#include <QKeyEvent>

ListView::ListView(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName("ListView1");
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setColumnCount(0);
    header()->setSectionsMovable(true);
    header()->setStretchLastSection(false);
    // A column shrunk to nothing is how a list hides it.
    header()->setMinimumSectionSize(0);
}

void ListView::AddColumn(const QString& key, const QString& caption, double widthTwips)
{
    // The new column takes the next logical index, so logical order is the order columns were
    // added in.
    const int column = columnCount();
    setColumnCount(column + 1);
    headerItem()->setText(column, caption);
    headerItem()->setData(column, KeyRole, key);
    SetColumnWidth(column, widthTwips);
    // A default width never cuts the heading; a column added at 0 stays hidden.
    if (widthTwips > 0 && header()->sectionSize(column) < HeadingWidth(*this, column))
        header()->resizeSection(column, HeadingWidth(*this, column));
}

QString ListView::ColumnKey(int column) const
{
    return headerItem()->data(column, KeyRole).toString();
}

int ListView::ColumnPosition(int column) const
{
    // A column shown leftmost returns 1, whatever its logical index.
    return header()->visualIndex(column) + 1;
}

void ListView::SetColumnPosition(int column, int position)
{
    // Out-of-range columns or positions are ignored; position 1 moves the column to the far left.
    if (column < 0 || column >= columnCount() || position < 1 || position > columnCount())
        return;
    header()->moveSection(header()->visualIndex(column), position - 1);
}

double ListView::ColumnWidth(int column) const
{
    return PixelsToTwips(header()->sectionSize(column));
}

void ListView::SetColumnWidth(int column, double widthTwips)
{
    // A negative width is treated as 0, which hides the column.
    header()->resizeSection(column, TwipsToPixels(widthTwips < 0 ? 0 : widthTwips));
}

int ListView::ColumnWithKey(const QString& key) const
{
    for (int column = 0; column < columnCount(); ++column) {
        if (ColumnKey(column) == key)
            return column;
    }
    return -1;
}

void ListView::SetCheckBoxes(bool shown)
{
    // Only records the flag: an item gets a check state only when SetItemChecked is later called
    // while it is on.
    checkBoxes_ = shown;
}

QString ListView::ItemKey(const QTreeWidgetItem& item)
{
    return item.data(0, KeyRole).toString();
}

void ListView::SetItemKey(QTreeWidgetItem& item, const QString& key)
{
    item.setData(0, KeyRole, key);
}

QString ListView::SubItemKey(const QTreeWidgetItem& item, int column)
{
    return item.data(column, KeyRole).toString();
}

void ListView::SetSubItemKey(QTreeWidgetItem& item, int column, const QString& key)
{
    item.setData(column, KeyRole, key);
}

void ListView::SetItemChecked(QTreeWidgetItem& item, bool checked) const
{
    if (checkBoxes_)
        item.setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

bool ListView::IsItemChecked(const QTreeWidgetItem& item)
{
    return item.data(0, Qt::CheckStateRole).toInt() == Qt::Checked;
}

QTreeWidgetItem* ListView::FindItem(const QString& key) const
{
    // Searches top-level items only and returns the first whose key matches, or null.
    for (int index = 0; index < topLevelItemCount(); ++index) {
        QTreeWidgetItem* item = topLevelItem(index);
        if (ItemKey(*item) == key)
            return item;
    }
    return nullptr;
}

void ListView::keyPressEvent(QKeyEvent* event)
{
    // A list the clerk cannot see acts on no key.
    if (!isVisible()) {
        event->ignore();
        return;
    }
    // The signals fire before the tree's own handling, and the key still reaches QTreeWidget, so
    // navigation and selection keep working.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit EnterPressed();
    else if (event->key() == Qt::Key_Delete)
        emit DeletePressed();
    QTreeWidget::keyPressEvent(event);
}
