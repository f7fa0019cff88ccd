/*
 * Sets up the patient list on top of ListForm and adds actions that run dialogs on the selected
 * patients. PatientListColumns is shared with the merge dialog, so both show the same fields.
 * Admit and Discharge open a dialog per selected row, in the order selectedItemsFromLast gives,
 * and call Insertado after each. Merge writes the selected patients' ids into
 * AppGlobals::MergePatientList before opening frmMergePatients. It refreshes the list only when
 * that dialog was accepted.
 */
#include "frmPatients.h"

#include "FormRegistry.h"
#include "ListViewRoutines.h"
#include "Messages.h"
#include "ProgramIds.h"
#include "VNSQLPatients.h"
#include "ViewerCommandLine.h"
#include "frmMergePatients.h"

std::vector<ListColumn> PatientListColumns()
{
    return {{"Names", "Names", 2880},
            {"DateOfBirth", "DOB", 1440},
            {"Description", "Insurance", 2880},
            {"FacilityName", "Facility", 2880},
            {"AccountNumber", "Billing Code", 1440}};
}

namespace {

ListFormParameters patientListParameters()
{
    ListFormParameters parameters;
    parameters.formName = "frmPatients";
    parameters.caption = "Patients";
    parameters.settingsSection = "Patients";
    parameters.columns = PatientListColumns();
    // Filters 15 to 18 have no caption; their sort strings are plain field names rather than
    // space-padded, and "DateOfBirth,Names" sorts on two fields.
    parameters.filters = {
        {0, "SELECT * FROM PatientsDescriptive", "Names", "All"},
        {1, "SELECT * FROM PatientsDescriptiveInconsistent", "Names", "Incomplete"},
        {2, "SELECT * FROM PatientsDescriptiveAdmitted", "Names", "Admitted"},
        {3, "SELECT * FROM PatientsDescriptiveNotAdmitted", "Names", "Not admitted"},
        {15, "SELECT * FROM PatientsDescriptiveDupDOB", "DateOfBirth", ""},
        {16, "SELECT * FROM PatientsDescriptiveDupName", "Names", ""},
        {17, "SELECT * FROM PatientsDescriptiveDupDOBName", "DateOfBirth,Names", ""},
        {18, "SELECT * FROM PatientsDescriptiveDupAccount", "AccountNumber", ""},
    };
    parameters.rowQuery = "SELECT * FROM PatientsDescriptive WHERE ";
    parameters.keyField = "PatientId";
    parameters.currentCode = GlobalCode(&AppGlobals::CurrentPatientId);
    parameters.recordName = "patient";
    parameters.editDialog = "frmEditPatient";
    parameters.deleteRoutine = [](qint32 code, QString& error) { return DeletePatient(qint16(code), error); };
    parameters.deletePrompt = "Are You sure you want to delete the selected Patients?";
    parameters.reportTitlePrefix = "Patients (";
    parameters.viewFileName = viewfilename::Patients;
    return parameters;
}

}  // namespace

frmPatients::frmPatients(QWidget* parent) : ListForm(patientListParameters(), parent)
{
    connect(&List(), &QTreeWidget::itemClicked, this, &frmPatients::itemClicked);
}

void frmPatients::itemClicked(QTreeWidgetItem* item)
{
    // A click that leaves the item unselected, as a ctrl-click on a selected row does, is ignored.
    if (item && item->isSelected() && positionOn(*item))
        takeCurrentCode();
}

QList<qint32> frmPatients::selectedPositionsFromLast() const
{
    // Positions rather than items: re-reading a row refills the list and replaces its items.
    QList<qint32> positions;
    for (const QTreeWidgetItem* item : selectedItemsFromLast())
        positions.append(ListItemPosition(ListView::ItemKey(*item)));
    return positions;
}

void frmPatients::showForEachSelected(const QString& dialogName)
{
    for (qint32 position : selectedPositionsFromLast()) {
        // A row that can no longer be positioned on, or whose code cannot be taken, is skipped
        // without opening its dialog.
        if (!rows() || !rows()->SetAbsolutePosition(position) || !takeCurrentCode())
            continue;
        ShowDialogByName(dialogName, this);
        // These dialogs answer nothing: the row is re-read whatever the user did.
        Insertado();
    }
    update();
}

void frmPatients::Admit()
{
    showForEachSelected("frmAdmitPatient");
}

void frmPatients::Discharge()
{
    showForEachSelected("frmDischargePatient");
}

void frmPatients::Merge()
{
    QString& mergeList = Globals().MergePatientList;
    // Cleared first so entries from an earlier merge never mix with this one.
    mergeList.clear();
    for (qint32 position : selectedPositionsFromLast()) {
        if (!rows() || !rows()->SetAbsolutePosition(position))
            continue;
        // A patient the program cannot hold is refused here, before any charge of the others moves.
        qint16 patientId = 0;
        if (!TakeProgramId(rows()->Field("PatientId").toLongLong(), "patient", patientId)) {
            update();
            return;
        }
        mergeList += MergeListEntry(patientId);
    }
    // Each patient adds ten characters, so fewer than 11 means at most one patient was listed.
    if (mergeList.size() < 11) {
        ShowMessage("You have to select at least 2 patients!");
    } else {
        // The list is refreshed only when the dialog could be shown and was ended through its
        // merge button.
        if (ShowDialogByName("frmMergePatients", this) && Globals().DialogAccepted)
            Refresca();
    }
    update();
}
