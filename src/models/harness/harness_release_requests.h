#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

// The bodies of the namespace and release calls.
namespace models {

struct QueryHarnessNamespacesRequest {
    qint64 product = 0;
    std::optional<QString> layer;
    std::optional<qint64> status;
    qint64 pageNo = 1;
    qint64 pageSize = 20;

    framework::Json toJson() const;
};

struct SaveHarnessNamespaceRequest {
    std::optional<qint64> id;  // absent creates
    qint64 product = 0;
    std::optional<QString> layer;
    std::optional<QString> namespaceKey;
    std::optional<QString> description;
    qint64 status = 1;

    framework::Json toJson() const;
};

// Both release queries; "status" filters by release state (0 disabled, 1 draft, 2 published,
// 3 rolled back, 4 scheduled).
struct QueryHarnessReleasesRequest {
    std::optional<qint64> product;
    std::optional<QString> merchant;
    std::optional<QString> layer;
    std::optional<QString> clientPlatform;
    std::optional<QString> executionProfile;
    std::optional<qint64> languageType;
    std::optional<qint64> status;
    std::optional<qint64> pageNo;
    qint64 pageSize = 20;

    framework::Json toJson() const;
};

// Both release saves: a new draft (status 1) carrying its compiled manifest, with no rollout
// rule and no operator; the channel is written as "releaseChannel" and as "channel".
struct SaveHarnessReleaseRequest {
    std::optional<qint64> id;  // written only when set; absent creates
    std::optional<QString> manifestVersion;
    qint64 product = 0;
    std::optional<QString> layer;
    std::optional<QString> clientPlatform;
    std::optional<QString> executionProfile;
    qint64 languageType = 0;
    std::optional<QString> releaseChannel;
    framework::Json manifest = framework::Json::object();

    framework::Json toJson() const;
};

struct PublishHarnessReleaseRequest {
    qint64 id = 0;
    std::optional<QString> publishMode;  // "full" or "gray"
    std::optional<qint64> grayPercent;
    std::optional<QString> grayDeviceTagExpr;
    std::optional<framework::Json> effectiveAt;

    framework::Json toJson() const;
};

struct RollbackHarnessReleaseRequest {
    qint64 releaseId = 0;
    std::optional<qint64> targetReleaseId;  // written only when set
    std::optional<QString> reason;

    framework::Json toJson() const;
};

}  // namespace models
