// The facilities list, the facility editor with its wards, and the ward dialog.
#include "test_codetables_support.h"

#include "AsisRutinasRecordsets.h"
#include "SubListRows.h"
#include "UserSettings.h"
#include "ViewerCommandLine.h"
#include "frmEditFacility.h"
#include "frmFacilities.h"

#include <QGroupBox>
#include <QTest>

#include <optional>

namespace {

// The ward dialog is scripted here: each time it opens, the fixture records the text it was opened
// with, then either types the scripted answer or cancels.
class FacilitiesTest : public CodeTablesTest {
protected:
    void SetUp() override
    {
        CodeTablesTest::SetUp();
        // The ward dialog types the scripted text and presses OK, or Cancel when there is none
        // or when OK refused it.
        onDialog = [this](QDialog& dialog) {
            // Any other dialog is rejected without being touched.
            if (dialog.objectName() != "frmEditWard")
                return int(QDialog::Rejected);
            QLineEdit& description = textBox(dialog, "TxtDescription");
            // The prefilled text is recorded before any change, so tests can tell an Add, which
            // opens empty, from an edit, which opens with the line's text.
            wardDialogOpenedWith << description.text();
            if (wardAnswer) {
                description.setText(*wardAnswer);
                clickButton(dialog, "btnOk");
            }
            // When OK refused a blank answer, the dialog is still not accepted, so Cancel closes
            // it. This is how a blank answer ends up changing nothing.
            if (dialog.result() != QDialog::Accepted)
                clickButton(dialog, "btnCancel");
            return dialog.result();
        };
    }

    // Only the description has its single quotes doubled. The billing codes go into the SQL as
    // given.
    void addFacility(int code, const QString& description, int type, const QString& in, const QString& out)
    {
        run(QString("INSERT INTO Facility VALUES (%1, '%2', %3, '%4', '%5')")
                    .arg(code)
                    .arg(QString(description).replace("'", "''"))
                    .arg(type)
                    .arg(in, out));
    }
    void addWard(int code, int facility, const QString& description)
    {
        // The description is inserted as given, so ward names used here must not contain quotes.
        run(QString("INSERT INTO FacilityWards (WardCode, FacilityCode, Description) VALUES (%1, %2, '%3')")
                    .arg(code)
                    .arg(facility)
                    .arg(description));
    }
    // Reads one facility's stored wards through the app's recordset layer, sorted by WardCode, as
    // "code description" strings such as "1 Default". It returns an empty list if the open or the
    // sort fails, and a failed open is also reported as a test failure.
    QStringList storedWards(int facility)
    {
        RecordsetPtr rows;
        QString error;
        const QString sql = QString("SELECT * FROM FacilityWards WHERE FacilityCode = %1").arg(facility);
        EXPECT_EQ(OpenRecordset(rows, sql, error), 0) << error.toStdString();
        QStringList wards;
        if (!rows || !rows->SetSort("WardCode"))
            return wards;
        for (rows->MoveFirst(); !rows->EndOfFile(); rows->MoveNext())
            wards << rows->Field("WardCode").toString() + " " + rows->Field("Description").toString();
        return wards;
    }
    QString storedFacility(const QString& column, int code)
    {
        return queryValue(QString("SELECT %1 FROM Facility WHERE FacilityCode = %2").arg(column).arg(code)).toString();
    }
    // Reads the "checked" field of each row of the editor's in-memory ward recordset, in recordset
    // order. These values are the Row* states the tests compare against.
    static QList<int> wardStates(const frmEditFacility& dialog)
    {
        QList<int> states;
        Recordset& wards = *dialog.Wards();
        for (wards.MoveFirst(); !wards.EndOfFile(); wards.MoveNext())
            states << wards.Field("checked").toInt();
        return states;
    }
    // Selects the line and then emits the double-click signal directly, so the editor's handler
    // runs without any mouse event.
    static void doubleClickLine(ListView& list, int index)
    {
        selectItems(list, {index});
        emit list.itemDoubleClicked(list.topLevelItem(index), 0);
    }
    // Del acts on the selected line, so the line is selected first.
    static void pressDel(frmEditFacility& dialog, int index)
    {
        selectItems(listOf(dialog), {index});
        clickButton(dialog, "Command2");
    }

