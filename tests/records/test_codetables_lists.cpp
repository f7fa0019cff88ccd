/*
 * Tests the list forms for history items, procedures, diagnoses, diagnosis groups and E&M codes.
 * Each test stores rows through the Insert* calls or raw SQL, sets mainForm.FiltroActual, builds a
 * form and calls Refresca to fill its list, then compares the list's texts. The same flow also
 * drives printing (Imprimir), deletion behind an Ok/Cancel prompt (Eliminar), sorting by column
 * clicks, editing by double click, adding with Insertado, creating forms by name and opening them
 * from the main window. The fixture's shownMessages, shownDialogs, startedViewers and onDialog
 * record or script every message box, dialog and viewer the forms open.
 */
#include "test_codetables_support.h"

#include "AppGlobals.h"
#include "FormRegistry.h"
#include "UserSettings.h"
#include "VNSQLDiagnosis.h"
#include "VNSQLDiagnosisFamilies.h"
#include "VNSQLEMCodes.h"
#include "VNSQLProcedures.h"
#include "VNSQLSickness.h"
#include "frmDiagnosis.h"
#include "frmDiagnosisFamilies.h"
#include "frmEMCodes.h"
#include "frmProcedures.h"
#include "frmMain.h"
#include "frmSickness.h"


#include <functional>

namespace {

// Stores one history item and returns the key that InsertSickness writes into code. A nonzero
// result fails the test without stopping it, with the error text attached, and the code, 0 if
// never set, is still returned.
qint16 addSickness(const QString& description, qint16 type)
{
    qint16 code = 0;
    QString error;
    EXPECT_EQ(InsertSickness(code, description, type, error), 0) << error.toStdString();
    return code;
}

// The real code comes before the billing code here, and both are stored as given, so an empty
// billingCode gives a row the "incomplete" filter lists.
qint16 addProcedure(const QString& description, const QString& realCode, const QString& billingCode)
{
    qint16 code = 0;
    QString error;
    EXPECT_EQ(InsertProcedure(code, description, realCode, billingCode, error), 0) << error.toStdString();
    return code;
}

// Returns the new group's key, which addDiagnosis and the tests use as the group of a diagnosis.
qint16 addGroup(const QString& description)
{
    qint16 code = 0;
    QString error;
    EXPECT_EQ(InsertDiagnosisFamily(code, description, error), 0) << error.toStdString();
    return code;
}

// The real code is always "R" plus the description, so "Otitis" is stored with "ROtitis", the text
// ListColumnsShowTheirFields expects in column 2.
qint16 addDiagnosis(const QString& description, qint16 group, const QString& billingCode)
{
    qint16 code = 0;
    QString error;
    EXPECT_EQ(InsertDiagnosis(code, description, group, "R" + description, billingCode, error), 0)
        << error.toStdString();
    return code;
}

// E&M keys are qint32, unlike the qint16 keys of the other tables. The fixed 1s fill the insert's
// other fields, and the real code again is "R" plus the description.
qint32 addEMCode(const QString& description, qint16 facilityType, const QString& billingCode)
{
    qint32 code = 0;
    QString error;
    EXPECT_EQ(InsertEMCode(code, description, facilityType, 1, 1, billingCode, "R" + description, 1, 1, 1, error), 0)
        << error.toStdString();
    return code;
}

using ListFactory = std::function<std::unique_ptr<ListForm>()>;

// Each call of the returned factory builds a new Form owned by a unique_ptr<ListForm>, so tables
// of cases can hold different form types side by side and every call gets a fresh list.
template <typename Form>
ListFactory factoryOf()
{
    return [] { return std::unique_ptr<ListForm>(new Form); };
}

}  // namespace

class CodeTableListsTest : public CodeTablesTest {
protected:
    // Builds a new form for each call, with the filter set before the form exists and before
    // Refresca, so every filter is seen from a clean start. Returns the texts of the refreshed
    // list.
    QStringList descriptionsUnder(const ListFactory& make, qint16 filter)
    {
        mainForm.FiltroActual = filter;
        std::unique_ptr<ListForm> form = make();
        form->Refresca();
        return columnTexts(form->List());
    }
};

