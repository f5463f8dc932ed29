#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One suggested psychotherapy.
struct Psychotherapy {
    QString name;
    std::optional<QString> description;
    std::optional<QString> duration;
    std::optional<QString> frequency;
    std::optional<QString> notes;
    QList<QString> references;

    static Psychotherapy fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const Psychotherapy&) const = default;
};

}  // namespace models