    // The text the ward dialog types before OK; when unset, the dialog is cancelled.
    std::optional<QString> wardAnswer;
    // Appended on every ward dialog opening, including ones that end in Cancel.
    QStringList wardDialogOpenedWith;
};

TEST_F(FacilitiesTest, TheListShowsAllOrTheIncompleteFacilitiesWithTheirTypes)
{
    addFacility(1, "St. Mary's", 1, "SM-IN", "SM-OUT");
    // Facility 2 has an empty inpatient code, and only it passes filter 1 below. Facility 3, which
    // lacks only the outpatient code, does not.
    addFacility(2, "Oak Home", 3, "", "OH-OUT");
    addFacility(3, "Bayside Office", 5, "BO", "");

    // The argument is the filter index: 0 lists every facility.
    auto all = openList<frmFacilities>(0);
    EXPECT_EQ(all->windowTitle(), "Facilities");
    ListView& list = listOf(*all);
    EXPECT_EQ(columnTexts(list, 0), QStringList({"Bayside Office", "Oak Home", "St. Mary's"}));
    // Rows are ordered by description. The type column shows the FacilityTypes names for codes 5,
    // 3 and 1.
    EXPECT_EQ(columnTexts(list, 1), QStringList({"Office", "Home", "Hospitals"}));
    EXPECT_EQ(columnTexts(list, 3), QStringList({"", "OH-OUT", "SM-OUT"}));
    QStringList headers;
    for (int column = 0; column < list.columnCount(); ++column)
        headers << list.headerItem()->text(column) + "=" + list.ColumnKey(column);
    EXPECT_EQ(headers, QStringList({"Description=Description", "Type=TypeDescription",
                                    "Billing Code In=BillingFacilityCode",
                                    "Billing Code Out=BillingFacilityCodeOut"}));

    auto incomplete = openList<frmFacilities>(1);
    EXPECT_EQ(columnTexts(listOf(*incomplete), 0), QStringList({"Oak Home"}));
    // Printing the filtered list writes a viewer file. That file must carry the filter in its
    // title and contain only the filtered rows.
    incomplete->Imprimir();
    const QStringList printed = printedTexts(viewfilename::Facilities);
    EXPECT_TRUE(printed.contains("Facilities (Incomplete)")) << printed.join("|").toStdString();
    EXPECT_TRUE(printed.contains("Oak Home"));
    EXPECT_FALSE(printed.contains("St. Mary's"));
    EXPECT_TRUE(shownMessages.isEmpty());
}

TEST_F(FacilitiesTest, ColumnClicksUseDelimitedKeysSoNoKeyMatchesInsideALongerOne)
{
    addFacility(1, "A", 1, "2", "1");
    addFacility(2, "B", 2, "1", "2");
    auto form = openList<frmFacilities>(0);
    ListView& list = listOf(*form);
    // Every key in the sort string is wrapped in spaces, so a search for " Key " can only match a
    // whole key.
    EXPECT_EQ(form->Rows()->Sort(), " Description ");

    clickColumn(list, 3);  // Billing Code Out
    // The clicked column's key goes to the front, and the other keys keep their order behind it.
    EXPECT_EQ(form->Rows()->Sort(), " BillingFacilityCodeOut , Description ");
    // A's outpatient code "1" sorts before B's "2".
    EXPECT_EQ(columnTexts(list, 0), QStringList({"A", "B"}));
    clickColumn(list, 2);  // Billing Code In goes first, the Out key stays where it was
    EXPECT_EQ(form->Rows()->Sort(), " BillingFacilityCode , BillingFacilityCodeOut , Description ");
    // B's inpatient code "1" now decides the order, ahead of the outpatient key.
    EXPECT_EQ(columnTexts(list, 0), QStringList({"B", "A"}));
    clickColumn(list, 1);  // Type: "Description" inside "TypeDescription" is not moved
    // A search for " Description " does not match inside " TypeDescription ", so the plain
    // Description key stays last.
    EXPECT_EQ(form->Rows()->Sort(), " TypeDescription , BillingFacilityCode , BillingFacilityCodeOut , Description ");
}

TEST_F(FacilitiesTest, DeletingAFacilityAsksFirstAndTakesItsWards)
{
    addFacility(1, "Keep", 1, "K", "K");
    addFacility(2, "Drop", 1, "D", "D");
    addWard(7, 2, "North");
    auto form = openList<frmFacilities>(0);
    ListView& list = listOf(*form);
    selectItems(list, {0});  // "Drop"

    // The first attempt is answered with Cancel and must delete nothing.
    answerToOkCancel = MessageAnswer::Cancel;
    form->Eliminar();
    EXPECT_EQ(queryValue("SELECT COUNT(*) FROM Facility").toInt(), 2);

    answerToOkCancel = MessageAnswer::Ok;
    form->Eliminar();
    // The question is shown for both attempts.
    EXPECT_EQ(shownMessages, QStringList({"Are you sure you want to delete the selected Facilites?",
                                          "Are you sure you want to delete the selected Facilites?"}));
    EXPECT_EQ(columnTexts(list, 0), QStringList({"Keep"}));
    EXPECT_EQ(queryValue("SELECT COUNT(*) FROM Facility WHERE FacilityCode = 2").toInt(), 0);
    // Ward 7 belonged to facility 2 and goes with it.
    EXPECT_EQ(storedWards(2), QStringList());
}

TEST_F(FacilitiesTest, TheSavedFilterIsTheOneReadAtTheNextLoad)
{
    {
        // The form is destroyed at the end of this block, and the setting is checked after that.
        auto form = openList<frmFacilities>(1);
    }
    EXPECT_EQ(GetSetting("Vantora", "Facilites", "ActiveFilter", "absent"), "1");
    // Clearing the checked filters first means only a fresh load from the stored setting can put
    // filter 1 back.
    mainForm.checkedFilters.clear();
    frmFacilities reloaded;
    EXPECT_EQ(mainForm.checkedFilters, QList<qint16>({1}));
}

TEST_F(FacilitiesTest, ANewFacilityStartsWithTheDefaultWardAndIsStoredWithIt)
{
    Globals().CurrentFacilityCode = 0;
    // A current code of 0 opens the editor on a new facility.
    frmEditFacility dialog;
    EXPECT_EQ(dialog.windowTitle(), "Facility");
    // False here means the load succeeded, so the editor is not set to close when it is activated.
    EXPECT_FALSE(dialog.CloseOnActivate());
    EXPECT_EQ(labelOf(dialog, "TxtBillingCode"), "Billing code Inpatients:");
    EXPECT_EQ(labelOf(dialog, "TxtBillingCodeOut"), "Billing code Outpatients:");
    EXPECT_EQ(labelOf(dialog, "CBFacilityTypes"), "Type:");
    EXPECT_EQ(entriesOf(comboBox(dialog, "CBFacilityTypes")),
              QStringList({"Hospitals", "Extended Care Facilities", "Home", "Board & Care", "Office"}));
    EXPECT_EQ(comboBox(dialog, "CBFacilityTypes").currentIndex(), 0);
    ListView& wards = listOf(dialog);
    EXPECT_EQ(columnTexts(wards), QStringList({"Default"}));
    EXPECT_TRUE(wards.selectedItems().isEmpty());
    // The Default ward exists only in memory, unselected, and marked as added.
    EXPECT_EQ(wardStates(dialog), QList<int>({RowAdded}));

    textBox(dialog, "TxtDescription").setText("St. Luke's");
    // Index 3, "Board & Care", is stored as type code 4 below, as these lookups number the types
    // from 1.
    comboBox(dialog, "CBFacilityTypes").setCurrentIndex(3);
    textBox(dialog, "TxtBillingCode").setText("L'IN");
    // Spaces around the billing code and the ward name are kept and stored exactly as typed.
    textBox(dialog, "TxtBillingCodeOut").setText(" OUT ");
    wardAnswer = "O'Brien Wing ";
    clickButton(dialog, "Command1");
    EXPECT_EQ(wardDialogOpenedWith, QStringList({""}));
    EXPECT_EQ(columnTexts(wards), QStringList({"Default", "O'Brien Wing "}));
    // Adding a ward writes nothing to the database until OK.
    EXPECT_EQ(queryValue("SELECT COUNT(*) FROM Facility").toInt(), 0);

    clickButton(dialog, "btnOk");
    EXPECT_TRUE(Globals().DialogAccepted);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const qint16 code = Globals().CurrentFacilityCode;
    // The first stored facility gets code 1, and that code is written back into the global.
    ASSERT_EQ(code, 1);
    EXPECT_EQ(storedFacility("Description", code), "St. Luke's");
    EXPECT_EQ(storedFacility("FacilityTypeCode", code), "4");
    EXPECT_EQ(storedFacility("BillingFacilityCode", code), "L'IN");
    EXPECT_EQ(storedFacility("BillingFacilityCodeOut", code), " OUT ");
    // New wards are numbered from 1 in list order.
    EXPECT_EQ(storedWards(code), QStringList({"1 Default", "2 O'Brien Wing "}));
    EXPECT_TRUE(shownMessages.isEmpty());
}

TEST_F(FacilitiesTest, RemovingTheDefaultWardOfANewFacilityStoresItWithoutWards)
{
    Globals().CurrentFacilityCode = 0;
    frmEditFacility dialog;
    // Del on a ward that was only added removes it outright, from both the list and the recordset,
    // instead of marking it.
    pressDel(dialog, 0);
    EXPECT_EQ(listOf(dialog).topLevelItemCount(), 0);
    EXPECT_EQ(dialog.Wards()->RecordCount(), 0);
    textBox(dialog, "TxtDescription").setText("Empty");
    clickButton(dialog, "btnOk");
    ASSERT_TRUE(Globals().DialogAccepted);
    EXPECT_EQ(storedFacility("Description", Globals().CurrentFacilityCode), "Empty");
    EXPECT_EQ(queryValue("SELECT COUNT(*) FROM FacilityWards").toInt(), 0);
}

TEST_F(FacilitiesTest, AnExistingFacilityIsLoadedWithItsTypeAndWards)
{
    addFacility(4, "Oak Home", 3, "OH", "OH2");
    addWard(1, 4, "East");
    // Ward 2 belongs to facility 9, so it must not appear in this editor.
    addWard(2, 9, "Elsewhere");
    addWard(3, 4, "West");
    Globals().CurrentFacilityCode = 4;
    frmEditFacility dialog;
    EXPECT_TRUE(shownMessages.isEmpty());
    EXPECT_EQ(textBox(dialog, "TxtDescription").text(), "Oak Home");
    EXPECT_EQ(textBox(dialog, "TxtBillingCode").text(), "OH");
    EXPECT_EQ(textBox(dialog, "TxtBillingCodeOut").text(), "OH2");
    EXPECT_EQ(comboBox(dialog, "CBFacilityTypes").currentText(), "Home");
    EXPECT_EQ(columnTexts(listOf(dialog)), QStringList({"East", "West"}));
    EXPECT_TRUE(listOf(dialog).selectedItems().isEmpty());
    // Loaded wards start unchanged, in the stored state.
    EXPECT_EQ(wardStates(dialog), QList<int>({RowStored, RowStored}));
    auto* frame = dialog.findChild<QGroupBox*>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), "Wards");
}

