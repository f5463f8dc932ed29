#pragma once

#include <QString>

#include "framework/core/json/json.h"
#include "models/dataset/studio_dataset.h"  // listed beside the templates

namespace models {

// The studio template as the agent hub lists it; the hub reads the id, the cards the other
// fields.
struct StudioTemplate {
    qint64 id = -1;
    QString name;
    QString description;
    QString keyName;
    qint64 sceneType = 0;

    static StudioTemplate fromJson(const framework::Json& j);
    bool operator==(const StudioTemplate&) const = default;
};

}  // namespace models
