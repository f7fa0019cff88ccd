#include "Badges.h"
#include "BadgesElement.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Badges {

QString PrintProblem;

namespace {

// The sheet takes the size and orientation of the page the document was laid out on, whatever
// the printer's own paper.
void setDocumentPage(QPrinter& printer) {
    const double width = PageWidth / double(kTwipsPerInch);
    const double height = PageHeight / double(kTwipsPerInch);
    printer.setPageSize(QPageSize(QSizeF(std::min(width, height), std::max(width, height)), QPageSize::Inch));
    printer.setPageOrientation(height < width ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// A print into a file (a PDF) holds patient data: the file is its owner's alone, whether it is new
// or was there, before anything is written to it. The reason when it cannot be made so.
QString makeOutputFilePrivate(const QPrinter& printer) {
    const QString path = printer.outputFileName();
    if (path.isEmpty()) return {};
    const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY,
                            S_IRUSR | S_IWUSR);
    const bool privateFile = file >= 0 && ::fchmod(file, S_IRUSR | S_IWUSR) == 0;
    const int error = errno;
    if (file >= 0) ::close(file);
    if (privateFile) return {};
    return QStringLiteral("The report was not printed: \"%1\" cannot be kept for its owner only (%2).")
        .arg(path, QString::fromLocal8Bit(std::strerror(error)));
}

}  // namespace

void PrintPages(QPrinter& printer, QImage& picture, int fromPage, int toPage, int copies) {
    PrintProblem.clear();
    if (toPage > TotalPages()) return;
    fromPage = std::max(fromPage, 1);
    copies = std::max(copies, 1);
    if (fromPage > toPage) return;

    setDocumentPage(printer);
    // A device that cannot make copies itself (a PDF file) gets every copy as sheets of its own.
    const bool deviceCopies = printer.supportsMultipleCopies();
    printer.setCopyCount(deviceCopies ? copies : 1);
    const int runs = deviceCopies ? 1 : copies;

    PrintProblem = makeOutputFilePrivate(printer);
    if (!PrintProblem.isEmpty()) return;
    QPainter surface;
    if (!surface.begin(&printer)) return;
    surface.scale(printer.logicalDpiX() / double(kTwipsPerInch), printer.logicalDpiY() / double(kTwipsPerInch));
    for (int run = 0; run < runs; ++run) {
        for (int page = fromPage; page <= toPage; ++page) {
            if (run > 0 || page > fromPage) printer.newPage();
            DrawPageElements(surface, picture, page);
        }
    }
    surface.end();
}

}  // namespace Badges