TEST_F(FacilitiesTest, WardsAreAddedRenamedAndRemovedOnlyOnOk)
{
    addFacility(4, "Oak Home", 3, "OH", "OH2");
    addWard(1, 4, "East");
    addWard(2, 4, "North");
    addWard(3, 4, "West");
    Globals().CurrentFacilityCode = 4;
    frmEditFacility dialog;
    ListView& list = listOf(dialog);

    wardAnswer = "East Annex";
    doubleClickLine(list, 0);
    EXPECT_EQ(wardDialogOpenedWith, QStringList({"East"}));
    // Del on a stored ward only marks it: the line gains a leading "*" and its state becomes
    // removed.
    pressDel(dialog, 2);  // West marked
    wardAnswer = "South";
    clickButton(dialog, "Command1");
    pressDel(dialog, 1);  // North marked ...
    // A second Del on the same line clears the mark and returns it to the stored state.
    pressDel(dialog, 1);  // ... and restored
    EXPECT_EQ(columnTexts(list), QStringList({"East Annex", "North", "*West", "South"}));
    EXPECT_EQ(wardStates(dialog), QList<int>({RowChanged, RowStored, RowRemoved, RowAdded}));
    // Until OK, the database still holds the original three wards.
    EXPECT_EQ(storedWards(4), QStringList({"1 East", "2 North", "3 West"}));

    clickButton(dialog, "btnOk");
    ASSERT_TRUE(Globals().DialogAccepted);
    // On OK, East is renamed, West is deleted, North is left as it was, and South is stored with
    // the code 3 that West held.
    EXPECT_EQ(storedWards(4), QStringList({"1 East Annex", "2 North", "3 South"}));
    EXPECT_TRUE(shownMessages.isEmpty());
}

