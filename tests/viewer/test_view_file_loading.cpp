/*
 * Checks how the viewer turns a view file into its in-memory document: number reading and
 * rounding, field splitting, the header's tag and page size, element lines, page grouping, line
 * ends, code page and size limits. Each fixture test writes a file into a temporary folder, calls
 * LoadViewFile, then inspects the shared global state it leaves behind (ViewItem, ViewPage,
 * ViewVariable, PageWidth, PageHeight). That state survives from one load to the next, so tests
 * check both what a load writes and what it must leave alone.
 */
#include <gtest/gtest.h>

#include <optional>

#include "Badges.h"
#include "BadgesElement.h"
#include "ViewNumber.h"
#include "ViewerTestSupport.h"

using namespace Badges;
using testsupport::TempDir;
using viewertest::writeViewFile;

namespace {

class ViewFileLoading : public ::testing::Test {
protected:
    void SetUp() override {
        // Odd sizes that show whether a load wrote the page size, since LoadViewFile keeps the
        // previous size unless it reads a view-file header.
        PageWidth = 1111;
        PageHeight = 2222;
    }

    // (first item, last item) of every page.
    static std::vector<std::pair<int, int>> pageRanges() {
        std::vector<std::pair<int, int>> ranges;
        // ViewPage[0] is the empty slot, so pages run from 1 to TotalPages(); an unfinished page
        // reports a last item of 0.
        for (int page = 1; page <= TotalPages(); ++page) ranges.emplace_back(ViewPage[page].firstItem, ViewPage[page].lastItem);
        return ranges;
    }

    // A minimal element line on the given page: a 10 by 10 text element in Times New Roman 12
    // whose text is "x", with all 13 style fields present so the text follows the 18th comma.
    static std::string element(int page) { return std::to_string(page) + ",0,0,10,10,,0,0,0,,,0,,Times New Roman,12,0,0,,x"; }

