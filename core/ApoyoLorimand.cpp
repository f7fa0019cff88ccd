/*
 * Writes the elements of a LORIMAND10 view file, one comma-separated line per element. Each writer
 * builds its fields in file.line() and closes the line with file.endLine(). Elements begin with
 * the page and a box in twips, then attributes; text elements end with their text in Windows-1252.
 * ColumnSpecification turns "name,width;" text into entries that the heading and row writers walk
 * left to right, each cell starting where the previous one ends. The page header lays out a fixed
 * 7-inch band starting at x 0.5.
 */
#include "ApoyoLorimand.h"

#include "AsisRutinasApoyo.h"
#include "Recordset.h"
#include "RecordsetValues.h"
#include "ViewFile.h"
#include "ViewFileFormat.h"
#include "ViewFileTextWidth.h"

#include <QDateTime>

#include <algorithm>
#include <string_view>

namespace {

constexpr float kTwipsPerInch = 1440.0f;
constexpr std::string_view kFontName = "Times New Roman";

void appendTwips(std::string& line, float inches)
{
    // Example: 0.6 inch is written as 864.
    AppendSingle(line, inches * kTwipsPerInch);
    line += ',';
}

void appendInteger(std::string& line, long long value)
{
    AppendInteger(line, value);
    line += ',';
}

// Fields 1 to 5: page and the element's box.
void appendPlacement(std::string& line, qint16 page, float x, float y, float w, float h)
{
    appendInteger(line, page);
    appendTwips(line, x);
    appendTwips(line, y);
    appendTwips(line, w);
    appendTwips(line, h);
}

// Fields 6 to 18 of a text element; field 19 follows. A text with variables is shrunk to
// its box (field 11): its width is known only once the viewer fills them in.
void appendTextAttributes(std::string& line, bool variables, qint16 horizontalAlignment, qint16 verticalAlignment,
                          qint32 colour, qint16 fontSize, bool bold, bool italic)
{
    // Variables set field 6 and, further on, field 11 (shrink to the box); without them both stay
    // empty. Field 7 is always 0.
    line += variables ? "1,0," : ",0,";
    appendInteger(line, horizontalAlignment);
    appendInteger(line, verticalAlignment);
    // The comma after the vertical alignment already closed field 9, so this leaves field 10
    // empty.
    line += variables ? ",1," : ",,";
    appendInteger(line, colour);
    line += ',';
    line += kFontName;
    line += ',';
    appendInteger(line, fontSize);
    line += bold ? "1," : "0,";
    line += italic ? "1," : "0,";
    // Field 18 stays empty; the caller appends field 19, the text.
    line += ',';
}

void writeText(ViewFile& file, bool variables, qint16 page, float x, float y, float w, float h,
               qint16 horizontalAlignment, qint16 verticalAlignment, qint32 colour, qint16 fontSize, bool bold,
               bool italic, QStringView text)
{
    std::string& line = file.line();
    appendPlacement(line, page, x, y, w, h);
    appendTextAttributes(line, variables, horizontalAlignment, verticalAlignment, colour, fontSize, bold, italic);
    AppendWindows1252Line(line, text);
    file.endLine();
}

// Calls cell(name, width, x) for each entry, x starting at the given x and growing by
// each width.
template <typename Cell>
void walkSpecification(const ColumnSpecification& specification, float x, Cell&& cell)
{
    for (const ColumnSpecification::Entry& entry : specification.entries()) {
        cell(entry.name, entry.width, x);
        // Columns abut: a cell starts where the previous one's full width ends, gap included.
        x = x + entry.width;
    }
}

}  // namespace

ColumnSpecification::ColumnSpecification(const QString& text)
{
    QString rest = text;
    // Example: "Name,1.5;Age,0.5;" gives Name 1.5 and Age 0.5. An entry such as ",1.5" is not
    // empty, so it still counts, with an empty name.
    for (QString entry = TakeSemicolonToken(rest); !entry.isEmpty(); entry = TakeSemicolonToken(rest)) {
        QString name = TakeCommaToken(entry);
        entries_.push_back({std::move(name), static_cast<float>(LeadingDecimal(entry))});
    }
}

