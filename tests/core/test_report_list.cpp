// List reports: paging, headings, rows, the viewer's command line and failures.
#include "ApoyoImpresion.h"
#include "ApoyoLorimand.h"
#include "Recordset.h"
#include "TempDir.h"
#include "ViewFileLayout.h"
#include "ViewFileLines.h"
#include "ViewFileReport.h"
#include "ViewerCommandLine.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

using namespace viewfilelines;

namespace {

// Each entry is "name,width in inches", ending in ";". The headings give the captions and the
// fields name the record columns, which here are the same four.
constexpr const char* kHeadings = "Name,2;Code,1;Born,1;Fee,1;";
constexpr const char* kFields = "Name,2;Code,1;Born,1;Fee,1;";

// Fixture that points the program folder and the view-file folder at a temporary folder. It also
// swaps the viewer launcher for a recorder. TearDown puts the three back in the reverse order.
class ListReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousFolder = SetProgramFolder(QString::fromStdString(folder.path().string()));
        previousViewFileFolder = SetViewFileFolder(QString::fromStdString(folder.path().string()));
        previousLauncher = SetViewerLauncher([this](const ViewerCommand& command) {
            started.push_back(command);
            return viewerStarts;
        });
        // The path is computed after the view-file folder is redirected, so it lies inside the
        // temporary folder.
        path = ViewFilePath(QStringLiteral("PatientView"));
    }

    void TearDown() override
    {
        SetViewerLauncher(previousLauncher);
        SetViewFileFolder(previousViewFileFolder);
        SetProgramFolder(previousFolder);
    }

    // Record i holds "Patient i", code i, birth date 1940-01-01 plus i days and fee 12.5 + i. For
    // example, record 1 prints as 01/02/40 and 13.5.
    static Recordset patients(int count)
    {
        Recordset records({{QStringLiteral("Name"), jet::ColumnType::Text},
                           {QStringLiteral("Code"), jet::ColumnType::Integer16},
                           {QStringLiteral("Born"), jet::ColumnType::Date},
                           {QStringLiteral("Fee"), jet::ColumnType::Double}});
        for (int i = 1; i <= count; ++i) {
            records.AddNew();
            records.SetField(QStringLiteral("Name"), QStringLiteral("Patient %1").arg(i));
            records.SetField(QStringLiteral("Code"), i);
            records.SetField(QStringLiteral("Born"), QDate(1940, 1, 1).addDays(i));
            records.SetField(QStringLiteral("Fee"), 12.5 + i);
            records.Update();
        }
        return records;
    }

    // Prints on a page 8.5 inches wide, with the given height, under the title "Patients (All)".
    // It clears error first, so a message left from an earlier call cannot be mistaken for a new
    // one.
    bool print(Recordset& records, float height = 11.0f, const QString& subtitle = QString(),
               const QString& fields = QString::fromLatin1(kFields))
    {
        error.clear();
        return PrintRecordset(records, path, 8.5f, height, QString(), QStringLiteral("Patients (All)"), subtitle,
                              QString::fromLatin1(kHeadings), fields, error);
    }

    std::vector<std::string> lines() const { return splitLines(testsupport::readFile(path.toStdString())); }

    // Element lines whose text (field 19) starts with prefix, in file order.
    std::vector<std::string> textsStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& line : lines()) {
            // Field 7 is "0" on text lines and "2" on box lines, so boxes are skipped.
            // rfind(prefix, 0) == 0 tests whether the text starts with prefix.
            if (field(line, 7) == "0" && field(line, 19).rfind(prefix, 0) == 0)
                found.push_back(line);
        }
        return found;
    }

    std::vector<std::string> separators() const
    {
        std::vector<std::string> found;
        for (const std::string& line : lines()) {
            if (line.find(",0,2,,,,,12895428,12895428,,,,,14.4,") != std::string::npos)
                found.push_back(line);
        }
        return found;
    }

    testsupport::TempDir folder;
    QString path;
    QString error;
    std::vector<ViewerCommand> started;
    // The launcher's answer, true unless a test sets it otherwise.
    bool viewerStarts = true;

