#pragma once
#include <QString>
#include <QtGlobal>

class QComboBox;

// The choice that a drop-down list of the charge editor keeps through every refill of the
// list: the entry the clerk picked last, or a code that loading knows (the stored charge's).
// Each entry of the list carries its code as item data. The list shows the kept choice
// whenever it holds it: the entry picked (of several with one code, as a doctor's own entry
// and his covering entries, the one picked), else the first entry with the code; else the
// list's first entry.
class KeptChoice {
public:
    // Keeps a code; the first entry with it stands for it.
    void Keep(qint64 code);
    // Keeps the entry the list shows now, as the clerk picked it.
    void KeepShown(const QComboBox& list);
    // Shows the kept choice in the list without raising its choice handling.
    void Show(QComboBox& list) const;

private:
    int keptEntry(const QComboBox& list) const;

    bool kept_ = false;
    qint64 code_ = 0;
    QString text_;  // the entry picked; empty for a code kept from loading
};
