// Card workflow flow graphs from text: the graph validator never throws, a valid graph's chain
// holds every node once from the start node to the end node, and its digest is that of its
// key-sorted canonical text read back. The decompiler refuses with its own errors only, and a
// graph it restores compiles back equal.
#include <QByteArray>
#include <QSet>
#include <cstddef>
#include <cstdint>

#include "agent_benches/creative/graph/creative_bench_decompiler.h"
#include "agent_benches/creative/graph/creative_workflow_graph_validator.h"
#include "framework/core/json/json.h"
#include "fuzz_check.h"

namespace {

// The decompiler on the text as a draft's content, named after its summary's text when it has
// one (the only name a restorable draft can carry).
void checkDecompile(const QByteArray& text, const std::optional<framework::Json>& graph) {
    using namespace agent_benches;
    CreativeDraftDetail draft;
    draft.content = QString::fromUtf8(text);
    draft.metadata.name = QStringLiteral("表单");
    if (graph && graph->is_object() && graph->contains("nodes") && graph->at("nodes").is_object()) {
        for (const auto& [key, node] : graph->at("nodes").items()) {
            const framework::Json* data =
                node.is_object() && node.contains("data") ? &node.at("data") : nullptr;
            if (data && data->is_object() && data->value("nodeType", framework::Json()) == 121 &&
                data->contains("text") && data->at("text").is_string()) {
                draft.metadata.name = QString::fromStdString(data->at("text").get<std::string>());
            }
        }
    }
    try {
        const CreativeSpec spec = CreativeBenchDecompiler().decode(draft);
        const CreativeBenchCompilation again = CreativeBenchCompiler().compile(spec);
        fuzzing::check(
            graph && again.graph && CreativeBenchDecompiler::_deepEquals(*again.graph, *graph),
            "a restored graph compiles back equal");
    } catch (const CreativeBenchDecompilationException&) {
    } catch (const framework::JsonDecodeError&) {
    } catch (const std::logic_error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace agent_benches;
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<framework::Json> graph = framework::json::tryParse(text);
    checkDecompile(text, graph);
    if (!graph) return 0;
    const CreativeWorkflowGraphValidation validation =
        CreativeWorkflowGraphValidator().validate(*graph);
    fuzzing::check(validation.isValid() == validation.digest.has_value(),
                   "a digest exactly for a valid graph");
    if (!validation.isValid()) {
        fuzzing::check(validation.orderedNodes.isEmpty(), "no chain for an invalid graph");
        return 0;
    }
    QSet<qint64> ids;
    for (const CreativeWorkflowNode& node : validation.orderedNodes) ids.insert(node.id);
    fuzzing::check(ids.size() == qsizetype(graph->at("nodes").size()) &&
                       ids.size() == validation.orderedNodes.size(),
                   "the chain holds every node once");
    fuzzing::check(validation.orderedNodes.first().nodeType == 115 &&
                       validation.orderedNodes.last().nodeType == 116,
                   "the chain runs from the start node to the end node");
    const std::optional<framework::Json> reread =
        framework::json::tryParse(CreativeWorkflowGraphValidator::_canonicalJson(*graph));
    fuzzing::check(
        reread && CreativeWorkflowGraphValidator().validate(*reread).digest == validation.digest,
        "the canonical text has the graph's digest");
    return 0;
}
