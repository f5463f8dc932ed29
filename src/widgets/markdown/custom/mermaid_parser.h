#pragma once

#include <QString>

#include "widgets/markdown/custom/mermaid_graph.h"

namespace widgets {

// Reads the flowchart subset of Mermaid:
// - a first statement `graph` or `flowchart`, with TD, TB, BT, LR or RL (default TD);
// - nodes `id`, `id[…]`, `id(…)`, `id((…))`, `id{…}`, `id[[…]]`, `id([…])`, `id>…]`, a label in
//   double quotes may hold the closing brackets; a `:::class` after a node is ignored;
// - edges `-->`, `---`, `-.->`, `-.-`, `==>`, `===` (longer runs too), labelled `|…|` after
//   the arrow or written inside it (`-- … -->`, `-. … .->`, `== … ==>`);
// - chains (`a --> b --> c`) and `&` groups (`a & b --> c`: an edge from each to each);
// - `subgraph id[title]`, `subgraph title` … `end`, nested;
// - statements ended by line breaks or ";", `%%` comment lines;
// - `style`, `classDef`, `class`, `linkStyle`, `click` and `direction` statements are ignored.
// Anything else, another diagram kind, or a graph over the size limits, is an error: the
// caller shows the source instead. Pure; any thread.
class MermaidParser {
public:
    static constexpr int maxNodes = 400;
    static constexpr int maxEdges = 800;
    static constexpr int maxClusterDepth = 16;

    static MermaidParse parse(const QString& source);
};

}  // namespace widgets
