#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace widgets {

enum class MermaidDirection { TopDown, BottomUp, LeftRight, RightLeft };

// `[ ]`, `( )`, `(( ))`, `{ }`, `[[ ]]`, `([ ])` and `>…]`.
enum class MermaidShape { Rectangle, Rounded, Circle, Diamond, Subroutine, Stadium, Asymmetric };

// `-->` / `---`, `-.->` and `==>`.
enum class MermaidStroke { Solid, Dotted, Thick };

struct MermaidNode {
    QString id;
    QString label;
    MermaidShape shape = MermaidShape::Rectangle;
    int cluster = -1;  // index into clusters; -1: none
    bool operator==(const MermaidNode&) const = default;
};

struct MermaidEdge {
    int from = 0;  // indices into nodes
    int to = 0;
    QString label;
    MermaidStroke stroke = MermaidStroke::Solid;
    bool arrow = true;
    bool operator==(const MermaidEdge&) const = default;
};

// A `subgraph … end`, drawn as a framed cluster.
struct MermaidCluster {
    QString id;
    QString title;
    int parent = -1;  // the enclosing cluster; -1: none
    bool operator==(const MermaidCluster&) const = default;
};

struct MermaidGraph {
    MermaidDirection direction = MermaidDirection::TopDown;
    QList<MermaidNode> nodes;
    QList<MermaidEdge> edges;
    QList<MermaidCluster> clusters;
    bool operator==(const MermaidGraph&) const = default;
};

// A flowchart, or why the source is none: another kind of diagram or a syntax error.
struct MermaidParse {
    std::optional<MermaidGraph> graph;
    QString error;
};

}  // namespace widgets
