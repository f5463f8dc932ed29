#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// A short configuration entry; every key required.
struct SimpleConfig {
    qint64 id = 0;
    QString name;
    QString img;
    // The entry for no choice: id -1, name "无", no image.
    static SimpleConfig emptyConfig();

    static SimpleConfig fromJson(const framework::Json& j);
    framework::Json toJson() const;
};

}  // namespace models
