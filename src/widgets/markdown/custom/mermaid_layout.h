#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

#include "widgets/markdown/custom/mermaid_graph.h"

struct GVC_s;

namespace widgets {

// The boxes that a graph's texts need, in the order of its nodes, edges and clusters.
struct MermaidMeasures {
    QList<QSizeF> nodes;          // the whole node shape
    QList<QSizeF> edgeLabels;     // empty size: no label
    QList<QSizeF> clusterTitles;  // empty size: no title

    static constexpr double nodeTextSize = 14;
    static constexpr double labelTextSize = 12;

    // Node shapes around their labels at size 14, labels and titles at size 12, measured with
    // the application's font. UI thread.
    static MermaidMeasures of(const MermaidGraph& graph);
};

// Where everything of a graph goes, in pixels with y downwards, the diagram padding included.
struct MermaidLayout {
    struct Edge {
        QList<QPointF> curve;  // a cubic Bézier spline: the start, then three points per piece
        std::optional<QPointF> arrowTip;  // the arrowhead runs from the curve's end to here
        QRectF labelRect;                 // empty: no label
    };
    struct Cluster {
        QRectF rect;
        QRectF titleRect;
    };

    static constexpr double spacing = 50;  // between nodes and between ranks
    static constexpr double padding = 20;  // around the diagram

    MermaidGraph graph;
    QSizeF size;
    QList<QRectF> nodes;
    QList<Edge> edges;
    QList<Cluster> clusters;
};

// Graphviz's dot layout of a graph. Graphviz is not thread-safe: one object per thread, used
// on that thread only (the diagram worker).
class MermaidGraphviz {
public:
    MermaidGraphviz();
    ~MermaidGraphviz();
    MermaidGraphviz(const MermaidGraphviz&) = delete;
    MermaidGraphviz& operator=(const MermaidGraphviz&) = delete;

    // The layout, or none with `error` set when Graphviz fails.
    std::optional<MermaidLayout> layout(const MermaidGraph& graph, const MermaidMeasures& measures,
                                        QString& error);

private:
    GVC_s* _context;
};

}  // namespace widgets