float ColumnSpecification::width() const
{
    float total = 0;
    for (const Entry& entry : entries_)
        total = total + entry.width;
    return total;
}

void ColumnSpecification::narrowTo(float width)
{
    const float total = this->width();
    // Columns that already fit keep their widths, so narrowTo never widens.
    if (total <= width)
        return;
    // A negative room counts as 0, giving zero-width columns. Example: 10 inches narrowed to 7.57
    // gives proportion 0.757, so a 4-inch column becomes 3.028.
    const float proportion = std::max(width, 0.0f) / total;
    for (Entry& entry : entries_)
        entry.width = entry.width * proportion;
}

float PrintableRight(float pageWidth)
{
    // Example: an 8.5-inch page prints to 8.17.
    return pageWidth - 0.33f;
}

void WriteViewFileHeader(ViewFile& file, float width, float height)
{
    std::string& line = file.line();
    line += "LORIMAND10,";
    // Unlike the elements, the page size is written in inches, not twips.
    AppendSingle(line, width);
    line += ',';
    AppendSingle(line, height);
    file.endLine();
}

void WriteViewText(ViewFile& file, qint16 page, float x, float y, float w, float h, qint16 horizontalAlignment,
                   qint16 verticalAlignment, qint32 colour, qint16 fontSize, bool bold, bool italic,
                   QStringView text)
{
    writeText(file, false, page, x, y, w, h, horizontalAlignment, verticalAlignment, colour, fontSize, bold, italic,
              text);
}

void WriteViewHeaderText(ViewFile& file, qint16 page, float x, float y, float w, float h,
                         qint16 horizontalAlignment, qint16 verticalAlignment, qint32 colour, qint16 fontSize,
                         bool bold, bool italic, QStringView text)
{
    writeText(file, true, page, x, y, w, h, horizontalAlignment, verticalAlignment, colour, fontSize, bold, italic,
              text);
}

void WriteViewBox(ViewFile& file, qint16 page, float x, float y, float w, float h, float lineWidth,
                  qint32 fillColour, qint32 outlineColour)
{
    std::string& line = file.line();
    appendPlacement(line, page, x, y, w, h);
    // Where a text writes its variables flag and 0, a box writes 0 and 2. Then come four empty
    // fields, the outline and fill colours, four more empty fields and the line width in twips.
    line += "0,2,,,,,";
    appendInteger(line, outlineColour);
    appendInteger(line, fillColour);
    line += ",,,,";
    appendTwips(line, lineWidth);
    file.endLine();
}

void WriteViewSeparator(ViewFile& file, qint16 page, float y, float w)
{
    // The box is 0.05 inch high with a 0.01-inch line, and it starts at x 0.5 like the header.
    WriteViewBox(file, page, 0.5f, y, w, 0.05f, 0.01f, viewcolour::Grey, viewcolour::Grey);
}

