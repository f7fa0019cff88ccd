// The insurances list and its edit dialog, as the main window and the list use them.
#include "RecordsTestEnvironment.h"

#include "UserSettings.h"
#include "frmEditInsurance.h"
#include "frmInsurances.h"
#include "frmMain.h"

#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

class InsurancesTest : public RecordsTest {
protected:
    // Looks up a QLineEdit child by its object name. The name is streamed into the failure
    // message, so a missing box points at the field it was meant to be.
    static QLineEdit& textBox(QWidget& dialog, const char* name)
    {
        auto* box = dialog.findChild<QLineEdit*>(name);
        EXPECT_NE(box, nullptr) << name;
        return *box;
    }

    // The column and code are put into the query text with arg() and no quotes, since the code is
    // numeric: column Description with code 5 gives SELECT Description FROM Insurance WHERE
    // InsuranceCode = 5.
    QString storedText(const QString& column, qint16 code)
    {
        return queryValue(QString("SELECT %1 FROM Insurance WHERE InsuranceCode = %2").arg(column).arg(code)).toString();
    }
};

TEST_F(InsurancesTest, ANewInsuranceIsStoredAsTypedAndItsCodeLeftInTheGlobal)
{
    // A code of 0 makes the dialog open blank for a new record, as the empty description checked
    // below shows.
    Globals().CurrentInsuranceCode = 0;
    frmEditInsurance dialog;
    EXPECT_EQ(dialog.windowTitle(), "Insurance");
    EXPECT_FALSE(dialog.CloseOnActivate());
    EXPECT_TRUE(textBox(dialog, "TxtDescription").text().isEmpty());
    // The apostrophe and the trailing space check that the text reaches the table exactly as
    // typed, neither trimmed nor broken by SQL quoting. The billing code is deliberately left
    // empty.
    textBox(dialog, "TxtDescription").setText("O'Neill Mutual ");
    textBox(dialog, "TxtBillingCode").setText("");
    clickButton(dialog, "btnOk");

    EXPECT_TRUE(Globals().DialogAccepted);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // After OK, the new record's code is read back from the global, which the dialog has replaced
    // from 0.
    const qint16 code = Globals().CurrentInsuranceCode;
    ASSERT_NE(code, 0);
    EXPECT_EQ(storedText("Description", code), "O'Neill Mutual ");
    EXPECT_EQ(storedText("BillingInsuranceCode", code), "");

    // Re-opened, it shows what was stored.
    frmEditInsurance reopened;
    EXPECT_EQ(textBox(reopened, "TxtDescription").text(), "O'Neill Mutual ");
    EXPECT_TRUE(shownMessages.isEmpty());
}

TEST_F(InsurancesTest, WithTheDesktopCodesUsedUpANewInsuranceIsRefusedWithOneClearMessage)
{
    // Rows 999 and 1000 are seeded. Per the expected message, the codes the desktop gives end at
    // 1000, so with 1000 taken no new code is left and OK must not insert.
    run("INSERT INTO Insurance VALUES (999, 'Last', 'L'), (1000, 'Handheld', 'H')");
    Globals().CurrentInsuranceCode = 0;
    frmEditInsurance dialog;
    dialog.show();
    // keyClicks types into the shown dialog, so the text is really in the box when the dialog is
    // checked to stay open.
    QTest::keyClicks(&textBox(dialog, "TxtDescription"), "Harbor Trust");
    clickButton(dialog, "btnOk");
    EXPECT_EQ(shownMessages, QStringList({"No new code is left for this list: the codes the desktop gives end at "
                                          "1000, and 1000 is already in use."}));
    EXPECT_TRUE(dialog.isVisible()) << "the clerk's typing stays";
    // Still only the two seeded rows, because the refused save inserted nothing.
    EXPECT_EQ(queryValue("SELECT COUNT(*) FROM Insurance").toInt(), 2);
}

TEST_F(InsurancesTest, AnExistingInsuranceIsLoadedAndUpdated)
{
    run("INSERT INTO Insurance VALUES (5, 'Harbor Trust', 'HT')");
    Globals().CurrentInsuranceCode = 5;
    frmEditInsurance dialog;
    EXPECT_EQ(textBox(dialog, "TxtDescription").text(), "Harbor Trust");
    EXPECT_EQ(textBox(dialog, "TxtBillingCode").text(), "HT");
    // The apostrophe checks quoting on the update path as well as on insert.
    textBox(dialog, "TxtBillingCode").setText("H'T2");
    clickButton(dialog, "btnOk");
    EXPECT_TRUE(Globals().DialogAccepted);
    EXPECT_EQ(Globals().CurrentInsuranceCode, 5);
    EXPECT_EQ(storedText("BillingInsuranceCode", 5), "H'T2");
    // The count stays 1: an existing code updates its row in place rather than adding another.
    EXPECT_EQ(queryValue("SELECT COUNT(*) FROM Insurance").toInt(), 1);
}