// Cancel after a rename, an Add, a Del and a description change stores nothing at all. It also
// clears an accepted flag that was set beforehand.
TEST_F(FacilitiesTest, CancelDiscardsEveryWardChange)
{
    addFacility(4, "Oak Home", 3, "OH", "OH2");
    addWard(1, 4, "East");
    Globals().CurrentFacilityCode = 4;
    // Preset to true, so the check below shows that Cancel itself set the flag to false.
    Globals().DialogAccepted = true;
    frmEditFacility dialog;
    wardAnswer = "Renamed";
    doubleClickLine(listOf(dialog), 0);
    wardAnswer = "Added";
    clickButton(dialog, "Command1");
    pressDel(dialog, 0);
    textBox(dialog, "TxtDescription").setText("Changed");
    clickButton(dialog, "btnCancel");
    EXPECT_FALSE(Globals().DialogAccepted);
    EXPECT_EQ(storedWards(4), QStringList({"1 East"}));
    EXPECT_EQ(storedFacility("Description", 4), "Oak Home");
}

TEST_F(FacilitiesTest, ABlankOrCancelledWardDialogChangesNothing)
{
    addFacility(4, "Oak Home", 3, "OH", "OH2");
    addWard(1, 4, "East");
    Globals().CurrentFacilityCode = 4;
    frmEditFacility dialog;
    ListView& list = listOf(dialog);

    // A spaces-only answer is refused with a message, then cancelled by the fixture. This happens
    // once for Add and once for an edit.
    wardAnswer = "   ";
    clickButton(dialog, "Command1");
    doubleClickLine(list, 0);
    // With no answer, the dialog is cancelled without any message.
    wardAnswer.reset();
    clickButton(dialog, "Command1");
    doubleClickLine(list, 0);
    // Add opens the ward dialog empty, and an edit opens it with the line's text.
    EXPECT_EQ(wardDialogOpenedWith, QStringList({"", "East", "", "East"}));
    EXPECT_EQ(shownMessages, QStringList(2, "You have to type the Description first!")) << "the blanks refused";
    EXPECT_EQ(dialog.WardDescription, "");
    EXPECT_EQ(columnTexts(list), QStringList({"East"}));
    EXPECT_EQ(wardStates(dialog), QList<int>({RowStored}));

    // Nothing happens without a selected line.
    list.clearSelection();
    // With no line selected, Del changes no ward state.
    clickButton(dialog, "Command2");
    EXPECT_EQ(wardStates(dialog), QList<int>({RowStored}));
}

