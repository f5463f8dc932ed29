#include <gtest/gtest.h>

#include <QObject>
#include <QPointer>

#include "devserver/http_types.h"
#include "harness_console_fixture.h"
#include "models/api/harness_api.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/toast_recorder.h"
#include "velmora/widgets/harness/harness_clone_language.h"
#include "velmora/widgets/harness/harness_settings_panel_state.h"

namespace {

using harness_test::HarnessConsoleTest;
using testing_support::runTask;

// A language clone makes dozens of requests one after another: a sanitized run on a loaded
// machine takes longer than the default limit.
template <class T>
T runTaskLong(QCoro::Task<T> task) {
    return runTask(std::move(task), std::chrono::seconds(90));
}
using testing_support::waitUntil;
using velmora::CloneLanguageProgress;
using velmora::ClonePhase;
using velmora::HarnessConsoleTab;
using velmora::HarnessGlobalOverviewRow;
using velmora::HarnessSettingsPanelState;

const HarnessGlobalOverviewRow* rowOf(const QList<HarnessGlobalOverviewRow>& rows, int product,
                                      const char* layer, const char* platform,
                                      const char* profile) {
    for (const HarnessGlobalOverviewRow& row : rows) {
        if (row.product == product && row.layer == QLatin1String(layer) &&
            row.clientPlatform == QLatin1String(platform) &&
            row.executionProfile == QLatin1String(profile)) {
            return &row;
        }
    }
    return nullptr;
}

TEST_F(HarnessConsoleTest, OverviewPublishesEachPairSortedWithItsHealth) {
    HarnessSettingsPanelState state(api, 1, 9);
    int published = 0;
    QObject::connect(&state, &HarnessSettingsPanelState::overviewChanged, &state,
                     [&published] { ++published; });
    runTask(state.loadGlobalOverviewData());
    EXPECT_EQ(published, 10) << "the reset, then once per pair";
    EXPECT_EQ(state.overviewPairsLoaded(), 9);
    EXPECT_EQ(state.overviewPairsInLoad(), 9);
    const auto& rows = state.overviewRows();
    ASSERT_EQ(rows.size(), 36);
    EXPECT_EQ(rows.front().layer, QStringLiteral("dravonis")) << "layers in text order";
    EXPECT_EQ(rows.back().product, 3);
    const struct {
        int product;
        const char* layer;
        const char* health;
    } expected[] = {{1, "velmora", "good"},
                    {1, "dravonis", "warning"},
                    {2, "velmora", "risk"},
                    {3, "dravonis", "warning"},
                    {1, "quintarel", "unconfigured"}};
    for (const auto& e : expected) {
        for (const char* platform : {"desktop", "mobile"}) {
            const HarnessGlobalOverviewRow* row = rowOf(rows, e.product, e.layer, platform, "lite");
            ASSERT_TRUE(row) << e.product << e.layer;
            EXPECT_EQ(velmora::resolveOverviewHealth(*row), QString::fromLatin1(e.health))
                << e.product << " " << e.layer << " " << platform;
        }
    }
    const HarnessGlobalOverviewRow* first = rowOf(rows, 1, "velmora", "desktop", "full");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->namespaceCount, 1);
    EXPECT_EQ(first->agentPolicyCount, 1);
    EXPECT_EQ(first->releaseCount, 20) << "18 seeded lines, the published seed and the draft";
    EXPECT_EQ(first->languageCount, 7);
    EXPECT_EQ(first->latestManifestVersion, QStringLiteral("2026.02.1-draft"));
    EXPECT_EQ(rowOf(rows, 2, "velmora", "mobile", "full")->riskyPolicyCount, 1);
    EXPECT_EQ(lastBody("queryHarnessGlobalNamespaces")["pageSize"], 1);
    EXPECT_EQ(lastBody("queryHarnessGlobalReleases")["pageSize"], 50);
    EXPECT_TRUE(lastBody("queryHarnessGlobalPolicies")["languageType"].is_null())
        << "the overview counts every language";
}

