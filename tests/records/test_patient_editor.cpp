// The patient editor: new and edited patients, and the history sub-list written only on OK.
#include "test_patients_support.h"

#include "DatePicker.h"
#include "JetConnection.h"
#include "RecordsForms.h"
#include "frmEditPatient.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

// One history record as the picker returns it: code, type, description in 50 characters.
QString pickedItem(int sicknessCode, int sicknessTypeCode, const QString& description)
{
    // Code and type are each zero-padded to five digits, then the description is padded with
    // spaces and cut to 40 characters. For example, pickedItem(4, 2, "Appendectomy") gives
    // "0000400002", then "Appendectomy" and 28 spaces, 50 characters in all.
    return QString("%1%2").arg(sicknessCode, 5, 10, QChar('0')).arg(sicknessTypeCode, 5, 10, QChar('0')) +
           (description + QString(40, ' ')).left(40);
}

// Four sickness rows are spread over types 0, 1 and 2 (the third column): Penicillin and Latex
// under 0, Asthma under 1, Appendectomy under 2. The editor's type combo and the stored type codes
// use these numbers.
class PatientEditorTest : public PatientsTest {
protected:
    void SetUp() override
    {
        PatientsTest::SetUp();
        run("INSERT INTO Sickness VALUES (1, 'Penicillin', 0, 0)");
        run("INSERT INTO Sickness VALUES (2, 'Latex', 0, 0)");
        run("INSERT INTO Sickness VALUES (3, 'Asthma', 1, 0)");
        run("INSERT INTO Sickness VALUES (4, 'Appendectomy', 2, 0)");
        // The picker is registered under its name, so the editor's Command1 opens it through the
        // dialog factory and the onDialog below answers in its place.
        registerStandInDialog("frmPickHistory");
        // The stand-in picker answers what the test queued, and notes the type it was opened for.
        onDialog = [this](QDialog& dialog) {
            if (dialog.objectName() == "frmPickHistory") {
                // The picker's parent is the editor. The editor's ActiveSicknessType property
                // shows which type was chosen when the picker opened. Its PickedItems property is
                // how the picked string gets back to the editor. The dialog is always answered
                // Accepted.
                pickerOpenedFor << dialog.parentWidget()->property("ActiveSicknessType").toInt();
                dialog.parentWidget()->setProperty("PickedItems", nextPick);
            }
            return int(QDialog::Accepted);
        };
    }

    // The editor loads the patient named by CurrentPatientId in its constructor, so the id is set
    // first. An id of 0 opens a new patient.
    std::unique_ptr<frmEditPatient> openEditor(qint16 patientId)
    {
        Globals().CurrentPatientId = patientId;
        return std::make_unique<frmEditPatient>();
    }

    static QComboBox& combo(QWidget& dialog, const char* name) { return *dialog.findChild<QComboBox*>(name); }
    static QLineEdit& textBox(QWidget& dialog, const char* name) { return *dialog.findChild<QLineEdit*>(name); }

    static void chooseType(frmEditPatient& dialog, int index) { combo(dialog, "CBSicknessType").setCurrentIndex(index); }

    // nextPick must be set before Command1 is pressed, because onDialog reads it while the picker
    // is open.
    void pick(frmEditPatient& dialog, const QString& items)
    {
        nextPick = items;
        clickButton(dialog, "Command1");
    }

    // Selects the history line with the text and presses "del".
    void removeLine(frmEditPatient& dialog, const QString& text)
    {
        // The line is found by its shown text, so marked lines are addressed with their "*"
        // prefix. Its row index is selected and then Command2 is pressed.
        ListView& list = listOf(dialog);
        const QStringList lines = columnTexts(list);
        ASSERT_TRUE(lines.contains(text)) << text.toStdString() << " not in " << lines.join('|').toStdString();
        selectItems(list, {int(lines.indexOf(text))});
        clickButton(dialog, "Command2");
    }

    // This reads PatientHistory straight from the database and not from the editor's recordset. It
    // shows only what OK has written, as "code/type" rows ordered by code.
    QStringList storedHistory(int patientId)
    {
        QStringList rows;
        jet::Rows result;
        std::string error;
        EXPECT_TRUE(Globals().DbConnection->query(
            QString("SELECT SicknessCode, SicknessTypeCode FROM PatientHistory WHERE PatientId = %1 "
                    "ORDER BY SicknessCode")
                .arg(patientId)
                .toStdString(),
            result, error));
        // The columns come back as std::int64_t inside the row variant. std::get throws
        // std::bad_variant_access if a value holds any other type.
        for (const auto& row : result.rows)
            rows << QString("%1/%2").arg(std::get<std::int64_t>(row[0])).arg(std::get<std::int64_t>(row[1]));
        return rows;
    }