TEST_F(FacilitiesTest, AnEditedWardThatWasMarkedAndRestoredIsStillUpdated)
{
    addFacility(4, "Oak Home", 3, "OH", "OH2");
    addWard(1, 4, "East");
    addWard(2, 4, "West");
    Globals().CurrentFacilityCode = 4;
    frmEditFacility dialog;
    ListView& list = listOf(dialog);

    wardAnswer = "East Annex";
    doubleClickLine(list, 0);
    // Edit first, then mark and restore. The state goes back to changed, not to stored, so the
    // rename is still written.
    pressDel(dialog, 0);
    pressDel(dialog, 0);
    // Marked first, then edited: the line keeps its mark, so "del" restores it whole.
    pressDel(dialog, 1);
    wardAnswer = "West Annex";
    // Editing a marked line keeps its "*" mark.
    doubleClickLine(list, 1);
    EXPECT_EQ(columnTexts(list), QStringList({"East Annex", "*West Annex"}));
    pressDel(dialog, 1);
    EXPECT_EQ(columnTexts(list), QStringList({"East Annex", "West Annex"}));
    // Both wards are in the changed state, so OK updates both rows.
    EXPECT_EQ(wardStates(dialog), QList<int>({RowChanged, RowChanged}));

    clickButton(dialog, "btnOk");
    EXPECT_EQ(storedWards(4), QStringList({"1 East Annex", "2 West Annex"}));
}

