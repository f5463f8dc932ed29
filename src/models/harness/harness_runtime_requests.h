#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

// The bodies of the runtime manifest, sync report, import and simulation calls; every key is
// written, an absent value as null.
namespace models {

struct QueryHarnessManifestByLanguagesRequest {
    qint64 product = 0;
    std::optional<QString> layer;
    std::optional<QString> clientPlatform;
    std::optional<QString> executionProfile;
    QList<qint64> languageTypes;
    std::optional<QString> deviceId;
    QList<QString> capabilities;
    std::optional<QString> appVersion;
    std::optional<QString> merchant;
    std::optional<QString> channel;

    framework::Json toJson() const;
};

// The outcome of one client sync run.
struct SaveHarnessSyncReportRequest {
    std::optional<QString> operationId;
    std::optional<QString> deviceId;
    qint64 product = 0;
    std::optional<QString> layer;
    std::optional<QString> clientPlatform;
    std::optional<QString> executionProfile;
    QList<QString> capabilities;
    std::optional<QString> manifestVersion;
    std::optional<QString> result;
    std::optional<QString> errorCode;
    std::optional<QString> errorMessage;
    std::optional<framework::Json> detail;  // an object

    framework::Json toJson() const;
};

// A whole suite manifest document and which kinds of its entries to import.
struct ImportHarnessManifestRequest {
    framework::Json manifest = framework::Json::object();
    bool dryRun = false;
    bool importPlugins = true;
    bool importSkills = true;
    bool importScenarios = true;
    bool importAgents = true;
    bool importKbs = true;

    framework::Json toJson() const;
};

// "channel" is always "stable".
struct QueryHarnessManifestPreviewRequest {
    qint64 product = 0;
    std::optional<QString> layer;
    qint64 languageType = 0;
    QList<QString> platforms;

    framework::Json toJson() const;
};

struct QueryHarnessManifestDeltaRequest {
    qint64 product = 0;
    std::optional<QString> layer;
    qint64 languageType = 0;
    QList<QString> platforms;
    std::optional<QString> baselineManifestVersion;

    framework::Json toJson() const;
};

}  // namespace models