// Filter 0 lists every history item sorted by description, and filters 10, 11 and 12 pick types 0,
// 1 and 2. For example "Dust mites" and "Penicillin" are type 0, so filter 10 lists just those two
// in that order. The apostrophe in "O'Brien's syndrome" must survive storing and listing.
TEST_F(CodeTableListsTest, HistoryItemFiltersSelectTheirKindSortedByDescription)
{
    addSickness("Penicillin", 0);
    addSickness("Asthma", 1);
    addSickness("Appendectomy", 2);
    addSickness("Dust mites", 0);
    addSickness("O'Brien's syndrome", 1);

    const ListFactory list = factoryOf<frmSickness>();
    EXPECT_EQ(descriptionsUnder(list, 0),
              QStringList({"Appendectomy", "Asthma", "Dust mites", "O'Brien's syndrome", "Penicillin"}));
    EXPECT_EQ(descriptionsUnder(list, 10), QStringList({"Dust mites", "Penicillin"}));
    EXPECT_EQ(descriptionsUnder(list, 11), QStringList({"Asthma", "O'Brien's syndrome"}));
    EXPECT_EQ(descriptionsUnder(list, 12), QStringList({"Appendectomy"}));

    // Under filter 10 the second column shows the type's name, "Allergies" for each type-0 row.
    auto form = openList<frmSickness>(10);
    EXPECT_EQ(columnTexts(form->List(), 1), QStringList({"Allergies", "Allergies"}));
    // No message box may appear along the way.
    EXPECT_TRUE(shownMessages.isEmpty()) << shownMessages.join("|").toStdString();
}

// Filter 1 keeps only rows whose billing code is the empty string. Rows stored with no billing
// code at all count under filter 0, giving 3 rows per table, but not under filter 1.
TEST_F(CodeTableListsTest, IncompleteFiltersListOnlyAnEmptyBillingCode)
{
    addProcedure("Billed procedure", "P1", "B1");
    addProcedure("Unbilled procedure", "P2", "");
    // Raw SQL with a fixed key leaves the billing code column unset, which the Insert* calls don't
    // allow.
    run("INSERT INTO Procedures (ProcedureCode, Description, RealProcedureCode) VALUES (50, 'Null-coded procedure', 'P3')");
    const qint16 group = addGroup("Infections");
    addDiagnosis("Billed diagnosis", group, "D1");
    addDiagnosis("Unbilled diagnosis", group, "");
    run("INSERT INTO Diagnosis (DiagnosisCode, Description, DiagnosisFamilyCode) VALUES (50, 'Null-coded diagnosis', 1)");
    addEMCode("Billed visit", 1, "99221");
    addEMCode("Unbilled visit", 1, "");
    run("INSERT INTO EvaluationManagement (EMCode, Description, FacilityTypeCode) VALUES (50, 'Null-coded visit', 1)");

    // A new form is built for each call, so the two calls for a table don't share a list.
    EXPECT_EQ(descriptionsUnder(factoryOf<frmProcedures>(), 0).size(), 3);
    EXPECT_EQ(descriptionsUnder(factoryOf<frmProcedures>(), 1), QStringList({"Unbilled procedure"}));
    EXPECT_EQ(descriptionsUnder(factoryOf<frmDiagnosis>(), 0).size(), 3);
    EXPECT_EQ(descriptionsUnder(factoryOf<frmDiagnosis>(), 1), QStringList({"Unbilled diagnosis"}));
    EXPECT_EQ(descriptionsUnder(factoryOf<frmEMCodes>(), 0).size(), 3);
    EXPECT_EQ(descriptionsUnder(factoryOf<frmEMCodes>(), 1), QStringList({"Unbilled visit"}));
}

