#include "velmora/widgets/harness/preflight/preflight_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "framework/platform/virtual_list_view.h"
#include "harness_console_fixture.h"
#include "models/api/harness_api.h"
#include "support/run_task.h"
#include "velmora/widgets/harness/harness_dialog.h"
#include "velmora/widgets/harness/preflight/preflight_runs.h"
#include "velmora/widgets/harness/preflight/preflight_widgets.h"
#include "velmora/widgets/harness/widgets/harness_package_registry_tab.h"

namespace {

using framework::Json;
using velmora::PreflightAction;
using velmora::PreflightDialog;
using velmora::PreflightFilter;
using velmora::PreflightMode;
using velmora::PreflightPhase;

models::HarnessPluginPackage registryPlugin(const char* id, const char* version,
                                            const char* capabilities, const char* platforms) {
    models::HarnessPluginPackage p;
    p.pluginId = QString::fromUtf8(id);
    p.version = QString::fromUtf8(version);
    p.requiredCapabilitiesJson = QString::fromUtf8(capabilities);
    p.allowedPlatformsJson = QString::fromUtf8(platforms);
    p.status = 1;
    return p;
}

const velmora::PreflightPackageItem& onlyItem(const velmora::PreflightResult& r, int platform) {
    return r.platforms.at(platform).second.items.first();
}

TEST(PreflightServerRunsTest, AccurateRowsTakeTheRegistryRecordsWordsAndMissingPlatforms) {
    const struct {
        const char* name;
        const char* package;
        const char* registryPlatforms;  // null: no registry record
        PreflightAction action;
        std::optional<QString> reason;
    } cases[] = {
        {"the registry now allows both platforms",
         R"({"type":"plugin","id":"p","version":"1.0","allowedPlatforms":["desktop"],"action":"skipped","skipReason":"platform_mismatch"})",
         R"([])", PreflightAction::willInstall, std::nullopt},
        {"disabled without a reason installs",
         R"({"type":"plugin","id":"p","version":"1.0","action":"disabled"})", nullptr,
         PreflightAction::willInstall, std::nullopt},
        {"disabled with a reason stays disabled",
         R"({"type":"plugin","id":"p","version":"1.0","action":"disabled","skipReason":"policy"})",
         nullptr, PreflightAction::disabled, QStringLiteral("policy")},
        {"will_install limited elsewhere by the registry",
         R"({"type":"plugin","id":"p","version":"1.0","action":"will_install"})", R"(["desktop"])",
         PreflightAction::willInstall, QStringLiteral("platform_mismatch")},
        {"an unknown word with a reason installs",
         R"({"type":"plugin","id":"p","version":"1.0","action":"maybe","skipReason":"x"})", nullptr,
         PreflightAction::willInstall, QStringLiteral("x")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply = models::HarnessManifestPreviewResponse::fromJson(Json::parse(
            std::string(R"({"platforms":{"mobile":{"packages":[)") + c.package + "]}}}"));
        QList<models::HarnessPluginPackage> plugins;
        if (c.registryPlatforms) plugins << registryPlugin("p", "1.0", "[]", c.registryPlatforms);
        const auto result = velmora::mapAccuratePreflight(
            reply, {QStringLiteral("desktop"), QStringLiteral("mobile")}, plugins, {});
        EXPECT_EQ(result.mode, PreflightMode::accurate);
        ASSERT_EQ(result.platforms.size(), 2);
        EXPECT_TRUE(result.platforms[0].second.items.isEmpty()) << "desktop is not reported";
        EXPECT_EQ(onlyItem(result, 1).action, c.action);
        EXPECT_EQ(onlyItem(result, 1).skipReason, c.reason);
        EXPECT_EQ(onlyItem(result, 1).sourcePackage != nullptr, c.registryPlatforms != nullptr);
    }
}

TEST(PreflightServerRunsTest, DeltaWordsOrderAndBaselines) {
    const auto reply = models::HarnessManifestDeltaResponse::fromJson(
        Json::parse(R"({"platforms":{"desktop":{"packages":[
        {"type":"plugin","id":"a","action":"no_change","version":"1"},
        {"type":"skill","id":"b","action":"","version":"1"},
        {"type":"plugin","id":"c","action":"upgrade","version":"2","baselineVersion":"1"},
        {"type":"plugin","id":"d","action":"new_install","version":"1"},
        {"type":"plugin","id":"e","action":"skipped","version":"1","requiredCapabilities":["gpu"],"skipReason":"capability_mismatch"}]}}})"));
    const auto result = velmora::mapDeltaPreflight(reply, {QStringLiteral("desktop")},
                                                   {registryPlugin("c", "2", "[]", "[]")}, {});
    QStringList order;
    for (const auto& item : result.platforms[0].second.items) order << item.id;
    EXPECT_EQ(order, QStringList({"e", "d", "c", "b", "a"}));
    const auto& items = result.platforms[0].second.items;
    EXPECT_EQ(items[0].missingCapabilities, QList<QString>{QStringLiteral("gpu")});
    EXPECT_EQ(items[2].action, PreflightAction::upgrade);
    EXPECT_EQ(items[2].baselineVersion, QStringLiteral("1"));
    EXPECT_TRUE(items[2].sourcePackage) << "linked to its registry record";
    EXPECT_EQ(items[3].action, PreflightAction::willInstall) << "an empty word";

    QList<models::HarnessManifestRelease> releases(4);
    releases[0].manifestVersion = QStringLiteral("2.0");
    releases[0].id = 1;
    releases[2].manifestVersion = QStringLiteral("2.0");
    releases[2].id = 3;
    releases[3].manifestVersion = QStringLiteral("1.0");
    const auto baselines = velmora::preflightBaselines(releases);
    ASSERT_EQ(baselines.size(), 2);
    EXPECT_EQ(baselines[0].id, 1) << "the first of each version";
    EXPECT_EQ(baselines[1].manifestVersion, QStringLiteral("1.0"));
}

