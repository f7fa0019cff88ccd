/*
 * Tests that the charges list, opened as the main window's active child, shows today's charges
 * under the main window's saved view and filter, and that the demo practice's first screen lists a
 * charge that is ready to post. Each test opens the main window, casts its active child to
 * frmCharges, reads the rows of its ListView, and closes the window again.
 */
#include "ChargesListFixture.h"

#include "ListView.h"
#include "UserSettings.h"
#include "frmCharges.h"
#include "frmMain.h"

#include <QAction>

namespace {

// The charges list as the main window opens it and calls its operations by name.
class ChargesListMainWindowTest : public ChargesListTest {};

TEST_F(ChargesListMainWindowTest, StartsOnTodaysChargesUnderTheRestoredView)
{
    // Two charges are dated today and one has a fixed date, so the list first shows one row under
    // filter 4 and then a different single row under filter 5.
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    addCharge(25000, today, 1, 0, 0, 1);
    addCharge(25001, today, 1, 1, 7, 2);
    addCharge(25001, "2026-01-05", 1, 0, 0, 3);
    storeMainSetting("ActiveView", "0");
    storeMainSetting("ActiveFilter", "4");
    // The list's own saved filter differs from the main window's, so the test can tell which one
    // chooses the rows and which one only marks the view.
    SaveSetting("Vantora", "Charges", "ActiveFilter", "5");
    frmMain* window = openMainWindow();
    auto* list = qobject_cast<frmCharges*>(window->ActiveChild());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(window->CurrentViewItem(5)->isChecked()) << "the list's saved filter only places the mark";
    EXPECT_EQ(list->ActiveFilter(), 4) << "the rows follow the main window's filter";
    ASSERT_EQ(list->List()->topLevelItemCount(), 1);
    EXPECT_EQ(list->List()->topLevelItem(0)->text(1), "ANN ADAMS");

    window->ToolbarButton("Post")->trigger();
    EXPECT_EQ(shownDialogs, QStringList({"frmPostCharges"}));
    // Switching to filter 5 refreshes the same frmCharges object, so `list` stays valid and only
    // its rows change.
    window->CambiaAVista(0, 5);
    ASSERT_EQ(list->List()->topLevelItemCount(), 1);
    EXPECT_EQ(list->List()->topLevelItem(0)->text(1), "BOB BROWN");
    closeMainWindow(window);
    // Closing the window leaves the list's own stored filter as it was before opening.
    EXPECT_EQ(GetSetting("Vantora", "Charges", "ActiveFilter"), "5");
}

// The demo practice as ./run-demo opens it on a fresh machine.
class DemoFirstScreenTest : public ChargesTest {
protected:
    // The flag is set in the constructor, so it is already true when the base SetUp runs.
    DemoFirstScreenTest() { withDemoPractice = true; }
    void SetUp() override
    {
        ChargesTest::SetUp();
        RegisterChargesForms();
    }
};

TEST_F(DemoFirstScreenTest, TheFirstScreenShowsTodaysChargesReadyToPost)
{
    frmMain* window = openMainWindow();
    auto* list = qobject_cast<frmCharges*>(window->ActiveChild());
    ASSERT_NE(list, nullptr);
    const ListView& view = *list->List();
    QStringList statuses;
    for (int index = 0; index < view.topLevelItemCount(); ++index)
        statuses << view.topLevelItem(index)->text(view.ColumnWithKey("StatusDescription"));
    EXPECT_TRUE(statuses.contains("Ready")) << statuses.size() << " charges shown";
    closeMainWindow(window);
}

}  // namespace
