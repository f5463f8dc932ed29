#include "widgets/markdown/custom/mermaid_parser.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using widgets::MermaidDirection;
using widgets::MermaidGraph;
using widgets::MermaidParser;
using widgets::MermaidShape;
using widgets::MermaidStroke;

QString shapeName(MermaidShape shape) {
    switch (shape) {
        case MermaidShape::Rectangle:
            return "rect";
        case MermaidShape::Rounded:
            return "round";
        case MermaidShape::Circle:
            return "circle";
        case MermaidShape::Diamond:
            return "diamond";
        case MermaidShape::Subroutine:
            return "sub";
        case MermaidShape::Stadium:
            return "stadium";
        case MermaidShape::Asymmetric:
            return "flag";
    }
    return {};
}

QString directionName(MermaidDirection d) {
    switch (d) {
        case MermaidDirection::TopDown:
            return "TD";
        case MermaidDirection::BottomUp:
            return "BT";
        case MermaidDirection::LeftRight:
            return "LR";
        case MermaidDirection::RightLeft:
            return "RL";
    }
    return {};
}

// "TD; A rect 'Start' in 0; A->B 'yes'; cluster 0 'Title' in -1": the whole graph on one line.
QString dump(const MermaidGraph& g) {
    QStringList parts{directionName(g.direction)};
    for (const auto& n : g.nodes) {
        QString s = QStringLiteral("%1 %2 '%3'").arg(n.id, shapeName(n.shape), n.label);
        if (n.cluster >= 0) s += QStringLiteral(" in %1").arg(n.cluster);
        parts << s;
    }
    for (const auto& e : g.edges) {
        const QString stroke = e.stroke == MermaidStroke::Dotted  ? "."
                               : e.stroke == MermaidStroke::Thick ? "="
                                                                  : "-";
        QString s = g.nodes[e.from].id + stroke + (e.arrow ? ">" : "") + g.nodes[e.to].id;
        if (!e.label.isEmpty()) s += QStringLiteral(" '%1'").arg(e.label);
        parts << s;
    }
    for (const auto& c : g.clusters)
        parts << QStringLiteral("cluster %1 '%2' in %3").arg(c.id, c.title).arg(c.parent);
    return parts.join(QStringLiteral("; "));
}

struct ParseCase {
    const char* description;
    const char* source;
    const char* expected;  // the dump, or "error: <part of the message>"
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.description; }

class MermaidParserTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(MermaidParserTest, ReadsTheFlowchartSubset) {
    const ParseCase& c = GetParam();
    const widgets::MermaidParse parse = MermaidParser::parse(QString::fromUtf8(c.source));
    const QString expected = QString::fromUtf8(c.expected);
    if (expected.startsWith(QStringLiteral("error: "))) {
        ASSERT_FALSE(parse.graph.has_value()) << dump(*parse.graph).toStdString();
        EXPECT_TRUE(parse.error.contains(expected.mid(7))) << parse.error.toStdString();
    } else {
        ASSERT_TRUE(parse.graph.has_value()) << parse.error.toStdString();
        EXPECT_EQ(dump(*parse.graph), expected);
    }
}