TEST(PreflightResultTextsTest, SummariesBannersPillsAndReasons) {
    velmora::PreflightResult quick;
    quick.platforms = {{QStringLiteral("desktop"), {}}};
    EXPECT_EQ(velmora::preflightSummaryText(quick),
              QStringLiteral("所有平台的包均可正常安装，配置无问题。"));
    velmora::PreflightPackageItem skipped;
    skipped.id = QStringLiteral("x");
    skipped.action = PreflightAction::skipped;
    skipped.skipReason = QStringLiteral("platform_mismatch");
    velmora::PreflightPackageItem disabled;
    disabled.id = QStringLiteral("y");
    disabled.action = PreflightAction::disabled;
    quick.platforms[0].second.items = {skipped, disabled};
    EXPECT_EQ(velmora::preflightSummaryText(quick), QStringLiteral("1 个包（跨所有平台）被跳过。"));
    EXPECT_EQ(
        velmora::preflightPlatformSummary(QStringLiteral("desktop"), quick.platforms[0].second),
        QStringLiteral("🖥 桌面端  0 安装 · 1 跳过"));
    EXPECT_EQ(velmora::preflightSkipReasonText(skipped), QStringLiteral("仅限 "));
    skipped.skipReason = QStringLiteral("server_rule");
    EXPECT_EQ(velmora::preflightSkipReasonText(skipped), QStringLiteral("能力不足"));
    skipped.missingCapabilities = {QStringLiteral("shell"), QStringLiteral("python")};
    EXPECT_EQ(velmora::preflightSkipReasonText(skipped), QStringLiteral("缺少 shell, python"));

    velmora::PreflightResult delta;
    delta.mode = PreflightMode::delta;
    velmora::PreflightPackageItem plain;
    plain.action = PreflightAction::willInstall;
    velmora::PreflightPackageItem added;
    added.action = PreflightAction::newInstall;
    delta.platforms = {{QStringLiteral("mobile"), {{plain, added}}}};
    EXPECT_EQ(velmora::preflightSummaryText(delta), QStringLiteral("新增 1 个。"));
    const auto pills = velmora::preflightFilterPills(delta);
    ASSERT_EQ(pills.size(), 6);
    EXPECT_EQ(pills[0].first, QStringLiteral("全部 1")) << "an install is listed but not counted";
    EXPECT_EQ(
        velmora::preflightPlatformSummary(QStringLiteral("mobile"), delta.platforms[0].second),
        QStringLiteral("📱 移动端  1 新增 · 0 升级 · 0 无变化 · 0 跳过"));
    delta.platforms[0].second.items.clear();
    EXPECT_EQ(velmora::preflightSummaryText(delta), QStringLiteral("无包变化。"));
}

class PreflightDialogTest : public harness_test::HarnessConsoleTest {
protected:
    void SetUp() override {
        HarnessConsoleTest::SetUp();
        loginAdmin();
        packages.plugins = {registryPlugin("shell-tool", "1.0", R"(["shell"])", "[]"),
                            registryPlugin("anywhere", "1.0", "[]", "[]")};
    }
    void TearDown() override {
        dialog.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        HarnessConsoleTest::TearDown();
    }
    void open(velmora::HarnessLoadedPackages given) {
        velmora::PreflightDialogState::Inputs inputs;
        inputs.product = 1;
        inputs.layer = QStringLiteral("velmora");
        inputs.languageType = 1;
        inputs.packages = std::move(given);
        inputs.api = api;
        inputs.reloadPackages = [this] { return packages; };
        dialog = std::make_unique<PreflightDialog>(std::move(inputs), nullptr);
        dialog->show();
    }
    template <class T = QWidget>
    T* find(const QString& name) const {
        return dialog->findChild<T*>(name);
    }
    velmora::PreflightDialogState& state() const { return *dialog->state(); }
    bool visible(const QString& name) const {
        QWidget* w = find(name);
        return w && w->isVisibleTo(dialog.get());
    }

