#include "agent_benches/creative/graph/creative_bench_compiler.h"

#include <gtest/gtest.h>

#include <QFile>

#include "agent_benches/creative/creative_spec_fixtures.h"
#include "agent_benches/creative/spec/creative_spec.h"
#include "models/engine/info/chat_flow_info.h"
#include "support/executable_paths.h"

namespace agent_benches {
namespace {

using namespace creative_fixtures;

Json compiled(const CreativeSpec& spec) {
    const CreativeBenchCompilation compilation = CreativeBenchCompiler().compile(spec);
    EXPECT_TRUE(compilation.issues.isEmpty())
        << compilation.issues.value(0).code.toStdString() << " at "
        << compilation.issues.value(0).path.toStdString();
    return compilation.graph.value_or(Json());
}

const Json& nodeAt(const Json& graph, qint64 id) { return graph["nodes"][std::to_string(id)]; }

// The data of every node of that type, in chain order.
QList<Json> dataOfType(const Json& graph, qint64 nodeType) {
    QList<Json> out;
    for (const auto& [key, node] : graph["nodes"].items()) {
        if (node["data"]["nodeType"] == nodeType) out.append(node["data"]);
    }
    return out;
}

TEST(CreativeBenchCompilerTest, WorkedExampleWritesTheGoldenGraph) {
    QFile file(testing_support::besideExecutable(CREATIVE_GOLDEN_DIR "/worked_example_graph.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Json graph = compiled(workedExample());
    EXPECT_EQ(QByteArray::fromStdString(graph.dump(2)), file.readAll().trimmed());
}

TEST(CreativeBenchCompilerTest, ChainHasConsecutiveIdsPortsAndPositions) {
    const struct {
        const char* name;
        CreativeSpec spec;
        std::size_t nodes;
    } cases[] = {
        {"worked example", workedExample(), 6},
        {"every interactive kind", everyInteractiveKind(), 2 * 5 + 1 + 3},
        {"with an image", specOf({imageCard("p"), selectCard("q", "q", 1), endCard()}), 6},
        {"largest form", largestForm(), 2 * 8 + 55 + 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Json graph = compiled(c.spec);
        EXPECT_EQ(graph["id"], kCreativeFlowGraphTag);
        ASSERT_EQ(graph["nodes"].size(), c.nodes);
        const qint64 last = 1000 + qint64(c.nodes) - 1;
        qint64 expected = 1000;
        for (const auto& [key, node] : graph["nodes"].items()) {
            EXPECT_EQ(key, std::to_string(expected));
            EXPECT_EQ(node["id"], expected);
            EXPECT_EQ(node["data"]["nodeId"], expected);
            EXPECT_EQ(node["position"], Json::array({300 * (expected - 1000), 200}));
            for (const char* port : {"cardNext", "funNext", "dataNext"}) {
                EXPECT_EQ(node["outputs"][port], Json({{"connections", Json::array()}}));
            }
            const Json& next = node["outputs"]["chatNext"]["connections"];
            if (expected == last) {
                EXPECT_TRUE(next.empty());
            } else {
                EXPECT_EQ(next, Json::array({Json{{"node", expected + 1},
                                                  {"input", "chatPre"},
                                                  {"data", Json::object()}}}));
            }
            if (expected == 1000) {
                EXPECT_EQ(node["inputs"], Json::object());
            } else {
                EXPECT_EQ(node["inputs"]["chatPre"]["connections"],
                          Json::array({Json{{"node", expected - 1}, {"data", Json::object()}}}));
            }
            ++expected;
        }
        EXPECT_EQ(nodeAt(graph, 1000)["data"]["nodeType"], 115);
        EXPECT_EQ(nodeAt(graph, last)["data"]["nodeType"], 116);
        EXPECT_EQ(nodeAt(graph, last - 1)["data"]["nodeType"], 121);
        EXPECT_EQ(compiled(c.spec), graph) << "compiling twice gives equal graphs";
    }
}

TEST(CreativeBenchCompilerTest, CardsBecomeTheirNodeData) {
    CreativeCard multi = selectCard("m", "m", 2, true);
    multi.dims = {"", "a", " ", " b "};
    multi.clinicalMeaning.reset();
    CreativeCard noPlaceholder = inputCard("i1", "i1");
    noPlaceholder.placeholder.reset();
    CreativeCard emptyPlaceholder = inputCard("i2", "i2");
    emptyPlaceholder.placeholder = QString();
    const Json graph =
        compiled(specOf({selectCard("s", "s", 1), multi, noPlaceholder, emptyPlaceholder,
                         sliderCard("r", "r", 0, 1.0, 0.1, 0), endCard("  谢谢  ")}));

    const QList<Json> selects = dataOfType(graph, 200);
    ASSERT_EQ(selects.size(), 2);
    EXPECT_EQ(selects[0]["max"], 1);
    EXPECT_EQ(selects[0]["options"][0]["type"], "single");
    EXPECT_EQ(selects[1]["max"], -1);
    EXPECT_EQ(selects[1]["options"][1], Json({{"text", "选项2"},
                                              {"value", "v2"},
                                              {"type", "multi"},
                                              {"key", "none"},
                                              {"action", "common"},
                                              {"required", false}}));
    EXPECT_EQ(selects[1]["dims"], Json::array({"a", " b "}));

    const QList<Json> inputs = dataOfType(graph, 201);
    ASSERT_EQ(inputs.size(), 2);
    EXPECT_EQ(inputs[0]["placeholder"], "请输入…");
    EXPECT_EQ(inputs[1]["placeholder"], "");
    EXPECT_EQ(inputs[0]["required"], false);
    EXPECT_EQ(inputs[0]["supports"], Json::array({1}));

    const Json slider = dataOfType(graph, 206).value(0);
    EXPECT_TRUE(slider["min"].is_number_integer());
    EXPECT_TRUE(slider["max"].is_number_float());
    EXPECT_EQ(slider["step"], 0.1);

    const Json summary = dataOfType(graph, 121).value(0);
    EXPECT_EQ(summary["text"], "睡眠情况小调查");
    ASSERT_EQ(summary["categories"].size(), 5u);
    EXPECT_EQ(summary["categories"][1]["label"], "");
    EXPECT_EQ(summary["categories"][1]["nodeId"], selects[1]["nodeId"]);
    EXPECT_EQ(dataOfType(graph, 116).value(0)["text"], "  谢谢  ");

    // The closing text's fallback is never reached through compile: a blank end card is
    // already refused by the validator.
    const CreativeBenchCompilation blankEnd =
        CreativeBenchCompiler().compile(specOf({selectCard("s", "s", 1), endCard(" ")}));
    ASSERT_EQ(blankEnd.issues.size(), 1);
    EXPECT_EQ(blankEnd.issues[0].path, "cards[1].content");
}

TEST(CreativeBenchCompilerTest, AnInvalidFormGivesIssuesAndNoGraph) {
    const CreativeBenchCompilation compilation =
        CreativeBenchCompiler().compile(specOf({textCard("t", "只有说明")}));
    EXPECT_FALSE(compilation.graph.has_value());
    ASSERT_EQ(compilation.issues.size(), 2);
    EXPECT_EQ(compilation.issues[0].code, "interactive_card_count_invalid");
    EXPECT_EQ(compilation.issues[1].code, "end_count_invalid");
}

TEST(CreativeBenchCompilerTest, GraphLoadsInTheQuestionnaireEngine) {
    CreativeSpec spec = everyInteractiveKind();
    spec.cards.insert(1, std::make_shared<const CreativeCard>(imageCard("picture")));
    const Json graph = compiled(spec);
    models::engine::ChatFlowInfo flow = models::engine::ChatFlowInfo::fromJson(graph);
    EXPECT_EQ(flow.id, kCreativeFlowGraphTag);
    EXPECT_EQ(flow.chatFlowType, 7);
    EXPECT_FALSE(flow.checkAllNodesSupported());
    EXPECT_TRUE(flow.checkAllNodesSupported({7, 121, 200, 201, 204, 206}));
    EXPECT_EQ(flow.first().id, 1000);

    QList<qint64> walked;
    QList<qint64> types;
    while (const models::engine::ChatNodeInfo* node = flow.nextChatNode()) {
        walked.append(node->id);
        types.append(node->nodeType());
    }
    EXPECT_EQ(walked, flow.nodes.ids());
    EXPECT_EQ(types, (QList<qint64>{115, 101, 7, 101, 200, 101, 200, 101, 201, 101, 206, 101, 204,
                                    121, 116}));
    EXPECT_EQ(flow.nodes.find(1002)->label, "图片");
}

}  // namespace
}  // namespace agent_benches