TEST_F(HarnessConsoleTest, AFailingOverviewKeepsItsPairsAndIsReported) {
    failWith("queryHarnessGlobalRoutingRules", QStringLiteral("规则服务不可用"), 2);
    testing_support::ToastRecorder toasts;
    HarnessSettingsPanelState state(api, 1, 9);
    runTask(state.refresh(HarnessConsoleTab::overview));
    EXPECT_EQ(state.overviewPairsLoaded(), 2);
    EXPECT_EQ(state.overviewRows().size(), 8);
    EXPECT_EQ(state.errorText(), QStringLiteral("规则服务不可用"));
    EXPECT_EQ(toasts.toasts, QStringList{QStringLiteral("加载失败: 规则服务不可用")});
    EXPECT_FALSE(state.loading());
}

TEST_F(HarnessConsoleTest, LoadingLastsUntilTheLastOverlappingLoadEnds) {
    server->queueDelays(QStringLiteral("/workbench/queryHarnessGlobalNamespaces"), {600});
    HarnessSettingsPanelState state(api, 1, 9);
    QCoro::Task<> overview = state.refresh(HarnessConsoleTab::overview);
    QCoro::Task<> releases = state.refresh(HarnessConsoleTab::releaseCenter);
    EXPECT_TRUE(state.loading());
    runTask(std::move(releases));
    ASSERT_TRUE(state.releasePage());
    EXPECT_TRUE(state.loading()) << "the overview still runs";
    runTask(std::move(overview));
    EXPECT_FALSE(state.loading());
}

TEST_F(HarnessConsoleTest, AnOverviewWhoseConsoleWentKeepsQueryingButPublishesNothing) {
    auto* state = new HarnessSettingsPanelState(api, 1, 9);
    QCoro::Task<> load = state->loadGlobalOverviewData();
    delete state;
    runTask(std::move(load));
    EXPECT_EQ(requestCount("queryHarnessGlobalRoutingRules"), 9);
}

TEST_F(HarnessConsoleTest, ReleaseListOfTheContextIsOnePageOfAHundred) {
    HarnessSettingsPanelState state(api, 1, 9);
    runTask(state.loadReleaseData());
    ASSERT_TRUE(state.releasePage());
    EXPECT_EQ(state.releasePage()->items.size(), 2) << "the published seed and its draft";
    EXPECT_EQ(lastBody("queryHarnessGlobalReleases").dump(),
              R"({"product":1,"merchant":null,"layer":"velmora","clientPlatform":"desktop",)"
              R"("executionProfile":"full","languageType":9,"status":null,"pageNo":1,)"
              R"("pageSize":100})");
}

TEST_F(HarnessConsoleTest, DryRunsCountWithoutWriting) {
    const struct {
        int target;
        int toCreate;
        int toSkip;
    } cases[] = {{3, 1, 0}, {25, 0, 24}};
    for (const auto& c : cases) {
        const velmora::CloneLanguageResult result =
            runTaskLong(velmora::executeCloneLanguage(api, 9, c.target, {.dryRun = true}));
        EXPECT_EQ(result.policiesToClone, 9) << c.target;
        EXPECT_EQ(result.policiesToSkip, 0);
        EXPECT_TRUE(result.agentPoliciesFound);
        EXPECT_EQ(result.releasesToCreate, c.toCreate) << c.target;
        EXPECT_EQ(result.releasesToSkip, c.toSkip) << c.target;
        EXPECT_EQ(result.policiesCloned + result.releaseDraftsCreated, 0);
        EXPECT_TRUE(result.failures.isEmpty());
    }
    EXPECT_EQ(requestCount("saveHarnessGlobalPolicy"), 0);
    EXPECT_EQ(requestCount("saveHarnessGlobalRelease"), 0);
    EXPECT_EQ(lastBody("queryHarnessGlobalPolicies")["pageSize"], 200);
}

