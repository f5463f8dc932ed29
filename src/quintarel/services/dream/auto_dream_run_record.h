#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "quintarel/models/auto_dream_meta.h"

namespace quintarel {

// One row of murn_dream_runs: an account run (a random id) or one Murn's part of it (the
// account run's id, ":" and the Murn's directory name).
struct AutoDreamRunRecord {
    QString id;
    QString scope = QStringLiteral("account");
    std::optional<QString> murnId;  // the Murn's directory name for scope "murn"
    AutoDreamStatus status = AutoDreamStatus::idle;
    AutoDreamSyncStatus syncStatus = AutoDreamSyncStatus::pending;
    QDateTime scheduledFor;
    QDateTime startedAt;
    std::optional<QDateTime> completedAt;
    std::optional<QDateTime> lastSuccessInputAt;
    std::optional<QDateTime> inputWatermark;
    std::optional<QString> summary;
    framework::Json resultJson = framework::Json::object();  // always an object
    std::optional<QString> error;
    std::optional<QDateTime> syncedAt;
    qint64 syncAttempts = 0;
    std::optional<QString> syncError;
    QDateTime createdAt;
    QDateTime updatedAt;

    // Every column under its name; "result_json" as JSON text ("{}" for an empty result).
    framework::Json toDbMap() const;
    // Reads leniently: unknown names read as idle and pending, the four required times as now
    // when they are no numbers, a result that is no object (or no JSON text of one) as {}.
    static AutoDreamRunRecord fromDbMap(const framework::Json& row);
    bool operator==(const AutoDreamRunRecord&) const = default;
};

}  // namespace quintarel
