#include "research/constants/research_phases.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace research {

namespace {

constexpr qint64 kDayMs = 86'400'000;

const QRegularExpression& codePattern() {
    // [0-9], not \d: Unicode digits of other scripts are no counts here.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]+)([WMY])$"));
    return pattern;
}

qint64 daysPerUnit(QChar unit) {
    switch (unit.unicode()) {
        case u'W':
            return 7;
        case u'M':
            return 28;
        default:
            return 364;
    }
}

}  // namespace

const QStringList& ResearchPhases::options() {
    static const QStringList codes = {
        QStringLiteral("0W"), QStringLiteral("1W"),  QStringLiteral("2W"), QStringLiteral("3W"),
        QStringLiteral("1M"), QStringLiteral("5W"),  QStringLiteral("6W"), QStringLiteral("7W"),
        QStringLiteral("2M"), QStringLiteral("3M"),  QStringLiteral("6M"), QStringLiteral("9M"),
        QStringLiteral("1Y"), QStringLiteral("18M"), QStringLiteral("2Y"),
    };
    return codes;
}

bool ResearchPhases::isValid(const QString& code) {
    return codePattern().match(code.trimmed()).hasMatch();
}

qint64 ResearchPhases::offsetDays(const QString& code) {
    const QRegularExpressionMatch m = codePattern().match(code.trimmed());
    if (!m.hasMatch()) return 0;
    bool ok = false;
    const qint64 count = m.capturedView(1).toLongLong(&ok);
    if (!ok) return 0;  // more than 64 bits of digits
    qint64 days = 0;
    if (__builtin_mul_overflow(count, daysPerUnit(m.capturedView(2).front()), &days)) return 0;
    return days;
}

QStringList ResearchPhases::parse(const QString& phases) {
    if (phases.trimmed().isEmpty()) return {QStringLiteral("0W")};
    QStringList codes;
    QSet<QString> seen;
    for (const QString& piece : phases.split(u',')) {
        const QString code = piece.trimmed().toUpper();
        if (isValid(code) && !seen.contains(code)) {
            seen.insert(code);
            codes.append(code);
        }
    }
    if (codes.isEmpty()) return {QStringLiteral("0W")};
    std::stable_sort(codes.begin(), codes.end(), [](const QString& a, const QString& b) {
        return offsetDays(a) < offsetDays(b);
    });
    return codes;
}

QString ResearchPhases::normalized(const QString& phases) { return parse(phases).join(u','); }

qint64 ResearchPhases::phaseStartTime(const QString& code, qint64 baseTime) {
    qint64 offsetMs = 0;
    qint64 start = 0;
    if (__builtin_mul_overflow(offsetDays(code), kDayMs, &offsetMs) ||
        __builtin_add_overflow(baseTime, offsetMs, &start)) {
        return baseTime;
    }
    return start;
}

}  // namespace research