    QString nextPick;
    QList<int> pickerOpenedFor;
};

// The name and account contain apostrophes, so the stored text shows they were quoted correctly in
// the SQL. The two picks come before and after chooseType(2), which is why the picker saw type 0
// and then type 2.
TEST_F(PatientEditorTest, NewPatientIsStoredWithApostrophesAndItsHistoryUnderTheNewId)
{
    auto dialog = openEditor(0);
    ASSERT_FALSE(dialog->CloseOnActivate());
    EXPECT_EQ(dialog->windowTitle(), "Patient");
    EXPECT_EQ(textBox(*dialog, "TxtNames").text(), "");
    EXPECT_EQ(dialog->findChild<DatePicker*>("DTDOB")->date(), QDate::currentDate());
    EXPECT_EQ(combo(*dialog, "CBSeguros").currentIndex(), 0);

    textBox(*dialog, "TxtNames").setText("O'BRIEN, PAT");
    textBox(*dialog, "TxtAccount").setText("OB'1");
    dialog->findChild<DatePicker*>("DTDOB")->setDate(QDate(1961, 7, 4));
    // Combo index 1 is stored as InsuranceCode 2, so the index is not the code.
    combo(*dialog, "CBSeguros").setCurrentIndex(1);
    pick(*dialog, pickedItem(2, 0, "Latex"));
    chooseType(*dialog, 2);
    pick(*dialog, pickedItem(4, 2, "Appendectomy"));
    EXPECT_EQ(pickerOpenedFor, (QList<int>{0, 2}));
    clickButton(*dialog, "btnOk");

    EXPECT_TRUE(Globals().DialogAccepted);
    // After OK, CurrentPatientId holds the id given to the new patient, 25000 in this empty table.
    EXPECT_EQ(Globals().CurrentPatientId, 25000);
    EXPECT_EQ(queryValue("SELECT Names FROM Patient WHERE PatientId = 25000").toString(), "O'BRIEN, PAT");
    EXPECT_EQ(queryValue("SELECT AccountNumber FROM Patient WHERE PatientId = 25000").toString(), "OB'1");
    EXPECT_EQ(queryValue("SELECT DateOfBirth FROM Patient WHERE PatientId = 25000").toString(), "1961-07-04");
    EXPECT_EQ(queryValue("SELECT InsuranceCode FROM Patient WHERE PatientId = 25000").toInt(), 2);
    EXPECT_EQ(storedHistory(25000), QStringList({"2/0", "4/2"}));
    EXPECT_TRUE(shownMessages.isEmpty()) << shownMessages.join('|').toStdString();
}

