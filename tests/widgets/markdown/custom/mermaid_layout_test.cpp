#include "widgets/markdown/custom/mermaid_layout.h"

#include <gtest/gtest.h>

#include <QLineF>
#include <QRandomGenerator>
#include <algorithm>

#include "widgets/markdown/custom/mermaid_parser.h"

namespace {

using widgets::MermaidGraphviz;
using widgets::MermaidLayout;
using widgets::MermaidMeasures;
using widgets::MermaidParser;

std::optional<MermaidLayout> layoutOf(MermaidGraphviz& graphviz, const QString& source,
                                      QString& error) {
    const widgets::MermaidParse parse = MermaidParser::parse(source);
    if (!parse.graph) {
        error = parse.error;
        return std::nullopt;
    }
    return graphviz.layout(*parse.graph, MermaidMeasures::of(*parse.graph), error);
}

// Graphviz 2.42 frees edge labels twice when labelled edges cross nested clusters like these.
TEST(MermaidLayoutTest, LabelledEdgesBetweenNestedClustersLayOutWithTheirLabelsOnTheWay) {
    MermaidGraphviz graphviz;
    QString error;
    const auto layout = layoutOf(graphviz, QStringLiteral(R"(graph LR
subgraph s8 [T8]
n9 ==> n1
end
n3 -- label --> n9
subgraph s17 [T17]
subgraph s18 [T18]
n3 -.-> n8
n9 -.-> n10
n10 -.-> n1
end
end
)"),
                                 error);
    ASSERT_TRUE(layout) << error.toStdString();
    const widgets::MermaidLayout::Edge& labelled = layout->edges[1];
    ASSERT_FALSE(labelled.labelRect.isEmpty());
    ASSERT_TRUE(labelled.arrowTip.has_value());
    // The edge runs from n3 through its label to n9, as one Bézier spline.
    const QRectF from = layout->nodes[2];  // n3
    const QRectF to = layout->nodes[0];    // n9
    EXPECT_EQ((labelled.curve.size() - 1) % 3, 0);
    const QRectF around = labelled.labelRect.adjusted(-4, -4, 4, 4);
    EXPECT_EQ(std::count_if(labelled.curve.cbegin(), labelled.curve.cend(),
                            [&](QPointF p) { return around.contains(p); }),
              4)
        << "the straight piece across the label: its two ends and two control points";
    EXPECT_LT(QLineF(labelled.curve.first(), from.center()).length(), from.width());
    EXPECT_LT(QLineF(*labelled.arrowTip, to.center()).length(), to.width());
}

TEST(MermaidLayoutTest, RandomGraphsWithClustersLabelsAndLoopsAllLayOutInsideTheDiagram) {
    MermaidGraphviz graphviz;
    QRandomGenerator random(20261217);
    const char* arrows[] = {"-->", "---", "-.->", "==>", "-- t -->", "-->|label|", "-. x .->"};
    const char* directions[] = {"TD", "LR", "BT", "RL"};
    for (int round = 0; round < 300; ++round) {
        QString source = QStringLiteral("graph %1\n").arg(directions[random.bounded(4)]);
        const int nodes = 1 + random.bounded(10);
        int open = 0;
        for (int k = 0; k < 20; ++k) {
            const int r = random.bounded(10);
            if (r == 0 && open < 4) {
                source += QStringLiteral("subgraph s%1 [T%1]\n").arg(k);
                ++open;
            } else if (r == 1 && open > 0) {
                source += QStringLiteral("end\n");
                --open;
            } else {
                source += QStringLiteral("n%1 %2 n%3\n")
                              .arg(random.bounded(nodes))
                              .arg(QString::fromLatin1(arrows[random.bounded(7)]))
                              .arg(random.bounded(nodes));
            }
        }
        while (open-- > 0) source += QStringLiteral("end\n");
        QString error;
        const auto layout = layoutOf(graphviz, source, error);
        ASSERT_TRUE(layout) << error.toStdString() << "\n" << source.toStdString();
        const QRectF diagram(QPointF(), layout->size);
        for (const QRectF& node : layout->nodes)
            ASSERT_TRUE(diagram.contains(node)) << source.toStdString();
        for (const MermaidLayout::Edge& edge : layout->edges)
            ASSERT_EQ((edge.curve.size() - 1) % 3, 0) << source.toStdString();
    }
}

}  // namespace
