#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace agent_benches {

using framework::Json;

struct CreativeSpec;

// A compiled form the preview may run.
struct CreativeWorkflowArtifact {
    // The editor revision number, counted from 1.
    qint64 revision = 0;
    Json graph;
};

struct CreativeWorkflowArtifactBuildResult {
    std::optional<CreativeWorkflowArtifact> artifact;
    // "creative_bench.preview_compile_rejected" or "creative_bench.preview_graph_rejected".
    std::optional<QString> code;
};

// Compiles a form and checks its graph; only a graph that passes both is previewed.
class CreativeWorkflowArtifactBuilder {
public:
    CreativeWorkflowArtifactBuildResult build(const CreativeSpec& spec, qint64 revision) const;
};

}  // namespace agent_benches
