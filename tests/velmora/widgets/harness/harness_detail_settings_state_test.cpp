#include <gtest/gtest.h>

#include "devserver/http_types.h"
#include "framework/platform/fire_and_forget.h"
#include "harness_detail_fixture.h"
#include "models/api/harness_api.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/toast_recorder.h"
#include "velmora/widgets/harness/widgets/harness_policy_content.h"

namespace {

using framework::Json;
using harness_test::HarnessDetailTest;
using testing_support::runTask;
using testing_support::ToastRecorder;
using velmora::HarnessDetailContext;
using velmora::HarnessDetailSettingsPageState;

const models::HarnessPolicy* listedPolicy(const HarnessDetailSettingsPageState& state,
                                          const char* key) {
    const auto& page = state.policyResponse();
    if (!page) return nullptr;
    for (const auto& p : page->items) {
        if (p.policyKey == QLatin1String(key)) return &p;
    }
    return nullptr;
}

TEST(HarnessDetailContextTest, ExtrasFallBackToTheirDefaults) {
    const HarnessDetailContext none = HarnessDetailContext::fromExtra({});
    EXPECT_EQ(none.product, 1);
    EXPECT_EQ(none.layer, QStringLiteral("velmora"));
    EXPECT_EQ(none.clientPlatform, QStringLiteral("desktop"));
    EXPECT_EQ(none.executionProfile, QStringLiteral("full"));
    EXPECT_FALSE(none.languageType);
    const HarnessDetailContext given = HarnessDetailContext::fromExtra(
        {{QStringLiteral("product"), 2},
         {QStringLiteral("layer"), QStringLiteral("dravonis")},
         {QStringLiteral("clientPlatform"), QStringLiteral("mobile")},
         {QStringLiteral("executionProfile"), QStringLiteral("lite")},
         {QStringLiteral("languageType"), 25}});
    EXPECT_EQ(given.product, 2);
    EXPECT_EQ(given.layer, QStringLiteral("dravonis"));
    EXPECT_EQ(given.clientPlatform, QStringLiteral("mobile"));
    EXPECT_EQ(given.executionProfile, QStringLiteral("lite"));
    EXPECT_EQ(given.languageType, 25);
}

TEST_F(HarnessDetailTest, ALoadSendsTheElevenQueriesAndReadsEveryPolicyPage) {
    auto state = loadedState();
    EXPECT_FALSE(state->loading());
    EXPECT_FALSE(state->loadError());
    const Json policies =
        server->requestsTo(QStringLiteral("/workbench/queryHarnessGlobalPolicies")).first().body;
    EXPECT_EQ(keysOf(policies), (QStringList{"policyKey", "product", "layer", "policyType",
                                             "languageType", "status", "pageNo", "pageSize"}));
    EXPECT_TRUE(policies["policyKey"].is_null());
    EXPECT_TRUE(policies["status"].is_null());
    EXPECT_EQ(policies["pageSize"], 100);
    EXPECT_EQ(policies["languageType"], 9);
    // 123 plug-in policies (the console's one, two with items, 120 more): two pages.
    EXPECT_EQ(state->policyCount(QStringLiteral("plugin")), 123);
    EXPECT_EQ(state->pluginPolicyResponse()->items.size(), 123);
    EXPECT_EQ(requestCount("queryHarnessGlobalPolicies"), 5) << "plugin twice, three types once";
    const Json releases = lastBody("queryHarnessGlobalReleases");
    EXPECT_EQ(releases["clientPlatform"], "desktop");
    EXPECT_EQ(releases["executionProfile"], "full");
    EXPECT_EQ(releases["pageSize"], 100);
    EXPECT_EQ(lastBody("queryHarnessPluginPackages")["pageSize"], 500);
    EXPECT_EQ(lastBody("queryHarnessAgentResources")["pageSize"], 500);
    EXPECT_EQ(lastBody("queryHarnessGlobalRoutingRules")["pageSize"], 100);
    EXPECT_EQ(lastBody("queryHarnessGlobalNamespaces")["pageSize"], 100);
    ASSERT_TRUE(state->selectedPolicy());
    EXPECT_EQ(state->selectedPolicy()->id, state->policyResponse()->items.first().id)
        << "the first listed policy";
    EXPECT_EQ(state->policyKeyText(), state->selectedPolicy()->policyKey.value_or(QString()));
    EXPECT_FALSE(state->policyDraftDirty());
}

TEST_F(HarnessDetailTest, AFailingLoadKeepsTheDataAndTheDraftAndShowsTheError) {
    auto state = loadedState();
    const auto before = state->pluginPolicyResponse();
    runTask(state->selectPolicyForEdit(*listedPolicy(*state, "velmora-core-plugins")));
    state->editPolicyKey(QStringLiteral("edited"));
    ToastRecorder toasts;
    failWith("queryHarnessGlobalReleases", QStringLiteral("发布服务不可用"), 0, 1);
    runTask(state->refreshData());
    EXPECT_EQ(state->loadError(), QStringLiteral("发布服务不可用"));
    EXPECT_EQ(toasts.toasts, QStringList{QStringLiteral("加载失败: 发布服务不可用")});
    EXPECT_EQ(state->pluginPolicyResponse(), before);
    EXPECT_EQ(state->policyKeyText(), QStringLiteral("edited"));
    EXPECT_TRUE(state->policyDraftDirty());
    runTask(state->refreshData());
    EXPECT_FALSE(state->loadError()) << "the next reload clears it";
}

TEST_F(HarnessDetailTest, OnlyTheNewestReloadStoresItsResults) {
    auto state = makeState();
    devserver::Fault slow;
    slow.delayMs = 600;
    server->injectFault(QStringLiteral("/workbench/queryHarnessGlobalNamespaces"), slow);
    bool firstDone = false;
    framework::fireAndForget(
        [](HarnessDetailSettingsPageState* s, bool* done) -> QCoro::Task<> {
            co_await s->refreshData();
            *done = true;
        }(state.get(), &firstDone),
        QStringLiteral("first reload"));
    state->setLayer(QStringLiteral("quintarel"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return firstDone; }));
    EXPECT_FALSE(state->loading());
    ASSERT_TRUE(state->namespaceResponse());
    EXPECT_TRUE(state->namespaceResponse()->items.isEmpty())
        << "the older velmora reply ended last and was dropped";
    EXPECT_EQ(state->layer(), QStringLiteral("quintarel"));
}

