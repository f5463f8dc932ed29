// Card workflow forms from text: decoding fails only with the codec's own errors; what
// decodes writes canonical text that decodes to an equal form and the same text; a
// form the validator passes compiles to a graph the graph validator passes.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "agent_benches/creative/graph/creative_bench_compiler.h"
#include "agent_benches/creative/graph/creative_workflow_graph_validator.h"
#include "agent_benches/creative/spec/creative_spec.h"
#include "agent_benches/creative/spec/creative_spec_errors.h"
#include "agent_benches/creative/spec/creative_spec_wire_codec.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace agent_benches;
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    CreativeSpec spec;
    try {
        spec = CreativeSpecWireCodec::decodeJson(text);
    } catch (const CreativeSpecDecodeError&) {
        return 0;
    }
    const QByteArray canonical = spec.canonicalJson();
    const CreativeSpec again = CreativeSpecWireCodec::decodeJson(canonical);
    fuzzing::check(again == spec, "canonical text decodes to an equal form");
    fuzzing::check(again.canonicalJson() == canonical, "canonical text is a fixed point");

    const CreativeBenchCompilation compilation = CreativeBenchCompiler().compile(spec);
    fuzzing::check(compilation.graph.has_value() == compilation.issues.isEmpty(),
                   "a compilation holds a graph exactly when it has no issues");
    if (compilation.graph) {
        const CreativeWorkflowGraphValidation validation =
            CreativeWorkflowGraphValidator().validate(*compilation.graph);
        fuzzing::check(validation.isValid(), "a compiled graph passes the graph validator");
        fuzzing::check(
            validation.orderedNodes.size() == qsizetype(compilation.graph->at("nodes").size()),
            "the chain visits every compiled node");
    }
    return 0;
}