    velmora::HarnessLoadedPackages packages;
    std::unique_ptr<PreflightDialog> dialog;
};

TEST_F(PreflightDialogTest, QuickRunShowsRowsFiltersAndUnfoldsASkippedRow) {
    open(packages);
    EXPECT_TRUE(visible(QStringLiteral("preflightRegistryLine")));
    EXPECT_EQ(find<QLabel>(QStringLiteral("preflightRegistryLine"))->text(),
              QStringLiteral("包注册表：2 个 Plugin 版本 · 0 个 Skill 版本"));
    find<QPushButton>(QStringLiteral("preflightStart"))->click();
    ASSERT_EQ(state().phase(), PreflightPhase::result);
    ASSERT_TRUE(dialog->resultView());
    EXPECT_EQ(find<QLabel>(QStringLiteral("preflightSummary|mobile"))->text(),
              QStringLiteral("📱 移动端  1 安装 · 1 跳过"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("preflightResultContext"))->text().section(" · ", 3),
              QStringLiteral("快速模式"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("preflightBannerText"))->text(),
              QStringLiteral("1 个包（跨所有平台）被跳过，其中 1 个可点击「修复」就地修改配置。"));

    auto lists = dialog->resultView()->lists();
    ASSERT_EQ(lists.size(), 2) << "two platforms side by side";
    for (auto* list : lists) list->relayout();
    const QString key = QStringLiteral("mobile|plugin|shell-tool|1.0");
    auto* row = find<velmora::PreflightPackageRow>(QStringLiteral("preflightRow|") + key);
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(state().isExpanded(key));
    EXPECT_FALSE(state().isExpanded(QStringLiteral("desktop|plugin|shell-tool|1.0")));
    for (auto* list : lists) list->relayout();
    EXPECT_TRUE(find(QStringLiteral("preflightSkipDetail")));

    state().setFilter(PreflightFilter::skipped);
    EXPECT_TRUE(visible(QStringLiteral("preflightEmpty"))) << "desktop skips nothing";
    EXPECT_TRUE(state().isExpanded(key)) << "a filter keeps the folds";
    find<QPushButton>(QStringLiteral("preflightBackToConfig"))->click();
    EXPECT_EQ(state().phase(), PreflightPhase::config);
    EXPECT_FALSE(state().result());
    EXPECT_FALSE(state().isExpanded(key));
}

TEST_F(PreflightDialogTest, StartNeedsAPlatformPackagesOrABaseline) {
    open({});
    auto* start = find<QPushButton>(QStringLiteral("preflightStart"));
    EXPECT_FALSE(start->isEnabled()) << "a quick run without packages";
    EXPECT_TRUE(visible(QStringLiteral("preflightRegistryMissing")));
    state().setMode(PreflightMode::accurate);
    EXPECT_TRUE(start->isEnabled());
    find<QToolButton>(QStringLiteral("preflightPlatform|desktop"))->click();
    find<QToolButton>(QStringLiteral("preflightPlatform|mobile"))->click();
    EXPECT_FALSE(start->isEnabled()) << "no platform";
    find<QToolButton>(QStringLiteral("preflightPlatform|mobile"))->click();
    state().setMode(PreflightMode::delta);
    EXPECT_FALSE(start->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state().loadingBaselines(); }, 10000));
    const Json body = lastBody("queryHarnessGlobalReleases");
    ASSERT_TRUE(body.is_object());
    EXPECT_EQ(body.value("status", Json()), 1);
    EXPECT_EQ(body.value("pageSize", Json()), 50);
    EXPECT_TRUE(body.value("languageType", Json()).is_null());
    EXPECT_EQ(start->isEnabled(), state().selectedBaseline().has_value());
}

