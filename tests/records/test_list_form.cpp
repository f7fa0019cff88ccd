// The list-form base, through the insurances list (bare and delimited sort keys alike).
#include "RecordsTestEnvironment.h"

#include "ListViewRoutines.h"
#include "SqlExecution.h"
#include "UserSettings.h"
#include "frmInsurances.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

// Records the code of every delete it is asked for, in order.
class RecordingInsurances : public frmInsurances {
public:
    using frmInsurances::frmInsurances;
    // The global code at each delete call, in call order. Deletes that fail are recorded too.
    QList<qint32> deleteOrder;

protected:
    // Logs the current global code and then runs the real delete, so tests see which rows were
    // deleted and in what order, with the result unchanged.
    qint16 deleteCurrentRecord(QString& error) override
    {
        deleteOrder << Globals().CurrentInsuranceCode;
        return frmInsurances::deleteCurrentRecord(error);
    }
};

// Seeds billing codes that are non-empty, empty, NULL and non-empty, so the Incomplete filter and
// the sort of empty against NULL can be told apart.
class ListFormTest : public RecordsTest {
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        run("INSERT INTO Insurance VALUES (1, 'Mutual Care', 'MC1')");
        run("INSERT INTO Insurance VALUES (2, 'Beacon Plan', '')");
        run("INSERT INTO Insurance VALUES (3, 'Crest Health', NULL)");
        run("INSERT INTO Insurance VALUES (4, 'Atlas Union', 'AU9')");
    }

    // Sets the main window's filter before building the list, then shows it and waits until it is
    // exposed, so that position-based clicks land. The reload comes last, and the caller owns the
    // form.
    std::unique_ptr<RecordingInsurances> openList(qint16 filter = 0)
    {
        mainForm.FiltroActual = filter;
        auto list = std::make_unique<RecordingInsurances>();
        list->resize(600, 400);
        list->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(list.get()));
        list->Refresca();
        return list;
    }

    // Clicks 4 pixels right of the section's left edge at mid-height, which stays inside even a
    // narrow section.
    static void clickHeader(ListView& list, int column)
    {
        QHeaderView* header = list.header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 4, header->height() / 2));
    }

    // A double click on the item at the index, as the mouse gives it.
    static void doubleClick(ListView& list, int index)
    {
        // The single click first selects the row, as a real mouse does before its double click.
        // Handlers that act on the selection rely on this.
        const QPoint row = list.visualItemRect(list.topLevelItem(index)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row);
    }

    QByteArray printedFile() const
    {
        QFile file(programFolder + "/InsurancesView.lrm");
        // Returns an empty array when the report is missing, so the contains checks fail rather
        // than crash.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// The clicked key moves to the front with the rest kept in order, and a key already first leaves
// the sort as it is. For example, "A,B,C" with C gives "C,A,B".
TEST(SortAfterColumnClick, MovesTheKeyToTheFrontOrLeavesAFirstKeyAlone)
{
    EXPECT_EQ(SortAfterColumnClick("Names", "DateOfBirth", false), "DateOfBirth,Names");
    EXPECT_EQ(SortAfterColumnClick("DateOfBirth,Names", "Names", false), "Names,DateOfBirth");
    EXPECT_EQ(SortAfterColumnClick("Names,DateOfBirth", "Names", false), "Names,DateOfBirth");
    EXPECT_EQ(SortAfterColumnClick("", "Names", false), "Names");
    EXPECT_EQ(SortAfterColumnClick("A,B,C", "B", false), "B,A,C");
    EXPECT_EQ(SortAfterColumnClick("A,B,C", "C", false), "C,A,B");
}

// With delimited keys, Description is not matched inside FacilityTypeDescription, so it is added
// in front. The second call then swaps the two keys.
TEST(SortAfterColumnClick, DelimitedKeysNeverMatchInsideALongerKey)
{
    const QString sort = " FacilityTypeDescription ";
    EXPECT_EQ(SortAfterColumnClick(sort, "Description", true), " Description , FacilityTypeDescription ");
    EXPECT_EQ(SortAfterColumnClick(" Description , FacilityTypeDescription ", "FacilityTypeDescription", true),
              " FacilityTypeDescription , Description ");
}

TEST_F(ListFormTest, ReloadsForTheMainWindowsFilterInTheInitialSort)
{
    auto list = openList(0);
    // On the first load the rows come sorted by description.
    EXPECT_EQ(columnTexts(listOf(*list)),
              QStringList({"Atlas Union", "Beacon Plan", "Crest Health", "Mutual Care"}));
    EXPECT_EQ(list->FilterMember(), 0);

    // The Incomplete filter: an empty billing code, not a Null one.
    mainForm.FiltroActual = 1;
    list->Refresca();
    EXPECT_EQ(columnTexts(listOf(*list)), QStringList({"Beacon Plan"}));
    EXPECT_EQ(list->FilterMember(), 1);

    // A filter the list does not show opens nothing.
    mainForm.FiltroActual = 7;
    list->Refresca();
    // A filter the list does not show leaves no row set and shows no message.
    EXPECT_EQ(list->Rows(), nullptr);
    EXPECT_TRUE(shownMessages.isEmpty());
}

TEST_F(ListFormTest, AFailingQueryShowsItsErrorAndKeepsTheItemsShown)
{
    auto list = openList(0);
    // Dropping the table makes the reload's SELECT fail.
    run("DROP TABLE Insurance");
    list->Refresca();
    ASSERT_EQ(shownMessages.size(), 1);
    EXPECT_TRUE(shownMessages[0].startsWith("SELECT * FROM Insurance")) << shownMessages[0].toStdString();
    // The four rows from the earlier load stay on screen.
    EXPECT_EQ(listOf(*list).topLevelItemCount(), 4);
}

TEST_F(ListFormTest, ColumnClicksSortByThatColumnFirstKeepingTheRest)
{
    auto list = openList(0);
    ListView& view = listOf(*list);
    clickHeader(view, 1);
    // Column 1's key goes first, delimited by spaces, and Description is kept as the second key.
    EXPECT_EQ(list->Rows()->Sort(), " BillingInsuranceCode , Description ");
    // Nulls and empty texts first, then the codes.
    EXPECT_EQ(columnTexts(view), QStringList({"Crest Health", "Beacon Plan", "Atlas Union", "Mutual Care"}));
    clickHeader(view, 0);
    EXPECT_EQ(list->Rows()->Sort(), " Description , BillingInsuranceCode ");
    EXPECT_EQ(columnTexts(view), QStringList({"Atlas Union", "Beacon Plan", "Crest Health", "Mutual Care"}));
    clickHeader(view, 0);
    // A click on the column already first leaves the sort unchanged.
    EXPECT_EQ(list->Rows()->Sort(), " Description , BillingInsuranceCode ");
}

TEST_F(ListFormTest, TheClickedColumnShowsAnAscendingSortIndicator)
{
    auto list = openList(0);
    ListView& view = listOf(*list);
    QHeaderView* header = view.header();
    clickHeader(view, 1);
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    // A second click leaves the sort as it is, and the indicator too: never descending.
    clickHeader(view, 1);
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
}

TEST_F(ListFormTest, AReloadShowsTheWaitCursorWhileItReadsAndFills)
{
    auto list = openList(0);
    // The cursor as seen from inside the reload: when its query runs and when its items arrive.
    QList<Qt::CursorShape> seen;
    const auto look = [&seen] {
        seen << (QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor);
    };
    // The observer fires when the reload runs its SQL. The previous observer is restored
    // afterwards, so later statements are not sampled.
    const StatementObserver previous = SetStatementObserver([&look](const QString&) { look(); });
    // rowsInserted fires as the items are added, giving the second sample.
    QObject::connect(listOf(*list).model(), &QAbstractItemModel::rowsInserted, list.get(), look);
    list->Refresca();
    SetStatementObserver(previous);
    // Exactly two samples, both Wait, one at the query and one at the fill. After the reload the
    // override cursor is gone.
    EXPECT_EQ(seen, QList<Qt::CursorShape>({Qt::WaitCursor, Qt::WaitCursor}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ListFormTest, DeletesSelectedRowsFromTheLastAndKeepsARowWhoseDeleteFailed)
{
    auto list = openList(0);
    ListView& view = listOf(*list);
    // Rows: Atlas (4), Beacon (2), Crest (3), Mutual (1); Crest vanishes behind the list's back.
    run("DELETE FROM Insurance WHERE InsuranceCode = 3");
    // Indexes 0, 2 and 3 are Atlas (4), Crest (3) and Mutual (1).
    selectItems(view, {0, 2, 3});
    list->Eliminar();

    // Deletes run from the last selected row upwards: 1, then 3, then 4. Crest's delete fails
    // because its row is already gone.
    EXPECT_EQ(list->deleteOrder, QList<qint32>({1, 3, 4}));
    // The confirmation, plus one error for Crest.
    ASSERT_EQ(shownMessages.size(), 2);
    EXPECT_EQ(shownMessages[0], "Are you sure you want to delete the selected Insurances?");
    EXPECT_FALSE(shownMessages[1].isEmpty());
    // Crest stays because its delete failed, and Beacon stays because it was never selected.
    EXPECT_EQ(columnTexts(view), QStringList({"Beacon Plan", "Crest Health"}));
    EXPECT_TRUE(view.topLevelItem(0)->isSelected());
    // Of the four seeded rows, only Beacon is still stored.
    EXPECT_EQ(queryValue("SELECT COUNT(*) FROM Insurance").toInt(), 1);
}

TEST_F(ListFormTest, DeleteAnsweredWithCancelOrWithNothingSelectedDeletesNothing)
{
    auto list = openList(0);
    ListView& view = listOf(*list);
    selectItems(view, {1});
    // Cancel at the prompt means no delete runs.
    answerToOkCancel = MessageAnswer::Cancel;
    list->Eliminar();
    EXPECT_TRUE(list->deleteOrder.isEmpty());

    answerToOkCancel = MessageAnswer::Ok;
    view.clearSelection();
    // With nothing selected the prompt is still shown, but no delete runs and all four rows stay.
    list->Eliminar();
    EXPECT_TRUE(list->deleteOrder.isEmpty());
    EXPECT_EQ(view.topLevelItemCount(), 4);
    EXPECT_EQ(shownMessages.size(), 2);  // the two prompts
}

TEST_F(ListFormTest, InsertadoMergesTheReReadRowOrAppendsANewOne)
{
    auto list = openList(0);
    ListView& view = listOf(*list);
    // The row is changed behind the list's back. Insertado for a code already listed updates that
    // row in place.
    run("UPDATE Insurance SET Description = 'Beacon Plus', BillingInsuranceCode = 'BP' WHERE InsuranceCode = 2");
    Globals().CurrentInsuranceCode = 2;
    list->Insertado();
    // Still four rows: the row was merged, not appended.
    EXPECT_EQ(view.topLevelItemCount(), 4);
    QList<QTreeWidgetItem*> selected = view.selectedItems();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0]->text(0), "Beacon Plus");
    EXPECT_EQ(selected[0]->text(1), "BP");

    // Code 9 has no row in the list, so Insertado appends it and selects it.
    run("INSERT INTO Insurance VALUES (9, 'Zenith Mutual', 'ZM')");
    Globals().CurrentInsuranceCode = 9;
    list->Insertado();
    EXPECT_EQ(view.topLevelItemCount(), 5);
    selected = view.selectedItems();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0]->text(0), "Zenith Mutual");
}

