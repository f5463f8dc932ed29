#include "solution/ui/laid_out_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QtMath>

namespace solution {

namespace {

// A line as wide as QPainter gives unwrapped text.
constexpr qreal kUnwrappedWidth = 0x01000000;

// The text QPainter formats: carriage returns and tabs become spaces, newlines line breaks.
QString formatted(QString text) {
    for (QChar& c : text) {
        if (c == u'\r' || c == u'\t')
            c = u' ';
        else if (c == u'\n')
            c = QChar::LineSeparator;
    }
    return text;
}

}  // namespace

LaidOutLabel::LaidOutLabel(QWidget* parent) : framework::MeasuredLabel(parent) {}

LaidOutLabel::~LaidOutLabel() = default;

bool LaidOutLabel::mirrorsQLabel() const {
    const QString& shown = text();
    const QFont& f = font();
    return textFormat() == Qt::PlainText && !shown.isEmpty() && isEnabled() &&
           !(textInteractionFlags() &
             (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable)) &&
           frameWidth() == 0 && indent() <= 0 && !buddy() && !shown.isRightToLeft() &&
           !shown.contains(QChar(0x9c)) && !(alignment() & Qt::AlignJustify) && !f.underline() &&
           !f.overline() && !f.strikeOut();
}

void LaidOutLabel::layOut(const QFont& font, int dpi, qreal lineWidth) const {
    Layout& l = _layout;
    if (l.lines && l.text == text() && l.font == font && l.dpi == dpi && l.lineWidth == lineWidth)
        return;
    l.text = text();
    l.font = font;
    l.dpi = dpi;
    l.lineWidth = lineWidth;
    l.lines = std::make_unique<QTextLayout>(formatted(l.text), font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    l.lines->setTextOption(option);
    l.lines->setCacheEnabled(true);
    l.bottoms.clear();
    const qreal leading = QFontMetricsF(font).leading();
    qreal height = -leading;
    l.lines->beginLayout();
    for (QTextLine line = l.lines->createLine(); line.isValid(); line = l.lines->createLine()) {
        line.setLineWidth(lineWidth);
        // Lines start on whole pixels.
        height = qCeil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        l.bottoms.append(height);
    }
    l.lines->endLayout();
}

void LaidOutLabel::paintEvent(QPaintEvent* event) {
    if (!mirrorsQLabel()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const int m = margin();
    const QRectF r = contentsRect().adjusted(m, m, -m, -m);
    const int align = QStyle::visualAlignment(Qt::LeftToRight, alignment());
    layOut(painter.font(), painter.device()->logicalDpiY(),
           wordWrap() ? qMax<qreal>(0, r.width()) : kUnwrappedWidth);
    const Layout& l = _layout;
    // The lines QPainter would lay out: until one reaches the bottom of the rectangle.
    qsizetype count = 0;
    qreal width = 0;
    while (count < l.bottoms.size()) {
        width = qMax(width, l.lines->lineAt(int(count)).naturalTextWidth());
        if (l.bottoms[count++] >= r.height()) break;
    }
    if (count == 0) return;
    const qreal height = l.bottoms[count - 1];
    qreal yoff = 0;
    if (align & Qt::AlignBottom)
        yoff = r.height() - height;
    else if (align & Qt::AlignVCenter)
        yoff = (r.height() - height) / 2;
    qreal xoff = 0;
    if (align & Qt::AlignRight)
        xoff = r.width() - width;
    else if (align & Qt::AlignHCenter)
        xoff = (r.width() - width) / 2;
    if (!r.contains(QRectF(r.x() + xoff, r.y() + yoff, width, height)))
        painter.setClipRect(r, Qt::IntersectClip);
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    for (qsizetype i = 0; i < count; ++i) {
        const QTextLine line = l.lines->lineAt(int(i));
        const qreal advance = line.horizontalAdvance();
        qreal x = 0;
        if (align & Qt::AlignRight)
            x = r.width() - advance;
        else if (align & Qt::AlignHCenter)
            x = (r.width() - advance) / 2;
        line.draw(&painter, QPointF(r.x() + x, r.y() + yoff));
    }
}

}  // namespace solution
