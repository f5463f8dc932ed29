// The bytes the card workflow stores and compares later: the form's canonical text (saved
// locally and compared for changes), the graph sent as a cloud draft, the graph's digest, and
// the form a draft restores to. Each is pinned by its SHA-256 on forms that reach every writer
// path, so a rewrite of a writer that moves one byte fails here.
#include <gtest/gtest.h>

#include "agent_benches/creative/cloud/creative_bench_cloud_services.h"
#include "agent_benches/creative/creative_spec_fixtures.h"
#include "agent_benches/creative/graph/creative_bench_compiler.h"
#include "agent_benches/creative/graph/creative_bench_decompiler.h"
#include "agent_benches/creative/graph/creative_workflow_graph_validator.h"
#include "framework/core/utils/sha256.h"

namespace agent_benches {
namespace {

using namespace creative_fixtures;

QString storedBytesSha(const QByteArray& bytes) {
    return QString::fromLatin1(framework::Sha256::hash(bytes).toHex());
}

// Every optional member set, texts that need escapes, and slider numbers of both kinds in
// every written layout.
CreativeSpec everyMemberForm() {
    CreativeCard intro =
        textCard("intro", QStringLiteral("引号\"、反斜杠\\、换行\n、制表\t、\x01与😀"));
    intro.required = false;
    intro.dims = {QStringLiteral("a"), QStringLiteral(" ")};
    CreativeCard mood = selectCard("mood", "mood", 3, true);
    mood.clinicalMeaning = QStringLiteral("情绪\r\n");
    mood.dims = {QStringLiteral("心情"), QStringLiteral(" "), QStringLiteral("b\"")};
    CreativeCard wide = sliderCard("wide", "wide", -2.5, 1e21, 1.5e-7, 0);
    wide.slider->left = QStringLiteral("\b\f");
    CreativeCard whole = sliderCard("whole", "whole", 0, 10, 1.0, 5);
    CreativeCard end = endCard(QStringLiteral("谢谢\t"));
    CreativeSpec spec = specOf({intro, imageCard("pic"), mood, inputCard("note", "note"), wide,
                                whole, dateCard("visit", "visit"), end});
    spec.subtitle = QString();
    spec.intro = QStringLiteral("简介\u2028");
    spec.estimatedMinutes = 12;
    return spec;
}

TEST(CreativeStoredBytesTest, FormTextGraphDigestAndRestoredFormKeepTheirBytes) {
    const struct {
        const char* name;
        CreativeSpec spec;
        const char* formText;
        const char* draftText;
        const char* digest;
        const char* restoredText;
    } cases[] = {
        {"worked example", workedExample(),
         "6cdabd860673f49cf131936deb2f1163326970534997b0010fc0e13952f96555",
         "d0e1195a05e0d9884d1ee902490650a2a977878a3aba1eef9f3783e4ff6f21c4",
         "47b3c2b8a27864c080ce28ec729689f0340c59883d06098c02e239b258f9a186",
         "3b34863d3ed5c66ef91c7016a844c7f608c5583b9f541446e29fccd7841d3389"},
        {"every interactive kind", everyInteractiveKind(),
         "17624df7ca87340afcdcca3cbcce706b3d0744ddd8733fccce4dc37909af2b98",
         "c2ec086dc846ba0fa76466395928ba07200e76357c811d3312b2198792551391",
         "73fc7caf87277a1affa3ded816facdca106f11c4ce81dbe693afb43d3d931a08",
         "318860677fa141459eb5c4e6260839b95ed9b996aab20142639fd603e3e91ac9"},
        {"every member", everyMemberForm(),
         "2ebe627a6219fa02dd2454ec91982e8b411a633291283290a4ec6c56d04ac137",
         "f1a54328db20107f64854c57e5073706242611f4a0baf92dd81225aa24be47d8",
         "b0b61bfe508ca826634508d90553bc9c2afdd91142a3ebc62c5b5c1c2c87b586",
         "f44161ca7f13c2c86351fd5ea8943920354038260b8a9bd5df577222dfb30504"},
        {"largest form", largestForm(),
         "7a409d0bedeb434f8bb3c21b9d973ffd9c85b798aae90469d1d7c80917c322e2",
         "f401d3cf8d70601f9952aa3177dcd0b5989097d3efc02ad53a384504b7d125b5",
         "5250b2ebe05061c1b740e5dd6553ccea1a528c3b249e82b5671bf6747a055626",
         "9dec52f6b805307c4de28c62c85ef99a52dce74ea88cdca76a9fcc87940f8a84"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(storedBytesSha(c.spec.canonicalJson()), c.formText);
        const CreativeBenchCompilation compilation = CreativeBenchCompiler().compile(c.spec);
        ASSERT_TRUE(compilation.issues.isEmpty()) << compilation.issues.first().code.toStdString();
        const Json& graph = compilation.graph.value();
        CreativeDraftDetail draft;
        draft.metadata.name = c.spec.title;
        draft.metadata.minutes = c.spec.estimatedMinutes;
        draft.content = CreativeBenchCloudDraftService::draftContent(graph);
        EXPECT_EQ(storedBytesSha(draft.content.toUtf8()), c.draftText);
        EXPECT_EQ(CreativeWorkflowGraphValidator().validate(graph).digest, c.digest);
        EXPECT_EQ(storedBytesSha(CreativeBenchDecompiler().decode(draft).canonicalJson()),
                  c.restoredText);
    }
}

}  // namespace
}  // namespace agent_benches