// Checks which field each column shows: procedures show description, billing code and real code;
// diagnoses add the group's description in column 3; E&M codes show facility type 5 as "Office".
TEST_F(CodeTableListsTest, ListColumnsShowTheirFields)
{
    addProcedure("Suture", "REAL-7", "BILL-7");
    auto procedures = openList<frmProcedures>(0);
    // The ASSERT stops the test before topLevelItem(0) is dereferenced on an empty list.
    ASSERT_EQ(procedures->List().topLevelItemCount(), 1);
    const QTreeWidgetItem& procedure = *procedures->List().topLevelItem(0);
    EXPECT_EQ(procedure.text(0), "Suture");
    EXPECT_EQ(procedure.text(1), "BILL-7");
    EXPECT_EQ(procedure.text(2), "REAL-7");

    addDiagnosis("Otitis", addGroup("Ear"), "H66");
    auto diagnoses = openList<frmDiagnosis>(0);
    ASSERT_EQ(diagnoses->List().topLevelItemCount(), 1);
    const QTreeWidgetItem& diagnosis = *diagnoses->List().topLevelItem(0);
    EXPECT_EQ(QStringList({diagnosis.text(0), diagnosis.text(1), diagnosis.text(2), diagnosis.text(3)}),
              QStringList({"Otitis", "H66", "ROtitis", "Ear"}));

    qint32 code = 0;
    QString error;
    // Stored directly so that every field of the E&M row has a known value for the column check
    // below.
    ASSERT_EQ(InsertEMCode(code, "Consult", 5, 3, 2, "99241", "C1", 1, 0, 1, error), 0);
    auto emCodes = openList<frmEMCodes>(0);
    ASSERT_EQ(emCodes->List().topLevelItemCount(), 1);
    const QTreeWidgetItem& emCode = *emCodes->List().topLevelItem(0);
    EXPECT_EQ(QStringList({emCode.text(0), emCode.text(1), emCode.text(2), emCode.text(3), emCode.text(4),
                           emCode.text(5)}),
              QStringList({"Consult", "Office", "99241", "C1", "Consultation", "Primary Care"}));
}

// The E&M filters don't follow the facility type numbers: 6, 8, 9, 7 and 14 select types 1, 2, 3,
// 4 and 5. For example filter 7 lists only "Board and care visit", stored with type 4.
TEST_F(CodeTableListsTest, EMCodeFacilityFiltersSelectTheirFacilityType)
{
    addEMCode("Hospital visit", 1, "1");
    addEMCode("Nursing home visit", 2, "2");
    addEMCode("Home visit", 3, "3");
    addEMCode("Board and care visit", 4, "4");
    addEMCode("Office visit", 5, "5");

    const ListFactory list = factoryOf<frmEMCodes>();
    EXPECT_EQ(descriptionsUnder(list, 6), QStringList({"Hospital visit"}));
    EXPECT_EQ(descriptionsUnder(list, 7), QStringList({"Board and care visit"}));
    EXPECT_EQ(descriptionsUnder(list, 8), QStringList({"Nursing home visit"}));
    EXPECT_EQ(descriptionsUnder(list, 9), QStringList({"Home visit"}));
    EXPECT_EQ(descriptionsUnder(list, 14), QStringList({"Office visit"}));
    EXPECT_EQ(descriptionsUnder(list, 0).size(), 5);
}

// The groups list ignores the filter, so even values that mean nothing for groups, such as 5 or
// 12, list all three groups sorted and raise no message.
TEST_F(CodeTableListsTest, DiagnosisGroupsShowEveryGroupWhateverTheFilter)
{
    addGroup("Respiratory");
    addGroup("Cardiac");
    addGroup("Skin");
    const QStringList all = {"Cardiac", "Respiratory", "Skin"};
    for (qint16 filter : {0, 1, 5, 12}) {
        EXPECT_EQ(descriptionsUnder(factoryOf<frmDiagnosisFamilies>(), filter), all) << "filter " << filter;
        EXPECT_TRUE(shownMessages.isEmpty()) << shownMessages.join("|").toStdString();
    }
}

