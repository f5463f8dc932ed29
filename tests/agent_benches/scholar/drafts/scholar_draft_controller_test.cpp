#include "agent_benches/scholar/drafts/scholar_draft_controller.h"

#include <gtest/gtest.h>

#include "framework/core/errors.h"
#include "support/run_task.h"

namespace agent_benches {
namespace {

using testing_support::runTask;

ScholarDraftRef draftTitled(const QString& title) {
    auto draft = std::make_shared<ScholarArtifactDraft>();
    draft->artifactType = "analysis_report";
    draft->title = title;
    draft->content = "# same";
    return draft;
}

TEST(ScholarDraftController, HoldsDraftsByIdentityAndNotifiesOverACopyOfItsListeners) {
    ScholarDraftController controller;
    QStringList calls;
    ScholarDraftController::ListenerId second = 0;
    const auto first = controller.addListener([&] {
        calls.append("first");
        controller.removeListener(second);  // still called in this notification
    });
    second = controller.addListener([&] { calls.append("second"); });
    int changedSignals = 0;
    QObject::connect(&controller, &ScholarDraftController::changed, [&] { ++changedSignals; });

    const ScholarDraftRef a = draftTitled("a");
    const ScholarDraftRef b = draftTitled("a");  // equal content, another draft
    runTask(controller.open(a));
    EXPECT_EQ(calls, QStringList({"first", "second"}));
    runTask(controller.open(b));
    EXPECT_EQ(calls, QStringList({"first", "second", "first"}));
    EXPECT_EQ(controller.latest(), b);
    EXPECT_EQ(controller.draftCount(), 2);

    controller.markSaved(a, "outputs/reports/a.md");
    EXPECT_EQ(controller.savedPathFor(a), "outputs/reports/a.md");
    EXPECT_FALSE(controller.savedPathFor(b));
    EXPECT_EQ(calls.size(), 4);
    EXPECT_EQ(changedSignals, 3);

    controller.removeListener(first);
    controller.dispose();
    try {
        runTask(controller.open(draftTitled("c")));
        ADD_FAILURE() << "opened after dispose";
    } catch (const framework::StateError& e) {
        EXPECT_STREQ(e.what(), "scholar_bench.draft_controller_disposed");
    }
    controller.markSaved(b, "outputs/reports/b.md");
    EXPECT_FALSE(controller.savedPathFor(b));
    EXPECT_EQ(controller.draftCount(), 2);
    EXPECT_EQ(calls.size(), 4);
}

}  // namespace
}  // namespace agent_benches
