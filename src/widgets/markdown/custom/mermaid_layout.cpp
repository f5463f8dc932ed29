// Graphviz's headers define many short macros, so this file is compiled outside the unity
// batches (src/widgets/CMakeLists.txt).
#include "widgets/markdown/custom/mermaid_layout.h"

#include <graphviz/gvc.h>

#include <QByteArray>
#include <QFontMetricsF>
#include <QtMath>
#include <algorithm>

#include "framework/theme/text_style.h"

extern "C" {
extern gvplugin_library_t gvplugin_dot_layout_LTX_library;
}

namespace widgets {

namespace {

// Space between a label and its shape.
constexpr double kNodePaddingX = 15;
constexpr double kNodePaddingY = 10;
constexpr double kPointsPerInch = 72;
// Space around an edge label, inside the node that holds its place.
constexpr double kLabelPaddingX = 2;
constexpr double kLabelPaddingY = 1;

QSizeF textSize(const QString& text, double size) {
    if (text.isEmpty()) return {};
    const QFontMetricsF metrics(framework::TextStyle{.size = size}.font());
    return {metrics.horizontalAdvance(text), metrics.height()};
}

QSizeF shapeAround(QSizeF text, MermaidShape shape) {
    const double w = text.width() + 2 * kNodePaddingX;
    const double h = text.height() + 2 * kNodePaddingY;
    switch (shape) {
        case MermaidShape::Circle: {
            const double d = std::max(w, h);
            return {d, d};
        }
        case MermaidShape::Diamond:
            // A rhombus of twice the box's height and one and a half times its width holds the box.
            return {1.5 * w, 2 * h};
        case MermaidShape::Subroutine:
            return {w + 16, h};
        case MermaidShape::Stadium:
            return {w + h / 2, h};
        case MermaidShape::Asymmetric:
            return {w + h / 2, h};
        case MermaidShape::Rectangle:
        case MermaidShape::Rounded:
            break;
    }
    return {w, h};
}

const char* graphvizShape(MermaidShape shape) {
    switch (shape) {
        case MermaidShape::Circle:
            return "circle";
        case MermaidShape::Diamond:
            return "diamond";
        default:
            return "box";
    }
}

const char* rankdirOf(MermaidDirection direction) {
    switch (direction) {
        case MermaidDirection::BottomUp:
            return "BT";
        case MermaidDirection::LeftRight:
            return "LR";
        case MermaidDirection::RightLeft:
            return "RL";
        case MermaidDirection::TopDown:
            break;
    }
    return "TB";
}

QByteArray inches(double pixels) { return QByteArray::number(pixels / kPointsPerInch, 'f', 4); }

// A label of exactly this size: an empty fixed-size table.
void setFixedLabel(void* object, Agraph_t* graph, QSizeF size) {
    const QByteArray html = QByteArrayLiteral(
                                "<TABLE BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\" "
                                "FIXEDSIZE=\"TRUE\" WIDTH=\"") +
                            QByteArray::number(std::max(1, qCeil(size.width()))) +
                            QByteArrayLiteral("\" HEIGHT=\"") +
                            QByteArray::number(std::max(1, qCeil(size.height()))) +
                            QByteArrayLiteral("\"><TR><TD></TD></TR></TABLE>");
    char* label = agstrdup_html(graph, const_cast<char*>(html.constData()));
    agsafeset(object, const_cast<char*>("label"), label, const_cast<char*>(""));
    agstrfree(graph, label);
}

void set(void* object, const char* name, const QByteArray& value) {
    agsafeset(object, const_cast<char*>(name), const_cast<char*>(value.constData()),
              const_cast<char*>(""));
}

// Graphviz reports through a global hook; the worker is its only caller.
thread_local QString* currentError = nullptr;

int collectError(char* message) {
    if (currentError) *currentError += QString::fromUtf8(message).trimmed();
    return 0;
}

}  // namespace

MermaidMeasures MermaidMeasures::of(const MermaidGraph& graph) {
    MermaidMeasures m;
    for (const MermaidNode& node : graph.nodes)
        m.nodes.append(shapeAround(textSize(node.label, nodeTextSize), node.shape));
    for (const MermaidEdge& edge : graph.edges)
        m.edgeLabels.append(textSize(edge.label, labelTextSize));
    for (const MermaidCluster& cluster : graph.clusters)
        m.clusterTitles.append(textSize(cluster.title, labelTextSize));
    return m;
}

MermaidGraphviz::MermaidGraphviz() {
    static lt_symlist_t builtins[] = {
        {"gvplugin_dot_layout_LTX_library", &gvplugin_dot_layout_LTX_library}, {nullptr, nullptr}};
    _context = gvContextPlugins(builtins, 0);
    agseterrf(&collectError);
}

MermaidGraphviz::~MermaidGraphviz() { gvFreeContext(_context); }

std::optional<MermaidLayout> MermaidGraphviz::layout(const MermaidGraph& graph,
                                                     const MermaidMeasures& measures,
                                                     QString& error) {
    currentError = &error;
    Agraph_t* g = agopen(const_cast<char*>("mermaid"), Agdirected, nullptr);
    set(g, "rankdir", rankdirOf(graph.direction));
    set(g, "nodesep", inches(MermaidLayout::spacing));
    set(g, "ranksep", inches(MermaidLayout::spacing));
    set(g, "splines", "spline");

    QList<Agraph_t*> clusters;
    for (qsizetype i = 0; i < graph.clusters.size(); ++i) {
        const MermaidCluster& c = graph.clusters[i];
        Agraph_t* parent = c.parent >= 0 && c.parent < i ? clusters[c.parent] : g;
        Agraph_t* sub = agsubg(parent, QByteArray("cluster_" + QByteArray::number(i)).data(), 1);
        if (!measures.clusterTitles.value(i).isEmpty()) {
            setFixedLabel(sub, g, measures.clusterTitles[i]);
            set(sub, "labeljust", "l");
            set(sub, "labelloc", "t");
        }
        set(sub, "margin", "12");
        clusters.append(sub);
    }
    QList<Agnode_t*> nodes;
    for (qsizetype i = 0; i < graph.nodes.size(); ++i) {
        const MermaidNode& node = graph.nodes[i];
        Agraph_t* owner =
            node.cluster >= 0 && node.cluster < clusters.size() ? clusters[node.cluster] : g;
        Agnode_t* n = agnode(owner, QByteArray("n" + QByteArray::number(i)).data(), 1);
        const QSizeF size = measures.nodes.value(i, QSizeF(60, 36));
        set(n, "shape", graphvizShape(node.shape));
        set(n, "fixedsize", "true");
        set(n, "label", "");
        set(n, "width", inches(size.width()));
        set(n, "height", inches(size.height()));
        nodes.append(n);
    }
    // A labelled edge runs through a node of its label's size: Graphviz 2.42 frees the labels of
    // edges between clusters twice (flat_edges, then gvFreeLayout), and a node gives the label
    // the same room in the ranking.
    QList<Agedge_t*> edges;
    QList<Agedge_t*> labelledTails;  // per edge: the part from the tail to the label, or null
    QList<Agnode_t*> labels;
    for (qsizetype i = 0; i < graph.edges.size(); ++i) {
        const MermaidEdge& edge = graph.edges[i];
        Agnode_t* tail = nodes[edge.from];
        const QSizeF labelSize = measures.edgeLabels.value(i);
        Agnode_t* label = nullptr;
        Agedge_t* toLabel = nullptr;
        if (!labelSize.isEmpty()) {
            const int fromCluster = graph.nodes[edge.from].cluster;
            Agraph_t* owner = fromCluster >= 0 && fromCluster == graph.nodes[edge.to].cluster &&
                                      fromCluster < clusters.size()
                                  ? clusters[fromCluster]
                                  : g;
            label = agnode(owner, QByteArray("l" + QByteArray::number(i)).data(), 1);
            set(label, "shape", "box");
            set(label, "fixedsize", "true");
            set(label, "label", "");
            set(label, "width", inches(labelSize.width() + 2 * kLabelPaddingX));
            set(label, "height", inches(labelSize.height() + 2 * kLabelPaddingY));
            toLabel = agedge(g, tail, label, nullptr, 1);
            set(toLabel, "arrowhead", "none");
            tail = label;
        }
        Agedge_t* e = agedge(g, tail, nodes[edge.to], nullptr, 1);
        if (!edge.arrow) set(e, "arrowhead", "none");
        edges.append(e);
        labelledTails.append(toLabel);
        labels.append(label);
    }

    std::optional<MermaidLayout> result;
    if (gvLayout(_context, g, "dot") == 0) {
        const boxf bb = GD_bb(g);
        const double pad = MermaidLayout::padding;
        const auto map = [&](pointf p) {
            return QPointF(p.x - bb.LL.x + pad, bb.UR.y - p.y + pad);
        };
        const auto mapBox = [&](boxf b) {
            return QRectF(map({b.LL.x, b.UR.y}), map({b.UR.x, b.LL.y}));
        };
        const auto mapCentred = [&](pointf centre, QSizeF size) {
            QRectF r(QPointF(), size);
            r.moveCenter(map(centre));
            return r;
        };
        MermaidLayout& out = result.emplace();
        out.graph = graph;
        out.size = QSizeF(bb.UR.x - bb.LL.x + 2 * pad, bb.UR.y - bb.LL.y + 2 * pad);
        for (Agnode_t* n : nodes) {
            out.nodes.append(mapCentred(
                ND_coord(n), QSizeF(ND_width(n) * kPointsPerInch, ND_height(n) * kPointsPerInch)));
        }
        const auto curveOf = [&](Agedge_t* e) {
            QList<QPointF> curve;
            if (const splines* spl = ED_spl(e); spl && spl->size > 0) {
                const bezier& bz = spl->list[0];
                for (int k = 0; k < bz.size; ++k) curve.append(map(bz.list[k]));
            }
            return curve;
        };
        for (qsizetype i = 0; i < edges.size(); ++i) {
            MermaidLayout::Edge edge;
            edge.curve = curveOf(edges[i]);
            if (const splines* spl = ED_spl(edges[i]); spl && spl->size > 0 && spl->list[0].eflag)
                edge.arrowTip = map(spl->list[0].ep);
            if (labels[i]) {
                edge.labelRect = mapCentred(ND_coord(labels[i]), measures.edgeLabels.value(i));
                // The two parts joined by a straight piece across the label.
                QList<QPointF> curve = curveOf(labelledTails[i]);
                if (!curve.isEmpty() && !edge.curve.isEmpty()) {
                    curve << curve.last() << edge.curve.first() << edge.curve.first();
                    curve.append(edge.curve.mid(1));
                    edge.curve = curve;
                }
            }
            out.edges.append(edge);
        }
        for (qsizetype i = 0; i < clusters.size(); ++i) {
            MermaidLayout::Cluster cluster{mapBox(GD_bb(clusters[i])), {}};
            if (const textlabel_t* label = GD_label(clusters[i]); label && label->set)
                cluster.titleRect = mapCentred(label->pos, measures.clusterTitles.value(i));
            out.clusters.append(cluster);
        }
        gvFreeLayout(_context, g);
    } else if (error.isEmpty()) {
        error = QStringLiteral("the layout failed");
    }
    agclose(g);
    currentError = nullptr;
    return result;
}

}  // namespace widgets
