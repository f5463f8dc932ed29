#pragma once

#include <QList>

#include "framework/core/json/json.h"
#include "models/agent/record/record_generate_result.h"

namespace models {

// Generated sections of a clinical record (output "RECORDS").
struct RecordGenerateResults {
    QList<RecordGenerateResult> results;

    static RecordGenerateResults fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const RecordGenerateResults&) const = default;
};

}  // namespace models
