/*
 * Runs the admission dialog, which shows the patient's stored location and takes a facility, a
 * ward and an attending doctor from lookup combos, plus a list of visiting doctors. The
 * constructor builds the widgets, then loads the lookups and, after them, the visiting list from
 * PatientDoctorsDescriptive. Choosing a facility refills the ward combo from that facility's
 * wards. Adding and deleting visiting doctors change only the in-memory recordset, whose rows are
 * marked added, removed or changed in the "checked" field. Ok writes the location first and then
 * applies each marked row to the database.
 */
#include "frmAdmitPatient.h"

#include "AppGlobals.h"
#include "AsisRutinasRecordsets.h"
#include "FormRegistry.h"
#include "ListViewRoutines.h"
#include "Messages.h"
#include "VNSQLDoctors.h"
#include "VNSQLFacilities.h"
#include "VNSQLPatients.h"
#include "VNSQLWards.h"
#include "StoredPatientLocation.h"
#include "SubListRows.h"
#include "frmAdmitPatientLookups.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Sets the object name so the widget can be found by name with findChild, and returns the same
// pointer so it can be used inline.
template <typename Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(name);
    return widget;
}

// Reads the field of the recordset's current row, narrowed to a 16-bit code.
qint16 codeOf(const Recordset& records, const QString& field)
{
    return qint16(records.Field(field).toInt());
}

}  // namespace