TEST_F(ListFormTest, DoubleClickEditsTheSelectedRowAndMergesItWhenAccepted)
{
    auto list = openList(0);
    ListView& view = listOf(*list);
    // A value of -1 shows that the dialog never ran.
    qint16 codeSeen = -1;
    onDialog = [&](QDialog& dialog) {
        codeSeen = Globals().CurrentInsuranceCode;
        dialog.findChild<QLineEdit*>("TxtDescription")->setText("Crest Health Plus");
        clickButton(dialog, "btnOk");
        return dialog.result();
    };
    selectItems(view, {2});
    // The signal is emitted directly, so the selection comes only from selectItems.
    emit view.itemDoubleClicked(view.topLevelItem(2), 0);
    EXPECT_EQ(shownDialogs, QStringList({"frmEditInsurance"}));
    // When the dialog opened, the global held the selected row's code, Crest's 3.
    EXPECT_EQ(codeSeen, 3);
    EXPECT_EQ(view.selectedItems().value(0)->text(0), "Crest Health Plus");

    // Nothing selected: no dialog.
    view.clearSelection();
    // Nothing is selected, so the double click on item 1 opens no dialog.
    emit view.itemDoubleClicked(view.topLevelItem(1), 0);
    EXPECT_EQ(shownDialogs.size(), 1);
}

