// The keyboard in the main window acts on the list the clerk sees, whichever way it was shown.
#include "RecordsTestEnvironment.h"

#include "frmMain.h"
#include "frmShorcuts.h"

#include <QApplication>
#include <QTest>

namespace {

class ListKeysTest : public RecordsTest {
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        run("INSERT INTO Doctors VALUES (1, 'Abbott', 'A1')");
        run("INSERT INTO Doctors VALUES (2, 'Baker', 'B2')");
        run("INSERT INTO Facility VALUES (1, 'Northside Clinic', 5, 'N1', 'N2')");
        run("INSERT INTO Facility VALUES (2, 'Bayview Hospital', 1, 'B1', 'B2')");
    }
    void TearDown() override
    {
        closeMainWindow(window);
        RecordsTest::TearDown();
    }

    // A key as the clerk types it: to the window, which hands it to the focused widget.
    void press(Qt::Key key) { QTest::keyClick(window->windowHandle(), key); }
    void type(char letter) { QTest::keyClick(window->windowHandle(), letter); }

    QString focusedForm() const
    {
        for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
            if (widget->parentWidget() == window->ClientArea())
                return widget->objectName();
        }
        return "(none)";
    }
    ListView& shownList() { return listOf(*window->ActiveChild()); }
    QString currentText(ListView& list) { return list.currentItem() ? list.currentItem()->text(0) : QString(); }

    frmMain* window = nullptr;
};

TEST_F(ListKeysTest, DeleteEnterAndTypingReachOnlyTheListShown)
{
    storeMainSetting("ActiveView", "2");
    window = openMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(focusedForm(), "frmDoctors") << "at start-up";

    window->findChild<QAction*>("mnuViewShortcuts")->trigger();
    ListView& doctors = shownList();
    selectItems(doctors, {1});
    window->GoToItem(3)->trigger();
    EXPECT_EQ(focusedForm(), "frmFacilities") << "after Go To";

    answerToOkCancel = MessageAnswer::Cancel;
    press(Qt::Key_Delete);
    EXPECT_EQ(shownMessages, QStringList({"Are you sure you want to delete the selected Facilites?"}));
    press(Qt::Key_Return);
    EXPECT_EQ(shownDialogs, QStringList({"frmEditFacility"}));
    type('n');
    EXPECT_EQ(currentText(shownList()), "Northside Clinic");
    EXPECT_EQ(currentText(doctors), "Baker");

    // A hidden list ignores a key even when one is sent to it.
    QTest::keyClick(&doctors, Qt::Key_Delete);
    EXPECT_EQ(shownMessages.size(), 1);

    window->CurrentViewItem(1)->trigger();
    EXPECT_EQ(focusedForm(), "frmFacilities") << "after Current View";

    // With the pane back, a click on a node gives the keyboard to the list; the arrow keys
    // walk the tree and leave the keyboard there.
    window->findChild<QAction*>("mnuViewShortcuts")->trigger();
    QTreeWidget* tree = window->Shortcuts()->TreeView1();
    QTreeWidgetItem* doctorsNode = window->Shortcuts()->FindNode("K02.00");
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(doctorsNode).center());
    EXPECT_EQ(window->VistaActual, 2);
    EXPECT_EQ(focusedForm(), "frmDoctors") << "after a click in the tree";
    tree->setFocus();
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(window->VistaActual, 3);
    EXPECT_EQ(window->FiltroActual, 1);
    EXPECT_EQ(QApplication::focusWidget(), tree);
    window->findChild<QAction*>("mnuViewShortcuts")->trigger();
    EXPECT_EQ(focusedForm(), "frmFacilities") << "after the pane was hidden";
}

}  // namespace
