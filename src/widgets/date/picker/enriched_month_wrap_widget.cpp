#include "widgets/date/picker/enriched_month_wrap_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace widgets {

namespace {

QPainterPath roundedSides(const QRectF& r, int left, int right) {
    QPainterPath path;
    path.moveTo(r.left() + left, r.top());
    path.lineTo(r.right() - right, r.top());
    path.arcTo(QRectF(r.right() - 2 * right, r.top(), 2 * right, 2 * right), 90, -90);
    path.lineTo(r.right(), r.bottom() - right);
    path.arcTo(QRectF(r.right() - 2 * right, r.bottom() - 2 * right, 2 * right, 2 * right), 0, -90);
    path.lineTo(r.left() + left, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * left, 2 * left, 2 * left), 270, -90);
    path.lineTo(r.left(), r.top() + left);
    path.arcTo(QRectF(r.left(), r.top(), 2 * left, 2 * left), 180, -90);
    path.closeSubpath();
    return path;
}

}  // namespace

EnrichedMonthWrapWidget::EnrichedMonthWrapWidget(std::function<void(const QDateTime&)> onTap,
                                                 QWidget* parent)
    : QWidget(parent), _onTap(std::move(onTap)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void EnrichedMonthWrapWidget::setDays(QList<DayModel> days, int leading) {
    _days = std::move(days);
    _leading = leading;
    updateGeometry();
    update();
}

int EnrichedMonthWrapWidget::rowCount() const {
    return (static_cast<int>(_days.size()) + 6) / 7 + 1;
}

QRect EnrichedMonthWrapWidget::dayRect(int dayOfMonth) const {
    if (dayOfMonth < 1 || dayOfMonth > _days.size()) return {};
    const int cell = _leading + dayOfMonth - 1;
    const int extent = CalendarTheme::standard().tileExtent;
    return {(cell % 7) * extent, weekdayRowHeight + (cell / 7) * extent, extent, extent};
}

QSize EnrichedMonthWrapWidget::sizeHint() const {
    const int extent = CalendarTheme::standard().tileExtent;
    return {7 * extent, weekdayRowHeight + rowCount() * extent};
}

void EnrichedMonthWrapWidget::paintEvent(QPaintEvent*) {
    const CalendarTheme& theme = CalendarTheme::standard();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont weekdayFont = font();
    weekdayFont.setPixelSize(theme.weekdayTextSize);
    p.setFont(weekdayFont);
    p.setPen(theme.weekdayTextColor);
    const QStringList names = defaultWeekDays();
    for (int i = 0; i < names.size(); ++i) {
        p.drawText(QRect(i * theme.tileExtent, 0, theme.tileExtent, weekdayRowHeight),
                   Qt::AlignCenter, names[i]);
    }
    for (int d = 1; d <= _days.size(); ++d) {
        const DayModel& day = _days[d - 1];
        const DayTileLook look = dayTileLook(day, theme);
        const QRectF r = dayRect(d);
        p.setPen(Qt::NoPen);
        if (look.bandColor.alpha() > 0) {
            p.setBrush(look.bandColor);
            p.drawPath(roundedSides(r, look.outer.left, look.outer.right));
        }
        if (look.fillColor.alpha() > 0) {
            p.setBrush(look.fillColor);
            p.drawPath(roundedSides(r, look.inner.left, look.inner.right));
        }
        QFont dayFont = font();
        dayFont.setPixelSize(theme.dayTextSize);
        dayFont.setWeight(look.bold ? QFont::Bold : QFont::Normal);
        p.setFont(dayFont);
        p.setPen(look.textColor);
        p.drawText(r, Qt::AlignCenter, QString::number(d));
    }
}

void EnrichedMonthWrapWidget::mouseReleaseEvent(QMouseEvent* event) {
    for (int d = 1; d <= _days.size(); ++d) {
        if (!dayRect(d).contains(event->position().toPoint())) continue;
        const DayModel day = _days[d - 1];
        if (day.isSelectable && _onTap) _onTap(day.date);
        return;
    }
}

}  // namespace widgets
