#include "markdown_test_theme.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstring>

#include "framework/theme/research_theme.h"
#include "widgets/markdown/markdown_layout.h"

namespace {

// At most `levels` apart in each colour channel, of the same alpha.
bool alike(QRgb a, QRgb b, int levels) {
    return qAbs(qRed(a) - qRed(b)) <= levels && qAbs(qGreen(a) - qGreen(b)) <= levels &&
           qAbs(qBlue(a) - qBlue(b)) <= levels && qAlpha(a) == qAlpha(b);
}

}  // namespace

// Equal rows, nearly all of them, are compared a row at a time.
int unlikePixels(const QImage& a, const QImage& b, int from, int to, int levels) {
    int wrong = 0;
    const size_t rowBytes = size_t(a.width()) * sizeof(QRgb);
    for (int y = from; y < to; ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        if (std::memcmp(rowA, rowB, rowBytes) == 0) continue;
        for (int x = 0; x < a.width(); ++x) wrong += !alike(rowA[x], rowB[x], levels);
    }
    return wrong;
}

void SolidMarkdownObject::paint(QPainter& painter, const QRectF& rect) const {
    painter.fillRect(rect, _color);
}

const widgets::GptMarkdownThemeData& lightMarkdownTheme() {
    static const widgets::GptMarkdownThemeData t = widgets::GptMarkdownThemeData::fromTheme(
        framework::themeTokens(framework::Brightness::Light));
    return t;
}

QImage renderedLayout(const widgets::MarkdownLayout& layout) {
    QImage image(QSize(int(layout.width()), int(std::ceil(layout.height())) + 1),
                 QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    layout.paint(painter, QPointF(0, 0));
    return image;
}

qreal scrolledToTheEnd(widgets::MarkdownLayout& layout) {
    for (qreal y = 0; y < layout.height(); y += 4) {
        const QPointF at(layout.width() / 2, y);
        if (layout.hitAt(at).kind != widgets::MarkdownHit::Kind::CodeBody) continue;
        layout.wheel(at, QPoint(0, -100000), Qt::ShiftModifier);
        return layout.codeScroll(0);
    }
    return 0;
}

RepaintedLayout::RepaintedLayout(const widgets::MarkdownLayout& layout)
    : _layout(layout), _image(renderedLayout(layout)) {
    QObject::connect(&layout, &widgets::MarkdownLayout::repaintNeeded, &_connections,
                     [this] { _image = renderedLayout(_layout); });
    QObject::connect(&layout, &widgets::MarkdownLayout::regionRepaintNeeded, &_connections,
                     [this](const QRectF& region) { paint(region.toAlignedRect()); });
}

void RepaintedLayout::paint(const QRect& region) {
    QImage grown(QSize(int(_layout.width()), int(std::ceil(_layout.height())) + 1),
                 QImage::Format_ARGB32);
    grown.fill(Qt::white);
    QPainter painter(&grown);
    painter.drawImage(0, 0, _image);
    // As a widget's repaint is: the layout leaves what it paints beyond the region to the clip.
    painter.setClipRect(region);
    painter.fillRect(region, Qt::white);
    _layout.paint(painter, QPointF(0, 0), region);
    painter.end();
    _image = std::move(grown);
}
