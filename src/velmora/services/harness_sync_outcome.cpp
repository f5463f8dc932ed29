#include "velmora/services/harness_sync_outcome.h"

#include <QStringList>
#include <algorithm>

namespace velmora {

using models::HarnessPackageSyncAction;

QList<std::pair<QString, int>> summarizeHarnessPackageSkipReasons(
    const QList<models::HarnessPackageSyncResult>& results) {
    QList<std::pair<QString, int>> counts;
    for (const auto& result : results) {
        if (result.action != HarnessPackageSyncAction::skipped) continue;
        auto it = std::find_if(counts.begin(), counts.end(),
                               [&](const auto& entry) { return entry.first == result.reason; });
        if (it == counts.end()) {
            counts.append({result.reason, 1});
        } else {
            ++it->second;
        }
    }
    return counts;
}

std::optional<QString> harnessSyncSkipErrorCode(
    const QList<models::HarnessPackageSyncResult>& results) {
    bool anySkipped = false;
    bool onlyMismatches = true;
    for (const auto& result : results) {
        if (result.action != HarnessPackageSyncAction::skipped) continue;
        anySkipped = true;
        onlyMismatches = onlyMismatches && (result.reason == QLatin1String("capability_mismatch") ||
                                            result.reason == QLatin1String("platform_mismatch"));
    }
    if (!anySkipped) return std::nullopt;
    return onlyMismatches ? QStringLiteral("CAPABILITY_MISMATCH")
                          : QStringLiteral("PACKAGES_SKIPPED");
}

QString harnessSyncResultOf(qint64 installed, qint64 skipped, qint64 failed) {
    if (failed == 0) {
        return skipped == 0 ? QStringLiteral("SUCCESS") : QStringLiteral("PARTIAL_SUCCESS");
    }
    return installed == 0 && skipped == 0 ? QStringLiteral("FAILED")
                                          : QStringLiteral("PARTIAL_SUCCESS");
}

std::optional<QString> harnessSyncErrorMessageOf(
    qint64 skipped, qint64 failed, const QList<models::HarnessPackageSyncResult>& results) {
    if (failed > 0) return QStringLiteral("Some packages failed to install");
    if (skipped == 0) return std::nullopt;
    QStringList reasons;
    for (const auto& [reason, count] : summarizeHarnessPackageSkipReasons(results)) {
        reasons.append(reason + u'=' + QString::number(count));
    }
    return QString::number(skipped) + QStringLiteral(" items skipped: ") +
           reasons.join(QStringLiteral(", "));
}

}  // namespace velmora
