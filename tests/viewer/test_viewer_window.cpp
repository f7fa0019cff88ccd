/*
 * Drives the viewer's main window through its constructor, toolbar and scroll bars, with the file,
 * print and message dialogs replaced by scripted answers. ScriptedViewer overrides the dialog
 * hooks, so a test sets the file to open, the print range and the output file beforehand and reads
 * the shown problems afterwards. Tests judge the window by the shared document state (TotalPages,
 * CurrentPage) and by sampling pixels of the page surface's persistent picture: white for the
 * sheet, grey for the empty surface. Printing goes to PDF files whose page counts and permission
 * bits are checked.
 */
#include <gtest/gtest.h>

#include "Badges.h"
#include "FormPrincipal.h"
#include "PageSurface.h"
#include "ViewerTestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QPrinter>
#include <QScrollBar>
#include <QToolBar>

#include <sys/stat.h>

using namespace Badges;
using testsupport::TempDir;

namespace {

// The window with its dialogs scripted: the file to open, the print range, the messages shown.
class ScriptedViewer : public FormPrincipal {
public:
    using FormPrincipal::FormPrincipal;

    QString fileToOpen;  // empty: the open dialog is cancelled
    // Returned as the print dialog's answer; false stands for cancelling.
    bool printAccepted = true;
    int printFrom = 0, printTo = 0;  // 0: the whole range
    QString printFile;
    // Every text the window shows as a problem, in order.
    QStringList problems;

protected:
    // An empty fileToOpen answers as a cancelled dialog.
    bool chooseViewFile(QString& path) override {
        path = fileToOpen;
        return !fileToOpen.isEmpty();
    }
    bool choosePrintRange(QPrinter& printer, int& fromPage, int& toPage) override {
        // Printing goes to a PDF file, so a test can count its pages instead of reaching a
        // printer.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printFile);
        // With printFrom at 0, the range the window proposed is left untouched.
        if (printFrom > 0) {
            fromPage = printFrom;
            toPage = printTo;
        }
        return printAccepted;
    }
    void showProblem(const QString& text) override { problems << text; }
};

class ViewerWindow : public ::testing::Test {
protected:
    void SetUp() override { viewertest::ensureApplication(); }

    // One text element per page, reading Page N, at 720,720 twips on an 8.5 by 11 inch sheet.
    QString document(const std::string& name, int pages) {
        std::string text = "LORIMAND10,8.5,11\r\n";
        for (int page = 1; page <= pages; ++page)
            text += std::to_string(page) + ",720,720,1440,288,,0,0,0,,,0,,Times New Roman,12,0,0,,Page " +
                    std::to_string(page) + "\r\n";
        testsupport::writeFile(folder.file(name), text);
        return QString::fromStdString(folder.file(name));
    }

    static const QImage& surfaceOf(ScriptedViewer& viewer) {
        // The surface is found by its object name, PicPagina.
        return viewer.findChild<PageSurface*>(QStringLiteral("PicPagina"))->persistentPicture();
    }

    // Whether the white sheet shows at the surface's (200 twips, 200 twips) point with no scrolling.
    static bool sheetShows(ScriptedViewer& viewer) {
        const QImage& surface = surfaceOf(viewer);
        return surface.pixelColor(surface.width() / 2, surface.height() / 2) == QColor(Qt::white);
    }

