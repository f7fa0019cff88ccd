/*
 * Asks for the lot number under which the charges selected in a frmCharges are posted. The
 * constructor builds the form and offers the stored PostLotNumber when it is positive. It also
 * shows the ChargesToPost count and then sets ChargesToPost to zero. OKButtonClick checks the lot
 * with LotNumberFromText and writes the lot, the count and the print choice back before accepting.
 * Cancel rejects and leaves ChargesToPost at 0.
 */
#include "frmPostCharges.h"

#include "Messages.h"
#include "frmCharges.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

// Returns true only for trimmed text made of digits whose value is 1 to 2147483647, and then
// stores that value in lot. On false, lot is left untouched. " 42 " gives 42, while "+5" and "0"
// fail.
bool LotNumberFromText(const QString& text, qint32& lot)
{
    // Digits only: a sign, a fraction or "nan" would post under a lot nobody typed, and a
    // negative lot tells the status routine to keep the stored one.
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    const QString trimmed = text.trimmed();
    if (!digits.match(trimmed).hasMatch())
        return false;
    bool fits = false;
    // toInt reports an overflow through fits: "2147483648" passes the digits test but fails here.
    const qint32 value = trimmed.toInt(&fits);
    // Rejects "0" and "000", which pass the digits test.
    if (!fits || value <= 0)
        return false;
    lot = value;
    return true;
}

frmPostCharges::frmPostCharges(frmCharges& charges, QWidget* parent) : QDialog(parent), charges_(charges)
{
    setObjectName("frmPostCharges");
    setWindowTitle("Post Charges");
    auto* layout = new QGridLayout(this);
    auto* explanation = new QLabel(
        "With this option the previously selected charges will be marked as posted to the insurance company. "
        "The lot number is assigned to each posted charge to group it for batch printing.",
        this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation, 0, 0, 1, 2);
    TxtNumCharges = new QLineEdit(this);
    TxtNumCharges->setObjectName("TxtNumCharges");
    TxtNumCharges->setReadOnly(true);
    layout->addWidget(new QLabel("Number of charges:", this), 1, 0);
    layout->addWidget(TxtNumCharges, 1, 1);
    TxtLotNumber = new QLineEdit(this);
    TxtLotNumber->setObjectName("TxtLotNumber");
    layout->addWidget(new QLabel("Lot number:", this), 2, 0);
    layout->addWidget(TxtLotNumber, 2, 1);
    auto* LblLotProposal = new QLabel(this);
    LblLotProposal->setObjectName("LblLotProposal");
    LblLotProposal->setWordWrap(true);
    layout->addWidget(LblLotProposal, 3, 0, 1, 2);
    chkPrint = new QCheckBox(this);
    chkPrint->setObjectName("chkPrint");
    layout->addWidget(new QLabel("Print after post:", this), 4, 0);
    layout->addWidget(chkPrint, 4, 1);
    auto* OKButton = new QPushButton("Post", this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    auto* CancelButton = new QPushButton("Cancel", this);
    CancelButton->setObjectName("CancelButton");
    layout->addWidget(OKButton, 5, 0);
    layout->addWidget(CancelButton, 5, 1);
    connect(OKButton, &QPushButton::clicked, this, &frmPostCharges::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    chkPrint->setChecked(true);
    // A positive stored lot is offered for editing and the proposal label is hidden. Otherwise the
    // label names today's range of lots, from FirstLotOfDay to LastLotOfDay.
    if (charges_.PostLotNumber > 0) {
        TxtLotNumber->setText(QString::number(charges_.PostLotNumber));
        LblLotProposal->hide();
    } else {
        const QDate today = QDate::currentDate();
        LblLotProposal->setText(QString("All nine lots of today, %1 to %2, already hold charges, so no lot is "
                                        "proposed. Type the lot for this post.")
                                    .arg(FirstLotOfDay(today))
                                    .arg(LastLotOfDay(today)));
    }
    // The lot is the clerk's one input: what she types replaces the proposal, Enter posts.
    TxtLotNumber->setFocus();
    TxtLotNumber->selectAll();
    TxtNumCharges->setText(QString::number(charges_.ChargesToPost));
    // Set to zero so that a cancelled dialog leaves no charges to post. OKButtonClick reads the
    // count back from the read-only field.
    charges_.ChargesToPost = 0;
}

void frmPostCharges::OKButtonClick()
{
    qint32 lot = 0;
    // When the lot is rejected, the dialog stays open with the text selected so it can be retyped.
    if (!LotNumberFromText(TxtLotNumber->text(), lot)) {
        ShowMessage("The lot number must be a whole number from 1 to 2147483647.");
        TxtLotNumber->setFocus();
        TxtLotNumber->selectAll();
        return;
    }
    charges_.PostLotNumber = lot;
    charges_.ChargesToPost = TxtNumCharges->text().toInt();
    // The print choice is kept as 1 or 0.
    charges_.PrintAfterPost = chkPrint->isChecked() ? 1 : 0;
    accept();
}