TEST_F(HarnessConsoleTest, ARealRunCopiesPoliciesAndDraftsAndReportsItsProgress) {
    QList<CloneLanguageProgress> progress;
    int completed = 0;
    const velmora::CloneLanguageOptions options{
        .onComplete = [&completed]() -> QCoro::Task<> {
            ++completed;
            co_return;
        },
        .onProgressChanged = [&progress](const CloneLanguageProgress& p) { progress.append(p); }};
    const velmora::CloneLanguageResult first =
        runTaskLong(velmora::executeCloneLanguage(api, 9, 3, options));
    EXPECT_EQ(first.policiesCloned, 9);
    EXPECT_EQ(first.releaseDraftsCreated, 1);
    EXPECT_TRUE(first.failures.isEmpty());
    EXPECT_EQ(completed, 1);
    ASSERT_GE(progress.size(), 3);
    EXPECT_EQ(progress.front(),
              (CloneLanguageProgress{true, 0, 12, {}, {}, ClonePhase::preflight}));
    EXPECT_EQ(progress.front().displayMsg(), QStringLiteral("准备中"));
    EXPECT_EQ(progress.back(), CloneLanguageProgress{});
    EXPECT_TRUE(progress.back().displayMsg().isEmpty());
    const CloneLanguageProgress& last = progress[progress.size() - 2];
    EXPECT_EQ(last.pairsDone, 12);
    EXPECT_EQ(last.displayMsg(), QStringLiteral("准备中  咨询 / quintarel"));
    bool sawRelease = false;
    for (const CloneLanguageProgress& p : progress) {
        sawRelease |= p.displayMsg() == QStringLiteral("Release  科研 / velmora");
    }
    EXPECT_TRUE(sawRelease);
    const framework::Json saved = lastBody("saveHarnessGlobalPolicy");
    EXPECT_EQ(saved["languageType"], 3);
    EXPECT_TRUE(saved["id"].is_null());
    EXPECT_TRUE(saved["merchant"].is_null());
    const framework::Json draft = lastBody("saveHarnessGlobalRelease");
    EXPECT_EQ(draft["languageType"], 3);
    EXPECT_EQ(draft["status"], 1);
    EXPECT_TRUE(draft["manifest"].is_null());

    progress.clear();
    const velmora::CloneLanguageResult again =
        runTaskLong(velmora::executeCloneLanguage(api, 9, 3, options));
    EXPECT_EQ(again.policiesCloned, 0);
    EXPECT_EQ(again.policiesSkipped, 9);
    EXPECT_EQ(again.releaseDraftsCreated, 1) << "a draft of the target never blocks";
}

// The server decides the status of the release it stores: a release line counts as a created
// draft only when the release it answers with reads as a draft.
TEST_F(HarnessConsoleTest, AReleaseLineCountsAsDraftedOnlyWhenTheAnsweredReleaseIsADraft) {
    const struct {
        std::optional<QByteArray> reply;  // none: the stand-in's own answer
        std::optional<QString> failure;   // the release line's failure; none: a draft was made
    } cases[] = {
        {R"({"code":200,"errorMsg":null,"data":{"id":41,"status":2}})",
         QStringLiteral("服务端未创建草稿（已发布）")},
        {R"({"code":200,"errorMsg":null,"data":{}})",
         QStringLiteral("服务端未创建草稿（状态：-）")},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.value_or("the stand-in's answer").toStdString());
        if (c.reply) {
            devserver::Fault answer;
            answer.body = *c.reply;
            server->injectFault(QStringLiteral("/workbench/saveHarnessGlobalRelease"), answer);
        }
        const velmora::CloneLanguageResult result = runTaskLong(velmora::executeCloneLanguage(
            api, 9, 3, {.onProgressChanged = [](const CloneLanguageProgress&) {}}));
        EXPECT_EQ(result.releaseDraftsCreated, c.failure ? 0 : 1);
        QList<velmora::CloneFailureEntry> releaseFailures;
        for (const velmora::CloneFailureEntry& f : result.failures) {
            if (f.kind == QStringLiteral("release")) releaseFailures.append(f);
        }
        ASSERT_EQ(releaseFailures.size(), c.failure ? 1 : 0);
        if (!c.failure) continue;
        EXPECT_EQ(releaseFailures[0].message, *c.failure);
        EXPECT_EQ(releaseFailures[0].product, 1);
        EXPECT_EQ(releaseFailures[0].clientPlatform, QStringLiteral("desktop"));
        EXPECT_EQ(releaseFailures[0].executionProfile, QStringLiteral("full"));
    }
}