// Opening the history list under 12 leaves its stored filter at "11", and Load checks 11 in the
// main form. The procedures list, opened under 1, stores "1" in place of "0".
TEST_F(CodeTableListsTest, OnlyTheHistoryItemsListLeavesTheStoredFilterAlone)
{
    addSickness("Latex", 0);
    SaveSetting("Vantora", "Sickness", "ActiveFilter", "11");
    SaveSetting("Vantora", "Procedures", "ActiveFilter", "0");
    {
        // The inner block destroys both forms before the settings are read back, so everything
        // they store when they close is already written.
        auto history = openList<frmSickness>(12);
        EXPECT_EQ(mainForm.checkedFilters, QList<qint16>({11}));  // the stored filter, at Load
        // A width far from any default, so the reopened form can only show it if the layout was
        // stored.
        history->List().SetColumnWidth(1, 2000);
        auto procedures = openList<frmProcedures>(1);
    }
    EXPECT_EQ(GetSetting("Vantora", "Sickness", "ActiveFilter"), "11");
    EXPECT_EQ(GetSetting("Vantora", "Procedures", "ActiveFilter"), "1");

    // The history list's layout was saved all the same.
    frmSickness reopened;
    // A tolerance of 15 pixels allows for the width the list actually applies.
    EXPECT_NEAR(reopened.List().ColumnWidth(1), 2000, 15);
}

// One print case: a factory, the filter to print under, the view file the viewer must be started
// with and the title text the printout must contain.
struct PrintCase {
    const char* label;
    std::function<std::unique_ptr<ListForm>()> make;
    qint16 filter;
    QString viewFileName;
    QString title;
};

// A printout's title is the list's name with the filter's name in parentheses. The groups list has
// no space before the parenthesis, and a filter the groups list has no name for, 9, gives an empty
// "()". Each case expects exactly one viewer start, with that view's file.
TEST_F(CodeTableListsTest, PrintedListsCarryTheirTitleAndViewFile)
{
    addSickness("Pollen", 1);
    addProcedure("Biopsy", "R", "B");
    addDiagnosis("Gout", addGroup("Joints"), "M10");
    addEMCode("Office visit", 5, "99213");
    addEMCode("Board and care visit", 4, "99324");

    const std::vector<PrintCase> cases = {
        {"history items", factoryOf<frmSickness>(), 11, "HistoryItemsView", "History Items (Medical)"},
        {"procedures", factoryOf<frmProcedures>(), 0, "ProceduresView", "Procedures (All)"},
        {"diagnoses", factoryOf<frmDiagnosis>(), 0, "DiagnosisView", "Diagnosis (All)"},
        {"E&M codes, office", factoryOf<frmEMCodes>(), 14, "EMCodesView", "Evaulation & Management Codes (Office)"},
        {"E&M codes, B&C", factoryOf<frmEMCodes>(), 7, "EMCodesView", "Evaulation & Management Codes (B&C)"},
        {"groups, incomplete", factoryOf<frmDiagnosisFamilies>(), 1, "DiagnosisFamiliesView",
         "Diagnosis Families(Incomplete)"},
        {"groups, unnamed filter", factoryOf<frmDiagnosisFamilies>(), 9, "DiagnosisFamiliesView",
         "Diagnosis Families()"},
    };
    for (const PrintCase& printCase : cases) {
        SCOPED_TRACE(printCase.label);
        // Cleared for each case so that only this case's viewer start is compared.
        startedViewers.clear();
        mainForm.FiltroActual = printCase.filter;
        std::unique_ptr<ListForm> form = printCase.make();
        form->Refresca();
        form->Imprimir();
        // The viewer is started with the view file's name plus ".lrm", inside programFolder.
        const QString file = programFolder + "/" + printCase.viewFileName + ".lrm";
        EXPECT_EQ(startedViewers, QStringList({file}));
        EXPECT_TRUE(printedTexts(printCase.viewFileName).contains(printCase.title))
            << printedTexts(printCase.viewFileName).join("|").toStdString();
    }
    // The E&M list's last column, the service the code is for, prints with the others.
    const QStringList emCodes = printedTexts("EMCodesView");
    // Both the heading "AttentionType" and the value "Attending" must be among the E&M printout's
    // texts.
    EXPECT_TRUE(emCodes.contains("AttentionType") && emCodes.contains("Attending")) << emCodes.join("|").toStdString();
    EXPECT_TRUE(shownMessages.isEmpty()) << shownMessages.join("|").toStdString();
}