    TempDir folder;
};

// The whole command line, blank included, is taken as one path.
TEST_F(ViewerWindow, CommandLineWithBlanksOpensThatFileOnPageOne) {
    const QString path = document("two words.lrm", 3);
    ScriptedViewer viewer(path);
    // The caption repeats the command line as given.
    EXPECT_EQ(viewer.windowTitle(), "Preview: " + path);
    EXPECT_EQ(TotalPages(), 3);
    EXPECT_EQ(CurrentPage, 1);
    EXPECT_TRUE(sheetShows(viewer));
}

TEST_F(ViewerWindow, EmptyOrWrongCommandLineShowsAnEmptyGreySurface) {
    // Quotes around a path are not removed, so the second entry names a file that does not exist,
    // like the third; none of these shows a problem, and the surface stays grey.
    for (const QString& commandLine : {QString(), QStringLiteral("\"quoted.lrm\""), QStringLiteral("/no/such/file.lrm")}) {
        ScriptedViewer viewer(commandLine);
        EXPECT_EQ(viewer.windowTitle(), "Preview: " + commandLine);
        const QImage& surface = surfaceOf(viewer);
        EXPECT_EQ(surface.pixelColor(surface.width() / 2, surface.height() / 2), viewertest::kSurfaceGrey);
        // The point at 20,20 pixels checks the surface around the sheet as well as its middle.
        EXPECT_EQ(surface.pixelColor(20, 20), viewertest::kSurfaceGrey);
        EXPECT_TRUE(viewer.problems.isEmpty());
    }
}

TEST_F(ViewerWindow, ToolbarOffersFiveButtonsByTag) {
    ScriptedViewer viewer{QString()};
    auto* toolbar = viewer.findChild<QToolBar*>(QStringLiteral("Toolbar3"));
    ASSERT_NE(toolbar, nullptr);
    QStringList tags, texts;
    // Tags come from each action's data; both their order and the button texts are fixed.
    for (QAction* action : toolbar->actions()) {
        tags << action->data().toString();
        texts << action->text();
    }
    EXPECT_EQ(tags, QStringList({"TAGOPEN", "TAGEXPORT", "TAGPRINT", "TAGPORTRAIT", "TAGLANDSCAPE"}));
    EXPECT_EQ(texts, QStringList({"Open", "Export", "Print", "Portrait", "Landscape"}));
}

TEST_F(ViewerWindow, PagingStopsAtBothEnds) {
    ScriptedViewer viewer(document("three.lrm", 3));
    const QImage pageOne = surfaceOf(viewer);
    // At page 1 TAGPORTRAIT, which steps back a page, leaves the page alone; TAGLANDSCAPE steps
    // forward.
    viewer.Toolbar3_ButtonClick(QStringLiteral("TAGPORTRAIT"));
    EXPECT_EQ(CurrentPage, 1);
    viewer.Toolbar3_ButtonClick(QStringLiteral("TAGLANDSCAPE"));
    EXPECT_EQ(CurrentPage, 2);
    EXPECT_NE(surfaceOf(viewer), pageOne);
    viewer.Toolbar3_ButtonClick(QStringLiteral("TAGLANDSCAPE"));
    // Two more forward steps from page 2 stop at the last page, 3.
    viewer.Toolbar3_ButtonClick(QStringLiteral("TAGLANDSCAPE"));
    EXPECT_EQ(CurrentPage, 3);
    // TAGEXPORT does not change the page.
    viewer.Toolbar3_ButtonClick(QStringLiteral("TAGEXPORT"));
    EXPECT_EQ(CurrentPage, 3);
    viewer.Toolbar3_ButtonClick(QStringLiteral("TAGPORTRAIT"));
    viewer.Toolbar3_ButtonClick(QStringLiteral("TAGPORTRAIT"));
    // Two steps back redraw page 1 pixel for pixel as first drawn.
    EXPECT_EQ(surfaceOf(viewer), pageOne);
}

TEST_F(ViewerWindow, ScrollBarsMoveTheSurfaceOriginAndRedraw) {
    ScriptedViewer viewer(document("scroll.lrm", 1));
    auto* horizontal = viewer.findChild<QScrollBar*>(QStringLiteral("HScroll1"));
    auto* vertical = viewer.findChild<QScrollBar*>(QStringLiteral("VScroll1"));
    auto* surface = viewer.findChild<PageSurface*>(QStringLiteral("PicPagina"));
    EXPECT_EQ(horizontal->maximum(), 12000);
    EXPECT_EQ(vertical->maximum(), 16240);
    EXPECT_EQ(horizontal->singleStep(), 100);
    EXPECT_EQ(horizontal->pageStep(), 1000);
    // With no scrolling the origin is at -200 twips, so the sheet's left edge lies this many
    // pixels in, where the test expects black at row 300.
    const int sheetLeft = qRound(200 / surface->twipsPerPixel());
    EXPECT_EQ(surface->persistentPicture().pixelColor(sheetLeft, 300), QColor(Qt::black));

    horizontal->setValue(1000);
    // The origin is the scroll value minus 200 twips: 1000 gives 800, so the sampled column now
    // falls at twip 1000, inside the white sheet.
    EXPECT_EQ(surface->scaleLeft(), 800);
    EXPECT_EQ(surface->persistentPicture().pixelColor(sheetLeft, 300), QColor(Qt::white));
    vertical->setValue(16240);
    // 16240 minus 200 gives a top of 16040 twips.
    EXPECT_EQ(surface->scaleTop(), 16040);
    // Below the sheet's bottom edge at 15840 twips only grey remains.
    EXPECT_EQ(surface->persistentPicture().pixelColor(sheetLeft, 300), viewertest::kSurfaceGrey);
}

TEST_F(ViewerWindow, OpeningReplacesTheDocumentButNotTheCaption) {
    const QString first = document("first.lrm", 3);
    ScriptedViewer viewer(first);
    // Moving to page 2 first shows that opening resets the page to 1.
    viewer.Toolbar3_ButtonClick(QStringLiteral("TAGLANDSCAPE"));
    viewer.fileToOpen = document("second.lrm", 2);
    viewer.Toolbar3_ButtonClick(QStringLiteral("TAGOPEN"));
    EXPECT_EQ(TotalPages(), 2);
    EXPECT_EQ(CurrentPage, 1);
    // The caption keeps the command-line path after another file is opened.
    EXPECT_EQ(viewer.windowTitle(), "Preview: " + first);
    EXPECT_TRUE(viewer.problems.isEmpty());
}

TEST_F(ViewerWindow, FailedOpenTellsThePathAndCancelDoesNothing) {
    ScriptedViewer viewer(document("shown.lrm", 2));
    // fileToOpen is still empty, so the cancelled dialog keeps the document and shows nothing.
    viewer.Toolbar3_ButtonClick(QStringLiteral("TAGOPEN"));
    EXPECT_TRUE(viewer.problems.isEmpty());
    EXPECT_EQ(TotalPages(), 2);

    viewer.fileToOpen = QString::fromStdString(folder.file("gone.lrm"));
    viewer.Toolbar3_ButtonClick(QStringLiteral("TAGOPEN"));
    // A file that cannot be opened gives exactly one message naming its path.
    EXPECT_EQ(viewer.problems, QStringList({"Problemas al abrir " + viewer.fileToOpen}));

    // A file without the view-file tag loads without complaint, so no second message comes, yet it
    // replaces the shown document with an empty one.
    testsupport::writeFile(folder.file("other.txt"), "not a view file\r\n");
    viewer.fileToOpen = QString::fromStdString(folder.file("other.txt"));
    viewer.Toolbar3_ButtonClick(QStringLiteral("TAGOPEN"));
    EXPECT_EQ(viewer.problems.size(), 1);
    EXPECT_FALSE(sheetShows(viewer));
}

TEST_F(ViewerWindow, PrintSendsTheWholeDocumentOrTheChosenRange) {
    ScriptedViewer viewer(document("print.lrm", 3));
    viewer.printFile = QString::fromStdString(folder.file("all.pdf"));
    // With no range chosen, all three pages go to the PDF.
    viewer.Toolbar3_ButtonClick(QStringLiteral("TAGPRINT"));
    EXPECT_EQ(viewertest::pdfPageCount(viewer.printFile), 3);

    viewer.printFile = QString::fromStdString(folder.file("second.pdf"));
    // A range of 2 to 2 prints a single page.
    viewer.printFrom = viewer.printTo = 2;
    viewer.Toolbar3_ButtonClick(QStringLiteral("TAGPRINT"));
    EXPECT_EQ(viewertest::pdfPageCount(viewer.printFile), 1);

    viewer.printFile = QString::fromStdString(folder.file("cancelled.pdf"));
    // A refused dialog must print nothing, and the count expected for that file is -1.
    viewer.printAccepted = false;
    viewer.Toolbar3_ButtonClick(QStringLiteral("TAGPRINT"));
    EXPECT_EQ(viewertest::pdfPageCount(viewer.printFile), -1);
}

// A printed file holds patient data: it is its owner's alone, also when it replaces a file others could read;
// one that cannot be made so is not printed into, and the user is told.
TEST_F(ViewerWindow, PrintedFileIsForItsOwnerOnly) {
    // Permission bits of a file, or 0 when stat cannot read it.
    const auto mode = [](const QString& path) {
        struct stat status {};
        return ::stat(path.toLocal8Bit().constData(), &status) == 0 ? status.st_mode & 07777 : 0u;
    };
    ScriptedViewer viewer(document("print.lrm", 2));
    viewer.printFile = QString::fromStdString(folder.file("new.pdf"));
    viewer.Toolbar3_ButtonClick(QStringLiteral("TAGPRINT"));
    EXPECT_EQ(viewertest::pdfPageCount(viewer.printFile), 2);
    // A newly printed file is readable and writable by its owner alone.
    EXPECT_EQ(mode(viewer.printFile), 0600u);

    viewer.printFile = QString::fromStdString(folder.file("readable.pdf"));
    testsupport::writeFile(folder.file("readable.pdf"), "an earlier print");
    // An earlier file open to others is overwritten and must end up at 0600 too, with no problem
    // shown.
    ASSERT_EQ(::chmod(viewer.printFile.toLocal8Bit().constData(), 0644), 0);
    viewer.Toolbar3_ButtonClick(QStringLiteral("TAGPRINT"));
    EXPECT_EQ(viewertest::pdfPageCount(viewer.printFile), 2);
    EXPECT_EQ(mode(viewer.printFile), 0600u);
    EXPECT_TRUE(viewer.problems.isEmpty());

    // A regular file stands where a folder is needed, so the PDF cannot be created; the user is
    // told, and the message starts with the quoted path.
    testsupport::writeFile(folder.file("not-a-folder"), "");
    viewer.printFile = QString::fromStdString(folder.file("not-a-folder/report.pdf"));
    viewer.Toolbar3_ButtonClick(QStringLiteral("TAGPRINT"));
    ASSERT_EQ(viewer.problems.size(), 1);
    EXPECT_TRUE(viewer.problems[0].startsWith("The report was not printed: \"" + viewer.printFile + "\""))
        << viewer.problems[0].toStdString();
}

// A report cut short by damage or by a bound is told to the user and not shown in part, whether it
// comes on the command line or through the Open button.
TEST_F(ViewerWindow, ReportThatCannotBeReadWholeIsToldAndNotShown) {
    // The fourth line's x, 99999, is beyond 16 bits, so the load stops after page 1 was read.
    const QString damaged = viewertest::writeViewFile(
        folder, "damaged.lrm",
        {"LORIMAND10,8.5,11", "1,720,720,1440,288,,0,0,0,,,0,,,12,0,0,,Page 1", "2,720,720,1440,288", "2,99999,720"});
    ScriptedViewer viewer(damaged);
    // Lets queued events run before the problems are counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(viewer.problems.size(), 1);
    EXPECT_TRUE(viewer.problems[0].startsWith("Problemas al abrir " + damaged + "\n"))
        << viewer.problems[0].toStdString();
    EXPECT_TRUE(viewer.problems[0].contains("Line 4 ")) << viewer.problems[0].toStdString();
    EXPECT_FALSE(sheetShows(viewer));
    EXPECT_EQ(TotalPages(), 0);

    // Page numbers that go back and forth make a page of every line: one more than the viewer holds.
    std::string pages = "LORIMAND10,8.5,11\r\n";
    // kMostPages + 1 lines, each a new page, go one page beyond the limit.
    for (int line = 0; line <= kMostPages; ++line) pages += line % 2 == 0 ? "1\r\n" : "2\r\n";
    testsupport::writeFile(folder.file("pages.lrm"), pages);
    viewer.fileToOpen = document("good.lrm", 2);
    viewer.Toolbar3_ButtonClick(QStringLiteral("TAGOPEN"));
    // A good report is shown first, so the failed open is seen to take it down rather than leave
    // it.
    ASSERT_TRUE(sheetShows(viewer));
    viewer.fileToOpen = QString::fromStdString(folder.file("pages.lrm"));
    viewer.Toolbar3_ButtonClick(QStringLiteral("TAGOPEN"));
    ASSERT_EQ(viewer.problems.size(), 2);
    EXPECT_TRUE(viewer.problems[1].startsWith("Problemas al abrir " + viewer.fileToOpen + "\n"))
        << viewer.problems[1].toStdString();
    // The report shown before is gone too, and nothing partial replaces it.
    EXPECT_FALSE(sheetShows(viewer));
    EXPECT_EQ(TotalPages(), 0);
}

}  // namespace
