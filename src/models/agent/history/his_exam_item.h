#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One recent examination result; amounts stay texts.
struct HisExamItem {
    QString name;
    std::optional<QString> amount;
    std::optional<QString> unit;

    static HisExamItem fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const HisExamItem&) const = default;
};

}  // namespace models
