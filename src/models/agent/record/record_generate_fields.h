#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"

namespace models {

// The record fields chosen for generation (output "FIELDS").
struct RecordGenerateFields {
    QList<QString> fields;

    static RecordGenerateFields fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const RecordGenerateFields&) const = default;
};

}  // namespace models