TEST_F(InsurancesTest, AMissingRecordIsReportedAndTheDialogClosesAsSoonAsShown)
{
    // Code 77 has no row, because the table is empty.
    Globals().CurrentInsuranceCode = 77;
    Globals().DialogAccepted = true;  // left from an earlier dialog
    frmEditInsurance dialog;
    // The message is already shown while the dialog is constructed, before exec runs.
    EXPECT_EQ(shownMessages, QStringList({"This insurance was deleted by another user."}));
    EXPECT_TRUE(dialog.CloseOnActivate());
    // With CloseOnActivate set, exec returns Rejected as soon as the dialog is shown, with no
    // button clicked, and clears the stale accepted flag set above.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_FALSE(Globals().DialogAccepted);
    EXPECT_EQ(queryValue("SELECT COUNT(*) FROM Insurance").toInt(), 0);
}

TEST_F(InsurancesTest, AFailedUpdateKeepsTheDialogOpenUntilCancelled)
{
    run("INSERT INTO Insurance VALUES (6, 'Keystone', 'KS')");
    Globals().CurrentInsuranceCode = 6;
    Globals().DialogAccepted = false;
    frmEditInsurance dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The row is removed after the dialog loaded it, so the update on OK finds nothing to change.
    run("DELETE FROM Insurance WHERE InsuranceCode = 6");  // gone meanwhile
    textBox(dialog, "TxtDescription").setText("Keystone West");
    // Two clicks check that each failed save shows the same non-empty message, keeps the typed
    // text and leaves the dialog open and not accepted.
    clickButton(dialog, "btnOk");
    clickButton(dialog, "btnOk");
    ASSERT_EQ(shownMessages.size(), 2);
    EXPECT_FALSE(shownMessages[0].isEmpty());
    EXPECT_EQ(shownMessages[0], shownMessages[1]);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(textBox(dialog, "TxtDescription").text(), "Keystone West");
    EXPECT_FALSE(Globals().DialogAccepted);

    // Here Cancel is the way out: it hides the dialog with a Rejected result and leaves the
    // accepted flag false.
    clickButton(dialog, "btnCancel");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(Globals().DialogAccepted);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// Clerk B changes the billing code while clerk A's editor is open: A's save of the name would
// put the old billing code back, so it is refused and A keeps what was typed.
TEST_F(InsurancesTest, ASaveOverAnInsuranceAnotherClerkChangedIsRefused)
{
    run("INSERT INTO Insurance VALUES (6, 'Keystone', 'KS')");
    Globals().CurrentInsuranceCode = 6;
    frmEditInsurance clerkA;
    // asOtherClerk runs the lambda as a second user. Clerk B opens the record after A has loaded
    // it and saves a new billing code.
    asOtherClerk([&] {
        frmEditInsurance clerkB;
        textBox(clerkB, "TxtBillingCode").setText("KS2");
        clickButton(clerkB, "btnOk");
    });
    ASSERT_EQ(storedText("BillingInsuranceCode", 6), "KS2");

    // Reset so the check below proves that A's refused save did not set the flag.
    Globals().DialogAccepted = false;
    textBox(clerkA, "TxtDescription").setText("Keystone West");
    clickButton(clerkA, "btnOk");
    EXPECT_EQ(shownMessages, QStringList({"This insurance was changed by another user or a HotSync after you opened "
                                          "it. Nothing was stored: close this window and open the insurance again to "
                                          "see the change."}));
    // Both stored columns keep B's state: A's description is not written, and the billing code A
    // loaded is not put back.
    EXPECT_EQ(storedText("Description", 6), "Keystone");
    EXPECT_EQ(storedText("BillingInsuranceCode", 6), "KS2");
    EXPECT_FALSE(Globals().DialogAccepted);
    // Only "not accepted" is required here, because the dialog stays open rather than being
    // rejected.
    EXPECT_NE(clerkA.result(), int(QDialog::Accepted));
    EXPECT_EQ(textBox(clerkA, "TxtDescription").text(), "Keystone West");
}

TEST_F(InsurancesTest, CancelStoresNothing)
{
    Globals().CurrentInsuranceCode = 0;
    // Both globals start opposite to what Cancel must leave, so the checks prove that Cancel
    // clears the flag and keeps the code at 0.
    Globals().DialogAccepted = true;
    frmEditInsurance dialog;
    textBox(dialog, "TxtDescription").setText("Never stored");
    clickButton(dialog, "btnCancel");
    EXPECT_FALSE(Globals().DialogAccepted);
    EXPECT_EQ(Globals().CurrentInsuranceCode, 0);
    EXPECT_EQ(queryValue("SELECT COUNT(*) FROM Insurance").toInt(), 0);
}

TEST_F(InsurancesTest, ANewInsuranceFromTheListsCallerIsShownAndSelected)
{
    run("INSERT INTO Insurance VALUES (1, 'Beacon Plan', '')");
    // Filter 0 lists every insurance, so the new row appears whatever its billing code.
    mainForm.FiltroActual = 0;
    // CreateForm builds the list from its class name, and the unique_ptr owns it.
    std::unique_ptr<QWidget> list(CreateForm("frmInsurances", nullptr));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(list.get(), "Refresca"));

    // What the main window's "New" does: clear the code, show the dialog, then Insertado.
    onDialog = [](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("TxtDescription")->setText("Atlas Union");
        dialog.findChild<QLineEdit*>("TxtBillingCode")->setText("AU");
        clickButton(dialog, "btnOk");
        return dialog.result();
    };
    Globals().CurrentInsuranceCode = 0;
    // ShowDialogByName opens the editor through onDialog. The code cleared just before makes it a
    // new record.
    ASSERT_TRUE(ShowDialogByName("frmEditInsurance", list.get()));
    ASSERT_TRUE(Globals().DialogAccepted);
    // Insertado reads the record named by the global code, adds or merges its row and selects it.
    // So two rows are expected, with the new one selected.
    ASSERT_TRUE(QMetaObject::invokeMethod(list.get(), "Insertado"));

    ListView& view = listOf(*list);
    EXPECT_EQ(view.topLevelItemCount(), 2);
    const QList<QTreeWidgetItem*> selected = view.selectedItems();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0]->text(0), "Atlas Union");
    EXPECT_EQ(selected[0]->text(1), "AU");
    EXPECT_EQ(storedText("Description", Globals().CurrentInsuranceCode), "Atlas Union");
}