TEST_F(HarnessDetailTest, SavingANewDraftSendsEveryKeyAndSelectsItAfterTheReload) {
    auto state = loadedState();
    runTask(state->createNewPolicyDraft());
    EXPECT_FALSE(state->selectedPolicy());
    state->editPolicyKey(QStringLiteral("  fresh-policy  "));
    state->addPolicyItem();
    EXPECT_TRUE(state->policyItemExpanded(0));
    auto& item = state->draft().pluginItems[0];
    item.pluginId = QStringLiteral("morvanet-core");
    item.groupId = QStringLiteral("expert");
    item.version = QStringLiteral("1.1.0");
    state->notePolicyItemEdited();
    ToastRecorder toasts;
    runTask(state->savePolicy());
    const Json body = lastBody("saveHarnessGlobalPolicy");
    EXPECT_EQ(keysOf(body), (QStringList{"id", "policyKey", "product", "merchant", "layer", "scene",
                                         "policyType", "languageType", "clientPlatform",
                                         "executionProfile", "contentJson", "priority", "status"}));
    EXPECT_TRUE(body["id"].is_null());
    EXPECT_EQ(body["policyKey"], "fresh-policy");
    EXPECT_TRUE(body["merchant"].is_null());
    EXPECT_TRUE(body["scene"].is_null());
    EXPECT_TRUE(body["priority"].is_null());
    EXPECT_EQ(body["status"], 1);
    EXPECT_EQ(body["clientPlatform"], "desktop");
    const Json content = Json::parse(body["contentJson"].get<std::string>());
    EXPECT_EQ(content["plugins"][0]["pluginId"], "morvanet-core");
    EXPECT_EQ(toasts.toasts, QStringList{QStringLiteral("策略已保存")});
    ASSERT_TRUE(state->selectedPolicy());
    EXPECT_EQ(state->selectedPolicy()->policyKey, QStringLiteral("fresh-policy"));
    EXPECT_FALSE(state->policyDraftDirty());
    EXPECT_EQ(state->draft().pluginItems.size(), 1);
}

