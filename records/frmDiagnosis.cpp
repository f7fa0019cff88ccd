/*
 * Configures the generic list form for diagnoses: four columns, an "All" and an "Incomplete"
 * filter, the current-code global, the edit dialog and the delete routine with its prompt. The
 * constructor only passes these parameters to ListForm.
 */
#include "frmDiagnosis.h"

#include "VNSQLDiagnosis.h"
#include "ViewerCommandLine.h"

namespace {

ListFormParameters diagnosisListParameters()
{
    const QString sort = "Description";
    ListFormParameters parameters;
    parameters.formName = "frmDiagnosis";
    parameters.caption = "Diagnosis";
    parameters.settingsSection = "Diagnosis";
    parameters.columns = {{"Description", "Description", 2880},
                          {"BillingDiagnosisCode", "Billing Code", 1440},
                          {"RealDiagnosisCode", "Real Code", 1440},
                          {"FamilyDesc", "Family", 2880}};
    // Each entry is filter number, query, initial sort and filter name. "Incomplete" keeps the
    // diagnoses whose billing code is an empty string.
    parameters.filters = {
        {0, "SELECT * FROM DiagnosisDescriptive", sort, "All"},
        {1, "SELECT * FROM DiagnosisDescriptive where BillingDiagnosisCode=''", sort, "Incomplete"},
    };
    parameters.delimitedSortKeys = false;
    // The row query ends open after WHERE; the row's condition is not part of this string.
    parameters.rowQuery = "SELECT * FROM DiagnosisDescriptive WHERE ";
    parameters.keyField = "DiagnosisCode";
    parameters.currentCode = GlobalCode(&AppGlobals::CurrentDiagnosisCode);
    parameters.recordName = "diagnosis";
    parameters.editDialog = "frmEditDiagnosis";
    // The qint32 code from the list is narrowed here to qint16 for DeleteDiagnosis.
    parameters.deleteRoutine = [](qint32 code, QString& error) { return DeleteDiagnosis(qint16(code), error); };
    parameters.deletePrompt = "Are you sure you want to delete the selected Diagnosis?";
    parameters.reportTitlePrefix = "Diagnosis (";
    parameters.viewFileName = viewfilename::Diagnoses;
    return parameters;
}

}  // namespace

frmDiagnosis::frmDiagnosis(QWidget* parent) : ListForm(diagnosisListParameters(), parent)
{
}
