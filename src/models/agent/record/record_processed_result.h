#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// The outcome of preprocessing the source data (output "PROCESSED").
struct RecordProcessedResult {
    bool needProcess = false;
    QString content;

    static RecordProcessedResult fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const RecordProcessedResult&) const = default;
};

}  // namespace models