TEST_F(InsurancesTest, TheMainWindowListsIncompleteInsurancesAddsAndDeletesThem)
{
    run("INSERT INTO Insurance VALUES (1, 'Beacon Plan', '')");
    run("INSERT INTO Insurance VALUES (2, 'Mutual Care', 'MC')");
    frmMain* window = openMainWindow();
    // Expected to show the insurances list under filter 1. Of the two seeded rows it lists only
    // Beacon Plan, whose billing code is empty.
    window->CambiaAVista(6, 1);
    auto* list = qobject_cast<ListForm*>(window->ActiveChild());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objectName(), "frmInsurances");
    EXPECT_EQ(columnTexts(list->List()), QStringList({"Beacon Plan"}));

    onDialog = [](QDialog& dialog) {
        textBox(dialog, "TxtDescription").setText("Atlas Union");
        clickButton(dialog, "btnOk");
        return dialog.result();
    };
    // New opens the editor through onDialog. With no billing code typed, Atlas Union also passes
    // filter 1, so it is appended and selected.
    window->ToolbarButton("Nuevo")->trigger();
    EXPECT_EQ(shownDialogs, QStringList({"frmEditInsurance"}));
    EXPECT_EQ(columnTexts(list->List()), QStringList({"Beacon Plan", "Atlas Union"}));
    EXPECT_EQ(list->List().selectedItems().value(0)->text(0), "Atlas Union");

    // Delete asks the question, and the default answer goes ahead. The selected Atlas Union row
    // leaves the list, and the table drops from three rows back to two.
    window->ToolbarButton("Eliminar")->trigger();
    EXPECT_EQ(columnTexts(list->List()), QStringList({"Beacon Plan"}));
    EXPECT_EQ(queryValue("SELECT COUNT(*) FROM Insurance").toInt(), 2);
    EXPECT_EQ(shownMessages, QStringList({"Are you sure you want to delete the selected Insurances?"}));

    closeMainWindow(window);
    // Closing the window stores the list's current filter, 1, in the settings.
    EXPECT_EQ(GetSetting("Vantora", "Insurances", "ActiveFilter"), "1");
}

}  // namespace