TEST_F(PreflightDialogTest, ServerRunsLoadFailAndOnlyTheLatestCounts) {
    open(packages);
    state().setMode(PreflightMode::accurate);
    find<QPushButton>(QStringLiteral("preflightStart"))->click();
    EXPECT_EQ(state().phase(), PreflightPhase::loading);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().phase() == PreflightPhase::result; }, 10000));
    EXPECT_EQ(state().result()->mode, PreflightMode::accurate);
    const Json sent = lastBody("queryHarnessManifestPreview");
    EXPECT_EQ(sent.value("platforms", Json()), Json::parse(R"(["desktop","mobile"])"));

    find<QPushButton>(QStringLiteral("preflightBackToConfig"))->click();
    server->injectFault(QStringLiteral("/workbench/queryHarnessManifestPreview"), {.delayMs = 500});
    state().runPreflight();
    find<QPushButton>(QStringLiteral("preflightLoadingCancel"))->click();
    EXPECT_EQ(state().phase(), PreflightPhase::config);
    QTest::qWait(800);
    EXPECT_EQ(state().phase(), PreflightPhase::config) << "the cancelled reply changes nothing";

    failWith("queryHarnessManifestPreview", QStringLiteral("模拟失败"));
    state().runPreflight();
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().errorText().has_value(); }, 10000));
    EXPECT_EQ(state().phase(), PreflightPhase::config);
    EXPECT_TRUE(visible(QStringLiteral("preflightError")));
    EXPECT_TRUE(find<QLabel>(QStringLiteral("preflightErrorText"))
                    ->text()
                    .startsWith(QStringLiteral("精确模式请求失败：")));
    state().setMode(PreflightMode::quick);
    EXPECT_FALSE(visible(QStringLiteral("preflightError")));
}

TEST_F(PreflightDialogTest, AFixReloadsThePackagesAndRunsAgain) {
    open(packages);
    state().runPreflight();
    ASSERT_TRUE(state().result());
    EXPECT_EQ(state().result()->totalSkipped(), 1);
    // No package tab state: the fix only reloads and reruns; the reload now allows mobile.
    packages.plugins[0].requiredCapabilitiesJson = QStringLiteral("[]");
    const auto skippedItem = state().result()->platforms[1].second.items.first();
    ASSERT_EQ(skippedItem.action, PreflightAction::skipped);
    state().fix(skippedItem);
    EXPECT_EQ(state().result()->totalSkipped(), 0);
    EXPECT_EQ(state().phase(), PreflightPhase::result);
}

// The package editor that "修复" opens must be above the preflight: both are layers of the
// console's window, which no window manager restacks, the editor the later one with the focus.
TEST_F(PreflightDialogTest, AFixOpensThePackageEditorAboveThePreflightWithTheFocus) {
    QWidget window;
    window.resize(1280, 800);
    auto* view = new QWidget(&window);
    velmora::HarnessPackageRegistryTabState registry(
        api, [](velmora::HarnessPackageFilterChange) -> QCoro::Task<> { co_return; }, view);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    velmora::PreflightDialogState::Inputs inputs;
    inputs.product = 1;
    inputs.layer = QStringLiteral("velmora");
    inputs.languageType = 1;
    inputs.packages = packages;
    inputs.api = api;
    inputs.registryState = &registry;
    inputs.reloadPackages = [this] { return packages; };
    QPointer<PreflightDialog> preflight = new PreflightDialog(std::move(inputs), &window);
    preflight->show();
    preflight->findChild<QPushButton*>(QStringLiteral("preflightStart"))->click();
    ASSERT_EQ(preflight->state()->phase(), PreflightPhase::result);
    for (auto* list : preflight->resultView()->lists()) list->relayout();
    auto* fix = preflight->findChild<QPushButton*>(QStringLiteral("preflightFix"));
    ASSERT_NE(fix, nullptr);
    QTest::mouseClick(fix, Qt::LeftButton);

    QDialog* editor = nullptr;
    ASSERT_TRUE(testing_support::waitUntil([&] {
        editor = window.findChild<QDialog*>(QStringLiteral("packageEditDialog"));
        return editor && editor->isVisible();
    }));
    EXPECT_FALSE(preflight->isWindow()) << "a window of its own could be stacked above the editor";
    EXPECT_FALSE(editor->isWindow()) << "a window of its own could be stacked below the preflight";
    EXPECT_EQ(editor->parentWidget(), &window);
    EXPECT_GT(window.children().indexOf(editor), window.children().indexOf(preflight.data()))
        << "the editor is the layer above the preflight";
    EXPECT_TRUE(testing_support::waitUntil(
        [&] { return editor->isAncestorOf(QApplication::focusWidget()); }, std::chrono::seconds(2)))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                        : "no focus");

    QTest::mouseClick(static_cast<velmora::HarnessDialog*>(editor)->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !editor->isVisible(); }));
    EXPECT_TRUE(preflight->isVisible());
    preflight->pop();
    delete preflight;
}

}  // namespace
