#include "agent_benches/creative/preview/creative_workflow_artifact_builder.h"

#include "agent_benches/creative/graph/creative_bench_compiler.h"
#include "agent_benches/creative/graph/creative_workflow_graph_validator.h"

namespace agent_benches {

CreativeWorkflowArtifactBuildResult CreativeWorkflowArtifactBuilder::build(const CreativeSpec& spec,
                                                                           qint64 revision) const {
    CreativeBenchCompilation compilation = CreativeBenchCompiler().compile(spec);
    if (!compilation.graph) {
        return {std::nullopt, QStringLiteral("creative_bench.preview_compile_rejected")};
    }
    if (!CreativeWorkflowGraphValidator().validateChain(*compilation.graph).isValid()) {
        return {std::nullopt, QStringLiteral("creative_bench.preview_graph_rejected")};
    }
    return {CreativeWorkflowArtifact{revision, std::move(*compilation.graph)}, std::nullopt};
}

}  // namespace agent_benches
