#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One syndrome with the symptoms that make it.
struct SyndromeDetail {
    QString name;
    std::optional<QString> description;
    QList<QString> symptomList;

    static SyndromeDetail fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const SyndromeDetail&) const = default;
};

}  // namespace models
