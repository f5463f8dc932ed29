#pragma once

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

namespace framework {

// The phrases of one locale of the relative-time formatter.
class LookupMessages {
public:
    virtual ~LookupMessages() = default;
    virtual QString prefixAgo() const = 0;
    virtual QString suffixAgo() const = 0;
    virtual QString lessThanOneMinute(int seconds) const = 0;
    virtual QString aboutAMinute(int minutes) const = 0;
    virtual QString minutes(int minutes) const = 0;
    virtual QString aboutAnHour(int minutes) const = 0;
    virtual QString hours(int hours) const = 0;
    virtual QString aDay(int hours) const = 0;
    virtual QString days(int days) const = 0;
    virtual QString aboutAMonth(int days) const = 0;
    virtual QString months(int months) const = 0;
    virtual QString aboutAYear(int year) const = 0;
    virtual QString years(int years) const = 0;
    virtual QString wordSeparator() const = 0;
};

// "How long ago" texts from per-locale message tables. A time in the future counts as now.
class RelativeTime {
public:
    static void setLocaleMessages(const QString& locale, std::shared_ptr<LookupMessages> messages);
    static bool hasLocale(const QString& locale);

    // Measured from `now`, else from the framework clock. Throws StateError when no messages
    // are registered for the locale.
    static QString format(const QDateTime& time, const QString& locale,
                          std::optional<QDateTime> now = std::nullopt);
};

}  // namespace framework