private:
    // Values saved in SetUp and put back in TearDown.
    QString previousFolder;
    QString previousViewFileFolder;
    ViewerLauncher previousLauncher;
};

}  // namespace

TEST_F(ListReport, FiftySevenRowsFillOneElevenInchPage)
{
    Recordset records = patients(57);
    ASSERT_TRUE(print(records)) << error.toStdString();

    const std::vector<std::string> rows = textsStartingWith("Patient ");
    ASSERT_EQ(rows.size(), 57u);
    // Rows run from 2088 twips (1.45 in) in steps of 216 twips (0.15 in): 2088 + 56 × 216 = 14184,
    // which is 9.85 in.
    EXPECT_EQ(twips(field(rows.front(), 3)), 2088) << "first row at 1.45";
    EXPECT_EQ(twips(field(rows.back(), 3)), 14184) << "last row at 9.85";
    // No element may be on page 2.
    for (const std::string& line : lines())
        EXPECT_NE(field(line, 1), "2") << line;
    // There is one separator, at 15120 twips (10.5 in), 10944 twips (7.6 in) wide.
    EXPECT_EQ(separators(), std::vector<std::string>{"1,720,15120,10944,72,0,2,,,,,12895428,12895428,,,,,14.4,"});
    EXPECT_EQ(lines().front(), "LORIMAND10,8.5,11");
    // After printing, the recordset stays on its last record rather than moving past it.
    EXPECT_EQ(records.AbsolutePosition(), 57) << "left on the last record";
}

TEST_F(ListReport, TheFiftyEighthRowStartsASecondPageWithItsOwnHeader)
{
    Recordset records = patients(58);
    ASSERT_TRUE(print(records)) << error.toStdString();

    const std::vector<std::string> rows = textsStartingWith("Patient ");
    ASSERT_EQ(rows.size(), 58u);
    // Row 57 is still on page 1 and row 58 opens page 2. It sits at the same 1.45 inches as the
    // first row of page 1.
    EXPECT_EQ(field(rows[56], 1), "1");
    EXPECT_EQ(field(rows[57], 1), "2");
    EXPECT_EQ(twips(field(rows[57], 3)), 2088);
    EXPECT_EQ(field(rows[57], 19), "Patient 58");

    const std::vector<std::string> products = textsStartingWith("Vantora");
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(field(products[1], 1), "2");
    // Field 6 is "1" on a page number, so the page number is written as a header text for the
    // viewer to fill in.
    const std::vector<std::string> pageNumbers = textsStartingWith(" 2 of #TotalPaginas");
    ASSERT_EQ(pageNumbers.size(), 1u);
    EXPECT_EQ(field(pageNumbers[0], 6), "1");
    const std::vector<std::string> headings = textsStartingWith("Code");
    ASSERT_EQ(headings.size(), 2u);
    EXPECT_EQ(field(headings[1], 1), "2");
    // The headings on page 2 stand at 1800 twips (1.25 in), as they do on page 1.
    EXPECT_EQ(twips(field(headings[1], 3)), 1800);

    const std::vector<std::string> bars = separators();
    ASSERT_EQ(bars.size(), 2u);
    // Only the page and the start of the y of page 1's bar are checked.
    EXPECT_EQ(bars[0].substr(0, 8), "1,720,15");
    EXPECT_EQ(bars[1], "2,720,15120,10944,72,0,2,,,,,12895428,12895428,,,,,14.4,");

    // Pages stand in order: every element of page 1 comes before page 2.
    const std::vector<std::string> all = lines();
    // The search starts at begin() + 1 to skip the "LORIMAND10" header line, whose first field is
    // not a page.
    const auto firstOfPage2 = std::find_if(all.begin() + 1, all.end(),
                                           [](const std::string& line) { return field(line, 1) == "2"; });
    EXPECT_TRUE(std::all_of(firstOfPage2, all.end(), [](const std::string& line) { return field(line, 1) == "2"; }));
}

