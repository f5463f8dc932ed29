#include "velmora/widgets/citation/citation_badge.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace velmora {

namespace {

const QColor badgeText{0x0D, 0x47, 0xA1};
const QColor badgeGround{0xE3, 0xF2, 0xFD};
const QColor badgeHover{0xBB, 0xDE, 0xFB};
const QColor linkBlue{0x19, 0x76, 0xD2};

QFont baseFont(const framework::TextStyle& base) {
    QFont font = base.font();
    if (base.size <= 0) font.setPixelSize(14);
    font.setUnderline(false);
    return font;
}

}  // namespace

CitationBadge::CitationBadge(QString label, const framework::TextStyle& base)
    : _label(std::move(label)), _font(baseFont(base)) {
    const QFontMetricsF text(_font);
    // Superscript: about two thirds of the text size, the badge's middle near the cap height.
    _font.setPixelSize(std::max(8, qRound(_font.pixelSize() * 0.68)));
    _font.setWeight(QFont::DemiBold);
    const QFontMetricsF small(_font);
    _size = {small.horizontalAdvance(_label) + 8, small.height() + 2};
    _baseline = _size.height() + text.ascent() * 0.3;
}

void CitationBadge::paint(QPainter& painter, const QRectF& rect, bool hovered) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath ground;
    ground.addRoundedRect(rect.adjusted(1, 0, -1, 0), 4, 4);
    painter.fillPath(ground, hovered ? badgeHover : badgeGround);
    painter.setFont(_font);
    painter.setPen(badgeText);
    painter.drawText(rect, Qt::AlignCenter, _label);
    painter.restore();
}

CitationPlainLink::CitationPlainLink(QString text, const framework::TextStyle& base)
    : _text(std::move(text)), _font(baseFont(base)) {
    _font.setUnderline(true);
    const QFontMetricsF metrics(_font);
    _size = {metrics.horizontalAdvance(_text), metrics.height()};
    _baseline = metrics.ascent();
}

void CitationPlainLink::paint(QPainter& painter, const QRectF& rect, bool) const {
    painter.save();
    painter.setFont(_font);
    painter.setPen(linkBlue);
    painter.drawText(QPointF(rect.left(), rect.top() + _baseline), _text);
    painter.restore();
}

}  // namespace velmora
