#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "models/harness/harness_sync_summary.h"

namespace velmora {

// Counts the reasons of the skipped results ("disabled" included), in order of first appearance.
QList<std::pair<QString, int>> summarizeHarnessPackageSkipReasons(
    const QList<models::HarnessPackageSyncResult>& results);

// None without skipped results; "CAPABILITY_MISMATCH" when every skip is a capability or platform
// mismatch; else "PACKAGES_SKIPPED".
std::optional<QString> harnessSyncSkipErrorCode(
    const QList<models::HarnessPackageSyncResult>& results);

// "SUCCESS", "PARTIAL_SUCCESS" or "FAILED" of a full run's counters.
QString harnessSyncResultOf(qint64 installed, qint64 skipped, qint64 failed);

// "Some packages failed to install"; none when nothing was counted skipped; else
// "<skipped> items skipped: reason=count, …".
std::optional<QString> harnessSyncErrorMessageOf(
    qint64 skipped, qint64 failed, const QList<models::HarnessPackageSyncResult>& results);

}  // namespace velmora