TEST_F(HarnessDetailTest, AnUpdateKeepsTheStoredTenantPlatformAndProfile) {
    auto state = loadedState();
    const models::HarnessPolicy mobile = *listedPolicy(*state, "tenant-mobile-plugins");
    runTask(state->selectPolicyForEdit(mobile));
    ASSERT_EQ(state->draft().pluginItems.size(), 1);
    state->draft().pluginItems[0].version = QStringLiteral("1.1.0");
    state->notePolicyItemEdited();
    runTask(state->savePolicy());
    const Json body = lastBody("saveHarnessGlobalPolicy");
    EXPECT_EQ(body["id"], *mobile.id);
    EXPECT_EQ(body["merchant"], server->settings().demoTenantCode.toStdString());
    EXPECT_EQ(body["scene"], "ward");
    EXPECT_EQ(body["priority"], 20);
    EXPECT_EQ(body["clientPlatform"], "mobile");
    EXPECT_EQ(body["executionProfile"], "lite");
    ASSERT_TRUE(state->selectedPolicy());
    EXPECT_EQ(state->selectedPolicy()->id, mobile.id) << "found again by its id";
    EXPECT_EQ(state->draft().pluginItems[0].version, QStringLiteral("1.1.0"));
}

TEST_F(HarnessDetailTest, ABlankKeyOrAnInvalidDraftIsRefusedWithoutARequest) {
    auto state = loadedState();
    runTask(state->createNewPolicyDraft());
    ToastRecorder toasts;
    state->editPolicyKey(QStringLiteral("   "));
    runTask(state->savePolicy());
    state->editPolicyKey(QStringLiteral("empty-plugins"));
    runTask(state->savePolicy());
    EXPECT_EQ(toasts.toasts,
              (QStringList{QStringLiteral("policyKey 不能为空"),
                           QStringLiteral("插件策略为空，建议至少包含 morvanet-core")}));
    EXPECT_EQ(requestCount("saveHarnessGlobalPolicy"), 0);
    EXPECT_TRUE(state->policyDraftDirty());
}

TEST_F(HarnessDetailTest, AResearcherSaveFailsAndTheDraftStaysUnsaved) {
    auto state = loadedState();
    loginResearcher();
    runTask(state->selectPolicyForEdit(*listedPolicy(*state, "velmora-core-plugins")));
    state->editPolicyKey(QStringLiteral("velmora-core-plugins-2"));
    ToastRecorder toasts;
    const qsizetype loads = requestCount("queryHarnessGlobalNamespaces");
    runTask(state->savePolicy());
    EXPECT_FALSE(toasts.toasts.contains(QStringLiteral("策略已保存")));
    EXPECT_TRUE(state->policyDraftDirty());
    EXPECT_EQ(requestCount("queryHarnessGlobalNamespaces"), loads) << "no reload";
}

TEST_F(HarnessDetailTest, TheDraftGuardAsksBeforeReplacingUnsavedChanges) {
    auto state = loadedState();
    state->editPolicyKey(QStringLiteral("changed"));
    answers = {false};
    runTask(state->switchPolicyType(QStringLiteral("skill")));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0].title, QStringLiteral("存在未保存修改"));
    EXPECT_EQ(questions[0].text, QStringLiteral("当前策略草稿有未保存内容，是否放弃修改并继续？"));
    EXPECT_EQ(questions[0].confirmText, QStringLiteral("放弃并继续"));
    EXPECT_EQ(state->policyType(), QStringLiteral("plugin"));
    EXPECT_EQ(state->policyKeyText(), QStringLiteral("changed"));

    runTask(state->changeConfigDetailSection(QStringLiteral("release")));
    EXPECT_EQ(state->configDetailSection(), QStringLiteral("release"))
        << "answered yes; the draft stays";
    EXPECT_TRUE(state->policyDraftDirty());
    runTask(state->changeConfigDetailSection(QStringLiteral("strategy")));
    EXPECT_EQ(questions.size(), 2) << "leaving another section asks nothing";

    runTask(state->switchPolicyType(QStringLiteral("skill")));
    EXPECT_EQ(state->policyType(), QStringLiteral("skill"));
    ASSERT_TRUE(state->selectedPolicy());
    EXPECT_EQ(state->selectedPolicy()->policyKey, QStringLiteral("pdf-reader"));
    EXPECT_FALSE(state->policyDraftDirty());
    runTask(state->switchPolicyType(QStringLiteral("skill")));
    EXPECT_EQ(questions.size(), 3) << "the selected type does nothing";
}

