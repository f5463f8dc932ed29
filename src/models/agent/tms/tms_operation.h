#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One TMS operating procedure.
struct TmsOperation {
    QString name;
    std::optional<QString> description;
    QList<QString> steps;
    std::optional<QString> precautions;

    static TmsOperation fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const TmsOperation&) const = default;
};

}  // namespace models