// 25010 starts with history 1/0, 2/0 and 3/1 and insurance 2, which is shown at combo index 1. At
// OK, marked Penicillin (1/0) and marked Asthma (3/1) are deleted, Latex (2/0) is kept after being
// marked and unmarked, and Appendectomy (4/2) is inserted. That gives "2/0" and "4/2".
TEST_F(PatientEditorTest, EditedPatientIsStampedAndOnlyTheHistoryChangesLeftAtOkAreWritten)
{
    addPatient(25010, "KENT, CLARK", "1970-02-03", "K1", 2);
    run("INSERT INTO PatientHistory VALUES (25010, 1, 0)");
    run("INSERT INTO PatientHistory VALUES (25010, 2, 0)");
    run("INSERT INTO PatientHistory VALUES (25010, 3, 1)");
    auto dialog = openEditor(25010);
    ASSERT_FALSE(dialog->CloseOnActivate());
    EXPECT_EQ(textBox(*dialog, "TxtNames").text(), "KENT, CLARK");
    EXPECT_EQ(textBox(*dialog, "TxtAccount").text(), "K1");
    EXPECT_EQ(dialog->findChild<DatePicker*>("DTDOB")->date(), QDate(1970, 2, 3));
    EXPECT_EQ(combo(*dialog, "CBSeguros").currentIndex(), 1);

    // The first type's lines only; each "del" toggles a stored line's mark.
    EXPECT_EQ(columnTexts(listOf(*dialog)), QStringList({"Penicillin", "Latex"}));
    removeLine(*dialog, "Penicillin");
    removeLine(*dialog, "Latex");
    removeLine(*dialog, "*Latex");
    EXPECT_EQ(columnTexts(listOf(*dialog)), QStringList({"*Penicillin", "Latex"}));
    // Added and removed again before OK: never stored.
    pick(*dialog, pickedItem(4, 2, "Appendectomy") + pickedItem(5, 0, "Iodine"));
    EXPECT_EQ(columnTexts(listOf(*dialog)), QStringList({"*Penicillin", "Latex", "Iodine"}));
    // Deleting a line that was never stored removes it outright instead of marking it.
    removeLine(*dialog, "Iodine");
    EXPECT_EQ(columnTexts(listOf(*dialog)), QStringList({"*Penicillin", "Latex"}));
    // Removing an unstored line leaves no row selected, so a second Command2 press would act on
    // nothing.
    EXPECT_TRUE(listOf(*dialog).selectedItems().isEmpty());
    chooseType(*dialog, 1);
    removeLine(*dialog, "Asthma");
    // Nothing reaches the database before OK.
    EXPECT_EQ(storedHistory(25010), QStringList({"1/0", "2/0", "3/1"}));
    // VXTS is null until OK writes it, so the stamp comes only from saving through the editor.
    EXPECT_FALSE(queryValue("SELECT VXTS FROM Patient WHERE PatientId = 25010").isValid());

    textBox(*dialog, "TxtNames").setText("KENT, CLARK D'ARCY");
    clickButton(*dialog, "btnOk");

    EXPECT_TRUE(Globals().DialogAccepted);
    EXPECT_EQ(queryValue("SELECT Names FROM Patient WHERE PatientId = 25010").toString(), "KENT, CLARK D'ARCY");
    EXPECT_EQ(queryValue("SELECT InsuranceCode FROM Patient WHERE PatientId = 25010").toInt(), 2);
    EXPECT_TRUE(queryValue("SELECT VXTS FROM Patient WHERE PatientId = 25010").isValid());
    EXPECT_EQ(storedHistory(25010), QStringList({"2/0", "4/2"}));
}

// A marked line keeps its mark when another type is shown. Type 2 shows no lines for this patient,
// and switching back to type 0 shows "*Penicillin" again.
TEST_F(PatientEditorTest, AMarkedLineKeepsItsMarkWhenItsTypeIsShownAgain)
{
    addPatient(25010, "KENT, CLARK", "1970-02-03", "K1");
    run("INSERT INTO PatientHistory VALUES (25010, 1, 0)");
    auto dialog = openEditor(25010);
    removeLine(*dialog, "Penicillin");
    chooseType(*dialog, 2);
    EXPECT_TRUE(columnTexts(listOf(*dialog)).isEmpty());
    chooseType(*dialog, 0);
    EXPECT_EQ(columnTexts(listOf(*dialog)), QStringList({"*Penicillin"}));
    // Unmarking it again gives back the description whole.
    removeLine(*dialog, "*Penicillin");
    EXPECT_EQ(columnTexts(listOf(*dialog)), QStringList({"Penicillin"}));
    clickButton(*dialog, "btnOk");
    // After the mark is undone, OK keeps the stored row as it was.
    EXPECT_EQ(storedHistory(25010), QStringList({"1/0"}));
}

TEST_F(PatientEditorTest, PickedItemsBecomeAddedRowsOfTheirOwnTypeWithTrimmedDescriptions)
{
    auto dialog = openEditor(0);
    // The three picks have different types and have leading spaces or trailing padding in their
    // descriptions. Code 12 shows that codes with two digits are read in full from their
    // five-digit field.
    pick(*dialog, pickedItem(3, 1, "  Asthma") + pickedItem(1, 0, "Penicillin") + pickedItem(12, 2, "Knee"));

    Recordset& history = *dialog->History();
    // The recordset is otherwise filtered to the type shown, so the empty filter is needed to
    // count all three added rows.
    history.SetFilter("");
    ASSERT_EQ(history.RecordCount(), 3);
    QStringList rows;
    for (history.MoveFirst(); !history.EndOfFile(); history.MoveNext())
        rows << QString("%1/%2/%3/%4")
                    .arg(history.Field("SicknessCode").toInt())
                    .arg(history.Field("SicknessTypeCode").toInt())
                    .arg(history.Field("Description").toString())
                    .arg(history.Field("checked").toInt());
    // Rows keep the order they were picked in. Descriptions lose their leading spaces and padding.
    // Each added row has checked set to 1.
    EXPECT_EQ(rows, QStringList({"3/1/Asthma/1", "1/0/Penicillin/1", "12/2/Knee/1"}));
    // Shown: the lines of the type chosen in the dialog.
    history.SetFilter("SicknessTypeCode=0");
    EXPECT_EQ(columnTexts(listOf(*dialog)), QStringList({"Penicillin"}));
}

