#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

// The server's records of a Murn's configuration, memory topics and dream runs, and the dream
// sync bodies. Read tolerantly; written with the keys the server expects.
namespace models {

struct MurnConfigEntity {
    qint64 id = 0;
    qint64 murnId = 0;
    QString configJson;  // MurnConfig::toMap as JSON text
    qint64 version = 0;
    qint64 updatedAt = 0;  // milliseconds; not written

    static MurnConfigEntity fromJson(const framework::Json& j);
    // "id" null when 0 or less.
    framework::Json toJson() const;
    bool operator==(const MurnConfigEntity&) const = default;
};

struct MurnMemoryEntity {
    qint64 id = 0;
    qint64 murnId = 0;
    QString topic;
    QString content;
    QString scope;
    qint64 version = 0;
    qint64 updatedAt = 0;  // not written

    static MurnMemoryEntity fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const MurnMemoryEntity&) const = default;
};

// One dream consolidation run; most keys are also read in snake case, and written in camel
// case.
struct MurnDreamSyncRunEntity {
    QString id;
    QString scope = QStringLiteral("account");
    std::optional<qint64> murnId;
    QString murnDirName;
    QString status;
    QString syncStatus;
    qint64 scheduledFor = 0;
    qint64 startedAt = 0;
    std::optional<qint64> completedAt;
    std::optional<qint64> syncedAt;
    qint64 syncAttempts = 0;
    std::optional<QString> summary;
    std::optional<QString> outputMarkdown;
    framework::Json resultJson = framework::Json::object();
    std::optional<QString> errorMessage;
    std::optional<QString> syncError;
    framework::Json metadata = framework::Json::object();

    static MurnDreamSyncRunEntity fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const MurnDreamSyncRunEntity&) const = default;
};

struct MurnDreamSyncPushRequest {
    qint64 userId = 0;
    QString deviceId;
    QString opId;
    QString scope;  // "account" or "murn"
    std::optional<qint64> murnId;
    QList<MurnDreamSyncRunEntity> runs;

    framework::Json toJson() const;
};

struct MurnDreamSyncPushResult {
    qint64 runsCount = 0;
    qint64 cursor = 0;

    static MurnDreamSyncPushResult fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const MurnDreamSyncPushResult&) const = default;
};

struct MurnDreamSyncPullRequest {
    qint64 userId = 0;
    QString deviceId;
    QString scope;
    std::optional<qint64> murnId;
    QString syncStatus;
    qint64 cursor = 0;
    qint64 limit = 50;

    framework::Json toJson() const;
};

struct MurnDreamSyncPullResult {
    QList<MurnDreamSyncRunEntity> runs;
    qint64 cursor = 0;

    static MurnDreamSyncPullResult fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const MurnDreamSyncPullResult&) const = default;
};

}  // namespace models