TEST_F(HarnessDetailTest, AChangedStoredDraftSurvivesAReloadAndANewOneDoesNot) {
    auto state = loadedState();
    const models::HarnessPolicy core = *listedPolicy(*state, "velmora-core-plugins");
    runTask(state->selectPolicyForEdit(core));
    state->removePolicyItem(1);
    ASSERT_TRUE(state->policyDraftDirty());
    runTask(state->refreshData());
    EXPECT_EQ(state->selectedPolicy()->id, core.id);
    EXPECT_EQ(state->draft().pluginItems.size(), 1) << "the edit stays";
    EXPECT_TRUE(state->policyDraftDirty());

    runTask(state->createNewPolicyDraft());
    state->editPolicyKey(QStringLiteral("tenant-mobile-plugins"));
    state->addPolicyItem();
    runTask(state->refreshData());
    ASSERT_TRUE(state->selectedPolicy());
    EXPECT_EQ(state->selectedPolicy()->policyKey, QStringLiteral("tenant-mobile-plugins"))
        << "replaced by the listed policy of the typed key";
    EXPECT_FALSE(state->policyDraftDirty());
}

TEST_F(HarnessDetailTest, CopyingAndFilteringPolicies) {
    auto state = loadedState();
    const models::HarnessPolicy core = *listedPolicy(*state, "velmora-core-plugins");
    ToastRecorder toasts;
    runTask(state->duplicatePolicyFromList(core));
    EXPECT_FALSE(state->selectedPolicy());
    EXPECT_TRUE(state->policyKeyText().startsWith(QStringLiteral("velmora-core-plugins-copy-")));
    bool digits = false;
    state->policyKeyText()
        .mid(QStringLiteral("velmora-core-plugins-copy-").size())
        .toLongLong(&digits);
    EXPECT_TRUE(digits);
    EXPECT_EQ(state->draft().pluginItems.size(), 2);
    EXPECT_EQ(toasts.toasts, QStringList{QStringLiteral("已复制为新草稿，请修改后保存")});

    state->editPolicyFilter(QStringLiteral("  CORE "));
    EXPECT_EQ(state->policyFilter(), QStringLiteral("CORE"));
    const auto passed = state->filteredPolicies();
    ASSERT_EQ(passed.size(), 1);
    EXPECT_EQ(passed[0].policyKey, QStringLiteral("velmora-core-plugins"));
}

TEST_F(HarnessDetailTest, DeletingThePolicyOrARefusalOfIt) {
    auto state = loadedState();
    const models::HarnessPolicy core = *listedPolicy(*state, "velmora-core-plugins");
    runTask(state->selectPolicyForEdit(core));
    ToastRecorder toasts;
    answers = {false};
    runTask(state->deletePolicy(core));
    EXPECT_EQ(questions.last().text, QStringLiteral("确认删除策略 velmora-core-plugins 吗？"));
    EXPECT_EQ(requestCount("deleteHarnessGlobalPolicy"), 0);

    devserver::Fault refused;
    refused.body = QByteArray(R"({"code":200,"errorMsg":null,"data":false})");
    server->injectFault(QStringLiteral("/workbench/deleteHarnessGlobalPolicy"), refused);
    runTask(state->deletePolicy(core));
    EXPECT_EQ(toasts.toasts.last(), QStringLiteral("策略删除失败"));
    EXPECT_EQ(state->selectedPolicy()->id, core.id) << "the selection stays";

    runTask(state->deletePolicy(core));
    EXPECT_EQ(toasts.toasts.last(), QStringLiteral("策略已删除"));
    EXPECT_EQ(lastBody("deleteHarnessGlobalPolicy")["id"], *core.id);
    EXPECT_EQ(listedPolicy(*state, "velmora-core-plugins"), nullptr);
    ASSERT_TRUE(state->selectedPolicy());
    EXPECT_NE(state->selectedPolicy()->id, core.id);

    models::HarnessPolicy noId;
    runTask(state->deletePolicy(noId));
    EXPECT_EQ(toasts.toasts.last(), QStringLiteral("当前策略没有 id，无法删除"));
}

