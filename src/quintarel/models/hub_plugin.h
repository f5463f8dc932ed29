#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "quintarel/models/market_skill.h"

namespace quintarel {

// One plug-in of the hub (a toolbox). Text fields take the text form of any JSON value
// (a number becomes its digits), integers are read leniently; nothing here throws for a
// mistyped value.
struct HubPluginItem {
    QString pluginId;
    QString version = QStringLiteral("1.0.0");
    std::optional<QString> pluginName;
    std::optional<QString> pluginIcon;
    std::optional<QString> description;
    std::optional<QString> groupId;
    std::optional<QString> artifactUrl;
    std::optional<QString> artifactSha256;
    std::optional<QString> requiredCapabilitiesJson;
    std::optional<QString> allowedPlatformsJson;
    std::optional<qint64> sizeBytes;
    qint64 status = 1;
    std::optional<qint64> createdAt;
    std::optional<qint64> updatedAt;
    InstallState installState = InstallState::notInstalled;

    // Throws JsonTypeError only when `j` is no map.
    static HubPluginItem fromJson(const framework::Json& j);
    // `pluginName` when not empty, else the id's "-"/"_" parts capitalised and joined by blanks.
    QString displayName() const;
    HubPluginItem copyWithState(InstallState state) const;
    // The elements of the JSON array texts; empty for a missing, empty or unreadable text.
    QList<QString> requiredCapabilities() const;
    QList<QString> allowedPlatforms() const;
    // "-", "<n>B", "<x.y>KB" or "<x.y>MB".
    QString sizeLabel() const;
};

struct HubPluginPage {
    QList<HubPluginItem> items;
    qint64 total = 0;
    qint64 pageNo = 1;
    qint64 pageSize = 20;

    // "records" or "items", "pageNo" or "page", "pageSize" or "size"; elements that are no map
    // are skipped. Throws JsonTypeError only when `j` is no map.
    static HubPluginPage fromJson(const framework::Json& j);
    bool hasMore() const;
};

// One agent definition of a plug-in: its file name without extension and its markdown.
struct PluginAgent {
    QString name;
    QString content;

    // Throws JsonTypeError when "agentId", "name" or "content" is neither text nor null.
    static PluginAgent fromJson(const framework::Json& j);
};

}  // namespace quintarel
