#pragma once

#include <QColor>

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

// Corner radii of a tile, top-left, top-right, bottom-right and bottom-left alike per side.
struct TileCorners {
    int left = 0;
    int right = 0;
    friend bool operator==(const TileCorners&, const TileCorners&) = default;
};

// How one day tile is drawn: later style additions win (today, in range, selected, disabled).
struct DayTileLook {
    QColor textColor;
    bool bold = false;
    QColor bandColor;   // transparent when none
    QColor fillColor;   // transparent when none
    TileCorners inner;  // fill and tap area
    TileCorners outer;  // band
    bool tappable = false;
};

DayTileLook dayTileLook(const DayModel& day,
                        const CalendarTheme& theme = CalendarTheme::standard());

}  // namespace widgets