    TempDir folder;
};

// The rounded value, or nullopt when it is far beyond any field.
std::optional<std::int64_t> rounded(std::string_view text, std::int64_t scale = 1) {
    std::int64_t value = 0;
    // RoundedValue reports failure through its result and the number through value; the optional
    // folds both into one comparable result.
    return RoundedValue(text, scale, value) ? std::optional(value) : std::nullopt;
}

// A field that cannot be rounded at all counts as not fitting, just as the loader treats it.
bool fits16(std::string_view text) {
    const auto value = rounded(text);
    return value && FitsInt16(*value);
}

bool fits32(std::string_view text) {
    const auto value = rounded(text);
    return value && FitsInt32(*value);
}

TEST(ViewNumberReading, TakesTheLongestNumericPrefixAndRoundsHalvesToEven) {
    // Halves go to the even neighbour: 720.5 stays 720 because 720 is even, while 721.5 goes up to
    // 722.
    EXPECT_EQ(rounded("720.5"), 720);
    EXPECT_EQ(rounded("721.5"), 722);
    EXPECT_EQ(rounded("935.9999"), 936);
    EXPECT_EQ(rounded("-720.5"), -720);
    EXPECT_EQ(rounded("-721.5"), -722);
    // A digit far past double precision still breaks the tie, so the decimal is read exactly and
    // anything above .5 rounds up to 721.
    EXPECT_EQ(rounded("720.5000000000000000000000000000000001"), 721);
    EXPECT_EQ(rounded("  14.4abc"), 14);
    // Only the numeric prefix counts: no exponent, no decimal comma and no leading plus, and
    // reading stops at the first blank after the number.
    EXPECT_EQ(rounded("1e5"), 1);
    EXPECT_EQ(rounded("1,5"), 1);
    // Text with no number reads as 0 and still succeeds; nullopt is kept for values far too large.
    EXPECT_EQ(rounded(""), 0);
    EXPECT_EQ(rounded("Times"), 0);
    EXPECT_EQ(rounded("+5"), 0);
    EXPECT_EQ(rounded("1 2"), 1);
}

TEST(ViewNumberReading, ScalesInchesExactlyBeforeRounding) {
    // 8.5 inches times 1440 gives 12240 twips, and 8.2 inches gives exactly 11808.
    EXPECT_EQ(rounded("8.5", 1440), 12240);
    EXPECT_EQ(rounded("8.2", 1440), 11808);
    // 0.003125 inch is exactly 4.5 twips: a binary fraction would not see the tie.
    EXPECT_EQ(rounded("0.003125", 1440), 4);
    // 0.009375 inch is 13.5 twips, a tie whose even neighbour is 14.
    EXPECT_EQ(rounded("0.009375", 1440), 14);
    // The product must stay within signed 64 bits: 999999999999999 times 1440 still does, while
    // the two larger inputs would exceed that range and fail.
    EXPECT_EQ(rounded("999999999999999", 1440), 1439999999999998560);
    EXPECT_EQ(rounded("9951084466383504", 1440), std::nullopt);
    EXPECT_EQ(rounded("-9951084466383504.5", 1440), std::nullopt);
}

TEST(ViewNumberReading, RangeChecksFollowTheFieldWidth) {
    // 32767.4 rounds to 32767, the largest 16-bit value; 32767.5 is a tie whose odd lower
    // neighbour sends it up to 32768, one too many.
    EXPECT_TRUE(fits16("32767.4"));
    EXPECT_FALSE(fits16("32767.5"));
    EXPECT_TRUE(fits16("-32768"));
    EXPECT_FALSE(fits16("-32769"));
    EXPECT_TRUE(fits32("2147483647"));
    EXPECT_FALSE(fits32("2147483648"));
    // A value too large to round fails before the width check and so never fits.
    EXPECT_FALSE(fits32("99999999999999999999999999999"));
}

TEST(TakeFieldSplitting, CutsAtTheFirstCommaOrTakesEverything) {
    // Two commas in a row give an empty field, and the last field runs to the end of the line,
    // blanks included.
    std::string_view line = "a,,b c";
    EXPECT_EQ(TakeField(line), "a");
    EXPECT_EQ(TakeField(line), "");
    EXPECT_EQ(TakeField(line), "b c");
    EXPECT_EQ(line, "");
    // Taking from an exhausted line keeps returning an empty field.
    EXPECT_EQ(TakeField(line), "");
}

TEST_F(ViewFileLoading, HeaderTagMustMatchExactly) {
    // Case, a leading or trailing blank and a shorter tag all fail the exact comparison.
    for (const std::string header : {"lorimand10,8.5,11", " LORIMAND10,8.5,11", "LORIMAND10 ,8.5,11", "LORIMAND1,8.5,11"}) {
        const QString path = writeViewFile(folder, "tag.lrm", {header, element(1)});
        // A file without the tag is not a view file, yet the load succeeds: nothing after the
        // header is read, the page size is left alone and TotalPaginas is still added with the
        // value 0.
        EXPECT_TRUE(LoadViewFile(path)) << header;
        EXPECT_EQ(TotalPages(), 0) << header;
        EXPECT_EQ(ViewItem.size(), 1u) << header;
        EXPECT_EQ(PageWidth, 1111) << header;
        ASSERT_EQ(ViewVariable.size(), 2u);
        EXPECT_EQ(ViewVariable[1].value, "0");
    }
}

TEST_F(ViewFileLoading, HeaderGivesThePageSizeInTwips) {
    // 8.5 by 11 inches times 1440 gives 12240 by 15840 twips.
    EXPECT_TRUE(LoadViewFile(writeViewFile(folder, "a.lrm", {"LORIMAND10,8.5,11"})));
    EXPECT_EQ(PageWidth, 12240);
    EXPECT_EQ(PageHeight, 15840);
    // Fields after the height are ignored, and 8 inches gives 11520 twips.
    EXPECT_TRUE(LoadViewFile(writeViewFile(folder, "b.lrm", {"LORIMAND10,8,11,extra,fields"})));
    EXPECT_EQ(PageWidth, 11520);
    EXPECT_EQ(PageHeight, 15840);
    EXPECT_EQ(TotalPages(), 0);
    ASSERT_EQ(ViewVariable.size(), 2u);
    // A successful load appends this variable holding the page count.
    EXPECT_EQ(ViewVariable[1].name, "TotalPaginas");
    EXPECT_EQ(ViewVariable[1].value, "0");
    // A header without a size stands for a Letter page, upright.
    EXPECT_TRUE(LoadViewFile(writeViewFile(folder, "c.lrm", {"LORIMAND10"})));
    EXPECT_EQ(PageWidth, 12240);
    EXPECT_EQ(PageHeight, 15840);
}

TEST_F(ViewFileLoading, OversizedPageFailsAndKeepsTheOldSize) {
    // 23 inches is 33120 twips, beyond the 16-bit size field, so the header is reported damaged
    // before any element is read.
    EXPECT_FALSE(LoadViewFile(writeViewFile(folder, "wide.lrm", {"LORIMAND10,23,11", element(1)})));
    EXPECT_FALSE(LoadViewFile(writeViewFile(folder, "high.lrm", {"LORIMAND10,8,23", element(1)})));
    // The header is rejected before either size is stored, so the sentinels stay, and a failed
    // load adds no TotalPaginas.
    EXPECT_EQ(PageWidth, 1111);
    EXPECT_EQ(PageHeight, 2222);
    EXPECT_EQ(TotalPages(), 0);
    EXPECT_EQ(ViewVariable.size(), 1u);
    // 22.75 inches gives 32760 twips, which still fits in 16 bits.
    EXPECT_TRUE(LoadViewFile(writeViewFile(folder, "largest.lrm", {"LORIMAND10,22.75,22.75"})));
    EXPECT_EQ(PageWidth, 32760);
}

TEST_F(ViewFileLoading, MissingEmptyOrUnreadableFileFails) {
    // An empty path, an absent file, a zero-byte file and a directory all fail, and none of them
    // touches the page size.
    EXPECT_FALSE(LoadViewFile(QString()));
    EXPECT_FALSE(LoadViewFile(QString::fromStdString(folder.file("nowhere.lrm"))));
    testsupport::writeFile(folder.file("empty.lrm"), "");
    EXPECT_FALSE(LoadViewFile(QString::fromStdString(folder.file("empty.lrm"))));
    EXPECT_FALSE(LoadViewFile(QString::fromStdString(folder.path().string())));
    EXPECT_EQ(TotalPages(), 0);
    EXPECT_EQ(PageWidth, 1111);
}

TEST_F(ViewFileLoading, ElementLineKeepsCommasInItsTextAndDropsOuterBlanks) {
    // Leading blanks are dropped before the fields are split; everything after the 18th comma is
    // the text, commas and all, with trailing blanks dropped.
    ASSERT_TRUE(LoadViewFile(writeViewFile(
        folder, "text.lrm",
        {"LORIMAND10,8.5,11", "  1,720,720,1440,288,,0,0,0,,,0,,Times New Roman,12,1,1,,Hello, world  "})));
    ASSERT_EQ(ViewItem.size(), 2u);
    const ViewItemRecord& item = ViewItem[1];
    EXPECT_EQ(item.page, 1);
    EXPECT_EQ(item.x, 720);
    EXPECT_EQ(item.y, 720);
    EXPECT_EQ(item.w, 1440);
    EXPECT_EQ(item.h, 288);
    EXPECT_EQ(item.kind, 0);
    EXPECT_EQ(FontName(item), "Times New Roman");
    EXPECT_EQ(item.fontSize, 12);
    EXPECT_TRUE(item.bold);
    EXPECT_TRUE(item.italic);
    EXPECT_EQ(ItemText(item), "Hello, world");
}

TEST_F(ViewFileLoading, BoxLineReadsEveryField) {
    // A box: both colours arrive as 32-bit fields, and a line width of 14.4 rounds down to 14
    // because twice the fraction, 8, is below the half mark of 10.
    ASSERT_TRUE(LoadViewFile(
        writeViewFile(folder, "box.lrm", {"LORIMAND10,8.5,11", "1,720,15120,10224,72,0,2,,,,,12895428,12895428,,,,,14.4,"})));
    const ViewItemRecord& item = ViewItem.at(1);
    EXPECT_EQ(item.kind, 2);
    EXPECT_EQ(item.x, 720);
    EXPECT_EQ(item.y, 15120);
    EXPECT_EQ(item.w, 10224);
    EXPECT_EQ(item.h, 72);
    EXPECT_EQ(item.colour, 12895428);
    EXPECT_EQ(item.fillColour, 12895428);
    EXPECT_EQ(item.lineWidth, 14);
    EXPECT_TRUE(ItemText(item).isEmpty());
}

TEST_F(ViewFileLoading, ShortLineReadsMissingFieldsAsEmpty) {
    // Fields missing from a short line read as empty, and empty numbers and flags read as 0 or
    // false.
    ASSERT_TRUE(LoadViewFile(writeViewFile(folder, "short.lrm", {"LORIMAND10,8.5,11", "1,720"})));
    const ViewItemRecord& item = ViewItem.at(1);
    EXPECT_EQ(item.x, 720);
    EXPECT_EQ(item.y, 0);
    EXPECT_EQ(item.kind, 0);
    EXPECT_EQ(item.fontSize, 0);
    EXPECT_EQ(item.colour, 0);
    EXPECT_FALSE(item.bold);
    EXPECT_TRUE(FontName(item).isEmpty());
    EXPECT_TRUE(ItemText(item).isEmpty());
}

TEST_F(ViewFileLoading, CoordinatesRoundHalvesToEvenAndFlagsAreAnyNonZeroValue) {
    // Trace: -0.5 is a tie that goes to the even 0; font size 11.5 goes up to 12 since 11 is odd;
    // line width 14.5 stays at 14; bold 0.4 is non-zero before rounding, so it is set.
    ASSERT_TRUE(LoadViewFile(writeViewFile(folder, "round.lrm",
                                           {"LORIMAND10,8.5,11", "1,720.5,721.5,935.9999,-0.5,,3,,,,,,,,11.5,0.4,0,14.5,t"})));
    const ViewItemRecord& item = ViewItem.at(1);
    EXPECT_EQ(item.x, 720);
    EXPECT_EQ(item.y, 722);
    EXPECT_EQ(item.w, 936);
    EXPECT_EQ(item.h, 0);
    EXPECT_EQ(item.kind, 3);
    EXPECT_EQ(item.fontSize, 12);
    EXPECT_TRUE(item.bold);
    EXPECT_FALSE(item.italic);
    EXPECT_EQ(item.lineWidth, 14);
}

TEST_F(ViewFileLoading, PagesBeginWhereTheNumberDiffersFromTheCounter) {
    // The page number is compared with a counter, not used as an index: pages 1,1,2,2,2,3 give
    // items 1-2, 3-5 and 6-6.
    ASSERT_TRUE(LoadViewFile(writeViewFile(
        folder, "pages.lrm", {"LORIMAND10,8.5,11", element(1), element(1), element(2), element(2), element(2), element(3)})));
    EXPECT_EQ(pageRanges(), (std::vector<std::pair<int, int>>{{1, 2}, {3, 5}, {6, 6}}));
    EXPECT_EQ(ViewVariable.at(1).value, "3");

    // Going back to page 1 after page 2 still differs from the counter 2, so it opens a third
    // page.
    ASSERT_TRUE(LoadViewFile(writeViewFile(folder, "back.lrm", {"LORIMAND10,8.5,11", element(1), element(2), element(1)})));
    EXPECT_EQ(pageRanges(), (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}}));

    // Skipping from 1 to 3 opens only page 2; the missing number leaves no empty page.
    ASSERT_TRUE(LoadViewFile(writeViewFile(folder, "gap.lrm", {"LORIMAND10,8.5,11", element(1), element(3)})));
    EXPECT_EQ(pageRanges(), (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}}));
}

