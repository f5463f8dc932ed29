#include "agent_benches/creative/graph/creative_workflow_graph_validator.h"

#include <gtest/gtest.h>

#include <functional>

#include "agent_benches/creative/creative_spec_fixtures.h"
#include "agent_benches/creative/graph/creative_bench_compiler.h"

namespace agent_benches {
namespace {

using namespace creative_fixtures;

// 1000 start, 1001 text, 1002 prompt, 1003 select, 1004 summary, 1005 end.
Json workedGraph() { return CreativeBenchCompiler().compile(workedExample()).graph.value(); }

Json& node(Json& graph, int id) { return graph["nodes"][std::to_string(id)]; }
Json& chatNext(Json& graph, int id) {
    return node(graph, id)["outputs"]["chatNext"]["connections"];
}
Json& chatPre(Json& graph, int id) { return node(graph, id)["inputs"]["chatPre"]["connections"]; }
Json link(int id) { return Json::array({Json{{"node", id}, {"data", Json::object()}}}); }

CreativeWorkflowGraphValidation validated(const Json& graph) {
    return CreativeWorkflowGraphValidator().validate(graph);
}

TEST(CreativeWorkflowGraphValidatorTest, CompiledGraphIsValidInIdOrder) {
    CreativeSpec spec = everyInteractiveKind();
    spec.cards.insert(1, std::make_shared<const CreativeCard>(imageCard("picture")));
    for (const CreativeSpec& s : {workedExample(), spec, largestForm()}) {
        const Json graph = CreativeBenchCompiler().compile(s).graph.value();
        const CreativeWorkflowGraphValidation validation = validated(graph);
        ASSERT_TRUE(validation.isValid()) << validation.issues.value(0).code.toStdString() << " "
                                          << validation.issues.value(0).path.toStdString();
        QList<qint64> ids;
        for (const CreativeWorkflowNode& n : validation.orderedNodes) {
            ids.append(n.id);
            EXPECT_EQ(n.record, &graph["nodes"][std::to_string(n.id)]);
            EXPECT_EQ(n.nodeType, n.data()["nodeType"]);
        }
        QList<qint64> expected;
        for (qint64 id = 1000; id < 1000 + qint64(graph["nodes"].size()); ++id) expected.append(id);
        EXPECT_EQ(ids, expected);
        ASSERT_TRUE(validation.digest.has_value());
        EXPECT_EQ(*validation.digest, CreativeWorkflowGraphValidator::_workflowDigest(graph));
    }
}

TEST(CreativeWorkflowGraphValidatorTest, RefusesBrokenGraphs) {
    using Change = std::function<void(Json&)>;
    const struct {
        const char* name;
        Change change;
        bool valid;
        const char* path;  // of one issue that must be among them
    } cases[] = {
        {"start without inputs", [](Json& g) { node(g, 1000).erase("inputs"); }, false,
         "nodes.1000"},
        {"start with an empty chatPre port",
         [](Json& g) {
             node(g, 1000)["inputs"] = Json{{"chatPre", {{"connections", Json::array()}}}};
         },
         true, nullptr},
        {"no nodes", [](Json& g) { g["nodes"] = Json::object(); }, false, "nodes"},
        {"nodes not an object", [](Json& g) { g["nodes"] = Json::array(); }, false, "nodes"},
        {"empty id", [](Json& g) { g["id"] = ""; }, false, "id"},
        {"id not a text", [](Json& g) { g["id"] = 3; }, false, "id"},
        {"key and id apart", [](Json& g) { node(g, 1001)["id"] = 1002; }, false, "nodes.1001.id"},
        {"id a real", [](Json& g) { node(g, 1001)["id"] = 1001.0; }, false, "nodes.1001.id"},
        {"data nodeId apart", [](Json& g) { node(g, 1001)["data"]["nodeId"] = 7; }, false,
         "nodes.1001.data"},
        {"node not an object", [](Json& g) { node(g, 1001) = "text"; }, false, "nodes.1001"},
        {"unknown node type", [](Json& g) { node(g, 1001)["data"]["nodeType"] = 142; }, false,
         "nodes.1001.data.nodeType"},
        {"blank text, still registered",
         [](Json& g) {
             node(g, 1001)["data"]["text"] = "  ";
             chatNext(g, 1001) = Json::array();
         },
         false, "nodes.1001.outputs.chatNext"},
        {"two starts", [](Json& g) { node(g, 1001)["data"]["nodeType"] = 115; }, false, nullptr},
        {"second node pointing at the same successor",
         [](Json& g) { chatNext(g, 1002) = chatNext(g, 1000); }, false,
         "nodes.1002.outputs.chatNext"},
        {"branch", [](Json& g) { chatNext(g, 1001).push_back(chatNext(g, 1002)[0]); }, false,
         "nodes.1001"},
        {"malformed connection", [](Json& g) { chatNext(g, 1001)[0]["node"] = "1002"; }, false,
         "nodes.1001"},
        {"successor that does not exist",
         [](Json& g) {
             chatNext(g, 1004)[0]["node"] = 2000;
             chatPre(g, 1005) = link(2000);
         },
         false, "nodes.1004.outputs.chatNext"},
        {"cycle back to a visited node",
         [](Json& g) {
             // 1000 → 1001 → 1002 → 1003 → 1001.
             chatNext(g, 1003)[0]["node"] = 1001;
             chatPre(g, 1001).push_back(link(1003)[0]);
         },
         false, "nodes.1001"},
        {"end node not last",
         [](Json& g) {
             // 1000 → 1001 → 1005 → 1002 → 1003 → 1004.
             chatNext(g, 1001)[0]["node"] = 1005;
             chatPre(g, 1005) = link(1001);
             chatNext(g, 1005) = Json::array({Json{{"node", 1002}, {"input", "chatPre"}}});
             chatPre(g, 1002) = link(1005);
             chatNext(g, 1004) = Json::array();
         },
         false, "nodes.1005"},
        {"unreachable node",
         [](Json& g) {
             g["nodes"]["1006"] = node(g, 1001);
             g["nodes"]["1006"]["id"] = 1006;
             g["nodes"]["1006"]["data"]["nodeId"] = 1006;
         },
         false, "nodes.1006.outputs.chatNext"},
        {"select with max 2", [](Json& g) { node(g, 1003)["data"]["max"] = 2; }, false,
         "nodes.1003.data"},
        {"select without options",
         [](Json& g) { node(g, 1003)["data"]["options"] = Json::array(); }, false,
         "nodes.1003.data"},
        {"select without key", [](Json& g) { node(g, 1003)["data"].erase("key"); }, false,
         "nodes.1003.data.key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json graph = workedGraph();
        c.change(graph);
        CreativeWorkflowGraphValidation validation;
        ASSERT_NO_THROW(validation = validated(graph));
        EXPECT_EQ(validation.isValid(), c.valid);
        EXPECT_EQ(validation.digest.has_value(), c.valid);
        EXPECT_EQ(validation.orderedNodes.isEmpty(), !c.valid);
        const CreativeWorkflowGraphValidation chain =
            CreativeWorkflowGraphValidator().validateChain(graph);
        EXPECT_EQ(chain.issues, validation.issues);
        EXPECT_EQ(chain.orderedNodes.size(), validation.orderedNodes.size());
        EXPECT_FALSE(chain.digest);
        if (c.path) {
            QStringList paths;
            for (const auto& issue : validation.issues) paths.append(issue.path);
            EXPECT_TRUE(paths.contains(QLatin1String(c.path))) << paths.join(", ").toStdString();
        }
    }
}

TEST(CreativeWorkflowGraphValidatorTest, ChecksInteractiveAndImageData) {
    CreativeSpec spec = everyInteractiveKind();
    spec.cards.insert(1, std::make_shared<const CreativeCard>(imageCard("picture")));
    // 1000 start, 1001 text, 1002 image, 1004 select, 1006 multi, 1008 input, 1010 slider,
    // 1012 date.
    const Json compiledGraph = CreativeBenchCompiler().compile(spec).graph.value();
    using Change = std::function<void(Json&)>;
    const struct {
        const char* name;
        Change change;
        const char* code;
        const char* path;
    } cases[] = {
        {"image with two locks",
         [](Json& g) {
             Json& locks = node(g, 1002)["data"]["resourceLocks"];
             locks.push_back(locks[0]);
         },
         "image_invalid", "nodes.1002.data"},
        {"image without alternative text", [](Json& g) { node(g, 1002)["data"].erase("altText"); },
         "image_invalid", "nodes.1002.data"},
        {"two nodes with one key", [](Json& g) { node(g, 1006)["data"]["key"] = "mood"; },
         "data_key_invalid", "nodes.1006.data.key"},
        {"input without maxLines", [](Json& g) { node(g, 1008)["data"].erase("maxLines"); },
         "input_invalid", "nodes.1008.data"},
        {"input with a text required", [](Json& g) { node(g, 1008)["data"]["required"] = "false"; },
         "input_invalid", "nodes.1008.data"},
        {"slider with step 0", [](Json& g) { node(g, 1010)["data"]["step"] = 0; }, "slider_invalid",
         "nodes.1010.data"},
        {"slider with max below min", [](Json& g) { node(g, 1010)["data"]["max"] = -1; },
         "slider_invalid", "nodes.1010.data"},
        {"date picker with a text date type",
         [](Json& g) { node(g, 1012)["data"]["dateType"] = "2"; }, "date_picker_invalid",
         "nodes.1012.data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json graph = compiledGraph;
        c.change(graph);
        const CreativeWorkflowGraphValidation validation = validated(graph);
        ASSERT_EQ(validation.issues.size(), 1);
        EXPECT_EQ(validation.issues[0].code, c.code);
        EXPECT_EQ(validation.issues[0].path, c.path);
    }
}

TEST(CreativeWorkflowGraphValidatorTest, DigestIgnoresKeyOrderButNotValues) {
    const Json graph = workedGraph();
    Json reordered = Json::object();
    reordered["nodes"] = Json::object();
    const Json& nodes = graph["nodes"];
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        Json record = Json::object();
        const Json& original = it.value();
        for (auto m = original.rbegin(); m != original.rend(); ++m) record[m.key()] = m.value();
        reordered["nodes"][it.key()] = record;
    }
    reordered["id"] = graph["id"];
    ASSERT_NE(reordered.dump(), graph.dump());
    const QString digest = validated(graph).digest.value();
    EXPECT_EQ(validated(reordered).digest, digest);

    Json moved = graph;
    moved["nodes"]["1003"]["position"][1] = 201;
    EXPECT_NE(validated(moved).digest.value(), digest);
    EXPECT_EQ(digest, "47b3c2b8a27864c080ce28ec729689f0340c59883d06098c02e239b258f9a186");
}

TEST(CreativeWorkflowGraphValidatorTest, CanonicalJsonSortsByUtf16AndKeepsNumberKinds) {
    // U+1F600 is a surrogate pair (0xD83D …), so it sorts before U+FF01, unlike in UTF-8.
    const Json value = Json::parse(
        R"({"！":1,"😀":2,"b":[1.0,1,1e21,1.5e-7,"中文\n\"q\""],"a":{"z":null,"y":true}})");
    EXPECT_EQ(CreativeWorkflowGraphValidator::_canonicalJson(value),
              QByteArray(R"({"a":{"y":true,"z":null},"b":[1.0,1,1e+21,1.5e-7,"中文\n\"q\""],)"
                         R"("😀":2,"！":1})"));
}

TEST(CreativeWorkflowGraphValidatorTest, NeverThrowsForOddValues) {
    Json deep = workedGraph();
    Json* at = &deep["nodes"]["1001"]["position"];
    for (int i = 0; i < 200; ++i) {
        *at = Json::array({Json::array()});
        at = &(*at)[0];
    }
    for (const Json& graph : {Json::array(), Json(5), Json::object(), deep}) {
        CreativeWorkflowGraphValidation validation;
        ASSERT_NO_THROW(validation = validated(graph));
        EXPECT_FALSE(validation.isValid());
        ASSERT_NO_THROW(validation = CreativeWorkflowGraphValidator().validateChain(graph));
        EXPECT_FALSE(validation.isValid());
    }
}

}  // namespace
}  // namespace agent_benches
