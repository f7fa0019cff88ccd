/*
 * Fills a ListView from a Recordset and keeps the two in step. FillListView builds one lazy
 * RowItem per row, sharing a single FieldMap, and keys each item by its 1-based row position
 * through ListItemKey. ShowMergedRow and RefreshListRow update one re-read row, rebuilding the
 * whole list when the items no longer mirror the recordset. DropRowIfNotStored removes a row whose
 * record is gone. Column layout is saved and loaded as settings, and SortAfterColumnClick reorders
 * a sort string.
 */
#include "ListViewRoutines.h"

#include "AsisRutinasRecordsets.h"
#include "BusyCursor.h"
#include "Messages.h"
#include "RecordsetValues.h"
#include "UserSettings.h"
#include "ViewFileFormat.h"

#include <QDate>
#include <QDateTime>
#include <QHeaderView>
#include <QTime>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const char* const kApplication = "Vantora";

// Where each column's field and the `checked` field sit in the recordset, found once per fill.
struct FieldMap {
    std::vector<int> columnFields;  // -1: no key, or no such field
    std::vector<bool> columnHasKey;
    int checkedField = -1;
};

// Each column's key is looked up by name once, so the fill loop and RowItem::data index fields
// directly.
FieldMap mapFields(const ListView& list, const Recordset& recordset)
{
    FieldMap map;
    for (int column = 0; column < list.columnCount(); ++column) {
        const QString key = list.ColumnKey(column);
        map.columnHasKey.push_back(!key.isEmpty());
        map.columnFields.push_back(key.isEmpty() ? -1 : recordset.FieldIndex(key));
    }
    map.checkedField = recordset.FieldIndex("checked");
    return map;
}

// A row's `checked` field marks its item when it holds 1.
bool isChecked(const QVariant& checked)
{
    // A null value or any number other than 1, such as 2 or -1, leaves the item unchecked.
    return !recordsetvalues::isNull(checked) && checked.toLongLong() == 1;
}

QString fieldText(const Recordset& recordset, int field)
{
    return field < 0 ? QString() : ListValueText(recordset.Field(field));
}

void fillItem(const ListView& list, QTreeWidgetItem& item, const Recordset& recordset, const FieldMap& map)
{
    // Setting the check state does nothing unless the list shows check boxes.
    list.SetItemChecked(item, map.checkedField >= 0 && isChecked(recordset.Field(map.checkedField)));
    ListView::SetItemKey(item, ListItemKey(recordset.AbsolutePosition()));
    if (map.columnFields.empty())
        return;
    item.setText(0, fieldText(recordset, map.columnFields[0]));
    for (std::size_t column = 1; column < map.columnFields.size(); ++column) {
        const int index = int(column);
        if (map.columnHasKey[column]) {
            // A keyed sub-item gets the key of its column index plus one: the column at index 2
            // gets "K0000000003".
            ListView::SetSubItemKey(item, index, ListItemKey(index + 1));
            item.setText(index, fieldText(recordset, map.columnFields[column]));
        } else {
            item.setText(index, QString());
        }
    }
}

bool rowChecked(const Recordset::RowValues& row, const FieldMap& map)
{
    return map.checkedField >= 0 && isChecked(row[std::size_t(map.checkedField)]);
}

// An item that shows one recordset row as it stands: its cells become text only when drawn or
// read, so a list of many thousand rows holds no copy of them. Texts or keys set on the item
// take precedence.
class RowItem final : public QTreeWidgetItem {
public:
    RowItem(std::shared_ptr<const Recordset::RowValues> row, qint32 position, std::shared_ptr<const FieldMap> map)
        : QTreeWidgetItem(UserType), row_(std::move(row)), map_(std::move(map)), position_(position)
    {
    }