TEST_F(ViewFileLoading, ElementsBeforeTheFirstPageBelongToNoPage) {
    // Page 0 equals the counter's starting value, so these two elements are stored but form no
    // page, and page 1 starts at the third item.
    ASSERT_TRUE(LoadViewFile(writeViewFile(folder, "zero.lrm", {"LORIMAND10,8.5,11", element(0), element(0), element(1)})));
    EXPECT_EQ(ViewItem.size(), 4u);
    EXPECT_EQ(pageRanges(), (std::vector<std::pair<int, int>>{{3, 3}}));
}

TEST_F(ViewFileLoading, BlankLineOpensANewPageWithOneEmptyElement) {
    // The blank line parses as an all-zero element on page 0; that differs from the counter 2 and
    // therefore opens page 3.
    ASSERT_TRUE(LoadViewFile(writeViewFile(folder, "blank.lrm",
                                           {"LORIMAND10,8.5,11", element(1), element(2), element(2), ""})));
    EXPECT_EQ(pageRanges(), (std::vector<std::pair<int, int>>{{1, 1}, {2, 3}, {4, 4}}));
    EXPECT_EQ(ViewItem.at(4).page, 0);
    EXPECT_TRUE(ItemText(ViewItem.at(4)).isEmpty());
    EXPECT_EQ(ViewVariable.at(1).value, "3");
}

