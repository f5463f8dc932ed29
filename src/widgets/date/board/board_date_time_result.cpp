#include "widgets/date/board/board_date_time_result.h"

namespace widgets {

std::unique_ptr<BoardDateTimeCommonResult> BoardDateTimeCommonResult::init(DateTimePickerType type,
                                                                           const QDateTime& date) {
    const QDateTime local = date.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    switch (type) {
        case DateTimePickerType::date:
            return std::make_unique<BoardDateResult>(d.year(), d.month(), d.day());
        case DateTimePickerType::time:
            return std::make_unique<BoardTimeResult>(t.hour(), t.minute());
        case DateTimePickerType::datetime:
            break;
    }
    return std::make_unique<BoardDateTimeResult>(d.year(), d.month(), d.day(), t.hour(),
                                                 t.minute());
}

}  // namespace widgets
