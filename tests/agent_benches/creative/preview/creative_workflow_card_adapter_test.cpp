#include "agent_benches/creative/preview/creative_workflow_card_adapter.h"

#include <gtest/gtest.h>

#include "agent_benches/creative/creative_spec_fixtures.h"
#include "agent_benches/creative/graph/creative_bench_compiler.h"
#include "agent_benches/creative/preview/creative_workflow_artifact_builder.h"
#include "agent_benches/creative/preview/creative_workflow_errors.h"
#include "support/run_task.h"

namespace agent_benches {
namespace {

using namespace creative_fixtures;
using models::LocalCardAction;
using models::LocalCardKind;
using models::LocalCardMessage;
using testing_support::runTask;

// The adapter over the every-kind form, with every message it emits.
struct AdapterRun {
    std::unique_ptr<CreativeWorkflowCardAdapter> adapter;
    QList<LocalCardMessage> emitted;

    explicit AdapterRun(const Json& graph)
        : adapter(CreativeWorkflowCardAdapter::open(graph).adapter) {
        if (!adapter) return;
        QObject::connect(adapter.get(), &models::LocalCardMessageSource::messageAdded,
                         adapter.get(),
                         [this](const LocalCardMessage& message) { emitted.append(message); });
    }

    void submit(std::optional<Json> answer = std::nullopt) {
        runTask(adapter->submit(LocalCardAction{std::move(answer)}));
    }
    QString refusalOf(std::optional<Json> answer = std::nullopt) {
        try {
            submit(std::move(answer));
        } catch (const CreativeWorkflowStateError& e) {
            return e.code();
        } catch (const CreativeWorkflowArgumentError& e) {
            return QString::fromUtf8(e.what());
        }
        return QStringLiteral("accepted");
    }
    LocalCardMessage current() const { return adapter->currentMessage(); }
};

TEST(CreativeWorkflowCardAdapterTest, RunsTheFormCardByCard) {
    AdapterRun run(everyKindGraph());
    ASSERT_TRUE(run.adapter);
    EXPECT_EQ(run.current().kind, LocalCardKind::start);
    EXPECT_TRUE(run.emitted.isEmpty());

    run.submit();
    ASSERT_EQ(run.emitted.size(), 1);
    EXPECT_EQ(run.emitted[0].kind, LocalCardKind::text);
    EXPECT_EQ(run.emitted[0].text, "欢迎参加。");
    runTask(run.adapter->back());
    EXPECT_EQ(run.emitted.size(), 2);
    EXPECT_EQ(run.emitted[1].text, "欢迎参加。") << "back on the first card shows it again";

    run.submit(Json("ignored"));
    // A question's prompt is no card of its own: the question shows with its options at once,
    // and back from it passes its prompt too.
    EXPECT_EQ(run.current().kind, LocalCardKind::select);
    runTask(run.adapter->back());
    EXPECT_EQ(run.current().kind, LocalCardKind::text);
    EXPECT_EQ(run.current().text, "欢迎参加。");
    run.submit();
    const LocalCardMessage select = run.current();
    EXPECT_EQ(select.kind, LocalCardKind::select);
    EXPECT_EQ(select.key, "mood");
    EXPECT_FALSE(select.multiple);
    EXPECT_EQ(select.options.size(), 3);
    EXPECT_EQ(select.options[0], (models::LocalCardOption{"选项1", "v1"}));
    EXPECT_FALSE(select.value.has_value());
    const qsizetype before = run.emitted.size();
    EXPECT_EQ(run.refusalOf(Json("")), "select_answer_invalid");
    EXPECT_EQ(run.emitted.size(), before) << "a refused action emits nothing";
    EXPECT_EQ(run.current().kind, LocalCardKind::select);
    run.submit(Json("v2"));

    const LocalCardMessage multi = run.current();
    EXPECT_TRUE(multi.multiple);
    run.submit(Json::array({"v3", "v1"}));
    runTask(run.adapter->back());
    EXPECT_EQ(run.current().value, Json::array({"v1", "v3"}));
    run.submit(Json::array({"v3", "v1"}));

    const LocalCardMessage input = run.current();
    EXPECT_EQ(input.kind, LocalCardKind::input);
    EXPECT_EQ(input.placeholder, "写下你的想法");
    run.submit(Json(""));

    const LocalCardMessage slider = run.current();
    EXPECT_EQ(slider.kind, LocalCardKind::slider);
    EXPECT_EQ(slider.min, 0.0);
    EXPECT_EQ(slider.max, 1.0);
    EXPECT_EQ(slider.step, 0.1);
    EXPECT_EQ(slider.value, Json(0.5)) << "an untouched slider shows the node's initial value";
    // The preview card sends the shown position when the slider was not moved.
    run.submit(*slider.value);

    EXPECT_EQ(run.current().kind, LocalCardKind::date);
    EXPECT_EQ(run.refusalOf(Json("")), "date_answer_invalid");
    run.submit(Json("2026-03-01"));
    EXPECT_EQ(run.current().kind, LocalCardKind::summary);
    run.submit();
    EXPECT_EQ(run.current().kind, LocalCardKind::end);
    run.submit();

    const LocalCardMessage completed = run.current();
    EXPECT_EQ(completed.kind, LocalCardKind::completed);
    EXPECT_EQ(completed.text, "已完成");
    EXPECT_EQ(completed.answers.value("mood"), "v2");
    EXPECT_EQ(completed.answers.value("stress"), 0.5);
    EXPECT_EQ(completed.answers.size(), 5);
    EXPECT_EQ(run.refusalOf(), "creative_workflow_completed");

    runTask(run.adapter->reset());
    EXPECT_EQ(run.emitted.last().kind, LocalCardKind::start);
    EXPECT_TRUE(run.emitted.last().answers.isEmpty());
}

// A form that opens with a question shows it first, with its options, and back on it keeps it.
TEST(CreativeWorkflowCardAdapterTest, AFirstQuestionShowsWithItsOptionsAndBackKeepsIt) {
    AdapterRun run(CreativeBenchCompiler()
                       .compile(specOf({selectCard("sleep", "sleep_quality", 2), endCard()}))
                       .graph.value());
    ASSERT_TRUE(run.adapter);
    runTask(run.adapter->start());
    EXPECT_EQ(run.current().kind, LocalCardKind::select);
    EXPECT_EQ(run.current().options.size(), 2);
    runTask(run.adapter->back());
    EXPECT_EQ(run.current().kind, LocalCardKind::select);
    EXPECT_EQ(run.current().key, "sleep_quality");
    run.submit(Json("v1"));
    EXPECT_EQ(run.current().kind, LocalCardKind::summary);
}

TEST(CreativeWorkflowCardAdapterTest, DisposedAdapterRefusesEveryCall) {
    AdapterRun run(everyKindGraph());
    run.submit();
    run.adapter->dispose();
    run.adapter->dispose();
    EXPECT_EQ(run.refusalOf(), "creative_workflow_card_adapter_disposed");
    EXPECT_THROW(runTask(run.adapter->back()), CreativeWorkflowStateError);
    EXPECT_THROW(runTask(run.adapter->reset()), CreativeWorkflowStateError);
    EXPECT_THROW(runTask(run.adapter->start()), CreativeWorkflowStateError);
    EXPECT_EQ(run.emitted.size(), 1);
}

TEST(CreativeWorkflowCardAdapterTest, InvalidGraphsAndImagesAreNotPreviewed) {
    Json broken = everyKindGraph();
    broken["nodes"].erase("1005");
    EXPECT_FALSE(CreativeWorkflowCardAdapter::open(broken).adapter);

    CreativeSpec withImage = everyInteractiveKind();
    withImage.cards.insert(1, std::make_shared<const CreativeCard>(imageCard("picture")));
    AdapterRun run(CreativeBenchCompiler().compile(withImage).graph.value());
    run.submit();
    EXPECT_EQ(run.refusalOf(), "creative_asset.not_resolved");
    EXPECT_EQ(run.emitted.size(), 1);
}

TEST(CreativeWorkflowArtifactBuilderTest, OnlyGraphsThatPassBothChecksAreBuilt) {
    const CreativeWorkflowArtifactBuildResult built =
        CreativeWorkflowArtifactBuilder().build(workedExample(), 3);
    ASSERT_TRUE(built.artifact.has_value());
    EXPECT_FALSE(built.code.has_value());
    EXPECT_EQ(built.artifact->revision, 3);
    EXPECT_EQ(built.artifact->graph, CreativeBenchCompiler().compile(workedExample()).graph);

    const CreativeWorkflowArtifactBuildResult rejected =
        CreativeWorkflowArtifactBuilder().build(specOf({textCard("t", "说明")}), 1);
    EXPECT_FALSE(rejected.artifact.has_value());
    EXPECT_EQ(rejected.code, "creative_bench.preview_compile_rejected");
}

}  // namespace
}  // namespace agent_benches
