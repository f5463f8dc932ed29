#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <optional>

#include "widgets/date/board/board_date_time_options.h"

class QWidget;

namespace widgets {

// Opens the board picker in a modal bottom sheet over the window of `context`: full width,
// as tall as the picker, top corners rounded (24), riding above the on-screen keyboard. The
// task completes with the confirmed value ("确认" or Enter), or with none when the sheet is
// dismissed (a scrim tap or Escape while `isDismissible`, a drag down while `enableDrag`) or
// the window closes. An absent initial value opens at the current time. UI thread only.
QCoro::Task<std::optional<QDateTime>> showBoardDateTimePicker(QWidget* context,
                                                              DateTimePickerType pickerType,
                                                              std::optional<QDateTime> initialDate,
                                                              bool isDismissible = true,
                                                              bool enableDrag = true);

QCoro::Task<std::optional<QDateTime>> showBoardDateTimePickerForDate(QWidget* context,
                                                                     QDateTime initialDate,
                                                                     bool enableDrag = true,
                                                                     bool isDismissible = true);
QCoro::Task<std::optional<QDateTime>> showBoardDateTimePickerForTime(QWidget* context,
                                                                     QDateTime initialDate,
                                                                     bool enableDrag = true,
                                                                     bool isDismissible = true);
QCoro::Task<std::optional<QDateTime>> showBoardDateTimePickerForDateTime(QWidget* context,
                                                                         bool enableDrag = true,
                                                                         bool isDismissible = true);

}  // namespace widgets
