/*
 * Replaces the built-in type-ahead of the picker list with a prefix search over the first column
 * of the top-level rows. Keys typed within the application's keyboard input interval extend the
 * search, so "s" then "m" looks for "sm".
 */
#include "TypeAheadListView.h"

#include <QApplication>

void TypeAheadListView::keyboardSearch(const QString& search)
{
    const bool goesOn =
        sinceLastKey_.isValid() && !sinceLastKey_.hasExpired(QApplication::keyboardInputInterval());
    sinceLastKey_.start();
    typed_ = goesOn ? typed_ + search : search;
    for (int index = 0; index < topLevelItemCount(); ++index) {
        QTreeWidgetItem* item = topLevelItem(index);
        if (item->text(0).startsWith(typed_, Qt::CaseInsensitive)) {
            setCurrentItem(item);
            scrollToItem(item);
            return;
        }
    }
    clearSelection();
    setCurrentItem(nullptr);
}
