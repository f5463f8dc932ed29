#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

// Release records and the audit and operation logs: read tolerantly, written with every key.
namespace models {

// A release of a runtime manifest for one context; "rolloutRule" and "manifest" may arrive as JSON
// texts and are written as objects.
struct HarnessManifestRelease {
    std::optional<qint64> id;
    std::optional<QString> manifestVersion;
    std::optional<qint64> product;
    std::optional<QString> merchant;
    std::optional<QString> layer;
    std::optional<QString> clientPlatform;
    std::optional<QString> executionProfile;
    std::optional<qint64> languageType;
    std::optional<QString> releaseChannel;
    std::optional<framework::Json> rolloutRule;
    std::optional<framework::Json> manifest;
    std::optional<qint64> status;
    std::optional<qint64> createdBy;
    std::optional<qint64> createdAt;
    std::optional<qint64> updatedAt;

    static HarnessManifestRelease fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const HarnessManifestRelease&) const = default;
};

// One audit log entry; "before" and "after" are the object before and after the change.
struct HarnessAuditLog {
    std::optional<qint64> id;
    std::optional<QString> module;
    std::optional<QString> action;
    std::optional<qint64> operatorId;
    std::optional<QString> operatorName;
    std::optional<qint64> createdAt;
    std::optional<framework::Json> before;
    std::optional<framework::Json> after;
    std::optional<QString> remark;

    static HarnessAuditLog fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const HarnessAuditLog&) const = default;
};

// One client sync operation as the client reported it.
struct HarnessOperationLog {
    std::optional<qint64> id;
    std::optional<QString> operationId;
    std::optional<QString> deviceId;
    std::optional<qint64> product;
    std::optional<QString> layer;
    std::optional<QString> result;
    std::optional<QString> errorCode;
    std::optional<QString> errorMessage;
    std::optional<qint64> createdAt;
    std::optional<framework::Json> detail;

    static HarnessOperationLog fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const HarnessOperationLog&) const = default;
};

}  // namespace models
