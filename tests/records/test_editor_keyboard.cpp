// Every record editor driven from the keyboard, as a clerk does right after New.
#include "AppGlobals.h"
#include "FormRegistry.h"
#include "RecordsTestEnvironment.h"
#include "frmEditFacility.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <vector>

namespace {

// One editor dialog for the table-driven tests below: how to put the globals into the New state
// for it, which table and column hold the name it stores, and the focus stops expected from its
// first field round to the buttons.
struct EditorCase {
    QString dialog;
    std::function<void()> markNew;  // the current-code global cleared, as New does
    QString table;
    QString nameColumn;
    // The first entry is the field that must hold focus on open, and the tests read it back as a
    // QLineEdit. The whole list is the sequence Tab must visit, one press per entry, before focus
    // wraps back to the first field.
    QStringList tabOrder;  // from the first field, once round
};

// Builds the nine editor cases. Each markNew lambda zeroes the current code for its record kind
// only when it is run, so a test can call it just before showing that editor.
std::vector<EditorCase> editorCases()
{
    // The lambdas capture this reference, so each one writes to the object Globals() returned when
    // the cases were built.
    AppGlobals& g = Globals();
    const QStringList buttons = {"btnOk", "btnCancel"};
    // Only the patient, doctor and facility editors carry this sub-list run. The sub-list test
    // picks out those three editors by looking for "Command1" in the tab order.
    const QStringList subList = {"ListView1", "Command1", "Command2"};
    return {
        {"frmEditPatient", [&g] { g.CurrentPatientId = 0; }, "Patient", "Names",
         QStringList{"TxtNames", "DTDOB", "TxtAccount", "CBSeguros", "CBSicknessType"} + subList + buttons},
        {"frmEditDoctor", [&g] { g.CurrentDoctorCode = 0; }, "Doctors", "Description",
         QStringList{"TxtDescription", "TxtBillingCode"} + subList + buttons},
        {"frmEditFacility", [&g] { g.CurrentFacilityCode = 0; }, "Facility", "Description",
         QStringList{"TxtDescription", "CBFacilityTypes", "TxtBillingCode", "TxtBillingCodeOut"} + subList + buttons},
        {"frmEditDiagnosis", [&g] { g.CurrentDiagnosisCode = 0; }, "Diagnosis", "Description",
         QStringList{"TxtDescription", "CBDiagnosisFamily", "TxtBillingCode", "TxtRealCode"} + buttons},
        {"frmEditProcedure", [&g] { g.CurrentProcedureCode = 0; }, "Procedures", "Description",
         QStringList{"TxtDescription", "TxtBillingCode", "TxtRealCode"} + buttons},
        {"frmEditInsurance", [&g] { g.CurrentInsuranceCode = 0; }, "Insurance", "Description",
         QStringList{"TxtDescription", "TxtBillingCode"} + buttons},
        {"frmEditEMCode", [&g] { g.CurrentEMCode = 0; }, "EvaluationManagement", "Description",
         QStringList{"TxtDescription", "TxtRealCode", "TxtBillingCode", "CBFacilityTypes", "CBAttentionTypes",
                     "CBChargeTypes", "CBCauseDischarge", "CBShowOnFirst", "CBShowOnNext"} +
             buttons},
        {"frmEditSickness", [&g] { g.CurrentSicknessCode = 0; }, "Sickness", "Description",
         QStringList{"TxtDescription", "CBSicknessTypes"} + buttons},
        {"frmEditDiagnosisFamily", [&g] { g.CurrentDiagnosisFamilyCode = 0; }, "DiagnosisFamily",
         "DiagnosisFamilyDescription", QStringList{"TxtDescription"} + buttons},
    };
}

// Adds the lookup rows every editor needs, plus helpers that count stored names and report which
// widget has focus.
class EditorKeyboardTest : public RecordsTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, because it provides the database these inserts need.
        RecordsTest::SetUp();
        // The lookups the editors need; the other lookup tables come with the database.
        run("INSERT INTO Insurance VALUES (1, 'Mutual Care', 'MC1')");
        // Insurance and DiagnosisFamily each start with this one row. The empty-name test
        // therefore expects a count of 1 in those two tables and 0 in all the others.
        run("INSERT INTO DiagnosisFamily VALUES (1, 'Respiratory')");
    }

    // Counts rows whose name column equals the name exactly. With an empty name it counts rows
    // stored blank, which is how the New test reports a dialog that closed while typing.
    int rowsNamed(const EditorCase& editor, const QString& name)
    {
        return queryValue(QString("SELECT COUNT(*) FROM %1 WHERE %2 = '%3'")
                              .arg(editor.table, editor.nameColumn, name))
            .toInt();
    }

    // The dialog shown and active, as the clerk sees it.
    static void showActive(QDialog& dialog)
    {
        dialog.show();
        // Keyboard events from QTest go to the focus widget, so the dialog must be the active
        // window first. A failed ASSERT here leaves only this helper, not the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    static QString focused()
    {
        QWidget* widget = QApplication::focusWidget();
        // "(none)" makes a missing focus widget readable in a failed comparison, and it cannot
        // match a real object name.
        return widget ? widget->objectName() : QString("(none)");
    }
};

