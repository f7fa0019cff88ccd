#include "ChargesListFixture.h"

#include "DatePicker.h"
#include "TempDir.h"
#include "ViewerCommandLine.h"
#include "frmCharges.h"

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>

#include <memory>

namespace {

// Printing the charges list: the choices offered, the report chosen, its title and subtitle.
class ChargesListPrintTest : public ChargesListTest {
protected:
    void SetUp() override
    {
        ChargesListTest::SetUp();
        // The previous folder and launcher are kept so that TearDown can restore them for later
        // tests.
        previousFolder_ = SetViewFileFolder(QString::fromStdString(folder.path().string()));
        // The launcher records the file each report asks to show and reports success, so no viewer
        // is started.
        previousLauncher_ = SetViewerLauncher([this](const ViewerCommand& command) {
            viewerArguments << command.arguments;
            return true;
        });
        // Any dialog other than the print dialog is rejected; choice 0 also rejects it, which the
        // tests treat as a cancelled print.
        onDialog = [this](QDialog& dialog) {
            if (dialog.objectName() != "frmPrintGeneral")
                return int(QDialog::Rejected);
            offeredChoices = Globals().PrintChoiceList;
            Globals().PrintChoice = choice;
            return choice ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        registerStandInDialog("frmPrintGeneral");
        // Both charges share the date that openList sets on both pickers and differ only in their
        // third and last arguments.
        addCharge(25000, "2026-12-07", 1, 0, 0, 1);
        addCharge(25001, "2026-12-07", 2, 0, 0, 2);
    }

    void TearDown() override
    {
        SetViewerLauncher(previousLauncher_);
        SetViewFileFolder(previousFolder_);
        ChargesListTest::TearDown();
    }

    std::unique_ptr<frmCharges> openList(qint16 filter)
    {
        // The filter is set on the main form before the list is built and refreshed.
        mainForm.FiltroActual = filter;
        auto list = std::make_unique<frmCharges>();
        // Both pickers are pinned to one date, so the subtitle range reads "from 12/07/2026 to
        // 12/07/2026" whatever today is.
        list->findChild<DatePicker*>("DTPicker1")->setDate(QDate(2026, 12, 7));
        list->findChild<DatePicker*>("DTPicker2")->setDate(QDate(2026, 12, 7));
        list->Refresca();
        return list;
    }

    static void choose(frmCharges& list, const char* option)
    {
        list.findChild<QRadioButton*>(option)->setChecked(true);
    }

    QString viewFile(const char* name) const
    {
        QFile file(ViewFilePath(name));
        // A missing or unreadable file gives an empty string, so texts() then finds nothing.
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    // The texts of the file's text elements, in file order.
    QStringList texts(const char* name) const
    {
        // The text follows the font name, a size, two single digits and an empty field; for
        // example "Times New Roman,10,0,1,,Date" captures "Date".
        static const QRegularExpression element("Times New Roman,\\d+,\\d,\\d,,(.*)$");
        QStringList found;
        // Lines end in CR LF, as the page header line "LORIMAND10,11,8.5\r\n" shows.
        for (const QString& line : viewFile(name).split("\r\n")) {
            const QRegularExpressionMatch match = element.match(line);
            if (match.hasMatch())
                found << match.captured(1);
        }
        return found;
    }

    // The subtitle's lines: the texts that follow the title, up to `count` of them.
    QStringList subtitleLines(const char* name, const QString& title, int count) const
    {
        const QStringList all = texts(name);
        const qsizetype at = all.indexOf(title);
        // mid clips at the end of the list, so fewer than `count` lines may come back; a title at
        // index 5 with count 3 returns indices 6 to 8.
        return at < 0 ? QStringList() : all.mid(at + 1, count);
    }

    qint16 choice = 0;
    QString offeredChoices;
    QStringList viewerArguments;

private:
    QString previousFolder_;
    ViewerLauncher previousLauncher_;
};

TEST_F(ChargesListPrintTest, DataEntryChoicesOnlyWhileAnInsuranceIsSelected)
{
    auto list = openList(0);
    list->Imprimir();
    EXPECT_EQ(Globals().PrintChoiceTitle, "Print Charges");
    EXPECT_EQ(offeredChoices, "Current view;Detailed view;Detailed view with billing codes");
    EXPECT_TRUE(viewerArguments.isEmpty()) << "a cancelled choice prints nothing";
    EXPECT_FALSE(QFile::exists(ViewFilePath("ChargesView")));

    // Both a current insurance code and the selected-insurances option must be set before the two
    // data entry choices are offered.
    Globals().CurrentInsuranceCode = 1;
    choose(*list, "optSelectedInsurances");
    list->Imprimir();
    EXPECT_EQ(offeredChoices, "Current view;Detailed view;Detailed view with billing codes;For data entry;"
                              "For data entry with billing codes");
}

TEST_F(ChargesListPrintTest, CurrentViewLeavesHiddenColumnsOutAndFollowsTheColumnOrder)
{
    auto list = openList(4);
    Globals().CurrentInsuranceCode = 1;
    list->findChild<QLineEdit*>("TxtInsurance")->setText("Acme Health");
    choose(*list, "optSelectedInsurances");
    ListView* view = list->List();
    // Moving the status column to position 1 checks that printed columns follow the on-screen
    // order.
    view->SetColumnPosition(view->ColumnWithKey("StatusDescription"), 1);
    choice = 1;
    list->Imprimir();
    ASSERT_EQ(viewerArguments, QStringList({ViewFilePath("ChargesView")}));
    // The header prints the subtitle "Insurance: Acme Health; from 12/07/2026 to 12/07/2026; " a piece a line.
    EXPECT_EQ(subtitleLines("ChargesView", "Outstanding Charges (Ready)", 3),
              QStringList({"Insurance: Acme Health", " from 12/07/2026 to 12/07/2026", " "}));
    const QStringList report = texts("ChargesView");
    EXPECT_FALSE(report.contains("Insurance")) << "the hidden column is not printed";
    EXPECT_TRUE(report.contains("ANN ADAMS"));
    EXPECT_FALSE(report.contains("BOB BROWN")) << "only the rows of the list";
    // "Status" coming before "Date" among the texts shows that the moved column printed first.
    const qsizetype status = report.indexOf("Status");
    EXPECT_TRUE(status >= 0 && report.indexOf("Date") > status) << "the column moved first prints first";
}

TEST_F(ChargesListPrintTest, CurrentViewPrintsEveryColumnShownOnALandscapePage)
{
    auto list = openList(4);
    choice = 1;
    list->Imprimir();
    // The header line gives the page as 11 by 8.5 here, while the detailed reports below write 8.5
    // by 11.
    EXPECT_TRUE(viewFile("ChargesView").startsWith("LORIMAND10,11,8.5\r\n"));
    const QStringList report = texts("ChargesView");
    const qsizetype date = report.indexOf("Date");
    ASSERT_GE(date, 0);
    // The seven headers appear one after another from "Date", and Insurance prints here because no
    // single insurance is selected.
    EXPECT_EQ(report.mid(date, 7).join("|").toStdString(),
              "Date|Patient|E & M Concept|Doctor|Facility|Insurance|Status");
    // Both charges show the status Ready under filter 4, so it appears twice.
    EXPECT_EQ(report.count("Ready"), 2) << "each charge's status";
    EXPECT_TRUE(report.contains("ANN ADAMS"));
}

TEST_F(ChargesListPrintTest, EachChoiceWritesItsReport)
{
    auto list = openList(0);
    Globals().CurrentInsuranceCode = 2;
    choose(*list, "optSelectedInsurances");
    choose(*list, "optSelectedLot");
    // Lot "0" is expected to appear in the subtitle as " Lot: 0".
    list->findChild<QLineEdit*>("TxtLotNumber")->setText("0");
    const struct {
        qint16 choice;
        const char* file;
        const char* title;
        const char* page;
    } reports[] = {
        {2, "ChargesDetail", "Outstanding Charges (All)", "LORIMAND10,8.5,11"},
        {3, "ChargesDetailB", "Outstanding Charges (All)(B)", "LORIMAND10,8.5,11"},
        {4, "ChargesBilling", "Billing (All)", "LORIMAND10,11,8.2"},
        {5, "ChargesBillingB", "Billing (All)(B)", "LORIMAND10,11,8.2"},
    };
    for (const auto& report : reports) {
        choice = report.choice;
        list->Imprimir();
        EXPECT_TRUE(viewFile(report.file).startsWith(report.page)) << report.file;
        // "Insurance: Blue Plan; from 12/07/2026 to 12/07/2026; Lot: 0": the lot last, with nothing after it.
        const QStringList lines = subtitleLines(report.file, report.title, 4);
        ASSERT_EQ(lines.size(), 4) << report.file;
        EXPECT_EQ(lines.mid(0, 3), QStringList({"Insurance: Blue Plan", " from 12/07/2026 to 12/07/2026", " Lot: 0"}));
        // The fourth text after the title must not be a lone space, so no empty subtitle piece
        // follows the lot, unlike the current view's subtitle, which ends in " ".
        EXPECT_NE(lines[3], " ") << report.file;
    }
    // One viewer call is expected for each of the four reports.
    EXPECT_EQ(viewerArguments.size(), 4);
}

TEST_F(ChargesListPrintTest, AReportThatCannotBeWrittenIsShown)
{
    auto list = openList(0);
    // A plain file stands where the report folder should be, so writing the report under it fails.
    testsupport::writeFile(folder.file("not-a-folder"), "");
    SetViewFileFolder(QString::fromStdString(folder.file("not-a-folder")));
    choice = 2;
    list->Imprimir();
    // The failure is reported as exactly one message, and the viewer is never launched.
    EXPECT_EQ(shownMessages.size(), 1);
    EXPECT_TRUE(viewerArguments.isEmpty());
}

}  // namespace
