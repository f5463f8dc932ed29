#pragma once

#include <QList>
#include <optional>

#include "agent_benches/creative/spec/creative_bench_validator.h"
#include "framework/core/json/json.h"

namespace agent_benches {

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
    // Where a node sits in the chain, which decides its chat ports.
    enum class ChainPlace { first, middle, last };
    // One node record around its "data" (which starts with its "nodeId" and "nodeType"); the
    // chat ports link it to the ids before and after it.
    static Json _node(Json data, qint64 id, const char* label, const char* name, qint64 x,
                      ChainPlace place);
};

}  // namespace agent_benches