TEST_F(HarnessDetailTest, ReleasesAreCreatedPublishedAndRolledBack) {
    auto state = loadedState();
    ToastRecorder toasts;
    runTask(state->createNewReleaseDraft());
    const Json created = lastBody("saveHarnessManifestRelease");
    EXPECT_FALSE(created.contains("id"));
    EXPECT_EQ(created["status"], 1);
    EXPECT_EQ(created["releaseChannel"], "stable");
    EXPECT_EQ(created["channel"], "stable");
    EXPECT_TRUE(created["rolloutRule"].is_null());
    EXPECT_TRUE(created["operatorId"].is_null());
    EXPECT_EQ(created["manifest"]["plugins"].size(), 123u + 0u)
        << "one item per stored plug-in policy item: 2 + 1 + 120";
    const QString version = QString::fromStdString(created["manifestVersion"].get<std::string>());
    ASSERT_EQ(toasts.toasts.size(), 1);
    EXPECT_EQ(toasts.toasts[0], QStringLiteral("已发布新版本 v") + version);

    const auto listed =
        [&state](const QString& v) -> std::optional<models::HarnessManifestRelease> {
        for (const auto& r : state->releaseResponse()->items) {
            if (r.manifestVersion == v) return r;
        }
        return std::nullopt;
    };
    ASSERT_TRUE(listed(version));
    EXPECT_EQ(listed(version)->status, 2) << "compiling publishes";
    const models::HarnessManifestRelease release = *listed(version);
    runTask(state->publishRelease(release));
    EXPECT_EQ(toasts.toasts.last(), QStringLiteral("发布失败：当前记录不是草稿状态，无法发布"))
        << "it is published already";
    EXPECT_EQ(lastBody("saveHarnessManifestRelease")["id"], *release.id);
    const QString draftVersion = QStringLiteral("2026.03.01-detail-draft");
    ASSERT_TRUE(listed(draftVersion));
    EXPECT_EQ(listed(draftVersion)->status, 1);
    runTask(state->publishRelease(*listed(draftVersion)));
    EXPECT_EQ(toasts.toasts.last(), QStringLiteral("发布成功"));
    EXPECT_EQ(listed(draftVersion)->status, 2);
    runTask(state->rollbackRelease(release));
    EXPECT_EQ(toasts.toasts.last(), QStringLiteral("回滚已触发"));
    const Json rollback = lastBody("rollbackHarnessGlobalRelease");
    EXPECT_EQ(keysOf(rollback), (QStringList{"releaseId", "reason"}));
    EXPECT_EQ(rollback["reason"], "rollback from harness detail settings");
    runTask(state->rollbackRelease(release));
    EXPECT_EQ(toasts.toasts.last(), QStringLiteral("回滚失败：当前记录未发布，无法回滚"));

    models::HarnessManifestRelease unknown = release;
    unknown.id = 987654;
    runTask(state->rollbackRelease(unknown));
    EXPECT_EQ(toasts.toasts.last(), QStringLiteral("发布失败：发布记录不存在"));
    failWith("saveHarnessManifestRelease", QStringLiteral("HARNESS_RELEASE_PREFLIGHT_FAILED"), 0,
             1);
    runTask(state->publishRelease(release));
    EXPECT_EQ(toasts.toasts.last(), QStringLiteral("发布失败：发布前校验未通过"));
    failWith("saveHarnessManifestRelease", QStringLiteral("HARNESS_RELEASE_NOT_DRAFT"), 0, 1);
    runTask(state->createNewReleaseDraft());
    EXPECT_EQ(toasts.toasts.last(), QStringLiteral("创建草稿失败：HARNESS_RELEASE_NOT_DRAFT"))
        << "codes are not translated when creating";
    models::HarnessManifestRelease noId;
    runTask(state->publishRelease(noId));
    EXPECT_EQ(toasts.toasts.last(), QStringLiteral("当前发布记录缺少 id，无法发布"));
    runTask(state->rollbackRelease(noId));
    EXPECT_EQ(toasts.toasts.last(), QStringLiteral("当前发布记录缺少 id，无法回滚"));
}

// The server decides the status of the release it stores: compiling and publishing toast their
// success only when the release they are answered with reads as published; any other reply
// shows the status it carries.
TEST_F(HarnessDetailTest, APublishIsToastedOnlyWhenTheAnsweredReleaseReadsAsPublished) {
    auto state = loadedState();
    ToastRecorder toasts;
    struct Case {
        std::optional<QByteArray> reply;  // none: the stand-in's own answer, a published release
        QString compiled;                 // the toast of compiling, before its version
        QString published;
    };
    const QString notPublished = QStringLiteral("发布失败：服务端未发布此版本");
    const Case cases[] = {
        {R"({"code":200,"errorMsg":null,"data":{"id":41,"status":1}})",
         notPublished + QStringLiteral("（草稿）"), notPublished + QStringLiteral("（草稿）")},
        {R"({"code":200,"errorMsg":null,"data":{"id":41,"status":3}})",
         notPublished + QStringLiteral("（已回滚）"), notPublished + QStringLiteral("（已回滚）")},
        {R"({"code":200,"errorMsg":null,"data":{}})", notPublished + QStringLiteral("（状态：-）"),
         notPublished + QStringLiteral("（状态：-）")},
        // Last: it publishes the context's draft.
        {std::nullopt, QStringLiteral("已发布新版本 v"), QStringLiteral("发布成功")},
    };
    const auto answerNextSaveWith = [this](const std::optional<QByteArray>& reply) {
        if (!reply) return;
        devserver::Fault answer;
        answer.body = *reply;
        server->injectFault(QStringLiteral("/workbench/saveHarnessManifestRelease"), answer);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.value_or("the stand-in's answer").toStdString());
        answerNextSaveWith(c.reply);
        runTask(state->createNewReleaseDraft());
        const QString version = QString::fromStdString(
            lastBody("saveHarnessManifestRelease")["manifestVersion"].get<std::string>());
        EXPECT_EQ(toasts.toasts.last(), c.reply ? c.compiled : c.compiled + version);

        std::optional<models::HarnessManifestRelease> draft;
        for (const auto& r : state->releaseResponse()->items) {
            if (r.status == 1) draft = r;
        }
        ASSERT_TRUE(draft) << "the stand-in keeps a draft of the context";
        answerNextSaveWith(c.reply);
        runTask(state->publishRelease(*draft));
        EXPECT_EQ(toasts.toasts.last(), c.published);
    }
}

