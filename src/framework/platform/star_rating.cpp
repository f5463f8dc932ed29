#include "framework/platform/star_rating.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace framework {

namespace {

QPainterPath starPath(const QRectF& box) {
    QPainterPath path;
    const QPointF c = box.center();
    const double outer = box.width() / 2 - 1;
    const double inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF p(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0) {
            path.moveTo(p);
        } else {
            path.lineTo(p);
        }
    }
    path.closeSubpath();
    return path;
}

QFont labelFont(QFont font) {
    font.setPointSizeF(std::max(6.0, font.pointSizeF() * 0.8));
    return font;
}

}  // namespace

StarRating::StarRating(int value, bool readOnly, QWidget* parent)
    : QWidget(parent), _readOnly(readOnly) {
    setValue(value);
    if (!readOnly) setCursor(Qt::PointingHandCursor);
}

void StarRating::setValue(int value) {
    value = std::clamp(value, 0, kStars);
    if (_value == value) return;
    _value = value;
    update();
}

QString StarRating::label() const {
    return QStringLiteral("%1/%2").arg(double(_value), 0, 'f', 1).arg(double(kStars), 0, 'f', 1);
}

void StarRating::setLabelShown(bool shown) {
    if (_labelShown == shown) return;
    _labelShown = shown;
    updateGeometry();
    update();
}

int StarRating::labelWidth() const {
    if (!_labelShown) return 0;
    return QFontMetrics(labelFont(font())).horizontalAdvance(label()) + 4;
}

QRect StarRating::starRect(int n) const {
    return {labelWidth() + (n - 1) * kStarSize, (height() - kStarSize) / 2, kStarSize, kStarSize};
}

QSize StarRating::sizeHint() const { return {labelWidth() + kStars * kStarSize, kStarSize}; }

void StarRating::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(labelFont(font()));
    p.setPen(Qt::gray);
    if (_labelShown)
        p.drawText(QRect(0, 0, labelWidth(), height()), Qt::AlignVCenter | Qt::AlignLeft, label());
    for (int n = 1; n <= kStars; ++n) {
        const QPainterPath star = starPath(starRect(n).adjusted(2, 2, -2, -2));
        if (n <= _value) p.fillPath(star, QColor(0xFF, 0xC1, 0x07));
        p.setPen(QPen(n <= _value ? QColor(0xFF, 0xC1, 0x07) : QColor(Qt::gray), 1.4));
        p.drawPath(star);
    }
}

void StarRating::mouseReleaseEvent(QMouseEvent* event) {
    if (_readOnly) return QWidget::mouseReleaseEvent(event);
    for (int n = 1; n <= kStars; ++n) {
        if (starRect(n).contains(event->position().toPoint())) {
            Q_EMIT chosen(n);
            return;
        }
    }
}

}  // namespace framework