// One delete case: the list's factory, a step that stores one more row, the exact prompt expected
// and SQL that counts the table's rows.
struct DeleteCase {
    const char* label;
    std::function<std::unique_ptr<ListForm>()> make;
    std::function<void()> addRow;
    QString prompt;
    QString countQuery;  // counts the table's rows
};

// In each case the last row is deleted twice over: Cancel keeps the count, and Ok removes exactly
// one stored row and one list item. Both times the same single prompt is shown, and its wording
// ends with the list's own name.
TEST_F(CodeTableListsTest, DeletingAsksItsOwnQuestionAndRemovesOnlyTheRecordRow)
{
    const std::vector<DeleteCase> cases = {
        {"history items", factoryOf<frmSickness>(), [] { addSickness("Bee stings", 0); },
         "Are you sure you want to delete the selected Sickness?", "SELECT COUNT(*) FROM Sickness"},
        {"procedures", factoryOf<frmProcedures>(), [] { addProcedure("Cast", "R", "B"); },
         "Are you sure you want to delete the selected Procedures?", "SELECT COUNT(*) FROM Procedures"},
        {"diagnoses", factoryOf<frmDiagnosis>(), [] { addDiagnosis("Sprain", addGroup("Injuries"), "S93"); },
         "Are you sure you want to delete the selected Diagnosis?", "SELECT COUNT(*) FROM Diagnosis"},
        {"E&M codes", factoryOf<frmEMCodes>(), [] { addEMCode("Discharge day", 1, "99238"); },
         "Are you sure you want to delete the selected EMCodes?", "SELECT COUNT(*) FROM EvaluationManagement"},
        {"groups", factoryOf<frmDiagnosisFamilies>(), [] { addGroup("Metabolic"); },
         "Are you sure you want to delete the selected DiagnosisFamilies?", "SELECT COUNT(*) FROM DiagnosisFamily"},
    };
    for (const DeleteCase& deleteCase : cases) {
        SCOPED_TRACE(deleteCase.label);
        // Rows from earlier cases stay (the diagnoses case also stores the group "Injuries"), so
        // the count is taken after addRow and every check is made against that count.
        deleteCase.addRow();
        const qlonglong rowsBefore = queryValue(deleteCase.countQuery).toLongLong();
        mainForm.FiltroActual = 0;
        std::unique_ptr<ListForm> form = deleteCase.make();
        form->Refresca();
        const int items = form->List().topLevelItemCount();
        ASSERT_GE(items, 1);
        // Only the last item is selected, so Ok must remove just one row.
        selectItems(form->List(), {items - 1});

        shownMessages.clear();
        answerToOkCancel = MessageAnswer::Cancel;
        // With Cancel the prompt is the only message and nothing is deleted.
        form->Eliminar();
        EXPECT_EQ(shownMessages, QStringList({deleteCase.prompt}));
        EXPECT_EQ(queryValue(deleteCase.countQuery).toLongLong(), rowsBefore);

        shownMessages.clear();
        answerToOkCancel = MessageAnswer::Ok;
        form->Eliminar();
        EXPECT_EQ(shownMessages, QStringList({deleteCase.prompt}));
        EXPECT_EQ(queryValue(deleteCase.countQuery).toLongLong(), rowsBefore - 1);
        EXPECT_EQ(form->List().topLevelItemCount(), items - 1);
    }
}

