/*
 * Keeps a chosen code, with the entry's text when the clerk picked it, and selects it again
 * without signals after the combo box is refilled.
 */
#include "KeptChoice.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <algorithm>

void KeptChoice::Keep(qint64 code)
{
    kept_ = true;
    code_ = code;
    text_.clear();
}

void KeptChoice::KeepShown(const QComboBox& list)
{
    const int entry = list.currentIndex();
    if (entry < 0)
        return;
    kept_ = true;
    code_ = list.itemData(entry).toLongLong();
    text_ = list.itemText(entry);
}

void KeptChoice::Show(QComboBox& list) const
{
    const QSignalBlocker quiet(list);
    list.setCurrentIndex(keptEntry(list));
}

int KeptChoice::keptEntry(const QComboBox& list) const
{
    if (!kept_)
        return 0;
    int firstWithCode = -1;
    for (int entry = 0; entry < list.count(); ++entry) {
        if (list.itemData(entry).toLongLong() != code_)
            continue;
        // A matching picked text wins over an earlier entry with the same code; a code kept from
        // loading has no text, so it takes its first entry.
        if (!text_.isEmpty() && list.itemText(entry) == text_)
            return entry;
        if (firstWithCode < 0)
            firstWithCode = entry;
    }
    return std::max(firstWithCode, 0);
}
