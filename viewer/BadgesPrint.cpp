#include "Badges.h"
#include "BadgesElement.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace Badges {
namespace {

constexpr double kTwipsPerInch = 1440.0;

// The sheet takes the size and orientation of the page the document was laid out on, whatever
// the printer's own paper; a header that gives no size stands for a Letter page, upright.
void setDocumentPage(QPrinter& printer) {
    const bool sized = PageWidth > 0 && PageHeight > 0;
    const double width = sized ? PageWidth / kTwipsPerInch : 8.5;
    const double height = sized ? PageHeight / kTwipsPerInch : 11.0;
    printer.setPageSize(QPageSize(QSizeF(std::min(width, height), std::max(width, height)), QPageSize::Inch));
    printer.setPageOrientation(height < width ? QPageLayout::Landscape : QPageLayout::Portrait);
}

}  // namespace

void PrintPages(QPrinter& printer, QImage& picture, int fromPage, int toPage, int copies) {
    if (toPage > TotalPages()) return;
    fromPage = std::max(fromPage, 1);
    copies = std::max(copies, 1);
    if (fromPage > toPage) return;

    setDocumentPage(printer);
    // A device that cannot make copies itself (a PDF file) gets every copy as sheets of its own.
    const bool deviceCopies = printer.supportsMultipleCopies();
    printer.setCopyCount(deviceCopies ? copies : 1);
    const int runs = deviceCopies ? 1 : copies;

    QPainter surface;
    if (!surface.begin(&printer)) return;
    surface.scale(printer.logicalDpiX() / 1440.0, printer.logicalDpiY() / 1440.0);
    for (int run = 0; run < runs; ++run) {
        for (int page = fromPage; page <= toPage; ++page) {
            if (run > 0 || page > fromPage) printer.newPage();
            DrawPageElements(surface, picture, page);
        }
    }
    surface.end();
}

}  // namespace Badges
