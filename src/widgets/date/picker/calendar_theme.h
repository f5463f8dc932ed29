#pragma once

#include <QColor>

#include "widgets/date/month_grid_widget.h"
#include "widgets/date/picker/range_picker_controller.h"

namespace widgets {

// The look shared by every view of the range picker, in logical pixels.
struct CalendarTheme {
    QColor selectionColor{0xFF2196F3};
    QColor rangeFillColor{0xFFD9EDFA};
    QColor rangeTextColor{0xFF2196F3};
    QColor selectionTextColor{0xFFFFFFFF};
    QColor disabledTextColor{0xFF9E9E9E};
    QColor dayTextColor{0xFF000000};
    int dayTextSize = 12;
    int todayTextWeight = 700;
    int cornerRadius = 10;
    int tileExtent = 40;
    QColor weekdayTextColor{0x73000000};
    int weekdayTextSize = 10;
    QColor presetTextColor{0xFF000000};
    int presetTextSize = 14;

    static const CalendarTheme& standard();
};

// How a day tile is drawn: later style additions win (today, in range, selected, disabled).
MonthGridCell dayTileLook(const DayModel& day,
                          const CalendarTheme& theme = CalendarTheme::standard());

}  // namespace widgets
