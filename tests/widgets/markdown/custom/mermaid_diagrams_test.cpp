#include "widgets/markdown/custom/mermaid_diagrams.h"

#include <gtest/gtest.h>

#include <QLineF>
#include <QPainter>
#include <QSignalSpy>

#include "framework/theme/app_theme.h"
#include "picture_output.h"
#include "support/run_task.h"
#include "widgets/markdown/custom/mermaid_painter.h"
#include "widgets/markdown/gpt_markdown_theme_data.h"

namespace {

using testing_support::waitUntil;
using widgets::MermaidDiagram;
using widgets::MermaidDiagrams;
using widgets::MermaidLayout;
using widgets::MermaidPainter;

const QString kFlowchart = QStringLiteral(
    "flowchart TD\n"
    "    A[收到问卷] --> B{数据完整?}\n"
    "    B -->|是| C(进入分析)\n"
    "    B -- 否 --> D([退回补录])\n"
    "    D -.-> A\n"
    "    subgraph 分析\n"
    "        C ==> E[[统计模型]] --- F((报告))\n"
    "    end\n");

std::shared_ptr<const MermaidDiagram> laidOut(MermaidDiagrams& diagrams, const QString& source) {
    std::shared_ptr<const MermaidDiagram> diagram;
    waitUntil([&] { return (diagram = diagrams.diagram(source)) != nullptr; },
              std::chrono::seconds(20));
    return diagram;
}

widgets::MermaidStyle lightStyle() {
    framework::AppTheme::instance().install(framework::Brightness::Light);
    return widgets::MermaidStyle::of(widgets::GptMarkdownTheme::of(),
                                     framework::AppTheme::tokens());
}

TEST(MermaidDiagramsTest, AFlowchartIsLaidOutOnTheWorkerAndPainted) {
    MermaidDiagrams diagrams;
    QSignalSpy ready(&diagrams, &MermaidDiagrams::diagramReady);
    EXPECT_EQ(diagrams.diagram(kFlowchart), nullptr) << "laid out later, off the UI thread";
    const auto diagram = laidOut(diagrams, kFlowchart);
    ASSERT_TRUE(diagram && diagram->layout) << diagram->error.toStdString();
    EXPECT_EQ(ready.size(), 1);
    const MermaidLayout& layout = *diagram->layout;
    ASSERT_EQ(layout.nodes.size(), 6);
    ASSERT_EQ(layout.edges.size(), 6);
    ASSERT_EQ(layout.clusters.size(), 1);

    // Top-down: each edge's target lies below its source except the one back to the start;
    // every node and the cluster sit inside the padded diagram.
    EXPECT_LT(layout.nodes[0].center().y(), layout.nodes[1].center().y());
    EXPECT_LT(layout.nodes[1].center().y(), layout.nodes[2].center().y());
    const QRectF inside(QPointF(MermaidLayout::padding, MermaidLayout::padding),
                        layout.size - QSizeF(2, 2) * MermaidLayout::padding);
    for (const QRectF& node : layout.nodes)
        EXPECT_TRUE(inside.adjusted(-1, -1, 1, 1).contains(node));
    EXPECT_TRUE(layout.clusters[0].rect.contains(layout.nodes[2]));
    EXPECT_TRUE(layout.clusters[0].rect.contains(layout.nodes[5]));
    EXPECT_FALSE(layout.clusters[0].rect.contains(layout.nodes[0]));
    // Arrows end at their target's outline; the plain link has none; labels are placed.
    ASSERT_TRUE(layout.edges[0].arrowTip.has_value());
    EXPECT_LT(QLineF(*layout.edges[0].arrowTip, layout.nodes[1].center()).length(),
              layout.nodes[1].height());
    EXPECT_FALSE(layout.edges[5].arrowTip.has_value());
    EXPECT_FALSE(layout.edges[1].labelRect.isEmpty());
    EXPECT_FALSE(layout.edges[2].labelRect.isEmpty());
    EXPECT_TRUE(layout.edges[0].labelRect.isEmpty());
    // Node spacing: two nodes of one rank are at least 50 apart.
    EXPECT_GE(layout.nodes[2].top() - layout.nodes[1].bottom(), MermaidLayout::spacing - 1);

    // Painted at its own size on the code background, node fills in the primary container.
    const widgets::MermaidStyle style = lightStyle();
    QImage image(layout.size.toSize(), QImage::Format_RGB32);
    image.fill(style.background);
    QPainter painter(&image);
    MermaidPainter::paint(painter, QRectF(QPointF(), layout.size), layout, style);
    painter.end();
    testing_support::savePicture(image, QStringLiteral("mermaid_flowchart"));
    const QRectF start = layout.nodes[0];
    EXPECT_EQ(image.pixelColor((start.topLeft() + QPointF(4, start.height() / 2)).toPoint()),
              style.nodeFill);
    EXPECT_EQ(image.pixelColor(2, 2), style.background);

    // Into half the width: everything at half the size.
    QImage half((layout.size / 2).toSize(), QImage::Format_RGB32);
    half.fill(style.background);
    QPainter halfPainter(&half);
    MermaidPainter::paint(halfPainter, QRectF(QPointF(), layout.size / 2), layout, style);
    halfPainter.end();
    EXPECT_EQ(half.pixelColor((start.center() / 2 + QPointF(-start.width() / 4 + 3, 0)).toPoint()),
              style.nodeFill);
}

TEST(MermaidDiagramsTest, OtherDiagramsAndSyntaxErrorsAreAnsweredAtOnceWithoutALayout) {
    MermaidDiagrams diagrams;
    QSignalSpy ready(&diagrams, &MermaidDiagrams::diagramReady);
    for (const QString& source :
         {QStringLiteral("sequenceDiagram\n  Alice->>Bob: Hello\n  Bob-->>Alice: Hi"),
          QStringLiteral("graph TD\nA[unclosed --> B")}) {
        const auto diagram = diagrams.diagram(source);
        ASSERT_TRUE(diagram) << "the fallback is known without the worker";
        EXPECT_FALSE(diagram->layout.has_value());
        EXPECT_FALSE(diagram->error.isEmpty());
        EXPECT_EQ(diagrams.diagram(source), diagram) << "cached";
    }
    EXPECT_EQ(ready.size(), 0);
}

TEST(MermaidDiagramsTest, ALayoutIsCachedPerSource) {
    MermaidDiagrams diagrams;
    QSignalSpy ready(&diagrams, &MermaidDiagrams::diagramReady);
    const QString source = QStringLiteral("graph TD\nA-->B");
    EXPECT_EQ(diagrams.diagram(source), nullptr);
    EXPECT_EQ(diagrams.diagram(source), nullptr) << "asked twice, laid out once";
    const auto diagram = laidOut(diagrams, source);
    ASSERT_TRUE(diagram && diagram->layout);
    EXPECT_EQ(diagrams.diagram(source), diagram);
    EXPECT_EQ(ready.size(), 1);
}

}  // namespace
