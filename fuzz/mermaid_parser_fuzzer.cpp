// The diagram parser over any text: it ends, and a graph it accepts is one the layout can take:
// within its limits, every edge between existing nodes, every cluster nested in an earlier one.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "widgets/markdown/custom/mermaid_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    const widgets::MermaidParse parse = widgets::MermaidParser::parse(text);
    if (!parse.graph) {
        fuzzing::check(!parse.error.isEmpty(), "a refusal says why");
        return 0;
    }
    const widgets::MermaidGraph& g = *parse.graph;
    fuzzing::check(g.nodes.size() <= widgets::MermaidParser::maxNodes, "node limit");
    fuzzing::check(g.edges.size() <= widgets::MermaidParser::maxEdges, "edge limit");
    for (const widgets::MermaidEdge& e : g.edges) {
        fuzzing::check(e.from >= 0 && e.from < g.nodes.size() && e.to >= 0 && e.to < g.nodes.size(),
                       "edges join existing nodes");
    }
    for (const widgets::MermaidNode& n : g.nodes)
        fuzzing::check(n.cluster >= -1 && n.cluster < g.clusters.size(), "nodes in real clusters");
    for (qsizetype i = 0; i < g.clusters.size(); ++i) {
        const int parent = g.clusters[i].parent;
        fuzzing::check(parent >= -1 && parent < i, "clusters nest in earlier ones");
        int depth = 0;
        for (int p = parent; p >= 0; p = g.clusters[p].parent) ++depth;
        fuzzing::check(depth < widgets::MermaidParser::maxClusterDepth, "cluster depth limit");
    }
    return 0;
}