TEST_F(FacilitiesTest, RemovingAnAddedWardKeepsEveryOtherLineOnItsOwnRow)
{
    Globals().CurrentFacilityCode = 0;
    frmEditFacility dialog;
    ListView& list = listOf(dialog);
    wardAnswer = "First";
    clickButton(dialog, "Command1");
    wardAnswer = "Second";
    clickButton(dialog, "Command1");
    pressDel(dialog, 1);  // "First" goes
    EXPECT_EQ(columnTexts(list), QStringList({"Default", "Second"}));
    EXPECT_TRUE(list.selectedItems().isEmpty());
    wardAnswer = "Second Floor";
    doubleClickLine(list, 1);
    EXPECT_EQ(wardDialogOpenedWith.last(), "Second");
    EXPECT_EQ(columnTexts(list), QStringList({"Default", "Second Floor"}));

    textBox(dialog, "TxtDescription").setText("Pine Lodge");
    clickButton(dialog, "btnOk");
    EXPECT_EQ(storedWards(Globals().CurrentFacilityCode), QStringList({"1 Default", "2 Second Floor"}));
}

TEST_F(FacilitiesTest, AStoredTypeMissingFromTheTypesPreselectsAndStoresTheFirstType)
{
    // Type 42 is not among the lookups, so the combo falls back to index 0, and OK stores type
    // code 1.
    addFacility(4, "Oak Home", 42, "OH", "OH2");
    Globals().CurrentFacilityCode = 4;
    frmEditFacility dialog;
    EXPECT_EQ(comboBox(dialog, "CBFacilityTypes").currentIndex(), 0);
    clickButton(dialog, "btnOk");
    ASSERT_TRUE(Globals().DialogAccepted);
    EXPECT_EQ(storedFacility("FacilityTypeCode", 4), "1");
}

