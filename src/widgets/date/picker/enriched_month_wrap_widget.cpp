#include "widgets/date/picker/enriched_month_wrap_widget.h"

namespace widgets {

namespace {

MonthGridWidget::Style rangeMonthStyle() {
    const CalendarTheme& theme = CalendarTheme::standard();
    MonthGridWidget::Style style;
    style.weekdayHeight = EnrichedMonthWrapWidget::weekdayRowHeight;
    style.weekdayNames = defaultWeekDays();
    style.weekdayColors = QList<QColor>(7, theme.weekdayTextColor);
    style.weekdayTextSize = theme.weekdayTextSize;
    style.dayTextSize = theme.dayTextSize;
    style.cellExtent = theme.tileExtent;
    return style;
}

}  // namespace

EnrichedMonthWrapWidget::EnrichedMonthWrapWidget(std::function<void(const QDateTime&)> onTap,
                                                 QWidget* parent)
    : MonthGridWidget(rangeMonthStyle(), parent), _onTap(std::move(onTap)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    connect(this, &MonthGridWidget::dayTapped, this, [this](const QDate& date) {
        if (_onTap && date.day() <= _days.size()) _onTap(_days[date.day() - 1].date);
    });
}

void EnrichedMonthWrapWidget::setDays(QList<DayModel> days, int leading) {
    _days = std::move(days);
    MonthGridPage page;
    page.month = _days.isEmpty() ? QDate() : _days.first().date.date();
    page.leading = leading;
    for (const DayModel& day : _days) page.cells.append(dayTileLook(day));
    setPage(std::move(page));
    updateGeometry();
}

int EnrichedMonthWrapWidget::rowCount() const {
    return (static_cast<int>(_days.size()) + 6) / 7 + 1;
}

QSize EnrichedMonthWrapWidget::sizeHint() const {
    const int extent = CalendarTheme::standard().tileExtent;
    return {7 * extent, weekdayRowHeight + rowCount() * extent};
}

}  // namespace widgets
