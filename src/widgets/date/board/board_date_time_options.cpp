#include "widgets/date/board/board_date_time_options.h"

#include <QList>

#include "framework/theme/app_theme.h"

namespace widgets {

QString toString(DateTimePickerType type) {
    static const char* const names[] = {"date", "time", "datetime"};
    return QStringLiteral("DateTimePickerType.") + QLatin1String(names[static_cast<int>(type)]);
}

QString toString(DateType type) {
    static const char* const names[] = {"year", "month", "day", "hour", "minute", "second"};
    return QStringLiteral("DateType.") + QLatin1String(names[static_cast<int>(type)]);
}

const BoardDateTimeOptions& BoardDateTimeOptions::standard() {
    static const BoardDateTimeOptions options;
    return options;
}

QList<DateType> BoardDateTimeOptions::dateColumns() const {
    QList<DateType> columns;
    for (const QChar c : pickerFormat) {
        if (c == u'y') columns.append(DateType::year);
        if (c == u'M') columns.append(DateType::month);
        if (c == u'd') columns.append(DateType::day);
    }
    return columns;
}

QColor BoardDateTimeOptionsExtension::getBackgroundColor(const QWidget*) {
    return framework::AppTheme::tokens().scaffoldBackground;
}

QColor BoardDateTimeOptionsExtension::getForegroundColor(const QWidget*) {
    return framework::AppTheme::tokens().cardColor;
}

std::optional<QColor> BoardDateTimeOptionsExtension::getTextColor(const QWidget*) {
    const QColor c = framework::AppTheme::tokens().textTheme.bodyLarge.color;
    if (!c.isValid()) return std::nullopt;
    return c;
}

QColor BoardDateTimeOptionsExtension::getActiveColor(const QWidget*) {
    return framework::AppTheme::tokens().scheme.primary;
}

QColor withOpacity(QColor color, double factor) {
    color.setAlphaF(color.alphaF() * factor);
    return color;
}

}  // namespace widgets