TEST_F(ListFormTest, ARecordAnotherClerkDeletedIsSaidSoAndItsRowLeavesTheList)
{
    auto list = openList(0);
    ListView& view = listOf(*list);
    // Another user deletes Crest after the list has loaded.
    asOtherClerk([&] { run("DELETE FROM Insurance WHERE InsuranceCode = 3"); });
    // exec runs the real dialog, which reports the deleted record and closes as soon as it is
    // shown.
    onDialog = [](QDialog& dialog) { return dialog.exec(); };
    doubleClick(view, 2);
    EXPECT_EQ(shownMessages, QStringList({"This insurance was deleted by another user."}));
    EXPECT_EQ(columnTexts(view), QStringList({"Atlas Union", "Beacon Plan", "Mutual Care"}));

    // A record still stored keeps its row when its dialog is cancelled.
    onDialog = [](QDialog&) { return int(QDialog::Rejected); };
    // Index 1 is Beacon, which is still stored.
    doubleClick(view, 1);
    EXPECT_EQ(shownDialogs.size(), 2);
    EXPECT_EQ(columnTexts(view), QStringList({"Atlas Union", "Beacon Plan", "Mutual Care"}));
}

TEST_F(ListFormTest, EnterEditsTheSelectedRowAndDeleteDeletesItAfterTheSameQuestion)
{
    auto list = openList(0);
    ListView& view = listOf(*list);
    // A real click makes Crest (3) the current and selected row.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualItemRect(view.topLevelItem(2)).center());
    QList<qint16> codesSeen;
    onDialog = [&](QDialog&) {
        codesSeen << Globals().CurrentInsuranceCode;
        return int(QDialog::Rejected);
    };
    // Return and Enter both open the editor for the current row, with code 3 each time.
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClick(&view, Qt::Key_Enter);
    EXPECT_EQ(shownDialogs, QStringList({"frmEditInsurance", "frmEditInsurance"}));
    EXPECT_EQ(codesSeen, QList<qint16>({3, 3}));

    answerToOkCancel = MessageAnswer::Cancel;
    // Delete asks the same question as the menu. Answered with Cancel, it leaves all four rows.
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(shownMessages, QStringList({"Are you sure you want to delete the selected Insurances?"}));
    EXPECT_EQ(view.topLevelItemCount(), 4);
    answerToOkCancel = MessageAnswer::Ok;
    // This time the answer is Ok, so Crest is deleted and leaves the list.
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(shownMessages.size(), 2);
    EXPECT_EQ(list->deleteOrder, QList<qint32>({3}));
    EXPECT_EQ(columnTexts(view), QStringList({"Atlas Union", "Beacon Plan", "Mutual Care"}));
}

