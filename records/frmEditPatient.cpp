/*
 * Edits one patient: names, optional date of birth, account, insurance and a medical history
 * grouped by sickness type. The history rows sit in an in-memory recordset filtered to the type
 * chosen in the combo box. "add" opens frmPickHistory, whose answer comes back in PickedItems as
 * fixed-width entries, and "del" toggles a removal mark. On OK only the added and removed history
 * rows are collected and passed, with the patient fields, to InsertPatient or UpdatePatient.
 */
#include "frmEditPatient.h"

#include "AsisRutinasRecordsets.h"
#include "ListViewRoutines.h"
#include "Messages.h"
#include "SubListRows.h"
#include "VNSQLPatients.h"

#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Lookup indices follow the order addLookup registers them below: insurances first, then sickness
// types.
enum LookupIndex { Insurances, SicknessTypes };

// Width of one entry in PickedItems: five characters of sickness code, five of sickness type code,
// then the description.
constexpr int kPickedItemLength = 50;

}  // namespace

frmEditPatient::frmEditPatient(QWidget* parent)
    : EditDialog({"frmEditPatient", "Patient", GlobalCode(&AppGlobals::CurrentPatientId),
                  [](qint32 code) { return GetPatient(qint16(code)); },
                  [](qint32 code) { return StoredPatient(qint16(code)); }},
                 parent)
{
    names_ = addNameBox("Names:", "TxtNames");
    dateOfBirth_ = new DatePicker(this);
    dateOfBirth_->setObjectName("DTDOB");
    // Many patients come without a known date of birth.
    dateOfBirth_->setEmptyAllowed(true);
    Fields().addRow("DOB:", dateOfBirth_);
    account_ = addTextBox("Account:", "TxtAccount");
    insurances_ = addComboBox("Insurance:", "CBSeguros");

    auto* history = new QGroupBox("Medical History", this);
    history->setObjectName("Frame1");
    sicknessTypes_ = new QComboBox(history);
    sicknessTypes_->setObjectName("CBSicknessType");
    historyList_ = new ListView(history);
    historyList_->setSelectionMode(QAbstractItemView::SingleSelection);
    historyList_->AddColumn("Description", "Description", 2880);
    auto* addButton = new QPushButton("add", history);
    addButton->setObjectName("Command1");
    auto* removeButton = new QPushButton("del", history);
    removeButton->setObjectName("Command2");
    auto* historyButtons = new QHBoxLayout;
    historyButtons->addWidget(addButton);
    historyButtons->addWidget(removeButton);
    historyButtons->addStretch();
    auto* historyLayout = new QVBoxLayout(history);
    historyLayout->addWidget(sicknessTypes_);
    historyLayout->addWidget(historyList_);
    historyLayout->addLayout(historyButtons);
    Fields().addRow(history);

    // Changing the sickness type refilters the history list to that type.
    connect(sicknessTypes_, &QComboBox::currentIndexChanged, this, &frmEditPatient::showChosenType);
    connect(addButton, &QPushButton::clicked, this, &frmEditPatient::addClicked);
    connect(removeButton, &QPushButton::clicked, this, &frmEditPatient::removeClicked);

    addLookup({"select * from insurance", nullptr, insurances_, "Description", "InsuranceCode",
               "You have to define Insurances First!"});
    addLookup({"select * from SicknessType", nullptr, sicknessTypes_, "Description", "SicknessTypeCode",
               "You have to define Sickness Types First!"});
    Load();
}

bool frmEditPatient::openHistory(qint16 patientId)
{
    QString error;
    if (OpenRecordset(history_, "select * from PatientsHistoryDescriptive Where PatientId=" + QString::number(patientId),
                      error) != 0) {
        ShowMessage(error);
        return false;
    }
    return true;
}

bool frmEditPatient::showRecord(const Recordset& row)
{
    // The history is opened before the boxes are filled, so a failed query leaves them untouched.
    if (!openHistory(qint16(currentCode())))
        return false;
    names_->setText(row.Field("Names").toString());
    account_->setText(row.Field("AccountNumber").toString());
    dateOfBirth_->setDate(row.Field("DateOfBirth").toDate());
    showChosenType();
    return true;
}

bool frmEditPatient::showNewRecord()
{
    EditDialog::showNewRecord();
    dateOfBirth_->setDate(QDate::currentDate());
    // A patient not yet stored reads the history of id 0.
    if (!openHistory(0))
        return false;
    showChosenType();
    return true;
}

void frmEditPatient::showChosenType()
{
    // Index -1 means no sickness type is chosen, so there is nothing to filter by.
    if (!history_ || sicknessTypes_->currentIndex() < 0)
        return;
    history_->SetFilter("SicknessTypeCode=" + QString::number(lookupCode(SicknessTypes).toInt()));
    FillSubList(*historyList_, *history_);
    ClearListSelection(*historyList_);
}

void frmEditPatient::addClicked()
{
    if (!history_ || sicknessTypes_->currentIndex() < 0)
        return;
    ActiveSicknessType = qint16(lookupCode(SicknessTypes).toInt());
    // Without an answer from the picker, the previous pick must not be added again.
    PickedItems.clear();
    ShowSubListDialog("frmPickHistory", this, *historyList_);
    appendPickedItems();
    showChosenType();
}

void frmEditPatient::appendPickedItems()
{
    // Integer division drops a trailing partial entry; for example, 120 characters give two items.
    const qsizetype count = PickedItems.size() / kPickedItemLength;
    for (qsizetype index = 0; index < count; ++index) {
        const QString item = PickedItems.mid(index * kPickedItemLength, kPickedItemLength);
        history_->AddNew();
        // For example, an entry "0001200003Asthma" padded to 50 characters gives SicknessCode 12,
        // SicknessTypeCode 3 and Description "Asthma".
        history_->SetField("SicknessCode", item.mid(0, 5).toInt());
        history_->SetField("SicknessTypeCode", item.mid(5, 5).toInt());
        history_->SetField("Description", item.mid(10).trimmed());
        history_->SetField("checked", RowAdded);
        history_->Update();
    }
}

void frmEditPatient::removeClicked()
{
    if (history_)
        ToggleSelectedLine(*historyList_, *history_);
}

qint16 frmEditPatient::chosenInsuranceCode() const
{
    return qint16(lookupCode(Insurances).toInt());
}

PatientHistoryChanges frmEditPatient::historyChanges() const
{
    PatientHistoryChanges changes;
    // The filter is cleared so that the rows of every sickness type are collected. It stays
    // cleared until showChosenType sets it again.
    history_->SetFilter("");
    for (history_->MoveFirst(); !history_->EndOfFile(); history_->MoveNext()) {
        const int state = history_->Field("checked").toInt();
        // Each change carries the sickness code, the type code and whether it is a removal.
        if (state == RowAdded || state == RowRemoved)
            changes.push_back({qint16(history_->Field("SicknessCode").toInt()),
                               qint16(history_->Field("SicknessTypeCode").toInt()), state == RowRemoved});
    }
    return changes;
}

// The patient row and its history changes are stored together or not at all.
qint16 frmEditPatient::updateRecord(QString& error)
{
    return UpdatePatient(Globals().CurrentPatientId, names_->text(), dateOfBirth_->date(), account_->text(),
                         chosenInsuranceCode(), historyChanges(), loadedState(), error);
}

qint16 frmEditPatient::insertRecord(QString& error)
{
    // The new id reaches CurrentPatientId only once the patient and its history are stored.
    return InsertPatient(Globals().CurrentPatientId, names_->text(), dateOfBirth_->date(), account_->text(),
                         chosenInsuranceCode(), historyChanges(), error);
}