TEST_F(ViewFileLoading, SecondLoadReplacesTheFirstDocument) {
    ASSERT_TRUE(LoadViewFile(writeViewFile(folder, "first.lrm", {"LORIMAND10,8.5,11", element(1), element(2), element(3)})));
    // The second load empties everything the first left, recomputes TotalPaginas and takes the new
    // header's landscape size of 11 by 8.2 inches.
    ASSERT_TRUE(LoadViewFile(writeViewFile(folder, "second.lrm",
                                           {"LORIMAND10,11,8.2", "1,0,0,0,0,,0,0,0,,,0,,,12,0,0,,second"})));
    EXPECT_EQ(TotalPages(), 1);
    ASSERT_EQ(ViewItem.size(), 2u);
    EXPECT_EQ(ItemText(ViewItem[1]), "second");
    ASSERT_EQ(ViewVariable.size(), 2u);
    EXPECT_EQ(ViewVariable[1].value, "1");
    EXPECT_EQ(PageWidth, 15840);
    EXPECT_EQ(PageHeight, 11808);
}

TEST_F(ViewFileLoading, NumberOutOfRangeStopsTheLoadAndKeepsWhatWasRead) {
    EXPECT_FALSE(LoadViewFile(writeViewFile(
        folder, "overflow.lrm", {"LORIMAND10,8.5,11", element(1), element(2), "2,40000,0", element(3)})));
    EXPECT_EQ(ViewItem.size(), 3u);
    EXPECT_EQ(pageRanges(), (std::vector<std::pair<int, int>>{{1, 1}, {2, 0}}));
    EXPECT_EQ(ViewVariable.size(), 1u);
    // Without TotalPaginas the substitution finds no value; the expected text shows the name left
    // in place without its sign.
    EXPECT_EQ(SubstituteVariables("1 of #TotalPaginas"), "1 of TotalPaginas");

    // 2147483648 is one past the 32-bit colour's range, and the line fails before any page exists.
    EXPECT_FALSE(LoadViewFile(writeViewFile(folder, "colour.lrm", {"LORIMAND10,8.5,11", "1,0,0,0,0,0,0,0,0,0,0,2147483648"})));
    EXPECT_EQ(TotalPages(), 0);
    EXPECT_TRUE(LoadViewFile(writeViewFile(folder, "colour2.lrm", {"LORIMAND10,8.5,11", "1,0,0,0,0,0,0,0,0,0,0,-2147483648"})));
    // The smallest 32-bit value, written so that no literal exceeds the range of int.
    EXPECT_EQ(ViewItem.at(1).colour, -2147483647 - 1);
}

