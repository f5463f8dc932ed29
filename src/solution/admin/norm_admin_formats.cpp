#include "solution/admin/norm_admin_formats.h"

#include <QLocale>

#include "framework/core/json/json.h"

namespace solution::normformat {

namespace {

const QString kDash = QStringLiteral("—");

}  // namespace

LifecycleLook lifecycle(NormLifecycleStatus status) {
    switch (status) {
        case NormLifecycleStatus::draft:
            return {QStringLiteral("草稿"), QColor(0xFFB26A00u)};
        case NormLifecycleStatus::published:
            return {QStringLiteral("已发布"), QColor(0xFF2EA36Bu)};
        case NormLifecycleStatus::disabled:
            return {QStringLiteral("已停用"), QColor(0xFF9E9E9Eu)};
        case NormLifecycleStatus::expired:
            return {QStringLiteral("已失效"), QColor(0xFFD94350u)};
        case NormLifecycleStatus::unknown:
            break;
    }
    return {QStringLiteral("未知"), QColor(0xFF9E9E9Eu)};
}

QString display(const std::optional<QString>& text) {
    if (!text || text->trimmed().isEmpty()) return kDash;
    return *text;
}

QString display(const std::optional<qint64>& number) {
    return number ? QString::number(*number) : kDash;
}

QString display(const std::optional<double>& number) { return number ? real(*number) : kDash; }

QString real(double value) {
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    const bool plainDigits = !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) &&
                             !text.contains(QLatin1String("inf")) &&
                             !text.contains(QLatin1String("nan"));
    if (plainDigits) text += QStringLiteral(".0");
    return text;
}

QString date(const std::optional<QDateTime>& time) {
    if (!time || !time->isValid()) return kDash;
    const QDate day = time->toUTC().date();
    return QStringLiteral("%1-%2-%3")
        .arg(day.year(), 4, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

QString validity(const std::optional<QDateTime>& from, const std::optional<QDateTime>& to) {
    if (!from && !to) return kDash;
    return date(from) + QStringLiteral(" ~ ") + date(to);
}

QString isoText(const std::optional<QDateTime>& time) {
    if (!time || !time->isValid()) return {};
    return time->toUTC().toString(Qt::ISODateWithMs);
}

QString cutoffsJson(const NumberMap& cutoffs) {
    if (cutoffs.isEmpty()) return {};
    QString text = QStringLiteral("{");
    for (qsizetype i = 0; i < cutoffs.size(); ++i) {
        if (i > 0) text += QLatin1Char(',');
        text += QString::fromUtf8(framework::json::dumpUtf8(Json(cutoffs[i].first)));
        text += QLatin1Char(':') + real(cutoffs[i].second);
    }
    return text + QLatin1Char('}');
}

}  // namespace solution::normformat
