#include "velmora/widgets/harness/suite/suite_import_operations.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <utility>

#include "devserver/package_host.h"
#include "framework/core/json/json.h"
#include "harness_console_fixture.h"
#include "models/api/harness_api.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::Json;
using testing_support::runTask;
using velmora::suite_import::SuiteImportDialogState;
using velmora::suite_import::SuiteImportFields;
using velmora::suite_import::SuiteImportMode;
using velmora::suite_import::SuiteStep;
namespace suite = velmora::suite_import;

const std::string kEntryDigest(64, 'b');

Json packageEntry(const char* idKey, const char* id) {
    return Json{{idKey, id},
                {"version", "1.0.0"},
                {"status", 1},
                {"artifactUrl", "https://cdn.example/a.zip"},
                {"artifactSha256", kEntryDigest},
                {"sizeBytes", 12}};
}

Json demoSuite() {
    return Json{
        {"suite", {{"id", "suite-import-test"}, {"name", "导入测试"}, {"group_id", "g-import"}}},
        {"plugins", {packageEntry("pluginId", "p-new-1"), packageEntry("pluginId", "p-new-2")}},
        {"skills", {packageEntry("skillId", "s-new")}},
        {"kbs", {packageEntry("kbId", "kb-new")}},
        {"globalPolicies",
         {{{"policyKey", "suite.policy"},
           {"layer", "base"},
           {"policyType", "plugin"},
           {"contentJson", "{}"},
           {"languageTypes", {1, 2}},
           {"platforms", {"desktop", "mobile"}}}}},
        {"agentPolicies", {{{"policyKey", "suite.agent"}, {"agentId", "a1"}, {"tools", {"t"}}}}},
    };
}

class SuiteImportOperationsTest : public harness_test::HarnessConsoleTest {
protected:
    void SetUp() override {
        HarnessConsoleTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        state = std::make_shared<SuiteImportDialogState>(1, QStringLiteral("base"), *api);
    }

