#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "models/harness/harness_manifest_items.h"

namespace models {

enum class HarnessPackageSyncAction { installed, repaired, skipped, failed };

// What one sync run did with one manifest item.
struct HarnessPackageSyncResult {
    QString id;
    HarnessPackageSyncAction action = HarnessPackageSyncAction::skipped;
    QString reason;

    bool operator==(const HarnessPackageSyncResult&) const = default;
};

// The outcome of one package sync run.
struct HarnessSyncSummary {
    QString operationId;
    bool notModified = false;
    std::optional<QString> manifestVersion;
    qint64 installed = 0;
    qint64 skipped = 0;
    qint64 failed = 0;
    QString result;  // "SUCCESS", "PARTIAL_SUCCESS", "FAILED" or "NO_RESOURCE"
    std::optional<QString> errorCode;
    std::optional<QString> errorMessage;
    QList<HarnessPackageSyncResult> results;
    QList<HarnessAgentPolicy> agentPolicies;

    bool operator==(const HarnessSyncSummary&) const = default;
};

}  // namespace models