// Two load failures are checked: no facility types at all, and a current code with no stored row.
// Each shows its message and sets the editor to close when it is activated.
TEST_F(FacilitiesTest, ALoadThatStopsShowsWhyAndClosesWithoutWriting)
{
    run("DELETE FROM FacilityTypes");
    Globals().CurrentFacilityCode = 0;
    {
        frmEditFacility dialog;
        EXPECT_TRUE(dialog.CloseOnActivate());
        // With the types table empty, exec returns Rejected and stores nothing.
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    }
    // One type is restored, so the second editor fails only on the missing facility row.
    run("INSERT INTO FacilityTypes VALUES (1, 'Hospitals')");
    Globals().CurrentFacilityCode = 12;
    frmEditFacility missing;
    EXPECT_TRUE(missing.CloseOnActivate());
    EXPECT_EQ(shownMessages, QStringList({"You have to define Facility Types first!",
                                          "This facility was deleted by another user."}));
    EXPECT_EQ(queryValue("SELECT COUNT(*) FROM Facility").toInt(), 0);
}

// The facility is deleted between opening and OK. The update then fails with a message, the dialog
// stays unaccepted, and the added ward is not written.
TEST_F(FacilitiesTest, AFailedUpdateStaysOpenAndWritesNoWard)
{
    addFacility(4, "Oak Home", 3, "OH", "OH2");
    Globals().CurrentFacilityCode = 4;
    Globals().DialogAccepted = false;
    frmEditFacility dialog;
    wardAnswer = "Added";
    clickButton(dialog, "Command1");
    run("DELETE FROM Facility WHERE FacilityCode = 4");  // gone meanwhile
    clickButton(dialog, "btnOk");
    EXPECT_EQ(shownMessages,
              QStringList({"This facility was deleted by another user after you opened it. Nothing was stored."}));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(queryValue("SELECT COUNT(*) FROM FacilityWards").toInt(), 0);
    // The ward dialog's OK does not outlive a facility editor closed without storing.
    clickButton(dialog, "btnCancel");
    // The ward dialog's OK had set the accepted flag, and Cancel on the editor must clear it
    // again.
    EXPECT_FALSE(Globals().DialogAccepted);
}

// Deleting ward 1 now removes nothing, which shows a message. The rename of ward 2 must still be
// stored, and the dialog still accepted.
TEST_F(FacilitiesTest, AFailingWardOfAnExistingFacilityIsShownAndTheOthersAreStillWritten)
{
    addFacility(4, "Oak Home", 3, "OH", "OH2");
    addWard(1, 4, "East");
    addWard(2, 4, "West");
    Globals().CurrentFacilityCode = 4;
    frmEditFacility dialog;
    pressDel(dialog, 0);
    wardAnswer = "West Annex";
    doubleClickLine(listOf(dialog), 1);
    // Ward 1 is still marked for deletion in the editor, but its row is already gone.
    run("DELETE FROM FacilityWards WHERE WardCode = 1");  // its delete now removes nothing
    clickButton(dialog, "btnOk");
    EXPECT_EQ(shownMessages, QStringList({"U:IMPELIENT"}));
    EXPECT_TRUE(Globals().DialogAccepted);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(storedWards(4), QStringList({"2 West Annex"}));
}

TEST_F(FacilitiesTest, AFailingWardOfANewFacilityKeepsItOpenAndARetryStoresEachWardOnce)
{
    // The trigger aborts any insert of a ward named Attic, standing in for a write failure partway
    // through the wards.
    run("CREATE TRIGGER RefuseAttic BEFORE INSERT ON FacilityWards WHEN NEW.Description = 'Attic' "
            "BEGIN SELECT RAISE(ABORT, 'no attics'); END");
    Globals().CurrentFacilityCode = 0;
    frmEditFacility dialog;
    ListView& list = listOf(dialog);
    wardAnswer = "Attic";
    clickButton(dialog, "Command1");
    wardAnswer = "Cellar";
    clickButton(dialog, "Command1");
    textBox(dialog, "TxtDescription").setText("Tall House");

    clickButton(dialog, "btnOk");
    // The one message must carry the trigger's error text.
    ASSERT_EQ(shownMessages.size(), 1);
    EXPECT_TRUE(shownMessages[0].contains("no attics")) << shownMessages[0].toStdString();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    const qint16 code = Globals().CurrentFacilityCode;
    ASSERT_EQ(code, 1);
    EXPECT_EQ(storedFacility("Description", code), "Tall House");
    // The facility row and the Default ward before Attic were written. Cellar, which comes after
    // Attic, was not.
    EXPECT_EQ(storedWards(code), QStringList({"1 Default"}));

    wardAnswer = "Loft";
    doubleClickLine(list, 1);  // "Attic"
    clickButton(dialog, "btnOk");
    EXPECT_TRUE(Globals().DialogAccepted);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The retry writes Default only once and stores the remaining wards as 2 and 3.
    EXPECT_EQ(storedWards(code), QStringList({"1 Default", "2 Loft", "3 Cellar"}));
    // The retry updates the facility stored by the first attempt instead of inserting a second
    // one.
    EXPECT_EQ(queryValue("SELECT COUNT(*) FROM Facility").toInt(), 1);
}