// Both groups are selected. "Unused" is deleted, while "Used", which one diagnosis refers to,
// stays, and a second message gives the count of diagnoses that use it. The diagnosis keeps its
// group.
TEST_F(CodeTableListsTest, AGroupThatDiagnosesUseStaysAndTheClerkIsToldWhy)
{
    const qint16 used = addGroup("Used");
    addGroup("Unused");
    const qint16 diagnosis = addDiagnosis("Eczema", used, "L30");
    auto groups = openList<frmDiagnosisFamilies>(0);
    ASSERT_EQ(columnTexts(groups->List()), QStringList({"Unused", "Used"}));
    // Items 0 and 1 are "Unused" and "Used", in the sorted order checked above.
    selectItems(groups->List(), {0, 1});
    groups->Eliminar();
    EXPECT_EQ(shownMessages, QStringList({"Are you sure you want to delete the selected DiagnosisFamilies?",
                                          "This diagnosis group has 1 diagnosis.\n"
                                          "A diagnosis group still in use cannot be deleted."}));
    EXPECT_EQ(columnTexts(groups->List()), QStringList({"Used"}));
    EXPECT_EQ(queryValue("SELECT COUNT(*) FROM DiagnosisFamily").toInt(), 1);
    EXPECT_EQ(queryValue(QString("SELECT DiagnosisFamilyCode FROM Diagnosis WHERE DiagnosisCode=%1").arg(diagnosis))
                  .toInt(),
              used);
}

// A click moves the clicked column's key to the front of the sort and keeps the other key after
// it. Diagnoses use bare keys, while E&M keys are padded with spaces. Sorting by group puts
// "Cough" from "Alpha group" before "Acne" and "Bronchitis" from "Zeta group".
TEST_F(CodeTableListsTest, ColumnClicksMoveTheKeyToTheFrontInTheListsOwnForm)
{
    const qint16 zeta = addGroup("Zeta group");
    const qint16 alpha = addGroup("Alpha group");
    addDiagnosis("Bronchitis", zeta, "J20");
    addDiagnosis("Acne", zeta, "L70");
    addDiagnosis("Cough", alpha, "R05");

    auto diagnoses = openList<frmDiagnosis>(0);
    EXPECT_EQ(diagnoses->Rows()->Sort(), "Description");
    clickColumn(diagnoses->List(), 3);  // Family
    EXPECT_EQ(diagnoses->Rows()->Sort(), "FamilyDesc,Description");
    EXPECT_EQ(columnTexts(diagnoses->List()), QStringList({"Cough", "Acne", "Bronchitis"}));
    clickColumn(diagnoses->List(), 0);  // Description
    EXPECT_EQ(diagnoses->Rows()->Sort(), "Description,FamilyDesc");
    EXPECT_EQ(columnTexts(diagnoses->List()), QStringList({"Acne", "Bronchitis", "Cough"}));

    addEMCode("Admission", 1, "99222");
    addEMCode("Office visit", 5, "99213");
    addEMCode("Care home visit", 4, "99324");
    auto emCodes = openList<frmEMCodes>(0);
    // The E&M list's default sort has the padded key.
    EXPECT_EQ(emCodes->Rows()->Sort(), " Description ");
    clickColumn(emCodes->List(), 1);  // Applies to
    EXPECT_EQ(emCodes->Rows()->Sort(), " FacilityTypeDescription , Description ");
    EXPECT_EQ(columnTexts(emCodes->List()), QStringList({"Care home visit", "Admission", "Office visit"}));
    // "Description" inside "FacilityTypeDescription" is not taken for the Description key.
    clickColumn(emCodes->List(), 0);
    EXPECT_EQ(emCodes->Rows()->Sort(), " Description , FacilityTypeDescription ");
    EXPECT_EQ(columnTexts(emCodes->List()), QStringList({"Admission", "Care home visit", "Office visit"}));
}

// One edit case: the row's factory, a step that stores a row and returns its key, the dialog
// expected to open and a reader for the global code that dialog edits.
struct EditCase {
    const char* label;
    std::function<std::unique_ptr<ListForm>()> make;
    std::function<qint32()> addRow;
    QString dialog;
    std::function<qint32()> currentCode;
};