// For each editor opened through New, this test checks that focus starts in the first field and
// that the typed name lands there. It then presses Tab once per expected stop, recording focus
// each time, and presses Return back in the first field. Exactly one row with that name must be
// stored, and no blank one.
TEST_F(EditorKeyboardTest, NewOpensTypingInTheFirstFieldAndTabFollowsTheFields)
{
    for (const EditorCase& editor : editorCases()) {
        SCOPED_TRACE(editor.dialog.toStdString());
        QString firstFocus;
        QStringList tabbed;
        QString typed;
        bool openAfterTyping = false;
        // The hook is set before ShowDialogByName and captures these locals by reference, so what
        // it records is available to the checks that follow the call.
        onDialog = [&](QDialog& dialog) {
            showActive(dialog);
            firstFocus = focused();
            QTest::keyClicks(QApplication::focusWidget(), "Zeller, Marguerite");
            openAfterTyping = dialog.isVisible();
            // If a keystroke closed the dialog, the hook stops here. The lookups below would
            // otherwise run against a hidden dialog.
            if (!openAfterTyping)
                return dialog.result();
            typed = dialog.findChild<QLineEdit*>(editor.tabOrder.first())->text();
            // For example, Insurance has four stops: TxtDescription, TxtBillingCode, btnOk and
            // btnCancel. Four presses record those four and leave focus wrapped back on
            // TxtDescription.
            for (int step = 0; step < editor.tabOrder.size(); ++step) {
                tabbed << focused();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            // Back in the first field, Enter stores what was typed.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            return dialog.result();
        };
        // Run before showing, so the editor opens as a new record rather than loading one.
        editor.markNew();
        // Reset so that a true left over from the previous editor cannot satisfy the accepted
        // check.
        Globals().DialogAccepted = false;
        ShowDialogByName(editor.dialog, nullptr);
        EXPECT_EQ(firstFocus, editor.tabOrder.first());
        if (!openAfterTyping) {
            ADD_FAILURE() << "the typing closed the dialog, empty names stored: " << rowsNamed(editor, "");
            // The remaining checks depend on the focus walk, which never happened for this editor.
            continue;
        }
        EXPECT_EQ(typed, "Zeller, Marguerite");
        EXPECT_EQ(tabbed, editor.tabOrder);
        EXPECT_TRUE(Globals().DialogAccepted);
        EXPECT_EQ(rowsNamed(editor, "Zeller, Marguerite"), 1);
        EXPECT_EQ(rowsNamed(editor, ""), 0);
    }
}

// The clipboard holds a NUL character inside the name. Pasting it into the first field and
// pressing Return must store the name without the NUL and show no message box.
TEST_F(EditorKeyboardTest, APastedNulCharacterIsDroppedBeforeTheTextIsStored)
{
    // Set once, since every case pastes the same text.
    QGuiApplication::clipboard()->setText(QString("Zeller,") + QChar(0) + " Marguerite");
    for (const EditorCase& editor : editorCases()) {
        SCOPED_TRACE(editor.dialog.toStdString());
        // Cleared for each editor, so the comparison below sees only this editor's messages.
        shownMessages.clear();
        onDialog = [&](QDialog& dialog) {
            showActive(dialog);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            return dialog.result();
        };
        editor.markNew();
        ShowDialogByName(editor.dialog, nullptr);
        EXPECT_EQ(shownMessages, QStringList());
        EXPECT_TRUE(Globals().DialogAccepted);
        EXPECT_EQ(rowsNamed(editor, "Zeller, Marguerite"), 1);
    }
}

// For the editors that have a sub-list, this test adds a sub-list entry through Command1 and
// closes the sub-dialog with Return. A Return on the editor must then press OK and store the
// record.
TEST_F(EditorKeyboardTest, AfterASubListDialogEnterPressesOk)
{
    for (const EditorCase& editor : editorCases()) {
        if (!editor.tabOrder.contains("Command1"))
            continue;
        SCOPED_TRACE(editor.dialog.toStdString());
        QStringList subDialogs;
        QString focusAfterSubDialog;
        onDialog = [&](QDialog& dialog) {
            showActive(dialog);
            // The same hook receives nested dialogs. Any dialog other than the editor itself is
            // the sub-dialog opened by Command1.
            if (dialog.objectName() != editor.dialog) {
                subDialogs << dialog.objectName();
                // Only a sub-dialog with a TxtDescription field gets text typed into it; other
                // sub-dialogs just receive Return.
                if (auto* ward = dialog.findChild<QLineEdit*>("TxtDescription"))
                    QTest::keyClicks(ward, "East Wing");
                // The key goes to the window rather than to a widget, so Return reaches the
                // dialog's default button whatever holds focus.
                QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
                return dialog.result();
            }
            QTest::keyClicks(QApplication::focusWidget(), "Zeller, Marguerite");
            clickButton(dialog, "Command1");
            // Focus must come back to the list after the sub-dialog closes. Otherwise the next
            // Return could land on Command1 again.
            focusAfterSubDialog = dialog.focusWidget()->objectName();
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
            return dialog.result();
        };
        editor.markNew();
        ShowDialogByName(editor.dialog, nullptr);
        // Exactly one sub-dialog is expected. A second would mean the editor's Return reopened it
        // instead of pressing OK.
        EXPECT_EQ(subDialogs.size(), 1) << subDialogs.join(' ').toStdString();
        EXPECT_EQ(focusAfterSubDialog, "ListView1");
        EXPECT_TRUE(Globals().DialogAccepted);
        EXPECT_EQ(rowsNamed(editor, "Zeller, Marguerite"), 1);
    }
}

TEST_F(EditorKeyboardTest, AfterTheMouseRemovesASubListRowEnterPressesOk)
{
    // Each of the three editors gets an existing record with exactly one sub-list row. These are a
    // ward of facility 1, one covering-doctor row pairing doctors 1 and 2, and one history row for
    // patient 25000. The patient uses the insurance row from SetUp.
    run("INSERT INTO Facility VALUES (1, 'North Hospital', 1, 'NH', 'NHO')");
    run("INSERT INTO FacilityWards (WardCode, FacilityCode, Description) VALUES (1, 1, 'East Wing')");
    run("INSERT INTO Doctors VALUES (1, 'Dr. Avery', 'AV'), (2, 'Dr. Brook', 'BR')");
    run("INSERT INTO DoctorCoveringDoctors VALUES (1, 2)");
    run("INSERT INTO Patient (PatientId, Names, InsuranceCode) VALUES (25000, 'Zeller, Marguerite', 1)");
    run("INSERT INTO Sickness VALUES (1, 'Penicillin', 0, 0)");
    run("INSERT INTO PatientHistory VALUES (25000, 1, 0)");
    // Each case sets the global code that opens an existing record and names the table holding its
    // sub-rows.
    struct RemovalCase {
        QString dialog;
        std::function<void()> open;
        QString subRows;
    };
    AppGlobals& g = Globals();
    const std::vector<RemovalCase> cases = {
        {"frmEditFacility", [&g] { g.CurrentFacilityCode = 1; }, "FacilityWards"},
        {"frmEditDoctor", [&g] { g.CurrentDoctorCode = 1; }, "DoctorCoveringDoctors"},
        {"frmEditPatient", [&g] { g.CurrentPatientId = 25000; }, "PatientHistory"},
    };
    for (const RemovalCase& editor : cases) {
        SCOPED_TRACE(editor.dialog.toStdString());
        QString focusAfterRemoval;
        onDialog = [&](QDialog& dialog) {
            showActive(dialog);
            ListView& list = listOf(dialog);
            // A real mouse click on the centre of the first row selects it the way a user would,
            // rather than through the selection API.
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.topLevelItem(0)).center());
            clickButton(dialog, "Command2");
            focusAfterRemoval = focused();
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
            return dialog.result();
        };
        editor.open();
        ShowDialogByName(editor.dialog, nullptr);
        EXPECT_EQ(focusAfterRemoval, "ListView1");
        EXPECT_TRUE(Globals().DialogAccepted);
        // The sub-row table held only the one row inserted above, so a count of 0 means the
        // removal was written on OK.
        EXPECT_EQ(queryValue("SELECT COUNT(*) FROM " + editor.subRows).toInt(), 0);
    }
}

