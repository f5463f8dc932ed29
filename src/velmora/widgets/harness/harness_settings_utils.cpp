#include "velmora/widgets/harness/harness_settings_utils.h"

#include "models/harness/harness_policy_records.h"

namespace velmora::HarnessSettingsUtils {

namespace {

QString removeAll(QString text, const QList<QChar>& characters) {
    for (QChar c : characters) text.remove(c);
    return text;
}

bool mentionsRuntime(const models::HarnessPolicy& policy) {
    if (!policy.contentJson || policy.contentJson->isEmpty()) return false;
    const QString lower = policy.contentJson->toLower();
    return lower.contains(u"bash") || lower.contains(u"python") || lower.contains(u"shell");
}

QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0')); }

}  // namespace

QList<QString> parseJsonList(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == u"[]") return {};
    QList<QString> items;
    const QString bare = removeAll(trimmed, {u'[', u']'});
    for (const QString& piece : bare.split(u',')) {
        const QString item = removeAll(piece.trimmed(), {u'"', u'\''});
        if (!item.isEmpty()) items.append(item);
    }
    return items;
}

int countRiskyCapabilityHints(const QList<models::HarnessPolicy>& pluginPolicies,
                              const QList<models::HarnessPolicy>& skillPolicies) {
    int count = 0;
    for (const auto* list : {&pluginPolicies, &skillPolicies}) {
        for (const models::HarnessPolicy& policy : *list) count += mentionsRuntime(policy) ? 1 : 0;
    }
    return count;
}

QString formatTimestamp(std::optional<qint64> timestamp) {
    if (!timestamp || *timestamp <= 0) return QStringLiteral("-");
    const qint64 ms = *timestamp > 9'999'999'999LL ? *timestamp : *timestamp * 1000;
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
    if (!at.isValid()) return QStringLiteral("-");
    const QDate d = at.date();
    const QTime t = at.time();
    return QString::number(d.year()) + u'-' + twoDigits(d.month()) + u'-' + twoDigits(d.day()) +
           u' ' + twoDigits(t.hour()) + u':' + twoDigits(t.minute());
}

QString buildManifestVersion(const QDateTime& now) {
    const QDateTime local = now.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    return QString::number(d.year()) + u'.' + twoDigits(d.month()) + u'.' + twoDigits(d.day()) +
           u'-' + twoDigits(t.hour()) + twoDigits(t.minute()) + twoDigits(t.second()) +
           QStringLiteral("%1").arg(t.msec(), 3, 10, QChar(u'0'));
}

QString releaseStatusText(std::optional<qint64> status) {
    if (!status) return QStringLiteral("状态：-");
    switch (*status) {
        case 0:
            return QStringLiteral("已停用");
        case 1:
            return QStringLiteral("草稿");
        case 2:
            return QStringLiteral("已发布");
        case 3:
            return QStringLiteral("已回滚");
        case 4:
            return QStringLiteral("已计划");
        default:
            return QStringLiteral("状态：") + QString::number(*status);
    }
}

QString formatSizeBytes(qint64 bytes) {
    if (bytes < 1024) return QString::number(bytes) + u'B';
    if (bytes < 1024 * 1024)
        return QString::number(double(bytes) / 1024.0, 'f', 1) + QStringLiteral("KB");
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral("MB");
}

QString localizeReleaseError(const QString& code) {
    if (code == u"HARNESS_RELEASE_NOT_DRAFT") {
        return QStringLiteral("发布失败：当前记录不是草稿状态，无法发布");
    }
    if (code == u"HARNESS_RELEASE_NOT_FOUND") return QStringLiteral("发布失败：发布记录不存在");
    if (code == u"HARNESS_RELEASE_PREFLIGHT_FAILED") {
        return QStringLiteral("发布失败：发布前校验未通过");
    }
    if (code == u"HARNESS_RELEASE_NOT_PUBLISHED") {
        return QStringLiteral("回滚失败：当前记录未发布，无法回滚");
    }
    return QStringLiteral("操作失败：") + code;
}

}  // namespace velmora::HarnessSettingsUtils
