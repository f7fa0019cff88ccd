#pragma once
#include "ListForm.h"
#include "ListView.h"

#include <QGroupBox>
#include <QPushButton>
#include <QString>

// The sub-list frame of the facility and doctor editors: a one-column list of the rows an
// editor keeps in memory with their row states, an "add" and a "del" button.
struct SubListFrame {
    QGroupBox* frame = nullptr;
    ListView* list = nullptr;  // `ListView1`
    QPushButton* add = nullptr;     // `Command1`
    QPushButton* remove = nullptr;  // `Command2`
};

SubListFrame MakeSubListFrame(QWidget& parent, const QString& title, const ListColumn& column);
