/*
 * Drives the charge editor dialog in tests. SetUp arranges the small practice, registers the three
 * picker dialogs by name and sets onDialog to answerPicker. When the editor opens a picker,
 * answerPicker hands back whatever the test stored beforehand. Tests set the charge's key in
 * Globals with startNewCharge or startStoredCharge, and set pickedPatient or call addDiagnoses and
 * addProcedures. The static helpers find the editor's combo boxes, list views and buttons by
 * object name, then read or drive them. They fail through gtest assertions when an expected entry
 * or line is absent.
 */
#pragma once
#include "ChargesTestEnvironment.h"

#include "AppGlobals.h"
#include "ListView.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItem>

// The charge editor over the small practice, with stand-ins for the pickers it opens by name:
// the patient picker answers `pickedPatient` (after noting what it was handed), the diagnosis
// and procedure pickers leave `pickedDiagnoses` / `pickedProcedures` in the editor's
// PickedItems, as the real pickers do.
class ChargeEditorTest : public ChargesTest {
protected:
    void SetUp() override
    {
        ChargesTest::SetUp();
        arrangeSmallPractice();
        for (const char* picker : {"frmPickPatient", "frmPickDiagnosis", "frmPickProcedures"})
            registerStandInDialog(picker);
        onDialog = [this](QDialog& dialog) { return answerPicker(dialog); };
    }

    // Sets only the globals the editor reads for the charge's key. The date and time are fixed, so
    // results can be compared across runs.
    static void startNewCharge(qint16 patientId)
    {
        Globals().CurrentPatientId = patientId;
        Globals().CurrentChargeDate = QDate(1900, 1, 1);
        Globals().CurrentChargeTime = QTime(10, 11, 12);
    }

    static void startStoredCharge(qint16 patientId, const QDate& date, const QTime& time)
    {
        Globals().CurrentPatientId = patientId;
        Globals().CurrentChargeDate = date;
        Globals().CurrentChargeTime = time;
    }

    // One record of a multi-choice picker's answer: 5-digit code, 40-character description.
    static QString pickedRecord(int code, const QString& description)
    {
        // Example: code 42 with "Flu" gives "00042" followed by "Flu" padded with blanks to 40
        // characters. A longer description is cut at 40.
        return QString("%1").arg(code, 5, 10, QLatin1Char('0')) + description.leftJustified(40, QLatin1Char(' '), true);
    }

    static QStringList entries(const QDialog& dialog, const char* list)
    {
        QStringList texts;
        auto* combo = dialog.findChild<QComboBox*>(list);
        for (int index = 0; index < combo->count(); ++index)
            texts << combo->itemText(index);
        return texts;
    }

    static QString shown(const QDialog& dialog, const char* list)
    {
        return dialog.findChild<QComboBox*>(list)->currentText();
    }

    static void choose(const QDialog& dialog, const char* list, const QString& entry)
    {
        auto* combo = dialog.findChild<QComboBox*>(list);
        const int index = combo->findText(entry);
        // An ASSERT inside a void helper only returns from the helper. The calling test goes on
        // unless it checks HasFatalFailure.
        ASSERT_GE(index, 0) << entry.toStdString();
        combo->setCurrentIndex(index);
    }

    static QStringList items(const QDialog& dialog, const char* list)
    {
        QStringList texts;
        auto* view = dialog.findChild<ListView*>(list);
        for (int index = 0; index < view->topLevelItemCount(); ++index)
            texts << view->topLevelItem(index)->text(0);
        return texts;
    }

    static int selectedItemCount(const QDialog& dialog, const char* list)
    {
        return int(dialog.findChild<ListView*>(list)->selectedItems().size());
    }

    static void selectItem(const QDialog& dialog, const char* list, const QString& text)
    {
        auto* view = dialog.findChild<ListView*>(list);
        // Exactly one line must show that text in column 0; otherwise the helper stops before
        // touching the selection.
        const QList<QTreeWidgetItem*> found = view->findItems(text, Qt::MatchExactly, 0);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        // Clearing first means no earlier line stays selected beside the new current one.
        view->clearSelection();
        view->setCurrentItem(found.first());
    }

    // Steps the drop-down list to the entry with the arrow keys, as a clerk does, passing the
    // entries between.
    static void pickWithKeys(QDialog& dialog, const char* list, const QString& entry)
    {
        auto* combo = dialog.findChild<QComboBox*>(list);
        const int wanted = combo->findText(entry);
        ASSERT_GE(wanted, 0) << entry.toStdString();
        combo->setFocus();
        // One key press per step, so the combo passes through every entry in between, as it would
        // under a clerk's keys.
        while (combo->currentIndex() != wanted)
            QTest::keyClick(combo, combo->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
    }

    static void showActive(QDialog& dialog)
    {
        dialog.show();
        // Fails unless the window becomes active within QTest's default timeout. Key clicks only
        // reach an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    static void click(const QDialog& dialog, const char* button)
    {
        dialog.findChild<QAbstractButton*>(button)->click();
    }

    // Picks with the diagnosis picker: "add" of the diagnosis frame.
    void addDiagnoses(const QDialog& dialog, const QString& records)
    {
        // The records must be in place before the click, because the button opens the picker and
        // answerPicker reads them at that moment.
        pickedDiagnoses = records;
        click(dialog, "Command1");
    }

    void addProcedures(const QDialog& dialog, const QString& records)
    {
        pickedProcedures = records;
        click(dialog, "Command4");
    }

    QString pickedDiagnoses;
    QString pickedProcedures;
    qint16 pickedPatient = 0;
    // What the patient picker was handed: PickPatientScope, PickPatientFacilityCode, PickedPatientId.
    QList<int> patientPickerInput;

private:
    int answerPicker(QDialog& dialog)
    {
        const QString name = dialog.objectName();
        if (name == "frmPickPatient") {
            // Captures the three globals as the editor handed them, before PickedPatientId is
            // overwritten with the answer.
            patientPickerInput = {Globals().PickPatientScope, Globals().PickPatientFacilityCode,
                                  Globals().PickedPatientId};
            Globals().PickedPatientId = pickedPatient;
        } else if (name == "frmPickDiagnosis") {
            // The answer goes on the picker's parent, the editor, as its PickedItems property.
            dialog.parentWidget()->setProperty("PickedItems", pickedDiagnoses);
        } else if (name == "frmPickProcedures") {
            dialog.parentWidget()->setProperty("PickedItems", pickedProcedures);
        }
        // Every dialog routed here, whatever its name, is answered as accepted.
        return int(QDialog::Accepted);
    }
};
