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

// The text QPainter formats: carriage returns become spaces, newlines line breaks.
QString formatted(QString text) {
    for (QChar& c : text) {
        if (c == u'\r')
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
    return textFormat() == Qt::PlainText && !shown.isEmpty() &&
           !(textInteractionFlags() &
             (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable)) &&
           frameWidth() == 0 && indent() <= 0 && !buddy() && !shown.isRightToLeft() &&
           !shown.contains(QChar(0x9c)) && !shown.contains(u'\t') &&
           !(alignment() & Qt::AlignJustify) && !f.underline() && !f.overline() && !f.strikeOut();
}

bool LaidOutLabel::layOut(Layout& l, const QFont& font, int dpi, qreal lineWidth) const {
    if (l.lines && l.text == text() && l.font == font && l.dpi == dpi && l.lineWidth == lineWidth)
        return false;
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
    l.width = 0;
    l.extent = 0;
    const QFontMetricsF metrics(font);
    const qreal leading = metrics.leading();
    // Ink past a glyph's advance makes a line break early; no glyph reaches a line's height past.
    const qreal ink = metrics.height();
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
    for (int i = 0; i < l.lines->lineCount(); ++i) {
        const QTextLine line = l.lines->lineAt(i);
        const qreal natural = line.naturalTextWidth();
        l.width = qMax(l.width, natural);
        const qreal spaced = line.cursorToX(line.textStart() + line.textLength());
        l.extent = qMax(l.extent, qMax(natural, spaced) + ink);
    }
    return true;
}

const LaidOutLabel::Layout& LaidOutLabel::linesAt(const QFont& font, int dpi,
                                                  qreal lineWidth) const {
    // The boxes kept are those of the unwrapped text.
    if (layOut(_unwrapped, font, dpi, kUnwrappedWidth)) _boxes.fill({});
    if (_unwrapped.extent <= lineWidth) return _unwrapped;
    layOut(_wrapped, font, dpi, lineWidth);
    return _wrapped;
}

QSizeF LaidOutLabel::textBox(qreal lineWidth) const {
    const QFont f = font();
    const int dpi = logicalDpiY();
    const auto size = [](const Layout& l) {
        return QSizeF(l.width, l.bottoms.isEmpty() ? 0 : l.bottoms.last());
    };
    const Layout& unwrapped = linesAt(f, dpi, kUnwrappedWidth);
    if (unwrapped.extent <= lineWidth) return size(unwrapped);
    for (const Box& box : _boxes)
        if (box.lineWidth == lineWidth) return box.size;
    const Box box{lineWidth, size(linesAt(f, dpi, lineWidth))};
    _boxes[_nextBox] = box;
    _nextBox = (_nextBox + 1) % _boxes.size();
    return box.size;
}

// QLabel's measure of plain text without a frame, an indent or a buddy.
QSize LaidOutLabel::sizeForWidth(int w) const {
    if (minimumWidth() > 0) w = qMax(w, minimumWidth());
    const QMargins cm = contentsMargins();
    const int extra = 2 * margin();
    const bool wrap = wordWrap();
    const QFontMetrics fm = fontMetrics();
    // The rectangle's size as QFontMetrics::boundingRect gives it.
    const auto box = [&](int lineWidth) {
        const QSizeF size = textBox(wrap ? qMax<qreal>(0, lineWidth) : kUnwrappedWidth);
        return QSize(qCeil(size.width()), qCeil(size.height()));
    };
    const bool tryWidth = w < 0 && wrap;
    if (tryWidth)
        w = qMin(fm.averageCharWidth() * 80, maximumSize().width());
    else if (w < 0)
        w = 2000;
    w -= extra + cm.left() + cm.right();
    QSize br = box(w);
    if (tryWidth && br.height() < 4 * fm.lineSpacing() && br.width() > w / 2) br = box(w / 2);
    if (tryWidth && br.height() < 2 * fm.lineSpacing() && br.width() > w / 4) br = box(w / 4);
    const QSize contents(br.width() + extra + cm.left() + cm.right(),
                         br.height() + extra + cm.top() + cm.bottom());
    return contents.expandedTo(minimumSize());
}

QSize LaidOutLabel::sizeHint() const {
    if (!mirrorsQLabel()) return MeasuredLabel::sizeHint();
    ensurePolished();
    return sizeForWidth(-1);
}

QSize LaidOutLabel::minimumSizeHint() const {
    if (!mirrorsQLabel()) return MeasuredLabel::minimumSizeHint();
    ensurePolished();
    const QSize hint = sizeForWidth(-1);
    return {sizeForWidth(0).width(), qMin(sizeForWidth(QWIDGETSIZE_MAX).height(), hint.height())};
}

int LaidOutLabel::heightForWidth(int width) const {
    if (!mirrorsQLabel()) return MeasuredLabel::heightForWidth(width);
    return sizeForWidth(width).height();
}

void LaidOutLabel::paintEvent(QPaintEvent* event) {
    if (!mirrorsQLabel() || !isEnabled()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const int m = margin();
    const QRectF r = contentsRect().adjusted(m, m, -m, -m);
    const int align = QStyle::visualAlignment(Qt::LeftToRight, alignment());
    const Layout& l = linesAt(painter.font(), painter.device()->logicalDpiY(),
                              wordWrap() ? qMax<qreal>(0, r.width()) : kUnwrappedWidth);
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
