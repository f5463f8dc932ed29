#include "agent_benches/creative/graph/creative_bench_decompiler.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <functional>

#include "agent_benches/creative/cloud/creative_bench_cloud_services.h"
#include "agent_benches/creative/creative_spec_fixtures.h"

namespace agent_benches {
namespace {

using namespace creative_fixtures;

Json graphOf(const CreativeSpec& spec) { return *CreativeBenchCompiler().compile(spec).graph; }

// The cloud draft the bench saves for `spec`.
CreativeDraftDetail draftOf(const CreativeSpec& spec, const Json& graph) {
    CreativeDraftDetail draft;
    draft.draftId = QStringLiteral("7");
    draft.metadata = {
        spec.title, spec.subtitle, spec.intro, std::nullopt, spec.estimatedMinutes, std::nullopt,
        {}};
    draft.content = CreativeBenchCloudDraftService::draftContent(graph);
    draft.status = 2;
    return draft;
}

QString codeOf(const CreativeDraftDetail& draft) {
    try {
        CreativeBenchDecompiler().decode(draft);
    } catch (const CreativeBenchDecompilationException& e) {
        return e.code();
    }
    return QStringLiteral("<decoded>");
}

CreativeSpec withImage() {
    return specOf(
        {textCard("intro", "请看图。"), imageCard("pic"), inputCard("q", "note"), endCard()});
}

TEST(CreativeBenchDecompilerTest, ASavedFormComesBackAndCompilesToTheSameGraph) {
    const struct {
        const char* what;
        CreativeSpec spec;
    } cases[] = {
        {"the worked example", workedExample()},
        {"every interactive kind", everyInteractiveKind()},
        {"an image", withImage()},
        {"the largest form", largestForm()},
    };
    for (const auto& c : cases) {
        const Json graph = graphOf(c.spec);
        const CreativeSpec back = CreativeBenchDecompiler().decode(draftOf(c.spec, graph));
        EXPECT_TRUE(CreativeBenchDecompiler::_deepEquals(graphOf(back), graph)) << c.what;
        EXPECT_EQ(back.title, c.spec.title) << c.what;
        EXPECT_EQ(back.scenario, "research") << c.what;
        EXPECT_EQ(back.intent, "cloud-draft") << c.what;
        EXPECT_EQ(back.safety.riskLevel, "LOW") << c.what;
        EXPECT_EQ(back.cards.size(), c.spec.cards.size()) << c.what;
        for (const CreativeCardPtr& card : back.cards) {
            EXPECT_TRUE(
                card->cardKey.contains(QRegularExpression("^(text|image|end|field)-1\\d{3}$")))
                << c.what << ": " << card->cardKey.toStdString();
        }
    }
}

TEST(CreativeBenchDecompilerTest, RebuildsEachCardKindFromItsNode) {
    const CreativeSpec spec = everyInteractiveKind();
    CreativeDraftDetail draft = draftOf(spec, graphOf(spec));
    draft.metadata.minutes.reset();
    const CreativeSpec back = CreativeBenchDecompiler().decode(draft);
    EXPECT_EQ(back.estimatedMinutes, 1) << "metadata without minutes";
    QList<CreativeCardKind> kinds;
    for (const CreativeCardPtr& card : back.cards) kinds.append(card->kind);
    QList<CreativeCardKind> expected;
    for (const CreativeCardPtr& card : spec.cards) expected.append(card->kind);
    EXPECT_EQ(kinds, expected) << "max -1 gives a multiple select";
    for (qsizetype i = 0; i < spec.cards.size(); ++i) {
        const CreativeCard& was = *spec.cards[i];
        const CreativeCard& is = *back.cards[i];
        EXPECT_EQ(is.dataKey, was.dataKey) << i;
        EXPECT_EQ(is.options, was.options) << i;
        EXPECT_EQ(is.slider, was.slider) << i;
        EXPECT_EQ(is.datePicker, was.datePicker) << i;
        EXPECT_EQ(is.required, was.required) << i;
        EXPECT_EQ(is.clinicalMeaning, was.clinicalMeaning) << i;
    }
}

TEST(CreativeBenchDecompilerTest, RefusesWhatItCannotRestore) {
    const CreativeSpec spec = everyInteractiveKind();
    const Json graph = graphOf(spec);
    const auto edited = [&](const std::function<void(Json&)>& edit) {
        Json g = graph;
        edit(g);
        return draftOf(spec, g);
    };
    CreativeDraftDetail renamed = draftOf(spec, graph);
    renamed.metadata.name = QStringLiteral("改过的名字");
    CreativeDraftDetail notJson = draftOf(spec, graph);
    notJson.content = QStringLiteral("{\"id\":");
    CreativeDraftDetail list = draftOf(spec, graph);
    list.content = QStringLiteral("[]");

    const struct {
        const char* what;
        CreativeDraftDetail draft;
        const char* code;
    } cases[] = {
        {"text that is no JSON", notJson, "creative_bench.decompile.json_invalid"},
        {"a list", list, "creative_bench.decompile.workflow_invalid"},
        {"another tag", edited([](Json& g) { g["id"] = "other@v1"; }),
         "creative_bench.decompile.protocol_unsupported"},
        {"no tag", edited([](Json& g) { g.erase("id"); }),
         "creative_bench.decompile.protocol_unsupported"},
        {"a second start node", edited([](Json& g) {
             Json start = g["nodes"]["1000"];
             start["id"] = 2000;
             start["data"]["nodeId"] = 2000;
             g["nodes"]["2000"] = start;
         }),
         "creative_bench.decompile.graph_invalid"},
        {"no nodes", edited([](Json& g) { g.erase("nodes"); }),
         "creative_bench.decompile.graph_invalid"},
        {"a renamed draft", renamed, "creative_bench.decompile.not_canonical"},
        {"a moved node", edited([](Json& g) { g["nodes"]["1001"]["position"][1] = 250; }),
         "creative_bench.decompile.not_canonical"},
        {"a prompt unlike its select",
         edited([](Json& g) { g["nodes"]["1002"]["data"]["text"] = "另一段话"; }),
         "creative_bench.decompile.not_canonical"},
        {"a member the compiler never writes",
         edited([](Json& g) { g["nodes"]["1001"]["data"]["extra"] = 1; }),
         "creative_bench.decompile.not_canonical"},
    };
    for (const auto& c : cases) EXPECT_EQ(codeOf(c.draft), c.code) << c.what;
}

TEST(CreativeBenchDecompilerTest, MalformedMembersTheValidatorSkipsAreTypeErrors) {
    const CreativeSpec spec = everyInteractiveKind();
    Json graph = graphOf(spec);
    graph["nodes"]["1003"]["data"]["dims"] = Json::array({3});
    EXPECT_THROW(CreativeBenchDecompiler().decode(draftOf(spec, graph)),
                 framework::JsonDecodeError);
}

TEST(CreativeBenchDecompilerTest, DeepEqualsIgnoresKeyOrderAndNumberKinds) {
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {R"({"a":1,"b":[1,2]})", R"({"b":[1,2],"a":1})", true},
        {R"({"a":1,"b":2,"c":3})", R"({"a":1,"c":3,"b":2})", true},
        {R"({"a":{"x":1,"y":2},"b":0})", R"({"a":{"y":2,"x":1},"b":0})", true},
        {R"({"a":1,"b":2})", R"({"a":1,"c":2})", false},
        {R"({"a":1,"b":2})", R"({"b":1,"a":2})", false},
        {R"({"a":1})", R"({"a":1.0})", true},
        {R"([1,2])", R"([2,1])", false},
        {R"({"a":1})", R"({"a":"1"})", false},
        {R"({"a":null})", R"({})", false},
        {R"({"a":1.5})", R"({"a":1})", false},
        {R"(-1)", R"(18446744073709551615)", false},
        {R"(true)", R"(1)", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CreativeBenchDecompiler::_deepEquals(framework::json::parse(QByteArray(c.a)),
                                                       framework::json::parse(QByteArray(c.b))),
                  c.equal)
            << c.a << " against " << c.b;
    }
}

}  // namespace
}  // namespace agent_benches