TEST_F(PatientEditorTest, AnEmptyPickAddsNothing)
{
    auto dialog = openEditor(0);
    // An empty picked string gives no records.
    pick(*dialog, "");
    dialog->History()->SetFilter("");
    EXPECT_EQ(dialog->History()->RecordCount(), 0);
}

TEST_F(PatientEditorTest, CancelAfterAddingAndMarkingWritesNothing)
{
    addPatient(25010, "KENT, CLARK", "1970-02-03", "K1");
    run("INSERT INTO PatientHistory VALUES (25010, 1, 0)");
    auto dialog = openEditor(25010);
    // DialogAccepted is set after the constructor so Cancel's clearing can be seen. The mark, the
    // pick and the new name are all dropped.
    Globals().DialogAccepted = true;
    removeLine(*dialog, "Penicillin");
    pick(*dialog, pickedItem(2, 0, "Latex"));
    textBox(*dialog, "TxtNames").setText("CHANGED");
    clickButton(*dialog, "btnCancel");

    EXPECT_FALSE(Globals().DialogAccepted);
    EXPECT_EQ(storedHistory(25010), QStringList({"1/0"}));
    EXPECT_EQ(queryValue("SELECT Names FROM Patient WHERE PatientId = 25010").toString(), "KENT, CLARK");
}

TEST_F(PatientEditorTest, AnInsuranceThatNoLongerExistsShowsAndStoresTheFirstOne)
{
    // Insurance 9 has no row, so the combo falls back to index 0. OK then stores that entry's
    // code, 1.
    addPatient(25010, "KENT, CLARK", "1970-02-03", "K1", 9);
    auto dialog = openEditor(25010);
    EXPECT_EQ(combo(*dialog, "CBSeguros").currentIndex(), 0);
    clickButton(*dialog, "btnOk");
    EXPECT_EQ(queryValue("SELECT InsuranceCode FROM Patient WHERE PatientId = 25010").toInt(), 1);
}

TEST_F(PatientEditorTest, AFailedPatientWriteKeepsTheDialogOpenAndWritesNoHistory)
{
    addPatient(25010, "KENT, CLARK", "1970-02-03", "K1");
    auto dialog = openEditor(25010);
    pick(*dialog, pickedItem(2, 0, "Latex"));
    // The row is deleted after the editor has loaded it. OK's write then finds no patient and
    // stops before writing any history. The typed name stays in the box.
    run("DELETE FROM Patient WHERE PatientId = 25010");
    // DialogAccepted is cleared here so that a wrong accept would show.
    Globals().DialogAccepted = false;
    clickButton(*dialog, "btnOk");

    EXPECT_EQ(shownMessages,
              QStringList({"This patient was deleted by another user after you opened it. Nothing was stored."}));
    EXPECT_FALSE(Globals().DialogAccepted);
    EXPECT_NE(dialog->result(), int(QDialog::Accepted));
    EXPECT_TRUE(storedHistory(25010).isEmpty());
    EXPECT_EQ(textBox(*dialog, "TxtNames").text(), "KENT, CLARK");
}

// The patient and its history are stored together or not at all: a failing history row leaves
// neither the patient's fields nor the other rows stored, and the dialog open.
TEST_F(PatientEditorTest, AFailingHistoryRowStoresNothingAndKeepsTheDialogOpen)
{
    addPatient(25010, "KENT, CLARK", "1970-02-03", "K1");
    auto edited = openEditor(25010);
    textBox(*edited, "TxtNames").setText("KENT, C.");
    // Picked twice: the second insert breaks the key.
    pick(*edited, pickedItem(2, 0, "Latex") + pickedItem(1, 0, "Penicillin") + pickedItem(2, 0, "Latex"));
    Globals().DialogAccepted = false;
    clickButton(*edited, "btnOk");
    EXPECT_EQ(shownMessages.size(), 1);
    EXPECT_FALSE(Globals().DialogAccepted);
    EXPECT_NE(edited->result(), int(QDialog::Accepted));
    EXPECT_TRUE(storedHistory(25010).isEmpty());
    EXPECT_EQ(queryValue("SELECT Names FROM Patient WHERE PatientId = 25010").toString(), "KENT, CLARK");
    EXPECT_TRUE(queryValue("SELECT VXTS FROM Patient WHERE PatientId = 25010").isNull());

    // A new patient likewise: no patient row without its history, and no id handed out.
    auto fresh = openEditor(0);
    textBox(*fresh, "TxtNames").setText("LANE, LOIS");
    pick(*fresh, pickedItem(1, 0, "Penicillin") + pickedItem(1, 0, "Penicillin"));
    clickButton(*fresh, "btnOk");
    EXPECT_EQ(shownMessages.size(), 2);
    // CurrentPatientId stays 0, and Patient still holds only 25010. The failed new patient leaves
    // no row and no id behind.
    EXPECT_EQ(Globals().CurrentPatientId, 0);
    EXPECT_NE(fresh->result(), int(QDialog::Accepted));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Patient"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PatientHistory"), 0);
}