TEST_F(ListReport, TwelveInchPageHoldsSixtyThreeRows)
{
    Recordset records = patients(64);
    ASSERT_TRUE(print(records, 12.0f)) << error.toStdString();
    const std::vector<std::string> rows = textsStartingWith("Patient ");
    ASSERT_EQ(rows.size(), 64u);
    // The extra inch holds six more rows: 57 + 6 = 63, or 0.9 inch at 0.15 each.
    EXPECT_EQ(field(rows[62], 1), "1");
    EXPECT_EQ(field(rows[63], 1), "2");
    // The bar sits half an inch above the bottom on both sizes: 11.5 in here and 10.5 in on the
    // 11-inch page.
    EXPECT_EQ(twips(field(separators().front(), 3)), 16560) << "bar at 11.5";
}

TEST_F(ListReport, RowCellsFollowTheColumnsAndSpellValues)
{
    Recordset records = patients(1);
    ASSERT_TRUE(print(records)) << error.toStdString();
    const std::vector<std::string> all = lines();
    // Header line, 9 page-header texts, 4 heading cells of 2 elements, 4 row cells, separator.
    ASSERT_EQ(all.size(), 1u + 9u + 8u + 4u + 1u);
    // Indexes 18 to 21 are the four row cells, coming after the 1 + 9 + 8 header lines.
    const std::vector<std::string> row(all.begin() + 18, all.begin() + 22);
    // Columns start at 0.6 in and each cell is inset 0.05 in. Name is at 0.65 (936), Code at 0.6 +
    // 2 + 0.05 = 2.65 (3816) and Born at 3.65 (5256). Fee is 0.95 in (1368) wide.
    EXPECT_EQ(twips(field(row[0], 2)), 936);
    EXPECT_EQ(row[0].substr(row[0].find(",2088,")), ",2088,2808,360,,0,0,1,,,0,,Times New Roman,10,0,1,,Patient 1");
    EXPECT_EQ(twips(field(row[1], 2)), 3816);
    EXPECT_EQ(field(row[1], 19), "1");
    EXPECT_EQ(twips(field(row[2], 2)), 5256);
    EXPECT_EQ(field(row[2], 19), "01/02/40");
    EXPECT_EQ(twips(field(row[3], 4)), 1368);
    EXPECT_EQ(field(row[3], 19), "13.5");
}

TEST_F(ListReport, FourSubtitleLinesMoveTheHeadingsToOneAndAHalfInches)
{
    Recordset records = patients(2);
    ASSERT_TRUE(print(records, 11.0f, QStringLiteral("A;B;C;D"))) << error.toStdString();
    const std::vector<std::string> headings = textsStartingWith("Name");
    ASSERT_EQ(headings.size(), 1u);
    // Four subtitle lines move the headings from 1.25 to 1.5 inches (2160). The first row stays
    // 0.2 inch (288 twips) below them.
    EXPECT_EQ(twips(field(headings[0], 3)), 2160);
    const std::vector<std::string> rows = textsStartingWith("Patient ");
    EXPECT_EQ(twips(field(rows[0], 3)), 2448) << "first row at 1.7";
}

TEST_F(ListReport, NullAndUnknownCellsAreLeftOut)
{
    Recordset records = patients(2);
    records.SetAbsolutePosition(1);
    records.SetField(QStringLiteral("Name"), QVariant());
    records.Update();
    records.SetAbsolutePosition(2);
    records.SetField(QStringLiteral("Name"), QStringLiteral("Two\r\nlines"));
    records.Update();
    // "Missing" names no field and ",1;" has no field name. Both still take their inch, so Code
    // starts at 0.6 + 2 + 1 + 1 = 4.6.
    ASSERT_TRUE(print(records, 11.0f, QString(), QStringLiteral("Name,2;Missing,1;,1;Code,1;")))
        << error.toStdString();

    const std::vector<std::string> all = lines();
    std::vector<std::string> rowCells;
    for (const std::string& line : all) {
        // y at or below 2088 picks the row band, and field 7 "0" keeps only texts.
        if (twips(field(line, 3)) >= 2088 && field(line, 7) == "0")
            rowCells.push_back(line);
    }
    // Record 1's Name is null, so its cell is skipped. Record 2's line break becomes a blank.
    ASSERT_EQ(rowCells.size(), 3u) << "row 1: only Code; row 2: Name and Code";
    EXPECT_EQ(field(rowCells[0], 19), "1");
    EXPECT_EQ(twips(field(rowCells[0], 2)), 6696) << "Code keeps its column at 4.65";
    EXPECT_EQ(field(rowCells[1], 19), "Two lines");
    EXPECT_EQ(field(rowCells[2], 19), "2");
}