// A double click opens the row's own edit dialog with the row's key in the matching global. Ok in
// that dialog stores the new description, which the list then shows on the selected item.
TEST_F(CodeTableListsTest, DoubleClickEditsTheRowInItsDialogAndShowsTheStoredChange)
{
    const std::vector<EditCase> cases = {
        {"history items", factoryOf<frmSickness>(), [] { return qint32(addSickness("Hay fever", 0)); },
         "frmEditSickness", [] { return qint32(Globals().CurrentSicknessCode); }},
        {"procedures", factoryOf<frmProcedures>(), [] { return qint32(addProcedure("Splint", "R", "B")); },
         "frmEditProcedure", [] { return qint32(Globals().CurrentProcedureCode); }},
        {"diagnoses", factoryOf<frmDiagnosis>(), [] { return qint32(addDiagnosis("Migraine", addGroup("Neuro"), "G43")); },
         "frmEditDiagnosis", [] { return qint32(Globals().CurrentDiagnosisCode); }},
        {"E&M codes", factoryOf<frmEMCodes>(), [] { return addEMCode("Follow-up", 1, "99231"); }, "frmEditEMCode",
         [] { return Globals().CurrentEMCode; }},
        {"groups", factoryOf<frmDiagnosisFamilies>(), [] { return qint32(addGroup("Renal")); },
         "frmEditDiagnosisFamily", [] { return qint32(Globals().CurrentDiagnosisFamilyCode); }},
    };
    for (const EditCase& editCase : cases) {
        SCOPED_TRACE(editCase.label);
        // Rows left by earlier cases stay, and each new row sorts last under filter 0. For example
        // the groups list holds "Neuro", stored by the diagnoses case, and "Renal", which sorts
        // after it.
        const qint32 code = editCase.addRow();
        auto form = editCase.make();
        mainForm.FiltroActual = 0;
        form->Refresca();
        const int item = columnTexts(form->List()).size() - 1;
        selectItems(form->List(), {item});
        shownDialogs.clear();
        qint32 codeWhileShown = -1;
        // Runs in place of showing the dialog: it reads the key while the dialog is open, types
        // the new description, clicks Ok and answers the dialog's own result.
        onDialog = [&](QDialog& dialog) {
            codeWhileShown = editCase.currentCode();
            textBox(dialog, "TxtDescription").setText("Edited by O'Hara");
            clickButton(dialog, "btnOk");
            return dialog.result();
        };
        // Emitting the signal directly stands in for a user's double click on the selected item.
        emit form->List().itemDoubleClicked(form->List().topLevelItem(item), 0);
        EXPECT_EQ(shownDialogs, QStringList({editCase.dialog}));
        EXPECT_EQ(codeWhileShown, code);
        EXPECT_TRUE(Globals().DialogAccepted);
        EXPECT_TRUE(columnTexts(form->List()).contains("Edited by O'Hara"));
        ASSERT_FALSE(form->List().selectedItems().isEmpty());
        EXPECT_EQ(form->List().selectedItems().first()->text(0), "Edited by O'Hara");
        EXPECT_TRUE(shownMessages.isEmpty()) << shownMessages.join("|").toStdString();
    }
}

// CurrentProcedureCode is set to 0 so the dialog adds a new record. Ok gives it a nonzero key, and
// Insertado then adds that record to the open list, after "Existing", and selects it alone.
TEST_F(CodeTableListsTest, ANewRecordFromTheMainWindowJoinsTheOpenList)
{
    addProcedure("Existing", "R1", "B1");
    auto procedures = openList<frmProcedures>(0);
    Globals().CurrentProcedureCode = 0;
    onDialog = [](QDialog& dialog) {
        textBox(dialog, "TxtDescription").setText("Added");
        clickButton(dialog, "btnOk");
        return dialog.result();
    };
    ASSERT_TRUE(ShowDialogByName("frmEditProcedure", nullptr));
    ASSERT_TRUE(Globals().DialogAccepted);
    EXPECT_NE(Globals().CurrentProcedureCode, 0);
    procedures->Insertado();
    EXPECT_EQ(columnTexts(procedures->List()), QStringList({"Existing", "Added"}));
    ASSERT_EQ(procedures->List().selectedItems().size(), 1);
    EXPECT_EQ(procedures->List().selectedItems().first()->text(0), "Added");
}

