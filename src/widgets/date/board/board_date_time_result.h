#pragma once

#include <QDateTime>
#include <memory>

#include "widgets/date/board/board_date_time_options.h"

namespace widgets {

// What a board picker reports after a change, by mode; fields are local components.
struct BoardDateTimeCommonResult {
    virtual ~BoardDateTimeCommonResult() = default;
    static std::unique_ptr<BoardDateTimeCommonResult> init(DateTimePickerType type,
                                                           const QDateTime& date);
};

struct BoardDateResult : BoardDateTimeCommonResult {
    BoardDateResult(int y, int m, int d) : year(y), month(m), day(d) {}
    int year, month, day;
};

struct BoardTimeResult : BoardDateTimeCommonResult {
    BoardTimeResult(int h, int min) : hour(h), minute(min) {}
    int hour, minute;
};

struct BoardDateTimeResult : BoardDateTimeCommonResult {
    BoardDateTimeResult(int y, int m, int d, int h, int min)
        : year(y), month(m), day(d), hour(h), minute(min) {}
    int year, month, day, hour, minute;
};

}  // namespace widgets