TEST_F(ListReport, EveryColumnPrintsOnALandscapePageNarrowedOnlyAsFarAsNeeded)
{
    Recordset records = patients(3);
    records.SetAbsolutePosition(2);
    records.SetField(QStringLiteral("Name"),
                     QStringLiteral("Whitcombe-Harrington, Marguerite Anastasia Evangeline of Northwest Bay"));
    records.Update();
    // Twelve inches of columns from 0.6 are wider than a landscape Letter page prints (10.67).
    ASSERT_TRUE(PrintRecordset(records, path, 8.5f, 11.0f, QString(), QStringLiteral("Patients (All)"), QString(),
                               QStringLiteral("Name,3;Code,1;Born,2;Fee and charges due,2;Name again,2;Status,2;"),
                               QStringLiteral("Name,3;Code,1;Born,2;Fee,2;Name,2;Code,2;"), error))
        << error.toStdString();
    // "11,8.5" in the header line shows the page was turned to landscape.
    EXPECT_EQ(lines().front(), "LORIMAND10,11,8.5");

    const std::vector<viewfilelayout::Area> drawn = viewfilelayout::drawnTexts(lines());
    const std::vector<viewfilelayout::Area> boxes = viewfilelayout::boxes(lines());
    // The printable right edge is 11 − 0.33 = 10.67 inches, which is 15364.8 twips.
    const double printableRight = (11 - 0.33) * 1440;
    std::vector<double> edges;
    for (const viewfilelayout::Area& box : boxes) {
        // Boxes at 1800 twips are the six heading boxes; their left edges give the column edges.
        if (box.top == 1800)
            edges.push_back(box.left);
    }
    ASSERT_EQ(edges.size(), 6u) << "every column prints";
    // Each column keeps its share of the 10.07 inches from 0.6 to the printable width.
    const double proportion = (10.67 - 0.6) / 12;
    EXPECT_NEAR(edges[1] - edges[0], 3 * proportion * 1440, 1);
    EXPECT_NEAR(edges[5] - edges[4], 2 * proportion * 1440, 1);
    EXPECT_NEAR(edges[5] + 2 * proportion * 1440, printableRight, 1) << "the last column ends at the printable width";
    // The right edge is added so the last column has a right edge too.
    edges.push_back(printableRight);
    const auto columnEdges = [&](const viewfilelayout::Area& text) {
        // Only texts from 144 twips (0.1 in) above the headings downward are held to the columns.
        // The page header above them has no columns to keep to.
        return text.top >= 1800 - 144 ? edges : std::vector<double>();
    };
    const std::vector<std::string> none;
    // A tolerance of 0.025 inch (36 twips) is allowed when checking for texts crowding into the
    // same row.
    EXPECT_EQ(viewfilelayout::crowdedRows(drawn, 0.025 * 1440), none);
    EXPECT_EQ(viewfilelayout::pastTheirColumn(drawn, columnEdges), none);
    EXPECT_EQ(viewfilelayout::pastTheRight(drawn, printableRight), none);
    EXPECT_EQ(viewfilelayout::pastTheRight(boxes, printableRight), none);
    EXPECT_EQ(textsStartingWith("Status").size(), 1u);
    // Record 3's Name prints whole in both Name columns, and no cell runs past its column.
    EXPECT_EQ(textsStartingWith("Patient 3").size(), 2u) << "whole, in both columns of Name";

    // Columns that fit the landscape page print at their own widths; a landscape page stays as it is.
    const QString eightInches = QStringLiteral("Name,2;Code,1;Born,2;Fee,2;Code,1;");
    // Eight inches of columns from 0.6 end at 8.6 in, past a page 8.5 wide, so this page also
    // turns landscape. The columns keep their own widths.
    ASSERT_TRUE(PrintRecordset(records, path, 8.5f, 11.0f, QString(), QString(), QString(), eightInches, eightInches,
                               error));
    EXPECT_EQ(lines().front(), "LORIMAND10,11,8.5");
    EXPECT_EQ(field(textsStartingWith("Code").back(), 4), "1368") << "0.95 inch, the column's own width";
    // A page already given as 11 by 8.5 is written unchanged.
    ASSERT_TRUE(PrintRecordset(records, path, 11.0f, 8.5f, QString(), QString(), QString(), eightInches, eightInches,
                               error));
    EXPECT_EQ(lines().front(), "LORIMAND10,11,8.5");
}