    QVariant data(int column, int role) const override
    {
        // Texts, keys or check states set on the item come back first; a column beyond the map has
        // nothing else to show.
        QVariant stored = QTreeWidgetItem::data(column, role);
        if (stored.isValid() || column < 0 || std::size_t(column) >= map_->columnFields.size())
            return stored;
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            const int field = map_->columnFields[std::size_t(column)];
            // The value becomes text on each call, so a row overwritten in place shows its new
            // values at the next redraw.
            return field < 0 ? QString() : ListValueText((*row_)[std::size_t(field)]);
        }
        if (role == ListView::KeyRole) {
            // Key roles mirror fillItem: column 0 holds the row position, a keyed column its index
            // plus one.
            if (column == 0)
                return ListItemKey(position_);
            if (map_->columnHasKey[std::size_t(column)])
                return ListItemKey(column + 1);
        }
        return stored;
    }

    const Recordset::RowValues* row() const { return row_.get(); }
    const std::shared_ptr<const FieldMap>& fieldMap() const { return map_; }

private:
    std::shared_ptr<const Recordset::RowValues> row_;
    std::shared_ptr<const FieldMap> map_;
    qint32 position_;
};

RowItem* newRowItem(const ListView& list, const Recordset& recordset, qint32 position,
                    const std::shared_ptr<const FieldMap>& map)
{
    auto* item = new RowItem(recordset.RowAt(position), position, map);
    if (list.CheckBoxes())
        list.SetItemChecked(*item, rowChecked(*item->row(), *map));
    return item;
}

// Whether the items are the recordset's rows in view order, but for a row appended last that
// has no item yet.
bool showsRowsOf(const ListView& list, const Recordset& recordset)
{
    const int items = list.topLevelItemCount();
    // A list one item short is accepted so ShowMergedRow can add the row just appended.
    if (items != recordset.RecordCount() && items != recordset.RecordCount() - 1)
        return false;
    for (int index = 0; index < items; ++index) {
        const QTreeWidgetItem* item = list.topLevelItem(index);
        // Each item must be a RowItem holding the same row object RowAt returns for its position;
        // the type check is what makes the cast valid.
        if (item->type() != QTreeWidgetItem::UserType ||
            static_cast<const RowItem*>(item)->row() != recordset.RowAt(index + 1).get())
            return false;
    }
    return true;
}

// The column of the sort's leading field shows the (always ascending) sort indicator.
void showSortIndicator(ListView& list, const QString& sort)
{
    // Only the part before the first comma counts, trimmed: "DateOfBirth,Names" gives
    // "DateOfBirth" and " Description " gives "Description".
    const QString leading = sort.section(QLatin1Char(','), 0, 0).trimmed();
    int column = -1;
    for (int candidate = 0; candidate < list.columnCount() && !leading.isEmpty(); ++candidate) {
        if (list.ColumnKey(candidate).compare(leading, Qt::CaseInsensitive) == 0) {
            column = candidate;
            break;
        }
    }
    // An empty sort, or one whose leading field has no column, hides the indicator.
    list.header()->setSortIndicatorShown(column >= 0);
    if (column >= 0)
        list.header()->setSortIndicator(column, Qt::AscendingOrder);
}

// Reads a stored number; false (value untouched) when the text is no number.
bool readNumber(const QString& section, const QString& key, double& value)
{
    const QString stored = GetSetting(kApplication, section, key, QString::number(value));
    bool ok = false;
    const double number = stored.trimmed().toDouble(&ok);
    if (ok)
        value = number;
    return ok;
}

RecordsetPtr emptyRecordsetLike(const Recordset& model)
{
    // Only field names and types are copied; the new recordset has no rows.
    std::vector<RecordsetColumn> columns;
    for (int field = 0; field < model.FieldCount(); ++field)
        columns.push_back({model.FieldName(field), model.FieldType(field)});
    return std::make_shared<Recordset>(std::move(columns));
}

}  // namespace

QString ListItemKey(qint32 position)
{
    // Position 7 gives "K0000000007"; the fixed width makes keys sort as text in position order.
    return QStringLiteral("K%1").arg(position, 10, 10, QChar(u'0'));
}