const ParseCase kCases[] = {
    {"graph with a direction", "graph LR\nA-->B", "LR; A rect 'A'; B rect 'B'; A->B"},
    {"flowchart without a direction is top-down", "flowchart\nA --- B",
     "TD; A rect 'A'; B rect 'B'; A-B"},
    {"every direction word", "graph RL\nA", "RL; A rect 'A'"},
    {"bottom-up", "graph BT;A", "BT; A rect 'A'"},
    {"TB means top-down", "flowchart TB\nA", "TD; A rect 'A'"},
    {"all shapes",
     "graph TD\na[rect]\nb(round)\nc((circle))\nd{diamond}\ne[[sub]]\nf([stadium])\ng>flag]",
     "TD; a rect 'rect'; b round 'round'; c circle 'circle'; d diamond 'diamond'; e sub 'sub'; "
     "f stadium 'stadium'; g flag 'flag'"},
    {"a quoted label holds brackets", "graph TD\nA[\"a (b) [c]\"] --> B(\"x; y\")",
     "TD; A rect 'a (b) [c]'; B round 'x; y'; A->B"},
    {"edge kinds", "graph TD\nA-->B\nA---C\nA-.->D\nA==>E\nA-.-F\nA===G\nA---->H",
     "TD; A rect 'A'; B rect 'B'; C rect 'C'; D rect 'D'; E rect 'E'; F rect 'F'; G rect 'G'; "
     "H rect 'H'; A->B; A-C; A.>D; A=>E; A.F; A=G; A->H"},
    {"pipe labels", "graph TD\nA -->|yes| B\nA -.->|\"no\"| C",
     "TD; A rect 'A'; B rect 'B'; C rect 'C'; A->B 'yes'; A.>C 'no'"},
    {"labels inside the arrow", "graph TD\nA -- go on --> B\nA -. maybe .-> C\nA == sure ==> D",
     "TD; A rect 'A'; B rect 'B'; C rect 'C'; D rect 'D'; A->B 'go on'; A.>C 'maybe'; "
     "A=>D 'sure'"},
    {"a chain", "graph LR\nA --> B --> C", "LR; A rect 'A'; B rect 'B'; C rect 'C'; A->B; B->C"},
    {"& groups link each to each", "graph TD\nA & B --> C & D",
     "TD; A rect 'A'; B rect 'B'; C rect 'C'; D rect 'D'; A->C; A->D; B->C; B->D"},
    {"a later definition sets the label", "graph TD\nA --> B\nB{Ok?}",
     "TD; A rect 'A'; B diamond 'Ok?'; A->B"},
    {"subgraphs nest and own the nodes first named in them",
     "graph TD\nsubgraph one [First]\nA-->B\nsubgraph two\nC\nend\nend\nB-->C\nD",
     "TD; A rect 'A' in 0; B rect 'B' in 0; C rect 'C' in 1; D rect 'D'; A->B; B->C; "
     "cluster one 'First' in -1; cluster two 'two' in 0"},
    {"a quoted subgraph title", "graph TD\nsubgraph \"A title\"\nX\nend",
     "TD; X rect 'X' in 0; cluster subgraph0 'A title' in -1"},
    {"comments, semicolons and ignored statements",
     "%% a comment\ngraph TD;\nA-->B;B-->C\nstyle A fill:#f9f\nclassDef c fill:#fff\n"
     "class A c\nlinkStyle 0 stroke:#f00\nclick A callback\n%% end",
     "TD; A rect 'A'; B rect 'B'; C rect 'C'; A->B; B->C"},
    {"a class after a node is ignored", "graph TD\nA[x]:::warn --> B",
     "TD; A rect 'x'; B rect 'B'; A->B"},
    {"CJK ids and labels", "graph TD\n开始[开始] --> 结束",
     "TD; 开始 rect '开始'; 结束 rect '结束'; 开始->结束"},
    {"a sequence diagram is no flowchart", "sequenceDiagram\nA->>B: hi", "error: not a flowchart"},
    {"a pie chart is no flowchart", "pie\n\"a\": 1", "error: not a flowchart"},
    {"an empty source", "  \n%% only a comment\n", "error: an empty diagram"},
    {"an unknown direction", "graph XY\nA", "error: an unknown direction"},
    {"an unclosed shape", "graph TD\nA[open --> B", "error: an unclosed shape"},
    {"a shape outside the subset", "graph TD\nA[(db)]", "error: a shape this view does not draw"},
    {"a hexagon", "graph TD\nA{{hex}}", "error: a shape this view does not draw"},
    {"an arrow outside the subset", "graph TD\nA <--> B", "error: an arrow expected"},
    {"a dangling arrow", "graph TD\nA -->", "error: a node id expected"},
    {"end without a subgraph", "graph TD\nend", "error: without a subgraph"},
    {"a subgraph left open", "graph TD\nsubgraph s\nA", "error: without \"end\""},
    {"an unclosed edge label", "graph TD\nA -->|yes B", "error: an unclosed edge label"},
};

INSTANTIATE_TEST_SUITE_P(Cases, MermaidParserTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ParseCase>& info) {
                             std::string name;
                             for (const char* p = info.param.description; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(MermaidParserLimits, AGraphOverTheNodeLimitIsAnError) {
    QString source = QStringLiteral("graph TD\n");
    for (int i = 0; i <= MermaidParser::maxNodes; ++i) source += QStringLiteral("n%1\n").arg(i);
    const widgets::MermaidParse parse = MermaidParser::parse(source);
    EXPECT_FALSE(parse.graph.has_value());
    EXPECT_TRUE(parse.error.contains(QStringLiteral("nodes")));
}

TEST(MermaidParserLimits, SubgraphsNestedPastTheLimitAreAnError) {
    QString source = QStringLiteral("graph TD\n");
    for (int i = 0; i <= MermaidParser::maxClusterDepth; ++i)
        source += QStringLiteral("subgraph s%1\n").arg(i);
    source += QStringLiteral("A\n");
    for (int i = 0; i <= MermaidParser::maxClusterDepth; ++i) source += QStringLiteral("end\n");
    EXPECT_FALSE(MermaidParser::parse(source).graph.has_value());
}

}  // namespace