TEST_F(ViewFileLoading, AcceptsCrLfAndBareCrAndLfLineEnds) {
    // The header ends with a bare CR, the next line with CR LF, the third with LF, and the last
    // with no line end at all; each must still count as one line.
    testsupport::writeFile(folder.file("ends.lrm"),
                           "LORIMAND10,8.5,11\r" + element(1) + "\r\n" + element(1) + "\n" + element(2));
    ASSERT_TRUE(LoadViewFile(QString::fromStdString(folder.file("ends.lrm"))));
    EXPECT_EQ(pageRanges(), (std::vector<std::pair<int, int>>{{1, 2}, {3, 3}}));
    EXPECT_EQ(ItemText(ViewItem.at(3)), "x");
}

TEST_F(ViewFileLoading, TextIsReadInTheWindowsCodePage) {
    testsupport::writeFile(folder.file("cp.lrm"),
                           "LORIMAND10,8.5,11\r\n1,0,0,0,0,,0,0,0,,,0,,Caf\xE9,12,0,0,,\x80 5 \x93ok\x94\r\n");
    ASSERT_TRUE(LoadViewFile(QString::fromStdString(folder.file("cp.lrm"))));
    EXPECT_EQ(FontName(ViewItem.at(1)), QString::fromUtf8("Caf\u00E9"));
    EXPECT_EQ(ItemText(ViewItem.at(1)), QString::fromUtf8("\u20AC 5 \u201Cok\u201D"));
}

TEST_F(ViewFileLoading, OverlongLineKeepsItsBeginningAndTheNextLineStillCounts) {
    // The reader keeps the first kMaxLineBytes bytes of this line; after the 31-byte prefix that
    // leaves 65505 bytes of text, which lies between the two bounds checked below, and the next
    // line must still be read.
    const std::string longText(3 * kMaxLineBytes, 'w');
    ASSERT_TRUE(LoadViewFile(writeViewFile(
        folder, "long.lrm", {"LORIMAND10,8.5,11", "1,0,0,0,0,,0,0,0,,,0,,,12,0,0,," + longText, element(2)})));
    EXPECT_EQ(TotalPages(), 2);
    EXPECT_LT(ItemText(ViewItem.at(1)).size(), static_cast<qsizetype>(kMaxLineBytes));
    EXPECT_GT(ItemText(ViewItem.at(1)).size(), 60000);
    EXPECT_EQ(ItemText(ViewItem.at(2)), "x");
}

