/*
 * Prints a recordset as a paged list report. PrintRecordset parses the heading and field
 * specifications and turns a portrait page when the wider of the two does not fit. It then hands
 * WriteReport a ListReport that narrows both specifications to the page. The body writes the
 * headings at the start of each page and one row per record, and moves y by the same heights it
 * reports.
 */
#include "ApoyoImpresion.h"

#include "ApoyoLorimand.h"
#include "Recordset.h"
#include "ViewFileFormat.h"
#include "ViewFileReport.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr float kLeft = 0.6f;
constexpr float kCellHeight = 0.25f;
constexpr float kRowStep = 0.15f;
constexpr float kGap = 0.05f;
constexpr float kHeadingsHeight = 0.2f;
constexpr qint16 kFontSize = 10;

// A list prints every column it shows: on the page given when they fit its printable width,
// otherwise on that page turned to landscape, where they have the most room.
void turnWhenTooNarrow(ReportPage& page, float columnsWidth)
{
    // Example: an 8.5 by 11 page with 8-inch columns needs 0.6 + 8 = 8.6 > 8.17, so it turns to 11
    // by 8.5, where 10.07 inches are free. A landscape page is never turned back.
    if (kLeft + columnsWidth > PrintableRight(page.width) && page.width < page.height)
        std::swap(page.width, page.height);
}

class ListReport : public ReportBody {
public:
    // The columns are narrowed, as far as needed, to the printable width of the page.
    ListReport(ColumnSpecification headingSpecification, ColumnSpecification fieldSpecification, float pageWidth)
        : headingSpecification_(std::move(headingSpecification)), fieldSpecification_(std::move(fieldSpecification))
    {
        // The page has already been turned here, so columns that fit a landscape page keep their
        // widths. Headings and fields are each narrowed by their own proportion.
        headingSpecification_.narrowTo(PrintableRight(pageWidth) - kLeft);
        fieldSpecification_.narrowTo(PrintableRight(pageWidth) - kLeft);
    }

    float recordHeight() const override { return kRowStep; }
    float shortestRecordHeight() const override { return kRowStep; }
    float pageStartHeight() const override { return kHeadingsHeight; }

    void startPage(ViewFile& file, qint16 page, float& y) override
    {
        WriteViewColumnHeadings(file, kLeft, y, kCellHeight, 0.001f, viewcolour::Grey, viewcolour::Grey,
                                viewcolour::Black, kFontSize, kGap, headingSpecification_, page);
        // y moves by the 0.2 that pageStartHeight reports, not by the 0.25 cell height, so the
        // heights the body reports agree with what it uses.
        y = y + kHeadingsHeight;
    }

    void writeRecord(ViewFile& file, const Recordset& records, qint32, qint16 page, float& y) override
    {
        WriteViewRow(file, records, kLeft, y, kCellHeight, viewcolour::Black, kFontSize, kGap, fieldSpecification_,
                     page);
        // Rows sit 0.15 apart, as recordHeight reports, although each cell is drawn 0.25 high.
        y = y + kRowStep;
    }

private:
    ColumnSpecification headingSpecification_;
    ColumnSpecification fieldSpecification_;
};

}  // namespace

bool PrintRecordset(Recordset& records, const QString& filePath, float pageWidth, float pageHeight,
                    const QString& heading, const QString& title, const QString& subtitle,
                    const QString& headingSpecification, const QString& fieldSpecification, QString& error)
{
    ColumnSpecification headings(headingSpecification);
    ColumnSpecification fields(fieldSpecification);
    ReportPage page{filePath, pageWidth, pageHeight, heading, title, subtitle};
    turnWhenTooNarrow(page, std::max(headings.width(), fields.width()));
    ListReport body(std::move(headings), std::move(fields), page.width);
    return WriteReport(records, page, body, error);
}

QString ColumnSpecificationWidth(int widthTwips)
{
    // Example: 2000 twips give 138.89 hundredths, rounded to 139, and are written as 1.39.
    const double hundredths = std::nearbyint(widthTwips * 100.0 / 1440.0);
    std::string text;
    AppendDecimal(text, hundredths / 100.0, 15);
    return QString::fromLatin1(text);
}