// An empty name and a spaces-only name must both be refused by OK, each with one message, keeping
// the dialog open with focus on the name field. Cancel then leaves nothing stored. The ward dialog
// gets the same check at the end.
TEST_F(EditorKeyboardTest, AnEmptyNameIsRefusedAndTheDialogStaysOpen)
{
    for (const EditorCase& editor : editorCases()) {
        SCOPED_TRACE(editor.dialog.toStdString());
        shownMessages.clear();
        bool openAfterOk = false;
        QString focusAfterRefusal;
        onDialog = [&](QDialog& dialog) {
            showActive(dialog);
            auto* name = dialog.findChild<QLineEdit*>(editor.tabOrder.first());
            // Two attempts are made, an empty string and then three spaces. Each must leave the
            // dialog open, which is why two messages are expected.
            for (const QString& text : {QString(), QString("   ")}) {
                name->setText(text);
                clickButton(dialog, "btnOk");
                openAfterOk = dialog.isVisible();
                if (!openAfterOk)
                    return dialog.result();
            }
            focusAfterRefusal = focused();
            clickButton(dialog, "btnCancel");
            return dialog.result();
        };
        editor.markNew();
        ShowDialogByName(editor.dialog, nullptr);
        EXPECT_TRUE(openAfterOk);
        EXPECT_EQ(shownMessages.size(), 2) << shownMessages.join('|').toStdString();
        EXPECT_EQ(focusAfterRefusal, editor.tabOrder.first());
        EXPECT_EQ(queryValue("SELECT COUNT(*) FROM " + editor.table).toInt(),
                  editor.table == "Insurance" || editor.table == "DiagnosisFamily" ? 1 : 0);
    }

    // A ward too: a blank description is refused, not taken as a cancel.
    frmEditFacility facilityEditor(nullptr);
    // The ward dialog needs a facility editor as its owner and reports its text back through that
    // editor's WardDescription. The editor is built directly here and never shown.
    shownMessages.clear();
    bool wardOpenAfterOk = false;
    onDialog = [&](QDialog& dialog) {
        showActive(dialog);
        dialog.findChild<QLineEdit*>("TxtDescription")->setText("  ");
        clickButton(dialog, "btnOk");
        wardOpenAfterOk = dialog.isVisible();
        // After the refusal, focus is still in the description field, so the typed text goes
        // there. The second OK must then be accepted.
        QTest::keyClicks(QApplication::focusWidget(), "East Wing");
        clickButton(dialog, "btnOk");
        return dialog.result();
    };
    ShowDialogByName("frmEditWard", &facilityEditor);
    EXPECT_TRUE(wardOpenAfterOk);
    // Only the first, blank OK shows a message; the accepted second OK adds none.
    EXPECT_EQ(shownMessages.size(), 1);
    EXPECT_EQ(facilityEditor.WardDescription, "East Wing");
}

}  // namespace
