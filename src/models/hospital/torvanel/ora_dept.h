#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// A department of the client hospital; `code` is the patient lists' filter value.
struct OraDept {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> code;

    // Throws framework::JsonTypeError naming the key of a missing or mistyped field.
    static OraDept fromJson(const framework::Json& j);
    // Every key in table order, null for an absent value.
    framework::Json toJson() const;
};

}  // namespace models