TEST_F(ListReport, RowsFollowTheViewOfTheRecordset)
{
    Recordset records = patients(5);
    // The filter keeps only the record with Code 4, and only that record is printed.
    ASSERT_TRUE(records.SetFilter(QStringLiteral("Code=4")));
    ASSERT_TRUE(print(records)) << error.toStdString();
    const std::vector<std::string> rows = textsStartingWith("Patient ");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(field(rows[0], 19), "Patient 4");
}

TEST_F(ListReport, TheFileEndsEveryLineWithCrLf)
{
    Recordset records = patients(3);
    ASSERT_TRUE(print(records)) << error.toStdString();
    const std::string bytes = testsupport::readFile(path.toStdString());
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    std::size_t crlf = 0;
    // The search steps two bytes past each match, so each CR LF pair is counted exactly once.
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2))
        ++crlf;
    // The pair count must equal both the count of LF and the count of CR, so there is no bare LF
    // or bare CR anywhere.
    EXPECT_EQ(crlf, static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')));
    EXPECT_EQ(crlf, static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\r')));
}

// Records whose shortest block would let 57 share a page, each of which takes a page.
class PageEachReport : public ReportBody {
public:
    // After each record y grows by 8 inches, so two records never fit on one 11-inch page and each
    // record takes a page of its own.
    float recordHeight() const override { return 8.0f; }
    float shortestRecordHeight() const override { return 0.15f; }
    float pageStartHeight() const override { return 0.2f; }
    void startPage(ViewFile&, qint16, float& y) override { y = y + pageStartHeight(); }
    void writeRecord(ViewFile& file, const Recordset&, qint32, qint16 page, float& y) override
    {
        WriteViewText(file, page, 0.6f, y, 1.0f, 0.25f, 0, 0, 0, 10, false, true, u"A record");
        y = y + recordHeight();
    }
};

TEST_F(ListReport, NoPageNumberPastTheViewersLimitIsEverWritten)
{
    PageEachReport body;
    // 32767 records give 32767 pages, the most allowed.
    Recordset most = patients(32767);
    ASSERT_TRUE(WriteReport(most, {path, 8.5f, 11.0f, QString(), QStringLiteral("T"), QString()}, body, error))
        << error.toStdString();
    long lastPage = 0;
    for (const std::string& line : lines()) {
        // The header line is skipped. twips here just reads the page field as a whole number.
        if (line.rfind("LORIMAND10", 0) != 0)
            lastPage = std::max(lastPage, twips(field(line, 1)));
    }
    EXPECT_EQ(lastPage, 32767);

    // One more record needs page 32768. The report is refused, no file is left and no viewer
    // starts; started still holds only the first report.
    Recordset beyond = patients(32768);
    const QString beyondPath = ViewFilePath(QStringLiteral("BeyondView"));
    EXPECT_FALSE(
        WriteReport(beyond, {beyondPath, 8.5f, 11.0f, QString(), QStringLiteral("T"), QString()}, body, error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("The report is too long for one file: it needs more than 32,767 "
                                                "pages")))
        << error.toStdString();
    EXPECT_FALSE(QFile::exists(beyondPath));
    EXPECT_EQ(started.size(), 1u) << "only the report within the limit was shown";
}

TEST_F(ListReport, AnEmptyRecordsetWritesNothingAndStartsNothing)
{
    // An empty recordset and a filter that matches nothing both answer true, but write no file and
    // start no viewer.
    Recordset records = patients(0);
    EXPECT_TRUE(print(records));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(started.empty());

    Recordset filtered = patients(3);
    ASSERT_TRUE(filtered.SetFilter(QStringLiteral("Code=9")));
    EXPECT_TRUE(print(filtered));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(started.empty());
}

TEST_F(ListReport, TheViewerStartsOnceOnTheClosedFile)
{
    Recordset records = patients(2);
    ASSERT_TRUE(print(records)) << error.toStdString();
    ASSERT_EQ(started.size(), 1u);
    // The viewer is the program folder's "lorimand", and the view file's absolute path is its only
    // argument.
    EXPECT_EQ(started[0].program, QDir(QString::fromStdString(folder.path().string())).filePath("lorimand"));
    EXPECT_EQ(started[0].arguments, QStringList{path});
    EXPECT_TRUE(path.endsWith(QStringLiteral("/PatientView.lrm")));
    EXPECT_TRUE(QDir::isAbsolutePath(path));
}

TEST_F(ListReport, AFileThatCannotBeWrittenIsReportedAndStartsNoViewer)
{
    Recordset records = patients(2);
    // A plain file takes the place of the folder, so the view file cannot be created.
    testsupport::writeFile(folder.file("not-a-folder"), "");
    path = QString::fromStdString(folder.file("not-a-folder/PatientView.lrm"));
    EXPECT_FALSE(print(records));
    EXPECT_TRUE(error.contains(QStringLiteral("could not be written"))) << error.toStdString();
    EXPECT_TRUE(started.empty());
}

TEST_F(ListReport, AViewerThatCannotStartIsReportedAfterTheFileIsComplete)
{
    viewerStarts = false;
    Recordset records = patients(2);
    EXPECT_FALSE(print(records));
    EXPECT_TRUE(error.contains(QStringLiteral("lorimand"))) << error.toStdString();
    // The finished file still has its separator, so the viewer failure is reported only after the
    // file was complete.
    EXPECT_EQ(separators().size(), 1u) << "the file was finished before the viewer was started";
}

TEST(ViewerCommand, ProgramFromTheProgramFolderWithTheFullPathAsItsOneArgument)
{
    const QString previous = SetProgramFolder(QStringLiteral("/opt/vantora"));
    // The path holds a blank, yet it is passed as a single argument.
    const ViewerCommand command = ViewerCommandLine(QStringLiteral("/home/clerk/views/Charges View.lrm"));
    EXPECT_EQ(command.program, QStringLiteral("/opt/vantora/lorimand"));
    EXPECT_EQ(command.arguments, QStringList{QStringLiteral("/home/clerk/views/Charges View.lrm")});
    SetProgramFolder(previous);
}

// View files hold patient data, and users who share one installation each keep their own.
TEST_F(ListReport, ViewFilesGoToTheUsersOwnFolderForTheirOwnerOnly)
{
    // Whether XDG_DATA_HOME was set, and its value, are saved so they can be restored at the end.
    const bool dataHomeWasSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    const QByteArray previousDataHome = qgetenv("XDG_DATA_HOME");
    const std::string dataHome = folder.file("data");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dataHome));
    // With the view-file folder cleared, ViewFilePath falls back to vantora/views under
    // XDG_DATA_HOME.
    SetViewFileFolder(QString());
    path = ViewFilePath(QString::fromLatin1(viewfilename::ChargesDataEntryWithBillingCodes));
    EXPECT_EQ(path.toStdString(), dataHome + "/vantora/views/ChargesBillingB.lrm");
    const auto mode = [](const std::string& file) {
        struct stat status {};
        // The mask 07777 keeps all permission bits. A path that stat cannot read gives 0.
        return ::stat(file.c_str(), &status) == 0 ? status.st_mode & 07777 : 0u;
    };

    Recordset records = patients(2);
    ASSERT_TRUE(print(records)) << error.toStdString();
    EXPECT_EQ(mode(dataHome + "/vantora/views"), 0700u);
    EXPECT_EQ(mode(path.toStdString()), 0600u);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program.toStdString(), folder.file("lorimand")) << "the viewer comes from the program's folder";
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.file("ChargesBillingB.lrm"))));

    // A file another program left readable is replaced by one for its owner only.
    ASSERT_EQ(::chmod(path.toStdString().c_str(), 0644), 0);
    ASSERT_TRUE(print(records)) << error.toStdString();
    EXPECT_EQ(mode(path.toStdString()), 0600u);
    // The ternary is used only for its side effect: it restores or unsets the variable.
    dataHomeWasSet ? qputenv("XDG_DATA_HOME", previousDataHome) : qunsetenv("XDG_DATA_HOME");
}

