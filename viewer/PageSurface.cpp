/*
 * Draws the current page into an off-screen image and copies that image to the widget on each
 * paint. drawCurrentPage maps twips to pixels at the screen's DPI, shifts by the scroll origin,
 * lets Badges::DrawPage draw, and keeps the font it leaves for the next call.
 */
#include "PageSurface.h"

#include "Badges.h"

#include <QPainter>

namespace {
const QColor kBackground(224, 224, 224);
}  // namespace

PageSurface::PageSurface(const QSize& size, QWidget* parent)
    : QWidget(parent), canvas_(size, QImage::Format_RGB32), font_(font()) {
    setFixedSize(size);
    canvas_.fill(kBackground);
}

double PageSurface::twipsPerPixel() const { return double(Badges::kTwipsPerInch) / logicalDpiX(); }

void PageSurface::drawCurrentPage(QImage& picture) {
    QPainter painter(&canvas_);
    painter.setBackground(kBackground);
    painter.setFont(font_);
    painter.scale(1.0 / twipsPerPixel(), 1.0 / twipsPerPixel());
    painter.translate(-scaleLeft_, -scaleTop_);
    Badges::DrawPage(painter, picture);
    // The font the page drawing ends with is kept, so the next redraw starts from it rather than
    // from the widget's default.
    font_ = painter.font();
    painter.end();
    update();
}

void PageSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_);
}
