#pragma once

#include <QList>
#include <optional>

#include "agent_benches/creative/spec/creative_bench_validator.h"
#include "framework/core/json/json.h"

namespace scenario {

using framework::Json;

struct CreativeSpec;

// The "id" of every flow graph this bench writes.
inline constexpr char kCreativeFlowGraphTag[] = "creative-bench@tools-flow-v1";

struct CreativeBenchCompilation {
    // The validator's issues; empty when the graph was built.
    QList<CreativeBenchValidationIssue> issues;
    // {"id", "nodes"}: one chain of nodes from a start node (1000) to an end node, in the
    // questionnaire engine's node format; absent when there are issues.
    std::optional<Json> graph;
};

// Turns a valid form into its flow graph. Stateless.
class CreativeBenchCompiler {
public:
    // Throws framework::JsonFormatError only for a value JSON cannot carry (a non-finite slider
    // number), which no decoder produces.
    CreativeBenchCompilation compile(const CreativeSpec& spec) const;

private:
    // One node record; the node type defaults to 115 for "start" and 101 otherwise, the inputs
    // to an empty "chatPre" port.
    static Json _node(Json dataFields, qint64 id, const char* label, const char* name, qint64 x,
                      std::optional<qint64> nodeType = std::nullopt,
                      std::optional<Json> inputs = std::nullopt);
};

}  // namespace scenario