TEST_F(FacilitiesTest, TheWardDialogAnswersThroughTheFacilityEditor)
{
    Globals().CurrentFacilityCode = 0;
    frmEditFacility editor;
    // The ward dialog opens with the editor's WardDescription as its text.
    editor.WardDescription = "North";
    // CreateForm is given the facility editor as owner, and unique_ptr owns the widget it returns.
    std::unique_ptr<QWidget> created(CreateForm("frmEditWard", &editor));
    auto* ward = qobject_cast<QDialog*>(created.get());
    ASSERT_NE(ward, nullptr);
    EXPECT_EQ(ward->windowTitle(), "Ward");
    EXPECT_EQ(textBox(*ward, "TxtDescription").text(), "North");
    textBox(*ward, "TxtDescription").setText(" North 2 ");
    clickButton(*ward, "btnOk");
    // On OK the text is handed back to the owner unchanged, including its spaces.
    EXPECT_EQ(editor.WardDescription, " North 2 ");
    EXPECT_TRUE(Globals().DialogAccepted);

    std::unique_ptr<QWidget> again(CreateForm("frmEditWard", &editor));
    ward = qobject_cast<QDialog*>(again.get());
    ASSERT_NE(ward, nullptr);
    ward->reject();  // the close box counts as Cancel
    // Closing without OK empties WardDescription and clears the accepted flag.
    EXPECT_EQ(editor.WardDescription, "");
    EXPECT_FALSE(Globals().DialogAccepted);

    // Nothing but the facility editor can open it.
    QWidget stranger;
    // With any owner other than a facility editor, no ward dialog is created.
    EXPECT_EQ(CreateForm("frmEditWard", &stranger), nullptr);
}

TEST_F(FacilitiesTest, ADoubleClickInTheListEditsTheFacilityAndShowsTheStoredRow)
{
    addFacility(1, "Alder", 1, "A", "A");
    addFacility(2, "Birch", 2, "B", "B");
    auto form = openList<frmFacilities>(0);
    ListView& list = listOf(*form);
    // The hook edits only the facility editor, renaming the facility and choosing type index 4.
    onDialog = [](QDialog& dialog) {
        if (dialog.objectName() != "frmEditFacility")
            return int(QDialog::Rejected);
        textBox(dialog, "TxtDescription").setText("Birch Lodge");
        comboBox(dialog, "CBFacilityTypes").setCurrentIndex(4);
        clickButton(dialog, "btnOk");
        return dialog.result();
    };
    doubleClickLine(list, 1);
    EXPECT_EQ(Globals().CurrentFacilityCode, 2);
    EXPECT_EQ(shownDialogs, QStringList({"frmEditFacility"}));
    EXPECT_EQ(columnTexts(list, 0), QStringList({"Alder", "Birch Lodge"}));
    // Type index 4 is shown as "Office" after the list reloads from the stored row.
    EXPECT_EQ(columnTexts(list, 1), QStringList({"Hospitals", "Office"}));
    ASSERT_EQ(list.selectedItems().size(), 1);
    // After the refresh, the edited row is the one left selected.
    EXPECT_EQ(list.selectedItems()[0]->text(0), "Birch Lodge");
}

}  // namespace
