/*
 * Builds the titled group box that the facility and doctor editors place under their fields. It
 * holds a one-column, single-selection list with "add" and "del" stacked at its right. The caller
 * connects the buttons and adds the frame to its own layout.
 */
#include "ProviderSubList.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

SubListFrame MakeSubListFrame(QWidget& parent, const QString& title, const ListColumn& column)
{
    SubListFrame made;
    made.frame = new QGroupBox(title, &parent);
    made.list = new ListView(made.frame);
    made.list->setObjectName("ListView1");
    made.list->setSelectionMode(QAbstractItemView::SingleSelection);
    made.list->AddColumn(column.key, column.caption, column.widthTwips);
    made.add = new QPushButton("add", made.frame);
    made.add->setObjectName("Command1");
    made.remove = new QPushButton("del", made.frame);
    made.remove->setObjectName("Command2");

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(made.add);
    buttons->addWidget(made.remove);
    buttons->addStretch();
    // Because it is made with the frame as parent, this layout becomes the frame's own, and it
    // takes over the button column added to it.
    auto* layout = new QHBoxLayout(made.frame);
    layout->addWidget(made.list);
    layout->addLayout(buttons);
    return made;
}
