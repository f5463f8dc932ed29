#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// The studio records of the agent hub; the hub reads the id, the cards the other fields.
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

}  // namespace models