TEST_F(HarnessConsoleTest, FailuresOfARunAreListedAndShortened) {
    loginResearcher();
    const velmora::CloneLanguageResult refused = runTaskLong(velmora::executeCloneLanguage(
        api, 9, 3, {.onProgressChanged = [](const CloneLanguageProgress&) {}}));
    ASSERT_EQ(refused.failures.size(), 10) << "nine policies and one release";
    EXPECT_EQ(refused.failures[0].kind, QStringLiteral("plugin_policy"));
    EXPECT_EQ(refused.failures[0].policyKey, QStringLiteral("clinical-tools"));
    EXPECT_EQ(refused.failures[0].message, QStringLiteral("无权修改 Harness 配置"));
    const velmora::CloneFailureEntry& release = refused.failures[3];
    EXPECT_EQ(release.kind, QStringLiteral("release")) << "after the first pair's policies";
    EXPECT_EQ(release.clientPlatform, QStringLiteral("desktop"));
    EXPECT_EQ(release.executionProfile, QStringLiteral("full"));

    const QString longText(121, u'x');
    failWith("queryHarnessGlobalPolicies", longText);
    const velmora::CloneLanguageResult failed = runTaskLong(velmora::executeCloneLanguage(
        api, 9, 3, {.onProgressChanged = [](const CloneLanguageProgress&) {}}));
    qsizetype policyFailures = 0;
    for (const velmora::CloneFailureEntry& f : failed.failures) {
        policyFailures += f.kind.endsWith(QStringLiteral("_policy")) ? 1 : 0;
    }
    EXPECT_EQ(policyFailures, 36) << "three policy types of twelve pairs";
    EXPECT_EQ(failed.failures[0].message,
              QStringLiteral("查询失败: ") + QString(120, u'x') + QStringLiteral("..."));
    EXPECT_EQ(velmora::shortenCloneError(QString(120, u'y')), QString(120, u'y'));
}

TEST_F(HarnessConsoleTest, ARunStopsBeforeTheNextPairOnceItsConsoleIsGone) {
    loginAdmin();
    auto* console = new QObject;
    bool completed = false;
    QList<CloneLanguageProgress> progress;
    const velmora::CloneLanguageResult result = runTaskLong(
        velmora::executeCloneLanguage(api, 9, 3,
                                      {.context = console,
                                       .onComplete = [&completed]() -> QCoro::Task<> {
                                           completed = true;
                                           co_return;
                                       },
                                       .onProgressChanged =
                                           [&](const CloneLanguageProgress& p) {
                                               progress.append(p);
                                               if (p.phase == ClonePhase::done && p.pairsDone == 2)
                                                   delete console;
                                           }}));
    EXPECT_EQ(requestCount("queryHarnessGlobalPolicies"), 12) << "two pairs, three types, both";
    EXPECT_TRUE(completed);
    EXPECT_EQ(progress.back(), CloneLanguageProgress{});
    EXPECT_EQ(result.policiesCloned, 6) << "the two pairs' plugin, skill and agent policies";
    EXPECT_EQ(result.releaseDraftsCreated, 1);
}

}  // namespace
