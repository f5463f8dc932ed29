#include "solution/ui/solution_formats.h"

namespace solution::formats {

QString dateTime(const std::optional<QDateTime>& time) {
    if (!time || !time->isValid()) return QStringLiteral("-");
    return time->toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString minutes(qint64 minutes) {
    if (minutes < 1) return QStringLiteral("-");
    if (minutes < 60) return QStringLiteral("%1 分钟").arg(minutes);
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (rest == 0) return QStringLiteral("%1 小时").arg(hours);
    return QStringLiteral("%1 小时 %2 分").arg(hours).arg(rest);
}

QString versionLabel(const QString& version) {
    return version.startsWith(u'v') ? version : QStringLiteral("v") + version;
}

QString fixed(double value, int decimals) { return QString::number(value, 'f', decimals); }

QString shortId(const QString& id) { return id.size() > 8 ? id.left(8) : id; }

QString solutionLabel(const QString& name, const QString& version) {
    const QString trimmedName = name.trimmed();
    QString label = trimmedName.isEmpty() ? QStringLiteral("方案信息未提供") : trimmedName;
    if (const QString trimmed = version.trimmed(); !trimmed.isEmpty())
        label += QStringLiteral(" v") + trimmed;
    return label;
}

}  // namespace solution::formats
