#pragma once
#include "DatePicker.h"
#include "KeptChoice.h"
#include "ListView.h"
#include "Recordset.h"
#include "StoredState.h"

#include <QDialog>
#include <QString>
#include <QtGlobal>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

// The charge dialog: one charge's patient, date of service, facility, charge type, E&M code,
// doctor, referring doctor, status, diagnoses and procedures. The charge key globals name the
// charge (CurrentChargeDate 1900-01-01: a new one). OK stores the charge with its code lists
// in one call of InsertCharge or UpdateCharge, leaves the saved key in the globals and sets
// DialogAccepted; every other way of closing stores nothing. A load that cannot complete
// shows why and the dialog closes as soon as it is shown.
class frmEditCharge : public QDialog {
    Q_OBJECT
    // The multi-choice pickers leave their selection string here ("" on Cancel).
    Q_PROPERTY(QString PickedItems MEMBER PickedItems)
public:
    explicit frmEditCharge(QWidget* parent = nullptr);

    QString PickedItems;

    // True while loading, and after a load that stopped.
    bool CloseOnActivate() const { return closeOnActivate_; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();

    // Loading (the lookups, then a new or a stored charge).
    void Load();
    bool OpenLookups();
    bool FillLookupLists();
    bool LoadNewCharge();
    bool LoadExistingCharge();

    // Choices that depend on each other.
    void LoadEMCodes();
    bool LoadDoctors();
    bool ChargeTypeChosen();
    void FacilityChosen();
    void DoctorChosen();
    void PickPatient();
    // A new inpatient charge is referred by its patient's attending doctor, any other charge
    // by the doctor the clerk picked for it (or stored with it), else by none.
    void ShowReferDoctor();
    // The patient's attending doctor; 0 for a patient not admitted.
    static qint16 AttendingDoctorOf(const Recordset& patient);
    // Selects an entry from code, without the choice handling (the caller runs it).
    static void SelectEntry(QComboBox& list, int index);
    // The entry of the first row whose codeField holds the code; entry 0 when none does.
    static int EntryOf(Recordset& rows, const QString& codeField, const QVariant& code);

    // The diagnosis and procedure sub-lists.
    bool OpenCodeLists(qint16 patientId, const QDate& chargeDate, const QTime& chargeTime);
    void AddCodes(const QString& pickerName, Recordset& rows, const QString& codeField, ListView& list);
    // ";" and each code followed by ";", leaving out the rows marked for removal.
    static QString CodeListText(Recordset& rows, const QString& codeField);

    void Save();

    QLineEdit* TxtPatient = nullptr;
    QToolButton* Command5 = nullptr;
    DatePicker* DTDOC = nullptr;
    QComboBox* CBFacilities = nullptr;
    QComboBox* CBChargeTypes = nullptr;
    QComboBox* CBEMCodes = nullptr;
    QComboBox* CBDoctors = nullptr;
    QComboBox* CBRefDoctors = nullptr;
    QLabel* LblDoctorCaption = nullptr;
    QComboBox* CBStatus = nullptr;
    ListView* ListView1 = nullptr;
    ListView* ListView2 = nullptr;

    RecordsetPtr rsEMCodes;
    RecordsetPtr rsFacilities;
    RecordsetPtr rsChargeTypes;
    RecordsetPtr rsDoctors;
    RecordsetPtr rsDoctorChoices;
    RecordsetPtr rsChargeDiagnosis;
    RecordsetPtr rsChargeProcedures;

    bool closeOnActivate_ = true;
    bool newCharge_ = true;
    // A stored charge as read before it was shown, for UpdateCharge.
    StoredState loadedCharge_;
    // What the E&M, doctor and referring lists show whenever they hold it: the clerk's last
    // pick, else the stored charge's; the first entry of a new charge's list until one is
    // picked (the referring list's first entry is "(none)").
    KeptChoice CurrentChargeEMCode;
    KeptChoice CurrentChargeDoctorCode;
    KeptChoice CurrentChargeReferDoctorCode;
    // For CBRefDoctors: the attending doctor of a new charge's patient; none when not admitted.
    KeptChoice attendingDoctor_;
    // The E&M code of the stored charge; its list offers it whatever the facility's type.
    qint32 storedEMCode_ = 0;
};
