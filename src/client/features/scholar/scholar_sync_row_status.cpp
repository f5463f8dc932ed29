#include "client/features/scholar/scholar_sync_row_status.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace client {

namespace {

using agent_benches::SubjectSyncPhase;
using State = ScholarSyncRowState;

QColor withOpacity(QRgb rgb, double opacity) {
    QColor color(rgb);
    color.setAlphaF(float(opacity));
    return color;
}

}  // namespace

ScholarSyncRowStatus scholarSyncRowStatus(
    const std::optional<agent_benches::ScholarSubjectSyncRecord>& record,
    const std::optional<agent_benches::SubjectSyncItem>& item) {
    if (!item) {
        if (!record || record->perType.isEmpty())
            return {State::none, QStringLiteral("未同步"), {}};
        qint64 latest = 0;
        for (const auto& [type, watermark] : record->perType) {
            latest = std::max(latest, watermark.lastSyncAt);
        }
        return {State::done, QStringLiteral("已同步"), scholarSyncWatermarkText(latest)};
    }
    switch (item->phase) {
        case SubjectSyncPhase::queued:
            return {State::waiting, QStringLiteral("排队中"), {}};
        case SubjectSyncPhase::checking:
            return {State::running, QStringLiteral("正在同步"), QStringLiteral("准备中")};
        case SubjectSyncPhase::syncing:
            return {State::running, QStringLiteral("正在同步"),
                    QString::number(std::lround(item->progress * 100)) + u'%'};
        case SubjectSyncPhase::synced: {
            qint64 added = 0;
            for (const auto& [type, rows] : item->syncedTypes) added += rows;
            return {State::done, QStringLiteral("已同步"),
                    added < 1 ? QString() : QStringLiteral("新增 %1 条").arg(added)};
        }
        case SubjectSyncPhase::partial:
            return {State::partial, QStringLiteral("部分同步"), {}};
        case SubjectSyncPhase::failed:
            return {State::failed, QStringLiteral("同步失败"), item->message};
        case SubjectSyncPhase::cancelled:
            break;
    }
    return {State::cancelled, QStringLiteral("已取消"), {}};
}

ScholarSyncRowColors scholarSyncRowColors(ScholarSyncRowState state) {
    // Material shades: grey 600/500, blue 700/500, green 700/500, orange 800/500, red A200.
    switch (state) {
        case State::none:
            return {QColor(0xFF757575u), withOpacity(0xFF9E9E9Eu, 0.06)};
        case State::waiting:
        case State::running:
            return {QColor(0xFF1976D2u), withOpacity(0xFF2196F3u, 0.08)};
        case State::done:
            return {QColor(0xFF388E3Cu), withOpacity(0xFF4CAF50u, 0.08)};
        case State::partial:
            return {QColor(0xFFEF6C00u), withOpacity(0xFFFF9800u, 0.10)};
        case State::failed:
            return {QColor(0xFFFF5252u), withOpacity(0xFFFF5252u, 0.08)};
        case State::cancelled:
            break;
    }
    return {QColor(0xFF757575u), withOpacity(0xFF9E9E9Eu, 0.12)};
}

QString scholarSyncWatermarkText(qint64 epochMs) {
    return QDateTime::fromMSecsSinceEpoch(epochMs).toLocalTime().toString(
        QStringLiteral("MM-dd HH:mm"));
}

QString scholarSubjectDisplayName(const models::UserSubject& subject) {
    const QString number =
        subject.subjectNo ? *subject.subjectNo : subject.subjectNum.value_or(QString());
    const QString name = subject.name.trimmed();
    if (!number.isEmpty()) {
        return name.isEmpty() ? number
                              : name + QStringLiteral("（") + number + QStringLiteral("）");
    }
    return name.isEmpty() ? QStringLiteral("被试 ") + QString::number(subject.id) : name;
}

QString scholarSubjectSecondary(const models::UserSubject& subject) {
    QStringList parts;
    if (subject.groupName && !subject.groupName->isEmpty()) parts << *subject.groupName;
    if (subject.subjectIndex && !subject.subjectIndex->isEmpty()) {
        parts << QStringLiteral("编号 ") + *subject.subjectIndex;
    }
    return parts.join(QStringLiteral(" · "));
}

}  // namespace client