qint32 ListItemPosition(const QString& key)
{
    // Only the last ten characters are read, so "K0000000007" gives 7; text that is not a number
    // gives 0.
    return key.right(10).toInt();
}

QString ListValueText(const QVariant& value)
{
    // Nulls show as empty text, and dates and times use month/day/year and 24-hour forms. Every
    // other type goes to ReportValueText.
    if (recordsetvalues::isNull(value))
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(u"MM/dd/yyyy");
    case QMetaType::QTime:
        return value.toTime().toString(u"HH:mm:ss");
    case QMetaType::QDateTime:
        return value.toDateTime().toString(u"MM/dd/yyyy HH:mm:ss");
    default:
        return ReportValueText(value);
    }
}

bool LoadColumnSettings(ListView& list, const QString& section)
{
    // A stored text that is not a number keeps the current value and makes the function return
    // false; the other columns are still read.
    bool allRead = true;
    std::vector<std::pair<int, int>> positions;  // (position, column)
    for (int column = 0; column < list.columnCount(); ++column) {
        const QString key = list.ColumnKey(column);
        double position = list.ColumnPosition(column);
        // A column keyed "Names" reads "NamesPosition" and "NamesWidth" from the section.
        if (readNumber(section, key + "Position", position))
            positions.emplace_back(int(position), column);
        else
            allRead = false;
        double width = list.ColumnWidth(column);
        if (readNumber(section, key + "Width", width))
            list.SetColumnWidth(column, width);
        else
            allRead = false;
    }
    // Placing the leftmost first keeps each later move from shifting the ones placed before.
    std::stable_sort(positions.begin(), positions.end());
    for (const auto& [position, column] : positions)
        list.SetColumnPosition(column, position);
    return allRead;
}

void SaveColumnSettings(ListView& list, const QString& section)
{
    for (int column = 0; column < list.columnCount(); ++column) {
        const QString key = list.ColumnKey(column);
        // Positions are saved 1-based and widths in twips, the forms LoadColumnSettings reads
        // back.
        SaveSetting(kApplication, section, key + "Position", QString::number(list.ColumnPosition(column)));
        SaveSetting(kApplication, section, key + "Width", QString::number(list.ColumnWidth(column)));
    }
}

void ClearListSelection(ListView& list)
{
    list.clearSelection();
}

void FillListItem(ListView& list, QTreeWidgetItem& item, const Recordset& recordset)
{
    fillItem(list, item, recordset, mapFields(list, recordset));
}

void FillListView(ListView& list, Recordset& recordset)
{
    BusyCursor busy;
    // Nothing is drawn while the list fills, so a long list is drawn once.
    const bool updating = list.updatesEnabled();
    list.setUpdatesEnabled(false);
    list.clear();
    const qint32 count = recordset.RecordCount();
    // An empty recordset leaves the list empty, with no current item.
    if (count > 0) {
        const auto map = std::make_shared<const FieldMap>(mapFields(list, recordset));
        QList<QTreeWidgetItem*> items;
        items.reserve(count);
        for (qint32 position = 1; position <= count; ++position)
            items.append(newRowItem(list, recordset, position, map));
        list.addTopLevelItems(items);
        // The first row is made current and selected, and the recordset is then left past its last
        // row.
        list.setCurrentItem(items.first());
        items.first()->setSelected(true);
        recordset.SetAbsolutePosition(count);
        recordset.MoveNext();
    }
    showSortIndicator(list, recordset.Sort());
    // The earlier update state is restored rather than forced on, so a caller that had updates off
    // keeps them off.
    list.setUpdatesEnabled(updating);
}