    QString writeFile(const QByteArray& bytes) {
        const QString path = dir.filePath(QStringLiteral("suite-%1.json").arg(++files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    void pick(const QByteArray& bytes) {
        const QString path = writeFile(bytes);
        state->update([&path](SuiteImportFields& f) {
            f.mode = SuiteImportMode::localFile;
            f.pickedFile = suite::SuitePickedFile{QStringLiteral("suite.json"), path, std::nullopt};
        });
    }

    void load() {
        auto task = suite::loadPreview(state);
        runTask(std::move(task));
    }

    void execute() {
        auto task = suite::executeImport(state, nullptr);
        runTask(std::move(task));
    }

    static constexpr const char* kQueries[] = {
        "queryHarnessPluginPackages", "queryHarnessSkillPackages", "queryHarnessScenarioPackages",
        "queryHarnessGlobalPolicies", "queryHarnessAgentPolicies", "queryHarnessAgentResources",
        "queryHarnessKbPackages"};

    QTemporaryDir dir;
    int files = 0;
    std::shared_ptr<SuiteImportDialogState> state;
};

TEST_F(SuiteImportOperationsTest, ALoadReadsTheFileAsksTheRegistryOnceAndPlans) {
    EXPECT_FALSE(suite::canProceed(state->fields()));
    pick(QByteArray::fromStdString(demoSuite().dump()));
    EXPECT_TRUE(suite::canProceed(state->fields()));
    QList<SuiteStep> steps;
    QObject::connect(state.get(), &SuiteImportDialogState::changed,
                     [this, &steps] { steps.append(state->fields().step); });
    load();
    const SuiteImportFields& f = state->fields();
    EXPECT_EQ(steps.first(), SuiteStep::preview) << "the parsing view shows at once";
    EXPECT_EQ(f.step, SuiteStep::preview);
    EXPECT_FALSE(f.loadingPreview);
    EXPECT_EQ(f.loadingError, std::nullopt);
    ASSERT_TRUE(f.manifest && f.diff);
    EXPECT_EQ(f.manifest->suite.id, QStringLiteral("suite-import-test"));
    for (const char* query : kQueries) EXPECT_EQ(requestCount(query), 1) << query;
    const Json pluginQuery = lastBody("queryHarnessPluginPackages");
    EXPECT_EQ(pluginQuery.value("groupId", Json()), "g-import");
    EXPECT_EQ(pluginQuery.value("pageSize", Json()), 500);
    EXPECT_EQ(lastBody("queryHarnessKbPackages").value("pageSize", Json()), 200);
    EXPECT_EQ(lastBody("queryHarnessGlobalPolicies").value("layer", Json()), "base");
    // 2 plug-ins, 1 skill, 1 knowledge base, 1 global and 1 agent policy, all new; the global
    // policy is saved for 2 languages on 2 platforms.
    EXPECT_EQ(f.diff->createCount(), 6);
    EXPECT_EQ(suite::countTotalOps(f), 1 + 4 + 1);
}

TEST_F(SuiteImportOperationsTest, AFailedLoadReturnsToTheSourceWithItsTextAndKeepsTheLastPlan) {
    pick(QByteArray::fromStdString(demoSuite().dump()));
    load();
    ASSERT_TRUE(state->fields().diff);
    const auto earlier = state->fields().diff;

    Json invalid = demoSuite();
    invalid["plugins"][0]["sizeBytes"] = 0;
    invalid["kbs"][0]["artifactSha256"] = "xyz";
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"an array", [&] { pick("[]"); }, QStringLiteral("清单必须是 JSON 对象")},
        {"not UTF-8", [&] { pick("{\"suite\": \"\xff\"}"); },
         QStringLiteral("清单不是有效的 UTF-8 文本")},
        {"not JSON", [&] { pick("{"); }, QString()},
        {"artifact rules", [&] { pick(QByteArray::fromStdString(invalid.dump())); },
         QStringLiteral(
             "plugin/p-new-1 缺少有效的 sizeBytes\nkb/kb-new 缺少有效的 artifactSha256")},
        {"a registry query",
         [&] {
             pick(QByteArray::fromStdString(demoSuite().dump()));
             failWith("queryHarnessKbPackages", QStringLiteral("知识库查询失败"));
         },
         QStringLiteral("知识库查询失败")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        load();
        const SuiteImportFields& f = state->fields();
        EXPECT_EQ(f.step, SuiteStep::source);
        EXPECT_FALSE(f.loadingPreview);
        ASSERT_TRUE(f.loadingError);
        EXPECT_FALSE(f.loadingError->isEmpty());
        if (!c.expected.isEmpty()) {
            EXPECT_TRUE(f.loadingError->contains(c.expected)) << f.loadingError->toStdString();
        }
        ASSERT_TRUE(f.diff);
        EXPECT_EQ(f.diff->items, earlier->items);
    }
}

TEST_F(SuiteImportOperationsTest, AnAddressIsCheckedBeforeAnyRequestAndThenDownloaded) {
    const std::pair<const char*, const char*> cases[] = {
        {"ftp://127.0.0.1/suite.json", "Manifest URL 必须是 http:// 或 https:// 地址"},
        {"127.0.0.1/suite.json", "Manifest URL 必须是 http:// 或 https:// 地址"},
        {"https:x", "Manifest URL 必须是 http:// 或 https:// 地址"},
        {"http://suite.example/suite.json", "Manifest URL 必须使用 https:// 地址"},
    };
    for (const auto& c : cases) {
        const char* address = c.first;
        const char* text = c.second;
        state->update([address](SuiteImportFields& f) {
            f.mode = SuiteImportMode::manifestUrl;
            f.urlText = QString::fromUtf8(address);
        });
        load();
        ASSERT_TRUE(state->fields().loadingError) << address;
        EXPECT_TRUE(state->fields().loadingError->contains(QString::fromUtf8(text)))
            << address << ": " << state->fields().loadingError->toStdString();
    }
    EXPECT_EQ(requestCount("queryHarnessPluginPackages"), 0);

    server->packages().put(QStringLiteral("suite-manifest.json"),
                           QByteArray::fromStdString(demoSuite().dump()));
    state->update([this](SuiteImportFields& f) {
        f.urlText = QStringLiteral("  ") +
                    server->packageUrl(QStringLiteral("suite-manifest.json")) + QStringLiteral(" ");
    });
    EXPECT_TRUE(suite::canProceed(state->fields()));
    load();
    EXPECT_EQ(state->fields().loadingError, std::nullopt);
    ASSERT_TRUE(state->fields().manifest);
    EXPECT_EQ(state->fields().manifest->plugins.size(), 2);
}

TEST_F(SuiteImportOperationsTest, AnImportSendsTheSelectedPackagesThenEachPolicyPerLanguage) {
    pick(QByteArray::fromStdString(demoSuite().dump()));
    load();
    ASSERT_TRUE(state->fields().diff);
    QList<int> done;
    QObject::connect(state.get(), &SuiteImportDialogState::changed,
                     [this, &done] { done.append(state->fields().doneOps); });
    execute();
    const SuiteImportFields& f = state->fields();
    EXPECT_EQ(done.first(), 0) << "the progress starts at 0";
    EXPECT_EQ(f.step, SuiteStep::result);
    EXPECT_EQ(f.totalOps, 6);
    EXPECT_EQ(f.doneOps, 6);
    EXPECT_EQ(f.failedOps, 0);
    EXPECT_EQ(f.plugin, (suite::SuiteKindProgress{2, 0, 2}));
    EXPECT_EQ(f.kb, (suite::SuiteKindProgress{1, 0, 1}));
    EXPECT_EQ(f.globalPolicy, (suite::SuiteKindProgress{4, 0, 4}));
    EXPECT_EQ(f.agentPolicy, (suite::SuiteKindProgress{1, 0, 1}));
    EXPECT_TRUE(f.packageImportSummary.startsWith(QStringLiteral("Plugin：新增 2")))
        << f.packageImportSummary.toStdString();

    const Json request = lastBody("importHarnessManifest");
    EXPECT_EQ(request.value("dryRun", Json()), false);
    EXPECT_EQ(request.value("importKbs", Json()), true);
    EXPECT_EQ(request.value("importAgents", Json()), false);
    EXPECT_EQ(request["manifest"]["globalPolicies"], Json::array());
    EXPECT_EQ(request["manifest"]["plugins"].size(), 2u);
    const auto saves = server->requestsTo(QStringLiteral("/workbench/saveHarnessGlobalPolicy"));
    // Every language on every platform, so that mobile clients get the policy too.
    QStringList targets;
    for (const auto& save : saves) {
        targets << QString::fromStdString(
            save.body.value("languageType", Json()).dump() + "/" +
            save.body.value("clientPlatform", Json("")).get<std::string>() + "/" +
            save.body.value("executionProfile", Json("")).get<std::string>());
    }
    EXPECT_EQ(targets,
              (QStringList{"1/desktop/full", "1/mobile/full", "2/desktop/full", "2/mobile/full"}));
    EXPECT_EQ(lastBody("saveHarnessAgentPolicy").value("executionProfile", Json()), "full");
    EXPECT_EQ(requestCount("saveHarnessGlobalRelease") + requestCount("saveHarnessRelease"), 0)
        << "an import publishes no release";
}

TEST_F(SuiteImportOperationsTest, AFailedPackageImportCountsItsKindsAsFailedAndStillSavesPolicies) {
    pick(QByteArray::fromStdString(demoSuite().dump()));
    state->update([](SuiteImportFields& f) { f.scope.importScenarios = false; });
    load();
    failWith("importHarnessManifest", QStringLiteral("服务器拒绝"));
    failWith("saveHarnessAgentPolicy", QStringLiteral("策略保存失败"));
    execute();
    const SuiteImportFields& f = state->fields();
    EXPECT_EQ(f.plugin, (suite::SuiteKindProgress{2, 2, 2}));
    EXPECT_EQ(f.skill, (suite::SuiteKindProgress{1, 1, 1}));
    EXPECT_EQ(f.kb, (suite::SuiteKindProgress{1, 1, 1}));
    EXPECT_EQ(f.scenario, (suite::SuiteKindProgress{}));
    EXPECT_TRUE(f.packageImportSummary.startsWith(QStringLiteral("批量导入失败：")));
    EXPECT_TRUE(f.packageImportSummary.contains(QStringLiteral("服务器拒绝")));
    EXPECT_EQ(f.globalPolicy, (suite::SuiteKindProgress{4, 0, 4}));
    EXPECT_EQ(f.agentPolicy, (suite::SuiteKindProgress{1, 1, 1}));
    EXPECT_EQ(f.failedOps, 2);
    EXPECT_EQ(f.step, SuiteStep::result);
    EXPECT_EQ(requestCount("saveHarnessGlobalPolicy"), 4);
}

TEST_F(SuiteImportOperationsTest, AnImportRunsToItsEndAfterTheDialogLetGoOfItsState) {
    pick(QByteArray::fromStdString(demoSuite().dump()));
    load();
    auto running = suite::executeImport(state, nullptr);
    const std::weak_ptr<SuiteImportDialogState> watched = state;
    state.reset();
    runTask(std::move(running));
    EXPECT_TRUE(watched.expired()) << "the import held the state only while it ran";
    EXPECT_EQ(requestCount("importHarnessManifest"), 1);
    EXPECT_EQ(requestCount("saveHarnessGlobalPolicy"), 4);
    EXPECT_EQ(requestCount("saveHarnessAgentPolicy"), 1);
}

}  // namespace
