#pragma once

#include <QColor>
#include <QString>
#include <optional>

class QWidget;

namespace widgets {

// The mode of a board picker.
enum class DateTimePickerType { date, time, datetime };
// The unit of one wheel column; the column code switches on this order.
enum class DateType { year, month, day, hour, minute, second };

// "DateTimePickerType.date", "DateType.year", …
QString toString(DateTimePickerType type);
QString toString(DateType type);

struct BoardPickerLanguages {
    QString today = QStringLiteral("今天");
    QString tomorrow = QStringLiteral("明天");
    QString confirm = QStringLiteral("确认");
    QString now = QStringLiteral("现在");
    QString locale = QStringLiteral("zh");
};

struct BoardPickerWeekendOptions {
    QColor saturday{Qt::blue};
    QColor sunday{Qt::red};
};

// The one configuration every board picker runs with; the bounds are DateTimeUtil's defaults.
struct BoardDateTimeOptions {
    BoardPickerLanguages languages;
    int startDayOfWeek = 7;  // weeks start on Sunday
    QString pickerFormat = QStringLiteral("yMd");
    BoardPickerWeekendOptions weekend;

    static const BoardDateTimeOptions& standard();
    // The date columns in the order of pickerFormat; other characters add nothing.
    QList<DateType> dateColumns() const;
};

// From this layout width on the calendar stands beside the wheels.
inline constexpr int boardPickerBreakpoint = 800;

// The theme colours of the picker's roles; the context is where the picker is shown.
struct BoardDateTimeOptionsExtension {
    static QColor getBackgroundColor(const QWidget* context);           // scaffold background
    static QColor getForegroundColor(const QWidget* context);           // card colour
    static std::optional<QColor> getTextColor(const QWidget* context);  // body-large colour
    static QColor getActiveColor(const QWidget* context);               // primary
    static QColor activeTextColor() { return Qt::white; }
};

// `color` with its opacity multiplied by `factor` (the faded weekday, disabled and hint tones).
QColor withOpacity(QColor color, double factor);

}  // namespace widgets
