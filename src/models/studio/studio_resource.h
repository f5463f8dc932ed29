#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// A library resource attached to an agent; also a recommended resource of a message. `added` is a
// mark the user sets on the object; it is not in the JSON and is false when decoded.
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