TEST(ViewerCommand, StartsADetachedProcessWithThePathAsOneArgument)
{
    testsupport::TempDir folder;
    // The program folder's name holds a blank, so the launch has to keep the path whole.
    const QString programFolder = QString::fromStdString((folder.path() / "program folder").string());
    ASSERT_TRUE(QDir().mkpath(programFolder));
    const QString viewer = QDir(programFolder).filePath(QStringLiteral("lorimand"));
    const QString mark = QDir(programFolder).filePath(QStringLiteral("started.txt"));
    // The script writes "$#|$1" to a temporary file and then renames it. The poll below therefore
    // never reads half a line.
    testsupport::writeFile(viewer.toStdString(), "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/started.tmp\"\n"
                                                  "mv \"$(dirname \"$0\")/started.tmp\" \"$(dirname \"$0\")/started.txt\"\n");
    QFile::setPermissions(viewer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString previous = SetProgramFolder(programFolder);

    QString error;
    const QString viewFile = QDir(programFolder).filePath(QStringLiteral("PatientView.lrm"));
    EXPECT_TRUE(StartViewer(viewFile, error)) << error.toStdString();
    // The loop waits up to 100 × 50 ms, or 5 seconds, for the detached process.
    for (int i = 0; i < 100 && !QFile::exists(mark); ++i)
        QThread::msleep(50);
    // "1|" shows the process got exactly one argument, the full path.
    EXPECT_EQ(testsupport::readFile(mark.toStdString()), "1|" + viewFile.toStdString());

    QFile::remove(viewer);
    // With the viewer removed, the start fails and the error names the missing program.
    EXPECT_FALSE(StartViewer(viewFile, error));
    EXPECT_TRUE(error.contains(viewer)) << error.toStdString();
    SetProgramFolder(previous);
}

TEST(ColumnSpecification, WidthInInchesRoundedToTwoDecimalsHalvesToEven)
{
    // The width is twips / 1440, rounded to two decimals, with trailing zeros dropped: 2880 gives
    // "2" and 1500 (1.0417) gives "1.04".
    EXPECT_EQ(ColumnSpecificationWidth(2880), QStringLiteral("2"));
    EXPECT_EQ(ColumnSpecificationWidth(1500), QStringLiteral("1.04"));
    // Exact halves go to the even digit: 0.025 gives 0.02, 0.075 gives 0.08 and 1.475 gives 1.48.
    EXPECT_EQ(ColumnSpecificationWidth(36), QStringLiteral("0.02")) << "0.025";
    EXPECT_EQ(ColumnSpecificationWidth(108), QStringLiteral("0.08")) << "0.075";
    EXPECT_EQ(ColumnSpecificationWidth(2124), QStringLiteral("1.48")) << "1.475";
    EXPECT_EQ(ColumnSpecificationWidth(1800), QStringLiteral("1.25"));
}