void ShowMergedRow(ListView& list, Recordset& recordset)
{
    const qint32 position = recordset.AbsolutePosition();
    // Positions count from 1, so 0 names no row to merge and the list is rebuilt instead.
    if (position == 0) {
        FillListView(list, recordset);
        return;
    }
    if (!showsRowsOf(list, recordset)) {
        FillListView(list, recordset);
    } else if (list.topLevelItemCount() < position) {
        const auto& map = list.topLevelItemCount() > 0
                              ? static_cast<const RowItem*>(list.topLevelItem(0))->fieldMap()
                              : std::make_shared<const FieldMap>(mapFields(list, recordset));
        list.addTopLevelItem(newRowItem(list, recordset, position, map));
    } else {
        // The row was overwritten in place: its item shows the new values once redrawn.
        const auto* item = static_cast<const RowItem*>(list.topLevelItem(position - 1));
        if (list.CheckBoxes())
            list.SetItemChecked(*list.topLevelItem(position - 1), rowChecked(*item->row(), *item->fieldMap()));
        list.viewport()->update();
    }
    // Puts the recordset back on the merged row, since a full refill leaves it past the end.
    recordset.SetAbsolutePosition(position);
    ClearListSelection(list);
    if (QTreeWidgetItem* item = list.topLevelItem(position - 1)) {
        // NoUpdate keeps setCurrentItem from changing the selection, so only this row ends up
        // selected before it is scrolled into view.
        list.setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        item->setSelected(true);
        list.scrollToItem(item);
    }
}

void RefreshListRow(RecordsetPtr& recordset, const QString& baseQuery, const QString& criteria, ListView& list)
{
    BusyCursor busy;
    RecordsetPtr reread;
    QString error;
    // The criteria are appended after a space to the base query, and the same text later finds the
    // row in the list's recordset.
    if (OpenRecordset(reread, baseQuery + " " + criteria, error) != 0) {
        ShowMessage(error, MessageButtons::Ok);
        return;
    }
    // When the re-read finds nothing, the list and recordset stay as they are.
    if (reread->RecordCount() == 0)
        return;
    reread->MoveFirst();
    if (!recordset)
        recordset = emptyRecordsetLike(*reread);  // the list's own query had failed
    if (recordset->RecordCount() > 0) {
        recordset->MoveFirst();
        recordset->Find(criteria);
    }
    // A row not found is appended and one found is overwritten in place; ShowMergedRow then adds
    // or redraws its item.
    if (recordset->EndOfFile())
        AppendCurrentRow(*recordset, *reread);
    else
        OverwriteCurrentRow(*recordset, *reread);
    ShowMergedRow(list, *recordset);
}

void DropRowIfNotStored(Recordset& recordset, qint32 position, const QString& query, ListView& list)
{
    RecordsetPtr stored;
    QString error;
    if (OpenRecordset(stored, query, error) != 0) {
        ShowMessage(error, MessageButtons::Ok);
        return;
    }
    // A query that still returns rows means the record exists, so nothing is removed; an invalid
    // position also leaves everything as it is.
    if (stored->RecordCount() > 0 || !recordset.SetAbsolutePosition(position))
        return;
    recordset.Delete();
    // The list is rebuilt whole, since every later item's key holds a position that has now
    // shifted.
    FillListView(list, recordset);
}

QString SortAfterColumnClick(const QString& sort, const QString& key, bool delimited)
{
    // When delimited, the key is padded with spaces, so "Description" is not found inside "
    // TypeDescription ".
    const QString sortKey = delimited ? " " + key + " " : key;
    const qsizetype found = sort.indexOf(sortKey);
    // A key found later moves to the front and the comma before it goes: "DateOfBirth,Names" with
    // key "Names" becomes "Names,DateOfBirth".
    if (found > 0)
        return sortKey + "," + sort.left(found - 1) + sort.mid(found + sortKey.size());
    if (found == 0)
        return sort;
    // A key not yet in the sort goes in front of it, or stands alone when the sort is empty.
    return sort.isEmpty() ? sortKey : sortKey + "," + sort;
}
