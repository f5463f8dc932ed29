#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// A record section beyond the fixed ones, with its own heading (output "EXTEND_RECORD").
struct RecordExtend {
    QString propName;
    QString title;
    QString content;
    QString schemaName;
    std::optional<QList<QString>> advices;

    static RecordExtend fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const RecordExtend&) const = default;
};

}  // namespace models