frmAdmitPatient::frmAdmitPatient(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmAdmitPatient");
    setWindowTitle("Admission Information");
    auto* layout = new QGridLayout(this);
    TxtPatient = named(new QLineEdit(this), "TxtPatient");
    TxtPatient->setReadOnly(true);
    CBFacilities = named(new QComboBox(this), "CBFacilities");
    CBFacilityWards = named(new QComboBox(this), "CBFacilityWards");
    CBDoctors = named(new QComboBox(this), "CBDoctors");
    int row = 0;
    // Four rows, 0 to 3: each caption goes in column 0 and its field spans columns 1 and 2; row
    // ends at 4.
    for (const auto& [caption, field] : {std::pair<const char*, QWidget*>{"Patient:", TxtPatient},
                                         {"Facility:", CBFacilities},
                                         {"Ward:", CBFacilityWards},
                                         {"Attending:", CBDoctors}}) {
        layout->addWidget(new QLabel(caption, this), row, 0);
        layout->addWidget(field, row++, 1, 1, 2);
    }

    auto* Frame1 = named(new QGroupBox("Doctors visiting patient", this), "Frame1");
    auto* frameLayout = new QGridLayout(Frame1);
    ListView1 = named(new ListView(Frame1), "ListView1");
    ListView1->AddColumn("Names", "Doctor", 2000);
    ListView1->AddColumn("AttentionTypeDescription", "Rol", 1500);
    ListView1->AddColumn("FrequencyDescription", "Frequency", 1000);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    frameLayout->addWidget(ListView1, 0, 0, 2, 1);
    auto* Command1 = named(new QPushButton("add", Frame1), "Command1");
    auto* Command2 = named(new QPushButton("del", Frame1), "Command2");
    frameLayout->addWidget(Command1, 0, 1);
    frameLayout->addWidget(Command2, 1, 1);
    // The visiting-doctors frame fills row 4 across all three columns, and the buttons go on row
    // 5.
    layout->addWidget(Frame1, row++, 0, 1, 3);

    auto* OKButton = named(new QPushButton("Ok", this), "OKButton");
    OKButton->setDefault(true);  // Enter from the fields or the visiting list
    auto* CancelButton = named(new QPushButton("Cancel", this), "CancelButton");
    layout->addWidget(OKButton, row, 1);
    layout->addWidget(CancelButton, row, 2);

    // Each change of facility refills the ward combo for the newly chosen facility.
    connect(CBFacilities, &QComboBox::currentIndexChanged, this, &frmAdmitPatient::facilityChosen);
    connect(Command1, &QPushButton::clicked, this, &frmAdmitPatient::Command1Click);
    connect(Command2, &QPushButton::clicked, this, &frmAdmitPatient::Command2Click);
    connect(OKButton, &QPushButton::clicked, this, &frmAdmitPatient::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    loadPatient();
    loadVisitingDoctors();
}

void frmAdmitPatient::loadPatient()
{
    AppGlobals& globals = Globals();
    // The location read here stays in loadedLocation_ and is handed back to SetPatientLocation
    // when Ok is pressed.
    TxtPatient->setText(LoadStoredPatientLocation(loadedLocation_));

    facilities_ = GetFacilities();
    FillLookupCombo(*CBFacilities, facilities_.get());
    // With no facilities, nothing is preselected and the ward combo is never filled.
    if (CBFacilities->count() > 0) {
        PreselectLookup(*CBFacilities, *facilities_, "FacilityCode", globals.CurrentFacilityCode);
        // Called directly, so that the wards of the preselected facility are loaded even when
        // preselecting changed nothing.
        facilityChosen();
    }
    doctors_ = GetDoctors();
    FillLookupCombo(*CBDoctors, doctors_.get());
    if (CBDoctors->count() > 0)
        PreselectLookup(*CBDoctors, *doctors_, "DoctorCode", globals.CurrentDoctorCode);
}

void frmAdmitPatient::loadVisitingDoctors()
{
    QString error;
    // On failure, only the message is shown. The add, delete and Ok handlers each test visiting_
    // before using it.
    if (OpenRecordset(visiting_,
                      "Select * From PatientDoctorsDescriptive Where Patientid = " +
                          QString::number(Globals().CurrentPatientId),
                      error) != 0) {
        ShowMessage(error, MessageButtons::Ok);
        return;
    }
    FillListView(*ListView1, *visiting_);
    ClearListSelection(*ListView1);
}

void frmAdmitPatient::facilityChosen()
{
    // MoveToChosenRow puts facilities_ on the chosen row; without one, the ward combo keeps what
    // it had.
    if (!MoveToChosenRow(*CBFacilities, facilities_.get()))
        return;
    // Replaces the previous wards recordset, so the ward combo and wards_ always describe the same
    // facility.
    wards_ = GetFacilityWards(codeOf(*facilities_, "FacilityCode"));
    FillLookupCombo(*CBFacilityWards, wards_.get());
    if (CBFacilityWards->count() > 0)
        PreselectLookup(*CBFacilityWards, *wards_, "WardCode", Globals().CurrentWardCode);
}

// Nothing reaches the database here. The RowAdded mark makes writeVisitingDoctors insert the row
// when Ok is pressed.
void frmAdmitPatient::addVisitingDoctor(qint16 doctorCode, const QString& name, qint16 attentionTypeCode,
                                        const QString& attentionTypeName, qint16 frequency,
                                        const QString& frequencyName)
{
    visiting_->AddNew();
    visiting_->SetField("PatientId", Globals().CurrentPatientId);
    visiting_->SetField("DoctorCode", doctorCode);
    visiting_->SetField("Names", name);
    visiting_->SetField("AttentionTypeCode", attentionTypeCode);
    visiting_->SetField("AttentionTypeDescription", attentionTypeName);
    visiting_->SetField("Frequency", frequency);
    visiting_->SetField("FrequencyDescription", frequencyName);
    visiting_->SetField("checked", RowAdded);
    visiting_->Update();
}

void frmAdmitPatient::Command1Click()
{
    AppGlobals& globals = Globals();
    globals.PickedDoctorCode = 0;  // closing the dialog any other way than "Add" adds nothing
    ShowSubListDialog("frmAdmitPatientDoctors", this, *ListView1);
    // The picking dialog reports through the globals; a code of 0 or less, or no visiting list,
    // adds nothing.
    if (globals.PickedDoctorCode <= 0 || !visiting_)
        return;
    addVisitingDoctor(globals.PickedDoctorCode, globals.PickedDoctorName, globals.CurrentAttentionTypeCode,
                      globals.PickedAttentionTypeName, globals.PickedFrequency, globals.PickedFrequencyName);
    // The list is refilled from the recordset so that it shows the new row, and it is left with no
    // selection.
    FillSubList(*ListView1, *visiting_);
    ClearListSelection(*ListView1);
}

void frmAdmitPatient::Command2Click()
{
    // Nothing is written here; the database changes only when Ok runs writeVisitingDoctors.
    if (visiting_)
        ToggleSelectedLine(*ListView1, *visiting_);
}

bool frmAdmitPatient::listsDoctor(qint16 doctorCode)
{
    // Leaves the recordset's cursor at its end. It compares every row, including one marked
    // removed.
    for (visiting_->MoveFirst(); !visiting_->EndOfFile(); visiting_->MoveNext()) {
        if (codeOf(*visiting_, "DoctorCode") == doctorCode)
            return true;
    }
    return false;
}

void frmAdmitPatient::OKButtonClick()
{
    // Each of the three combos must have a chosen row, or Ok does nothing and the dialog stays
    // open.
    if (!MoveToChosenRow(*CBFacilities, facilities_.get()) || !MoveToChosenRow(*CBFacilityWards, wards_.get()) ||
        !MoveToChosenRow(*CBDoctors, doctors_.get()))
        return;
    const qint16 facility = codeOf(*facilities_, "FacilityCode");
    const qint16 ward = codeOf(*wards_, "WardCode");
    const qint16 attending = codeOf(*doctors_, "DoctorCode");
    QString error;
    // If the location cannot be written, the visiting doctors are not written either and the
    // dialog stays open.
    if (SetPatientLocation(Globals().CurrentPatientId, facility, ward, attending, loadedLocation_, error) != 0) {
        ShowMessage(error, MessageButtons::Ok);
        return;
    }
    if (visiting_) {
        // The attending doctor joins the visiting list, with attention type 1, frequency 1 and
        // empty descriptions, unless a row already has his code.
        if (!listsDoctor(attending))
            addVisitingDoctor(attending, ListValueText(doctors_->Field("Description")), 1, QString(), 1, QString());
        writeVisitingDoctors();
    }
    accept();
}

void frmAdmitPatient::writeVisitingDoctors()
{
    const qint16 patient = Globals().CurrentPatientId;
    // Each row acts by its mark; rows with any other mark are skipped. A failure shows its
    // message, and the loop still goes on to the rows after it.
    for (visiting_->MoveFirst(); !visiting_->EndOfFile(); visiting_->MoveNext()) {
        const qint16 doctor = codeOf(*visiting_, "DoctorCode");
        const qint16 attentionType = codeOf(*visiting_, "AttentionTypeCode");
        const qint16 frequency = codeOf(*visiting_, "Frequency");
        QString error;
        qint16 result = 0;
        switch (visiting_->Field("checked").toInt()) {
        case RowAdded:
            result = InsertPatientDoctor(patient, doctor, attentionType, frequency, error);
            break;
        case RowRemoved:
            result = DeletePatientDoctor(patient, doctor, error);
            break;
        case RowChanged:
            result = UpdatePatientDoctor(patient, doctor, attentionType, frequency, error);
            break;
        default:
            break;
        }
        if (result != 0)
            ShowMessage(error, MessageButtons::Ok);
    }
}
