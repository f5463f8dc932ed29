#pragma once

#include <QList>

#include "framework/core/json/json.h"
#include "models/agent/agent_schema.h"

namespace models {

// Outputs carried by one output (output "BENCH_UPDATES"). An object element that names its
// schema under "schemaName" is decoded as that output; every other element stays as it is.
struct BenchUpdates {
    QList<AgentSchema> schemas;

    // A missing, null or non-list "schemas" gives an empty list. A "schemaName" that is present
    // but not a text fails with JsonTypeError; `depth` is the nesting level of `j`, and outputs
    // nested deeper than json::kMaxNesting fail with JsonFormatError naming "schemas".
    static BenchUpdates fromJson(const framework::Json& j, int depth = 0);
    // "schemas" as held: decoded entries through their own writers (without their schema name),
    // the others unchanged.
    framework::Json toJson() const;
    bool operator==(const BenchUpdates&) const = default;
};

}  // namespace models