// Clerk B (or a HotSync) changes the patient while clerk A's editor is open: A's save would
// put back what B replaced, so it is refused.
TEST_F(PatientEditorTest, ASaveOverAPatientChangedByAnotherClerkOrAHotSyncIsRefused)
{
    // This message is expected for both kinds of concurrent change below.
    const QString changed = "This patient was changed by another user or a HotSync after you opened it. Nothing was "
                            "stored: close this window and open the patient again to see the change.";
    addPatient(25010, "KENT, CLARK", "1970-02-03", "K1");
    auto clerkA = openEditor(25010);
    // asOtherClerk runs the block as another session. B saves insurance code 2 first. A's later
    // save changes only the account, yet it is refused as a whole: insurance stays 2 and account
    // stays K1, while A's typed K2 stays in the box so nothing on screen is lost.
    asOtherClerk([&] {
        auto clerkB = openEditor(25010);
        combo(*clerkB, "CBSeguros").setCurrentIndex(1);
        clickButton(*clerkB, "btnOk");
    });
    ASSERT_EQ(queryValue("SELECT InsuranceCode FROM Patient WHERE PatientId = 25010").toInt(), 2);

    textBox(*clerkA, "TxtAccount").setText("K2");
    clickButton(*clerkA, "btnOk");
    EXPECT_EQ(shownMessages, QStringList({changed}));
    EXPECT_EQ(queryValue("SELECT InsuranceCode FROM Patient WHERE PatientId = 25010").toInt(), 2);
    EXPECT_EQ(queryValue("SELECT AccountNumber FROM Patient WHERE PatientId = 25010").toString(), "K1");
    EXPECT_EQ(textBox(*clerkA, "TxtAccount").text(), "K2");

    // A HotSync writes the handheld's fields and stamps the row as the conduit does.
    auto again = openEditor(25010);
    asOtherClerk([&] {
        run("UPDATE Patient SET [Names] = 'KENT, CLARK J', VXTS = '2026-12-07 10:15:00' WHERE PatientId = 25010");
    });
    textBox(*again, "TxtAccount").setText("K3");
    clickButton(*again, "btnOk");
    EXPECT_EQ(shownMessages, QStringList({changed, changed}));
    EXPECT_EQ(queryValue("SELECT Names FROM Patient WHERE PatientId = 25010").toString(), "KENT, CLARK J");
    EXPECT_EQ(queryValue("SELECT AccountNumber FROM Patient WHERE PatientId = 25010").toString(), "K1");
}

TEST_F(PatientEditorTest, LoadStopsAtAMissingLookupOrPatientAndTheDialogClosesWhenShown)
{
    struct Case {
        const char* arrange;
        qint16 patient;
        const char* message;
    };
    // Each case rebuilds one patient, insurance 1 and sickness type 0, then removes one thing. A
    // new patient (0) stops on missing insurances or sickness types. Editing 25010 after its row
    // is deleted stops with the deleted message.
    for (const Case& stop : {Case{"DELETE FROM Insurance", 0, "You have to define Insurances First!"},
                             Case{"DELETE FROM SicknessType", 0, "You have to define Sickness Types First!"},
                             Case{"DELETE FROM Patient", 25010, "This patient was deleted by another user."}}) {
        run("DELETE FROM Patient");
        addPatient(25010, "KENT, CLARK", "1970-02-03", "K1");
        // INSERT OR IGNORE lets these rows be put back in every loop without failing when they are
        // already present.
        run("INSERT OR IGNORE INTO Insurance VALUES (1, 'Mutual Care', 'MC1')");
        run("INSERT OR IGNORE INTO SicknessType VALUES (0, 'Allergies')");
        run(stop.arrange);
        shownMessages.clear();
        auto dialog = openEditor(stop.patient);
        EXPECT_EQ(shownMessages, QStringList({stop.message}));
        EXPECT_TRUE(dialog->CloseOnActivate());
        dialog->show();
        QCoreApplication::processEvents();
        EXPECT_FALSE(dialog->isVisible()) << stop.message;
    }
}