void WriteViewPageHeader(ViewFile& file, const QString& heading, const QString& title, const QString& subtitle,
                         qint16 page, float& y)
{
    using namespace viewalign;
    const qint32 black = viewcolour::Black;
    const QDateTime now = QDateTime::currentDateTime();
    // Blocks of 1 inch at the left (product name, heading) and at the right (page, date and
    // time) of a 7-inch header; the title and the subtitle lines are centred between them.
    constexpr float blockWidth = 1.0f;
    // 7 - 2 x 1.03 = 4.94 inches. A title centred on 4.0 and cut to this width spans 1.53 to 6.47,
    // clear of the left block (ending at 1.5) and the right block (starting at 6.5).
    constexpr float centredRoom = 7.0f - 2.0f * (blockWidth + kColumnSeparation);
    const QString pageLabel = QStringLiteral("Page:");
    // The page number starts just past the "Page:" label and is right-aligned in a box that ends
    // at 7.5. The viewer fills in #TotalPaginas and shrinks the text to that box.
    const float pageNumberX = 6.5f + ViewTextWidth(pageLabel, 10, false, true) + kColumnSeparation;

    WriteViewText(file, page, 0.5f, 0.5f, 1.0f, 0.2f, Left, Top, black, 12, true, true, u"Vantora");
    WriteViewText(file, page, 0.5f, 0.7f, 1.0f, 0.2f, Left, Top, black, 12, true, true,
                  FitViewText(heading, blockWidth - kColumnSeparation, 12, true, true));
    WriteViewText(file, page, 6.5f, 0.5f, 1.0f, 0.15f, Left, Top, black, 10, false, true, pageLabel);
    WriteViewHeaderText(file, page, pageNumberX, 0.5f, 7.5f - pageNumberX, 0.15f, Right, Top, black, 10, true, true,
                        QStringLiteral(" %1 of #TotalPaginas").arg(page));
    // Label and value share one 1-inch box: the label is left-aligned and the value right-aligned.
    WriteViewText(file, page, 6.5f, 0.65f, 1.0f, 0.15f, Left, Top, black, 10, false, true, u"Date:");
    WriteViewText(file, page, 6.5f, 0.65f, 1.0f, 0.15f, Right, Top, black, 10, true, true, ReportDate(now.date()));
    WriteViewText(file, page, 6.5f, 0.8f, 1.0f, 0.15f, Left, Top, black, 10, false, true, u"Time:");
    WriteViewText(file, page, 6.5f, 0.8f, 1.0f, 0.15f, Right, Top, black, 10, true, true, ReportTime(now.time()));
    WriteViewText(file, page, 0.5f, 0.5f, 7.0f, 0.2f, Centre, Top, black, 14, true, true,
                  FitViewText(title, centredRoom, 14, true, true));

    const auto subtitleLineY = [](int k) { return 0.7f + 0.2f * static_cast<float>(k); };
    QString rest = subtitle;
    int lines = 0;
    for (QString part = TakeSemicolonToken(rest); !part.isEmpty(); part = TakeSemicolonToken(rest)) {
        WriteViewText(file, page, 0.5f, subtitleLineY(lines), 7.0f, 0.2f, Centre, Top, black, 12, true, true,
                      FitViewText(part, centredRoom, 12, true, true));
        ++lines;
    }
    // y is only ever raised: to 0.7 with no subtitle lines, or to just below the last one, for
    // example 1.1 for two lines at 0.7 and 0.9.
    if (subtitleLineY(lines) > y)
        y = subtitleLineY(lines);
}

void WriteViewColumnHeadings(ViewFile& file, float x, float y, float h, float lineWidth, qint32 outlineColour,
                             qint32 fillColour, qint32 textColour, qint16 fontSize, float gap,
                             const ColumnSpecification& headingSpecification, qint16 page)
{
    walkSpecification(headingSpecification, x, [&](const QString& caption, float width, float cellX) {
        // The box is gap narrower than its column, which leaves gap of space before the next box.
        WriteViewBox(file, page, cellX, y, width - gap, h, lineWidth, fillColour, outlineColour);
        // The caption starts gap inside the box, and its text box reaches exactly to the next
        // column's start. FitViewText cuts the caption to that width.
        WriteViewText(file, page, cellX + gap, y, width - gap, h, viewalign::Left, viewalign::Middle, textColour,
                      fontSize, true, true, FitViewText(caption, width - gap, fontSize, true, true));
    });
}

void WriteViewRow(ViewFile& file, const Recordset& records, float x, float y, float h, qint32 textColour,
                  qint16 fontSize, float gap, const ColumnSpecification& fieldSpecification, qint16 page)
{
    walkSpecification(fieldSpecification, x, [&](const QString& fieldName, float width, float cellX) {
        const int column = records.FieldIndex(fieldName);
        // A field the recordset lacks, or a Null value, writes no element, so the cell stays
        // blank.
        if (column < 0)
            return;
        const QVariant value = records.Field(column);
        if (recordsetvalues::isNull(value))
            return;
        std::string& line = file.line();
        // The cell has the same geometry as the heading captions, so values line up under them.
        // The text is italic but not bold.
        appendPlacement(line, page, cellX + gap, y, width - gap, h);
        appendTextAttributes(line, false, viewalign::Left, viewalign::Middle, textColour, fontSize, false, true);
        AppendWindows1252Line(line, FitViewText(ReportValueText(value), width - gap, fontSize, false, true));
        file.endLine();
    });
}
