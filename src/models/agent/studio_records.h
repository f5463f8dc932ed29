#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// The studio records of the agent hub; the hub reads the id, the cards the other fields.
struct StudioAgent {
    qint64 id = -1;
    QString name;
    QString description;

    static StudioAgent fromJson(const framework::Json& j);
    bool operator==(const StudioAgent&) const = default;
};

struct StudioTemplate {
    qint64 id = -1;
    QString name;
    QString description;
    QString keyName;
    qint64 sceneType = 0;

    static StudioTemplate fromJson(const framework::Json& j);
    bool operator==(const StudioTemplate&) const = default;
};

struct StudioDataset {
    qint64 id = -1;
    QString name;
    QString code;
    qint64 type = 0;

    static StudioDataset fromJson(const framework::Json& j);
    bool operator==(const StudioDataset&) const = default;
};

// A recommended resource. `added` is a mark the user sets on the object; it is not in the JSON
// and is false when decoded.
struct StudioResource {
    qint64 id = 0;
    qint64 agentId = 0;
    qint64 jsonId = 0;
    qint64 flowType = 0;
    qint64 contentType = 0;
    qint64 status = 0;
    qint64 minutes = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    qint64 modeType = 2;
    qint64 stars = 5;
    QString text;
    QString intro;
    QString img;
    bool added = false;

    static StudioResource fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const StudioResource&) const = default;
};

}  // namespace models