TEST_F(PatientEditorTest, AnUnknownDateOfBirthStaysEmptyAndCanBeEnteredEmpty)
{
    // Only the id and insurance are set, so names, account and date of birth load as empty. An
    // empty date shows as an invalid QDate.
    run("INSERT INTO Patient (PatientId, InsuranceCode) VALUES (25010, 2)");
    auto dialog = openEditor(25010);
    ASSERT_FALSE(dialog->CloseOnActivate());
    EXPECT_EQ(textBox(*dialog, "TxtNames").text(), "");
    EXPECT_EQ(textBox(*dialog, "TxtAccount").text(), "");
    EXPECT_FALSE(dialog->findChild<QWidget*>("DTDOB")->property("date").toDate().isValid());
    textBox(*dialog, "TxtNames").setText("DOE, JANE");
    clickButton(*dialog, "btnOk");
    // Saving without touching the date keeps DateOfBirth null instead of storing today or a
    // default.
    EXPECT_TRUE(queryValue("SELECT DateOfBirth FROM Patient WHERE PatientId = 25010").isNull())
        << "a date of birth left alone stores what it loaded";

    // A date of birth typed away is stored as unknown.
    addPatient(25011, "KENT, CLARK", "1970-02-03", "K1");
    dialog = openEditor(25011);
    // Clicking and typing into the date field need a shown, active window. Backspace clears the
    // date, and Tab leaves the field so the cleared value is committed before OK.
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QWidget* dateOfBirth = dialog->findChild<QWidget*>("DTDOB");
    QTest::mouseClick(dateOfBirth, Qt::LeftButton);
    QTest::keyClick(dateOfBirth, Qt::Key_Backspace);
    QTest::keyClick(dateOfBirth, Qt::Key_Tab);
    clickButton(*dialog, "btnOk");
    EXPECT_TRUE(shownMessages.isEmpty()) << shownMessages.join('|').toStdString();
    EXPECT_TRUE(queryValue("SELECT DateOfBirth FROM Patient WHERE PatientId = 25011").isNull());
}

}  // namespace

namespace {

// With the history picker itself: it opens on the editor's chosen type and hands back what
// was ticked under any type.
TEST_F(PatientEditorTest, TheHistoryPickerOpensOnTheChosenTypeAndItsTicksBecomeAddedRows)
{
    RegisterRecordsForms();  // the real picker instead of the stand-in
    addPatient(25010, "KENT, CLARK", "1970-02-03", "K1");
    auto dialog = openEditor(25010);
    chooseType(*dialog, 2);
    QString groupShown;
    // The picker opens on type 2, whose first row is Appendectomy. It then switches to type 0 and
    // ticks Latex. Both ticks come back in one answer, and each lands under its own type in the
    // editor. OK stores them as 2/0 and 4/2.
    onDialog = [&](QDialog& picker) {
        groupShown = picker.findChild<QComboBox*>("CBSicknessType")->currentText();
        ListView& list = listOf(picker);
        list.SetItemChecked(*list.topLevelItem(0), true);  // Appendectomy
        picker.findChild<QComboBox*>("CBSicknessType")->setCurrentIndex(0);
        list.SetItemChecked(*list.topLevelItem(1), true);  // Latex
        clickButton(picker, "btnOk");
        return picker.result();
    };
    clickButton(*dialog, "Command1");

    EXPECT_EQ(shownDialogs, QStringList({"frmPickHistory"}));
    EXPECT_EQ(groupShown, "Surgical History");
    EXPECT_EQ(columnTexts(listOf(*dialog)), QStringList({"Appendectomy"}));
    chooseType(*dialog, 0);
    EXPECT_EQ(columnTexts(listOf(*dialog)), QStringList({"Latex"}));
    clickButton(*dialog, "btnOk");
    EXPECT_EQ(storedHistory(25010), QStringList({"2/0", "4/2"}));
}

}  // namespace