TEST_F(HarnessDetailTest, CompilingAndPublishingAskFirstAndANoSendsNothing) {
    auto state = loadedState();
    ToastRecorder toasts;
    std::optional<models::HarnessManifestRelease> draft;
    for (const auto& r : state->releaseResponse()->items) {
        if (r.manifestVersion == QStringLiteral("2026.03.01-detail-draft")) draft = r;
    }
    ASSERT_TRUE(draft);
    answers = {false, false};
    const qsizetype saves = requestCount("saveHarnessManifestRelease");
    runTask(state->createNewReleaseDraft());
    runTask(state->publishRelease(*draft));
    EXPECT_EQ(requestCount("saveHarnessManifestRelease"), saves);
    EXPECT_TRUE(toasts.toasts.isEmpty());
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(questions[0].title, QStringLiteral("编译并发布新版本"));
    EXPECT_EQ(questions[0].confirmText, QStringLiteral("确认发布"));
    EXPECT_EQ(questions[1].title, QStringLiteral("发布确认"));
    EXPECT_EQ(questions[1].text, QStringLiteral("确认发布版本 2026.03.01-detail-draft 吗？"));
}

TEST_F(HarnessDetailTest, RulesAndNamespacesAreSavedFromTheirForms) {
    auto state = loadedState();
    ToastRecorder toasts;
    state->formTexts().routeKey = QStringLiteral("  ");
    runTask(state->saveRoutingRule());
    EXPECT_EQ(toasts.toasts.last(), QStringLiteral("routeKey 不能为空"));
    state->formTexts().routeKey = QStringLiteral(" r1 ");
    state->formTexts().targetPolicyKey = QStringLiteral(" p1 ");
    runTask(state->saveRoutingRule());
    const Json rule = lastBody("saveHarnessGlobalRoutingRule");
    EXPECT_EQ(keysOf(rule), (QStringList{"id", "product", "layer", "routeKey", "conditionExpr",
                                         "targetPolicyKey", "priority", "status"}));
    EXPECT_TRUE(rule["id"].is_null());
    EXPECT_EQ(rule["routeKey"], "r1");
    EXPECT_TRUE(rule["conditionExpr"].is_null());
    EXPECT_EQ(rule["targetPolicyKey"], "p1");
    EXPECT_EQ(rule["priority"], 100);
    EXPECT_EQ(rule["status"], 1);
    EXPECT_EQ(toasts.toasts.last(), QStringLiteral("路由规则已保存"));
    EXPECT_TRUE(state->formTexts().routeKey.isEmpty());

    state->formTexts().namespaceKey = QStringLiteral(" clinic-b ");
    state->formTexts().namespaceDescription = QStringLiteral("   ");
    runTask(state->saveNamespace());
    const Json ns = lastBody("saveHarnessGlobalNamespace");
    EXPECT_EQ(ns["namespaceKey"], "clinic-b");
    EXPECT_TRUE(ns["description"].is_null());
    EXPECT_EQ(ns["status"], 1);
    EXPECT_EQ(toasts.toasts.last(), QStringLiteral("命名空间已保存"));
    bool listed = false;
    for (const auto& n : state->namespaceResponse()->items) {
        listed = listed || n.namespaceKey == QStringLiteral("clinic-b");
    }
    EXPECT_TRUE(listed);
}

}  // namespace
