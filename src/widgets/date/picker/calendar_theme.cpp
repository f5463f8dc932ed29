#include "widgets/date/picker/calendar_theme.h"

namespace widgets {

const CalendarTheme& CalendarTheme::standard() {
    static const CalendarTheme theme;
    return theme;
}

MonthGridCell dayTileLook(const DayModel& day, const CalendarTheme& theme) {
    MonthGridCell look;
    look.textColor = theme.dayTextColor;
    look.bold = day.isToday;
    if (day.isInRange) look.textColor = theme.rangeTextColor;
    if (day.isSelected) look.textColor = theme.selectionTextColor;
    if (!day.isSelectable) look.textColor = theme.disabledTextColor;
    look.bandColor = day.isInRange ? theme.rangeFillColor : QColor(Qt::transparent);
    look.fillColor = day.isSelected ? theme.selectionColor : QColor(Qt::transparent);
    const int r = theme.cornerRadius;
    look.inner = {.left = day.isEnd && day.isInRange ? 0 : r,
                  .right = day.isStart && day.isInRange ? 0 : r};
    look.outer = {.left = day.isStart ? r : 0, .right = day.isEnd ? r : 0};
    look.tappable = day.isSelectable;
    return look;
}

}  // namespace widgets