// The reader works in blocks of kMaxLineBytes bytes: line ends just before, on and after a block
// boundary, a CR and its LF in different blocks among them.
TEST_F(ViewFileLoading, LinesAcrossReadBlocksStayWhole) {
    const std::string header = "LORIMAND10,8.5,11\r\n";
    const std::string prefix = "1,0,0,0,0,,0,0,0,,,0,,,12,0,0,,";
    // With shift running from -2 to 1, the line end falls on the last bytes of the first block or
    // just past it; at shift 0 the CR is the block's last byte and its LF opens the next block.
    for (int shift = -2; shift <= 1; ++shift) {
        // The first element's CR stands at kMaxLineBytes - 1 + shift.
        const std::size_t textLength = kMaxLineBytes - 1 + shift - header.size() - prefix.size();
        // The final z shows whether the text lost or gained a byte at the boundary.
        const std::string text = std::string(textLength - 1, 'a') + "z";
        testsupport::writeFile(folder.file("blocks.lrm"),
                               header + prefix + text + "\r\n" + element(1) + "\r\n" + prefix + "end\r\n");
        ASSERT_TRUE(LoadViewFile(QString::fromStdString(folder.file("blocks.lrm")))) << shift;
        // A stray empty line from a split CR LF would add an element on page 0 and open a second
        // page.
        EXPECT_EQ(pageRanges(), (std::vector<std::pair<int, int>>{{1, 3}})) << shift;
        EXPECT_EQ(ItemText(ViewItem.at(1)), QString::fromStdString(text)) << shift;
        EXPECT_EQ(ItemText(ViewItem.at(2)), "x") << shift;
        EXPECT_EQ(ItemText(ViewItem.at(3)), "end") << shift;
    }
}

TEST_F(ViewFileLoading, ElementsBeyond16BitsLoadButPagesBeyondTheMostStopTheLoad) {
    std::string text = "LORIMAND10,8.5,11\r\n";
    // Item numbers in ViewPage are 32-bit, so 40000 elements on one page load without a problem.
    for (int i = 0; i < 40000; ++i) text += "1,5\r\n";
    testsupport::writeFile(folder.file("full.lrm"), text);
    ASSERT_TRUE(LoadViewFile(QString::fromStdString(folder.file("full.lrm"))));
    EXPECT_EQ(ViewItem.size(), 40001u);
    EXPECT_EQ(pageRanges(), (std::vector<std::pair<int, int>>{{1, 40000}}));
    EXPECT_TRUE(LoadProblem.isEmpty());

    // Page numbers that go back and forth make a page of every line.
    text = "LORIMAND10,8.5,11\r\n";
    // The kMostPages + 1 lines alternate between 1 and 2, so each opens a page; the last would be
    // page kMostPages + 1 and is refused.
    for (int line = 0; line <= kMostPages; ++line) text += line % 2 == 0 ? "1\r\n" : "2\r\n";
    testsupport::writeFile(folder.file("over.lrm"), text);
    EXPECT_FALSE(LoadViewFile(QString::fromStdString(folder.file("over.lrm"))));
    EXPECT_EQ(TotalPages(), kMostPages);
    // The refused element is removed again, leaving kMostPages elements after slot 0, and the last
    // accepted page is never closed.
    EXPECT_EQ(ViewItem.size(), static_cast<std::size_t>(kMostPages) + 1);
    EXPECT_EQ(ViewPage[kMostPages].lastItem, 0);
    EXPECT_EQ(ViewVariable.size(), 1u);
    // The count is printed with an English thousands separator on every machine.
    EXPECT_EQ(LoadProblem, QStringLiteral("The report has more than 32,767 pages, more than the viewer can hold."));
}

TEST_F(ViewFileLoading, FileExistsOpensAndClosesAgain) {
    const QString path = writeViewFile(folder, "here.lrm", {"LORIMAND10,8.5,11"});
    // A thousand checks in a row would pile up open handles if FileExists left its file open.
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(FileExists(path));  // handles are given back
    EXPECT_FALSE(FileExists(QString::fromStdString(folder.file("absent.png"))));
    // An empty path counts as absent.
    EXPECT_FALSE(FileExists(QString()));
}

}  // namespace
