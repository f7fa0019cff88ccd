#pragma once
#include "ListView.h"

#include <QElapsedTimer>
#include <QString>

// The list of a single-choice picker. Typing selects the first row whose first column begins
// with everything typed since the last pause, whatever the case; when no row does, no row is
// selected, so OK (or Enter) chooses nobody rather than a neighbour.
class TypeAheadListView : public ListView {
    Q_OBJECT
public:
    using ListView::ListView;

    void keyboardSearch(const QString& search) override;

private:
    QString typed_;
    QElapsedTimer sinceLastKey_;
};
