#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "harness_detail_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/toast_recorder.h"
#include "velmora/widgets/harness/widgets/harness_detail_settings.h"

namespace {

using harness_test::HarnessDetailTest;
using testing_support::runTask;
using testing_support::ToastRecorder;
using testing_support::waitUntil;
namespace routing = velmora::harness_routing;

const routing::HarnessRoutingConflictIssue* issueOf(
    const QList<routing::HarnessRoutingConflictIssue>& issues, const char* signature) {
    for (const auto& i : issues) {
        if (routing::conflictSignature(i) == QLatin1String(signature)) return &i;
    }
    return nullptr;
}

TEST_F(HarnessDetailTest, TheSeededRulesConflictAndAReplayShowsTheContext) {
    auto state = loadedState();
    const auto issues = state->routingConflicts();
    EXPECT_EQ(issues.size(), 15);
    const auto* cover = issueOf(issues, "cover|app-v2|app-v3|50");
    ASSERT_NE(cover, nullptr);
    state->formTexts().simDeviceTags = QStringLiteral("old");
    ToastRecorder toasts;
    state->replayRoutingConflict(*cover);
    EXPECT_EQ(toasts.toasts,
              QStringList{QStringLiteral("已复现冲突上下文：app-v2=hit, app-v3=hit")});
    EXPECT_EQ(state->formTexts().simAppVersion, QStringLiteral("3.0"));
    EXPECT_EQ(state->formTexts().simChannel, QStringLiteral("stable"));
    EXPECT_TRUE(state->formTexts().simDeviceTags.isEmpty()) << "the replay's list is empty";
    EXPECT_EQ(state->activeConflictSignature(), QStringLiteral("cover|app-v2|app-v3|50"));
    ASSERT_TRUE(state->routeSimulationResult());
    EXPECT_TRUE(state->routeSimulationResult()->activeConflict);
    EXPECT_FALSE(state->routeSimulationResult()->insights.isEmpty());

    state->runRouteSimulation();
    EXPECT_FALSE(state->activeConflictSignature()) << "a plain simulation deselects";
    EXPECT_FALSE(state->routeSimulationResult()->activeConflict);

    state->formTexts().routeKey = QStringLiteral(" ");
    runTask(state->saveRoutingRule());
    EXPECT_FALSE(state->routeSimulationResult()) << "cleared also by a refused save";
}

TEST_F(HarnessDetailTest, TheSimulationUsesThePagesLanguageAndNoRulesToastsOnce) {
    auto state = loadedState();
    state->formTexts().routeKey = QStringLiteral("lang-25");
    state->formTexts().conditionExpr = QStringLiteral("languageType == 25");
    runTask(state->saveRoutingRule());
    velmora::HarnessDetailContext context;
    context.languageType = 25;
    auto other = loadedState(context);
    const auto result = other->runRouteSimulation();
    bool matched = false;
    for (const auto& t : result.traces) {
        if (t.routeKey == QStringLiteral("lang-25")) matched = t.matched;
    }
    EXPECT_TRUE(matched) << "the page's language 25, not the store's 9";

    other->setLayer(QStringLiteral("quintarel"));
    ASSERT_TRUE(waitUntil([&] { return !other->loading(); }));
    ToastRecorder toasts;
    const auto none = other->runRouteSimulation();
    EXPECT_TRUE(none.traces.isEmpty());
    EXPECT_EQ(toasts.toasts, QStringList{QStringLiteral("当前上下文没有路由规则可供模拟")});
}

TEST_F(HarnessDetailTest, TheRoutingSectionMarksConflictsAndReplaysATile) {
    velmora::HarnessDetailContext context;
    context.languageType = 9;
    velmora::HarnessDetailSettingsPage page(api, context, 9, [] {});
    page.resize(1280, 800);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return !page.state()->loading(); }));
    QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("detailSection_routing")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] { return page.state()->configDetailSection() == QStringLiteral("routing"); }));
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("routingRuleCount"))->text(),
              QStringLiteral("9 条"));
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("routingConflictBadge"))->text(),
              QStringLiteral("⚠ 15 冲突"));
    const auto tiles = page.findChildren<QPushButton*>(QStringLiteral("routingConflictTile"));
    ASSERT_EQ(tiles.size(), 12);
    QPushButton* tile = nullptr;
    for (QPushButton* t : tiles) {
        if (t->text().startsWith(QStringLiteral("[overlap] beta-or-stable <-> beta-only")))
            tile = t;
    }
    ASSERT_NE(tile, nullptr);
    ToastRecorder toasts;
    tile->click();
    ASSERT_TRUE(waitUntil([&] { return !toasts.toasts.isEmpty(); }));
    EXPECT_EQ(toasts.toasts.first(),
              QStringLiteral("已复现冲突上下文：beta-or-stable=hit, beta-only=hit"));
    EXPECT_EQ(page.findChild<QLineEdit*>(QStringLiteral("routingField_channel"))->text(),
              QStringLiteral("beta"));
    ASSERT_TRUE(waitUntil([&] {
        auto* replay = page.findChild<QLabel*>(QStringLiteral("routeResultReplay"));
        return replay && replay->isVisible();
    }));
    int starred = 0;
    for (auto* title : page.findChildren<QLabel*>(QStringLiteral("routeTraceTitle"))) {
        starred += title->text().startsWith(QStringLiteral("⭐ ")) ? 1 : 0;
    }
    EXPECT_EQ(starred, 2);
    for (auto* title : page.findChildren<QLabel*>(QStringLiteral("routeTraceTitle"))) {
        EXPECT_TRUE(title->text().contains(QStringLiteral("（优先级：")))
            << title->text().toStdString();
    }
    QStringList labels;
    for (auto* label : page.findChildren<QLabel*>()) labels << label->text();
    for (const char* shown : {"路由键", "条件表达式", "目标策略键", "应用版本", "渠道"}) {
        EXPECT_TRUE(labels.contains(QString::fromUtf8(shown))) << shown;
    }
    for (const char* key : {"routeKey", "conditionExpr", "targetPolicyKey", "appVersion"}) {
        EXPECT_FALSE(labels.contains(QString::fromUtf8(key))) << key;
    }
    int selected = 0;
    for (auto* t : page.findChildren<QPushButton*>(QStringLiteral("routingConflictTile"))) {
        selected += t->isChecked() ? 1 : 0;
    }
    EXPECT_EQ(selected, 1);
    QTest::qWait(200);
    page.grab().save(QStringLiteral("/tmp/harness_detail_routing.png"));
    QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("routeSimulate")),
                      Qt::LeftButton);
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("routeResultReplay")), nullptr);
}

}  // namespace