TEST_F(ListFormTest, PrintsTheShownColumnsInScreenOrderUnderTheFiltersTitle)
{
    // Filter 1, the Incomplete list, gives the title checked below.
    auto list = openList(1);
    ListView& view = listOf(*list);
    // Moves Billing Code to screen position 1, ahead of Description.
    view.SetColumnPosition(1, 1);  // "Billing Code" first on screen
    list->Imprimir();
    const QString path = programFolder + "/InsurancesView.lrm";
    // The report is written to the program folder and handed to the viewer.
    EXPECT_EQ(startedViewers, QStringList({path}));
    QByteArray file = printedFile();
    EXPECT_TRUE(file.contains("Insurances (Incomplete)"));
    ASSERT_TRUE(file.contains("Billing Code"));
    // Columns are printed in screen order, not model order.
    EXPECT_LT(file.indexOf("Billing Code"), file.indexOf("Description"));

    // A column shrunk to nothing is not printed.
    view.SetColumnWidth(1, 0);
    mainForm.FiltroActual = 0;
    // Reloaded under filter 0, so the title reads All.
    list->Refresca();
    list->Imprimir();
    file = printedFile();
    EXPECT_TRUE(file.contains("Insurances (All)"));
    EXPECT_FALSE(file.contains("Billing Code"));
    EXPECT_TRUE(file.contains("Description"));
}

TEST_F(ListFormTest, LayoutAndFilterOfTheLastReloadSurviveTheForm)
{
    // The saved filter is 1, while the list opens under filter 0.
    SaveSetting("Vantora", "Insurances", "ActiveFilter", "1");
    {
        auto list = openList(0);
        // Load only checks the saved filter in the main window's menu.
        EXPECT_EQ(mainForm.checkedFilters, QList<qint16>({1}));
        ListView& view = listOf(*list);
        // The width is read back later within 15 of this value.
        view.SetColumnWidth(0, 4320);
        view.SetColumnPosition(1, 1);
    }
    // Destroying the form saves the filter of its last reload, 0, over the saved 1.
    EXPECT_EQ(GetSetting("Vantora", "Insurances", "ActiveFilter"), "0");
    mainForm.checkedFilters.clear();
    RecordingInsurances reopened;
    // The reopened list checks filter 0, read from the settings.
    EXPECT_EQ(mainForm.checkedFilters, QList<qint16>({0}));
    ListView& view = listOf(reopened);
    EXPECT_NEAR(view.ColumnWidth(0), 4320, 15);
    EXPECT_EQ(view.ColumnPosition(1), 1);
    // Description moved to position 2 when Billing Code took position 1.
    EXPECT_EQ(view.ColumnPosition(0), 2);
    EXPECT_EQ(view.topLevelItemCount(), 0);  // nothing read before the first reload
}

}  // namespace
