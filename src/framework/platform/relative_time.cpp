#include "framework/platform/relative_time.h"

#include <QHash>
#include <QStringList>
#include <cmath>

#include "framework/core/clock.h"
#include "framework/core/errors.h"

namespace framework {

namespace {

QHash<QString, std::shared_ptr<LookupMessages>>& relativeTimeTables() {
    static QHash<QString, std::shared_ptr<LookupMessages>> tables;
    return tables;
}

int roundedWhole(double x) { return int(std::round(x)); }

}  // namespace

void RelativeTime::setLocaleMessages(const QString& locale,
                                     std::shared_ptr<LookupMessages> messages) {
    relativeTimeTables().insert(locale, std::move(messages));
}

bool RelativeTime::hasLocale(const QString& locale) {
    return relativeTimeTables().contains(locale);
}

QString RelativeTime::format(const QDateTime& time, const QString& locale,
                             std::optional<QDateTime> now) {
    const auto found = relativeTimeTables().constFind(locale);
    if (found == relativeTimeTables().constEnd()) {
        throw StateError(QStringLiteral("no relative-time messages for locale ") + locale);
    }
    const LookupMessages& m = **found;
    const QDateTime reference = now ? *now : Clock::now();
    const qint64 elapsedMs = qMax<qint64>(0, time.msecsTo(reference));
    const double seconds = double(elapsedMs) / 1000;
    const double minutes = seconds / 60;
    const double hours = minutes / 60;
    const double days = hours / 24;
    const double years = days / 365;

    QString phrase;
    if (seconds < 45) {
        phrase = m.lessThanOneMinute(roundedWhole(seconds));
    } else if (seconds < 90) {
        phrase = m.aboutAMinute(roundedWhole(minutes));
    } else if (minutes < 45) {
        phrase = m.minutes(roundedWhole(minutes));
    } else if (minutes < 90) {
        phrase = m.aboutAnHour(roundedWhole(minutes));
    } else if (hours < 24) {
        phrase = m.hours(roundedWhole(hours));
    } else if (hours < 48) {
        phrase = m.aDay(roundedWhole(hours));
    } else if (days < 30) {
        phrase = m.days(roundedWhole(days));
    } else if (days < 60) {
        phrase = m.aboutAMonth(roundedWhole(days));
    } else if (days < 365) {
        phrase = m.months(roundedWhole(days / 30));
    } else if (years < 2) {
        phrase = m.aboutAYear(roundedWhole(years));
    } else {
        phrase = m.years(roundedWhole(years));
    }
    QStringList parts{m.prefixAgo(), phrase, m.suffixAgo()};
    parts.removeAll(QString());
    return parts.join(m.wordSeparator());
}

}  // namespace framework