// What a form created by name must show: its object name, its window caption and its column
// headings in order.
struct RegisteredList {
    QString name;
    QString caption;
    QStringList headings;
};

// The qobject_cast turns anything that isn't a ListForm into null, which fails the ASSERT. The
// unique_ptr owns the created widget.
TEST_F(CodeTableListsTest, ListsOpenByNameWithTheirCaptionsAndHeadings)
{
    const std::vector<RegisteredList> lists = {
        {"frmSickness", "History items", {"Description", "Type"}},
        {"frmProcedures", "Procedures", {"Description", "Billing Code", "Real Code"}},
        {"frmDiagnosis", "Diagnosis", {"Description", "Billing Code", "Real Code", "Family"}},
        {"frmEMCodes",
         "Evaluation & Management codes",
         {"Description", "Applies to", "Billing Code", "Real Code", "Charge Type", "AttentionType"}},
        {"frmDiagnosisFamilies", "Diagnosis Groups", {"Description"}},
    };
    for (const RegisteredList& registered : lists) {
        SCOPED_TRACE(registered.name.toStdString());
        std::unique_ptr<QWidget> widget(CreateForm(registered.name, nullptr));
        auto* form = qobject_cast<ListForm*>(widget.get());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->objectName(), registered.name);
        EXPECT_EQ(form->windowTitle(), registered.caption);
        QStringList headings;
        for (int column = 0; column < form->List().columnCount(); ++column)
            headings << form->List().headerItem()->text(column);
        EXPECT_EQ(headings, registered.headings);
    }
}

// CambiaAVista(7, 14) makes the E&M list active under filter 14, so only the facility-5 row
// "Office visit" shows, as in EMCodeFacilityFiltersSelectTheirFacilityType.
TEST_F(CodeTableListsTest, TheMainWindowShowsTheListsUnderItsFiltersAndAddsNewRecords)
{
    addEMCode("Office visit", 5, "99213");
    addEMCode("Hospital visit", 1, "99221");
    frmMain* window = openMainWindow();

    window->CambiaAVista(7, 14);
    auto* emCodes = qobject_cast<ListForm*>(window->ActiveChild());
    ASSERT_NE(emCodes, nullptr);
    EXPECT_EQ(emCodes->objectName(), "frmEMCodes");
    EXPECT_EQ(columnTexts(emCodes->List()), QStringList({"Office visit"}));

    onDialog = [](QDialog& dialog) {
        textBox(dialog, "TxtDescription").setText("Office follow-up");
        choose(comboBox(dialog, "CBFacilityTypes"), "Office");
        clickButton(dialog, "btnOk");
        return dialog.result();
    };
    // The toolbar's "Nuevo" button must exist before it is triggered. It opens frmEditEMCode, and
    // the new Office row joins the open list.
    ASSERT_NE(window->ToolbarButton("Nuevo"), nullptr);
    window->ToolbarButton("Nuevo")->trigger();
    EXPECT_EQ(shownDialogs, QStringList({"frmEditEMCode"}));
    EXPECT_EQ(columnTexts(emCodes->List()), QStringList({"Office visit", "Office follow-up"}));

    // Switching views activates the history items list. When the main window closes, the E&M
    // list's filter 14 is stored.
    window->CambiaAVista(8, 11);
    ASSERT_NE(window->ActiveChild(), nullptr);
    EXPECT_EQ(window->ActiveChild()->objectName(), "frmSickness");
    closeMainWindow(window);
    EXPECT_EQ(GetSetting("Vantora", "EMCodes", "ActiveFilter"), "14");
    EXPECT_TRUE(shownMessages.isEmpty()) << shownMessages.join("|").toStdString();
}
