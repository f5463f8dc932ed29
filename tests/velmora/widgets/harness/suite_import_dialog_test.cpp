#include "velmora/widgets/harness/suite/suite_import_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "framework/core/json/json.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/theme/app_theme.h"
#include "harness_console_fixture.h"
#include "models/api/harness_api.h"
#include "support/focus_ring.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "velmora/widgets/harness/console/harness_console_dialogs.h"
#include "velmora/widgets/harness/suite/suite_import_confirm_step.h"
#include "velmora/widgets/harness/suite/suite_import_preview_step.h"
#include "velmora/widgets/harness/suite/suite_import_progress_steps.h"

namespace suite_dialog_test {

using framework::Json;
using models::SuiteImportAction;
using models::SuiteImportDiffItem;
using testing_support::runTask;
using testing_support::waitUntil;
using velmora::suite_import::SuiteImportDialog;
using velmora::suite_import::SuiteImportFields;
using velmora::suite_import::SuiteImportMode;
using velmora::suite_import::SuiteStep;
namespace suite = velmora::suite_import;

// Gives the path it was handed, or a cancel when it has none.
class ScriptedPicker : public framework::FilePicker {
public:
    QCoro::Task<std::optional<QString>> pickFolder(QWidget*, QString, QString) override {
        co_return {};
    }
    QCoro::Task<std::optional<QString>> pickOpenFile(QWidget*, QString, QString filter) override {
        filters.append(filter);
        co_return path;
    }
    QCoro::Task<QStringList> pickOpenFiles(QWidget*, QString, QString) override { co_return {}; }
    QCoro::Task<std::optional<QString>> pickSaveFile(QWidget*, QString, QString, QString) override {
        co_return {};
    }
    std::optional<QString> path;
    QStringList filters;
};

Json packageEntry(const char* idKey, const char* id) {
    return Json{{idKey, id},
                {"version", "1.0.0"},
                {"status", 1},
                {"artifactUrl", "https://cdn.example/a.zip"},
                {"artifactSha256", std::string(64, 'b')},
                {"sizeBytes", 12}};
}

Json demoSuite() {
    return Json{
        {"suite", {{"id", "suite-dialog-test"}, {"name", "对话框测试"}, {"group_id", "g-dialog"}}},
        {"plugins", {packageEntry("pluginId", "p-one"), packageEntry("pluginId", "p-two")}},
        {"kbs", {packageEntry("kbId", "kb-one")}},
        {"globalPolicies",
         {{{"policyKey", "suite.policy"},
           {"layer", "base"},
           {"policyType", "plugin"},
           {"contentJson", "{}"},
           {"languageTypes", {1, 2}}}}},
    };
}

SuiteImportDiffItem item(SuiteImportAction action, const char* kind, const char* id) {
    SuiteImportDiffItem i;
    i.action = action;
    i.kind = QString::fromUtf8(kind);
    i.id = QString::fromUtf8(id);
    i.incomingVersion = QStringLiteral("2.0.0");
    if (action == SuiteImportAction::upgrade) i.existingVersion = QStringLiteral("1.0.0");
    if (action == SuiteImportAction::conflict)
        i.conflictReason = QStringLiteral("URL 不同\nSHA256 不同");
    return i;
}

// A plan of every kind and action, and a manifest whose policy entries give language counts.
std::pair<models::HarnessSuiteManifest, models::SuiteImportDiff> mixedPlan() {
    models::HarnessSuiteManifest manifest;
    manifest.suite.id = QStringLiteral("mixed");
    manifest.suite.name = QStringLiteral("混合套件");
    manifest.suite.suiteVersion = QStringLiteral("3.1");
    models::HarnessSuitePolicyEntry three;
    three.policyKey = QStringLiteral("g.three");
    three.languageTypes = {1, 2, 5};
    models::HarnessSuitePolicyEntry one;
    one.policyKey = QStringLiteral("g.one");
    one.languageTypes = {2};
    manifest.globalPolicies = {three, one};
    models::SuiteImportDiff diff;
    diff.items = {item(SuiteImportAction::create, "plugin", "p.create"),
                  item(SuiteImportAction::conflict, "plugin", "p.conflict"),
                  item(SuiteImportAction::upgrade, "skill", "s.upgrade"),
                  item(SuiteImportAction::conflict, "skill", "s.conflict"),
                  item(SuiteImportAction::unchanged, "scenario", "c.same"),
                  item(SuiteImportAction::conflict, "kb", "kb.conflict"),
                  item(SuiteImportAction::create, "globalPolicy", "g.three"),
                  item(SuiteImportAction::conflict, "globalPolicy", "g.one")};
    diff.items[1].groupId = QStringLiteral("expert");
    return {manifest, diff};
}

class SuiteImportDialogTest : public harness_test::HarnessConsoleTest {
protected:
    void SetUp() override {
        HarnessConsoleTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        picker = std::make_shared<ScriptedPicker>();
        window.resize(1280, 800);
        window.show();
        dialog = std::make_unique<SuiteImportDialog>(
            suite::SuiteImportDialogServices{api, picker, nullptr}, QStringLiteral("base"), 1,
            &window);
        dialog->show();
    }
    void TearDown() override {
        dialog.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        HarnessConsoleTest::TearDown();
    }

    template <class T = QWidget>
    T* find(const char* name) const {
        return dialog->stepScreen()->findChild<T*>(QString::fromUtf8(name));
    }
    QStringList texts(const char* name) {
        settle();
        QStringList all;
        for (auto* label : dialog->stepScreen()->findChildren<QLabel*>(QString::fromUtf8(name)))
            if (label->isVisibleTo(dialog.get())) all.append(label->text());
        return all;
    }
    void click(const char* name) {
        auto* button = find<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
        QCoreApplication::processEvents();
    }
    void settle() {
        QCoreApplication::processEvents();
        if (auto* preview = qobject_cast<suite::SuiteImportPreviewStep*>(dialog->stepScreen()))
            preview->list()->relayout();
        QCoreApplication::processEvents();
    }
    void showPlan(const models::HarnessSuiteManifest& manifest,
                  const models::SuiteImportDiff& diff) {
        dialog->state()->update([&](SuiteImportFields& f) {
            f.manifest = manifest;
            f.diff = diff;
            f.step = SuiteStep::preview;
        });
        settle();
    }
    QStringList shownKeys() {
        settle();
        QStringList keys;
        for (auto* label : dialog->stepScreen()->findChildren<framework::ElidedLabel*>(
                 QStringLiteral("suiteKey"))) {
            if (label->isVisibleTo(dialog.get())) keys.append(label->fullText());
        }
        keys.sort();
        return keys;
    }
    // Picks a file holding `suiteJson` in the source step's local mode.
    void pickSuite(const Json& suiteJson) {
        picker->path = writeSuite(suiteJson);
        click("suitePickFile");
        ASSERT_TRUE(waitUntil([this] { return dialog->state()->fields().pickedFile.has_value(); }));
    }
    // Picks `suiteJson`, which fails to load, and goes back to the source step with its text.
    void failToLoad(const Json& suiteJson) {
        pickSuite(suiteJson);
        click("suiteNext");
        ASSERT_TRUE(waitUntil([this] {
            return dialog->stepScreen()->objectName() == QStringLiteral("suiteSourceStep");
        }));
    }
    QString writeSuite(const Json& suiteJson) {
        const QString path = dir.filePath(QStringLiteral("suite.json"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(suiteJson.dump()));
        return path;
    }

    QTemporaryDir dir;
    std::shared_ptr<ScriptedPicker> picker;
    QWidget window;  // before the dialog, a layer of it, which goes first
    std::unique_ptr<SuiteImportDialog> dialog;
};

TEST(SuiteImportDialogBox, FollowsTheScreenUpToItsLargestSize) {
    const struct {
        QSize screen;
        QSize box;
    } cases[] = {{{800, 600}, {752, 510}}, {{1280, 800}, {860, 660}}, {{2560, 1440}, {860, 660}}};
    for (const auto& c : cases) EXPECT_EQ(suite::suiteImportDialogBox(c.screen), c.box);
}

TEST_F(SuiteImportDialogTest, OpensOnTheSourceStepAndFollowsTheInputWithoutRebuilding) {
    auto* source = dialog->stepScreen();
    EXPECT_EQ(source->objectName(), QStringLiteral("suiteSourceStep"));
    EXPECT_TRUE(find<QToolButton>("suiteModeLocal")->isChecked());
    for (auto* box : source->findChildren<QCheckBox*>()) EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(source->findChildren<QCheckBox*>().size(), 5);
    EXPECT_EQ(find<framework::ElidedLabel>("suiteFileName")->fullText(),
              QStringLiteral("没有选择文件"));
    EXPECT_FALSE(find<QLabel>("suiteLoadError")->isVisibleTo(dialog.get()));
    EXPECT_FALSE(find<QPushButton>("suiteNext")->isEnabled());
    EXPECT_TRUE(
        find<QLabel>("suiteContext")->text().endsWith(QStringLiteral("product=1  layer=base")));

    click("suiteModeUrl");
    auto* url = find<QLineEdit>("suiteUrl");
    ASSERT_TRUE(url->isVisibleTo(dialog.get()));
    url->setFocus();
    QTest::keyClicks(url, QStringLiteral(" "));
    EXPECT_FALSE(find<QPushButton>("suiteNext")->isEnabled()) << "blank text is no address";
    QTest::keyClicks(url, QStringLiteral("h"));
    EXPECT_TRUE(find<QPushButton>("suiteNext")->isEnabled());
    QTest::keyClicks(url, QStringLiteral("ttps://x"));
    EXPECT_EQ(dialog->stepScreen(), source) << "typing updates the screen in place";
    EXPECT_EQ(find<QLineEdit>("suiteUrl"), url);
    EXPECT_EQ(url->cursorPosition(), url->text().size());
    EXPECT_EQ(dialog->state()->fields().urlText, QStringLiteral(" https://x"));
    QTest::keyClick(url, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(url, QStringLiteral("  "));
    EXPECT_FALSE(find<QPushButton>("suiteNext")->isEnabled());

    // The mode switch keeps both inputs; next follows the one shown.
    picker->path = writeSuite(demoSuite());
    click("suiteModeLocal");
    click("suitePickFile");
    ASSERT_TRUE(waitUntil([this] { return dialog->state()->fields().pickedFile.has_value(); }));
    EXPECT_EQ(picker->filters, QStringList{QStringLiteral("JSON (*.json)")});
    EXPECT_EQ(find<framework::ElidedLabel>("suiteFileName")->fullText(),
              QStringLiteral("suite.json"));
    EXPECT_TRUE(find<QPushButton>("suiteNext")->isEnabled());
    click("suiteModeUrl");
    EXPECT_EQ(url->text(), QStringLiteral("  "));
    EXPECT_FALSE(find<QPushButton>("suiteNext")->isEnabled());

    // A scope box writes its flag.
    source->findChildren<QCheckBox*>()[3]->click();
    EXPECT_FALSE(dialog->state()->fields().scope.importGlobalPolicies);
}

TEST_F(SuiteImportDialogTest, EscapeCancelsWhereTheStepOffersItAndNeverWhileExecuting) {
    const struct {
        SuiteStep step;
        bool closes;
    } cases[] = {{SuiteStep::executing, false},
                 {SuiteStep::result, true},
                 {SuiteStep::confirm, true},
                 {SuiteStep::preview, true},
                 {SuiteStep::source, true}};
    const auto [manifest, diff] = mixedPlan();
    for (const auto& c : cases) {
        dialog->show();
        // Copies: clang refuses a structured binding in a lambda.
        dialog->state()->update(
            [&, planManifest = manifest, planDiff = diff](SuiteImportFields& f) {
                f.manifest = planManifest;
                f.diff = planDiff;
                f.step = c.step;
            });
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        EXPECT_EQ(!dialog->isVisible(), c.closes) << int(c.step);
        // A click outside or the window's close never dismisses it.
        if (dialog->isVisible()) {
            EXPECT_FALSE(dialog->close());
        }
    }
}

TEST_F(SuiteImportDialogTest, RunsAFileThroughPreviewConfirmExecutionAndResult) {
    pickSuite(demoSuite());
    click("suiteNext");
    EXPECT_EQ(dialog->stepScreen()->objectName(), QStringLiteral("suitePreviewStep"));
    ASSERT_TRUE(waitUntil([this] {
        auto* plan = find("suitePlan");
        return plan && plan->isVisibleTo(dialog.get());
    }));
    EXPECT_EQ(find<QLabel>("suiteName")->text(), QStringLiteral("对话框测试"));
    EXPECT_EQ(find<QToolButton>("suiteKindChip_plugin")->text(), QStringLiteral("插件包 2"));
    EXPECT_EQ(find<QToolButton>("suiteKindChip_kb")->text(), QStringLiteral("知识库包 1"));
    EXPECT_EQ(shownKeys(), (QStringList{"kb-one", "p-one", "p-two", "suite.policy"}));

    click("suiteNext");
    ASSERT_EQ(dialog->stepScreen()->objectName(), QStringLiteral("suiteConfirmStep"));
    EXPECT_EQ(find<QLabel>("suiteConfirmTotal")->text(), QStringLiteral("共 3 条 API 调用"));
    EXPECT_EQ(texts("suiteConfirmRow"),
              (QStringList{"2 个 Plugin 包记录", "1 个 KB 包记录", "全局策略（2 条 API 调用）"}));
    click("suiteStart");
    EXPECT_EQ(dialog->stepScreen()->objectName(), QStringLiteral("suiteExecutingStep"));
    EXPECT_EQ(find<QLabel>("suiteOverallText")->text(), QStringLiteral("0 / 3  （0%）"));
    ASSERT_TRUE(waitUntil([this] { return dialog->state()->fields().step == SuiteStep::result; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(find<QLabel>("suiteTitle")->text(), QStringLiteral("套件导入完成"));
    EXPECT_EQ(texts("suiteKindResult"), (QStringList{"2/2 成功", "1/1 成功", "2/2 成功"}));
    EXPECT_TRUE(
        find<QLabel>("suitePackageSummary")->text().startsWith(QStringLiteral("Plugin：新增 2")));
    EXPECT_EQ(find<QLabel>("suiteTotals")->text(),
              QStringLiteral("共 3 条操作，3 条成功，0 条失败。"));
    EXPECT_NE(find("suiteNextNote"), nullptr);
    EXPECT_EQ(requestCount("importHarnessManifest"), 1);
    EXPECT_EQ(requestCount("saveHarnessGlobalPolicy"), 2);
    click("suiteCloseResult");
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(SuiteImportDialogTest, AFailedLoadShowsItsTextOnTheSourceAndTheNextAttemptHidesIt) {
    Json invalid = demoSuite();
    invalid["plugins"][0]["sizeBytes"] = 0;
    failToLoad(invalid);
    auto* error = find<QLabel>("suiteLoadError");
    ASSERT_TRUE(error->isVisibleTo(dialog.get()));
    EXPECT_TRUE(error->text().contains(QStringLiteral("p-one"))) << error->text().toStdString();
    EXPECT_EQ(error->textFormat(), Qt::PlainText);
    writeSuite(demoSuite());
    click("suiteNext");
    EXPECT_EQ(dialog->state()->fields().loadingError, std::nullopt);
    EXPECT_EQ(dialog->stepScreen()->objectName(), QStringLiteral("suitePreviewStep"));
}

TEST_F(SuiteImportDialogTest, AFailureOfManyLinesScrollsToItsLastLineAboveTheButtons) {
    Json invalid = demoSuite();
    Json plugins = Json::array();
    for (int i = 0; i < 20; ++i) {
        plugins.push_back(Json{{"pluginId", "p-many-" + std::to_string(i)}, {"version", "1"}});
    }
    invalid["plugins"] = plugins;
    failToLoad(invalid);
    QCoreApplication::processEvents();
    auto* error = find<QLabel>("suiteLoadError");
    ASSERT_TRUE(error->text().endsWith(QStringLiteral("plugin/p-many-19 缺少有效的 sizeBytes")));
    // The whole text is laid out, none of it squeezed away.
    EXPECT_GE(error->height(), error->heightForWidth(error->width()));
    QScrollArea* scroll = nullptr;
    for (QWidget* w = error->parentWidget(); w && !scroll; w = w->parentWidget())
        scroll = qobject_cast<QScrollArea*>(w);
    ASSERT_NE(scroll, nullptr);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const QPoint bottom = error->mapTo(scroll->viewport(), QPoint(0, error->height() - 1));
    EXPECT_LT(bottom.y(), scroll->viewport()->height());
    auto* next = find<QPushButton>("suiteNext");
    const QRect nextBox(next->mapTo(dialog.get(), QPoint()), next->size());
    EXPECT_TRUE(dialog->rect().contains(nextBox));
    EXPECT_GE(next->mapTo(dialog.get(), QPoint()).y(),
              scroll->mapTo(dialog.get(), QPoint(0, scroll->height())).y());
}

TEST_F(SuiteImportDialogTest, EnterInTheAddressFieldLoadsTheManifestOnce) {
    server->packages().put(QStringLiteral("dialog-suite.json"),
                           QByteArray::fromStdString(demoSuite().dump()));
    click("suiteModeUrl");
    auto* url = find<QLineEdit>("suiteUrl");
    url->setFocus();
    QTest::keyClicks(url, server->packageUrl(QStringLiteral("dialog-suite.json")));
    int loads = 0;
    QObject::connect(dialog->state().get(), &suite::SuiteImportDialogState::changed,
                     [&] { loads += dialog->state()->fields().loadingPreview ? 1 : 0; });
    QTest::keyClick(url, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([this] { return dialog->state()->fields().diff.has_value(); }));
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(dialog->state()->fields().loadingError, std::nullopt);
    EXPECT_EQ(dialog->state()->fields().manifest->suite.name, QStringLiteral("对话框测试"));
}

TEST_F(SuiteImportDialogTest, ALoadOutlivesTheDialogClosedDuringIt) {
    pickSuite(demoSuite());
    const std::weak_ptr<suite::SuiteImportDialogState> state = dialog->state();
    click("suiteNext");
    click("suiteClose");
    EXPECT_FALSE(dialog->isVisible()) << "the waiting view's close icon";
    dialog.reset();
    ASSERT_TRUE(waitUntil([&state] { return state.expired(); })) << "the load let go of it";
    EXPECT_GT(requestCount("queryHarnessKbPackages"), 0) << "the load ran to its end";
}

TEST_F(SuiteImportDialogTest, PreviewFiltersByKindAndActionAndSettlesConflicts) {
    const auto [manifest, diff] = mixedPlan();
    showPlan(manifest, diff);
    EXPECT_EQ(find<QLabel>("suiteVersion")->text(), QStringLiteral("v3.1"));
    EXPECT_EQ(find<QLabel>("suiteSummary")->text(),
              QStringLiteral("共 8 项：新增 2  升级 1  无变化 1  冲突 4"));
    EXPECT_EQ(find<QToolButton>("suiteActionChip_conflict")->text(), QStringLiteral("冲突 4"));
    EXPECT_EQ(shownKeys().size(), 8);

    const struct {
        const char* chip;
        QStringList keys;
    } steps[] = {
        {"suiteKindChip_plugin", {"p.conflict", "p.create"}},
        {"suiteActionChip_conflict", {"p.conflict"}},
        {"suiteActionChip_conflict", {"p.conflict", "p.create"}},
        {"suiteKindChip_kb", {"kb.conflict"}},
        {"suiteActionChip_create", {}},
        {"suiteActionChip_all", {"kb.conflict"}},
        {"suiteKindChip_skill", {"s.conflict", "s.upgrade"}},
    };
    for (const auto& step : steps) {
        click(step.chip);
        EXPECT_EQ(shownKeys(), step.keys) << step.chip;
        EXPECT_EQ(find<QLabel>("suiteEmpty")->isVisibleTo(dialog.get()), step.keys.isEmpty());
    }
    // Filtered to skills, "全部跳过" still skips every conflict of the plan.
    click("suiteSkipAll");
    for (const auto& i : dialog->state()->fields().diff->items)
        if (i.action == SuiteImportAction::conflict) {
            EXPECT_FALSE(i.selected) << i.id.toStdString();
        }
    EXPECT_EQ(texts("suiteUpgradeVersions"), QStringList{"v1.0.0 → v2.0.0"});
    EXPECT_EQ(texts("suiteNewVersion"), QStringList{"v2.0.0"}) << "only the conflict's version";
    EXPECT_EQ(texts("suiteDetail"), (QStringList{"URL 不同", "SHA256 不同"}));

    click("suiteOverwrite");
    ASSERT_TRUE(waitUntil([this] { return dialog->state()->fields().diff->items[3].selected; }));
    settle();
    EXPECT_TRUE(find<QToolButton>("suiteOverwrite")->isChecked());
    EXPECT_FALSE(find<QToolButton>("suiteSkip")->isChecked());
    click("suiteSkip");
    ASSERT_TRUE(waitUntil([this] { return !dialog->state()->fields().diff->items[3].selected; }));

    // Confirm and back: the choices stay, the filters start again.
    click("suiteNext");
    EXPECT_EQ(dialog->stepScreen()->objectName(), QStringLiteral("suiteConfirmStep"));
    click("suiteBack");
    settle();
    EXPECT_TRUE(find<QToolButton>("suiteKindChip_all")->isChecked());
    EXPECT_EQ(shownKeys().size(), 8);
    click("suiteKindChip_skill");
    settle();
    EXPECT_TRUE(find<QToolButton>("suiteSkip")->isChecked());
    click("suiteOverwriteAll");
    for (const auto& i : dialog->state()->fields().diff->items)
        if (i.action == SuiteImportAction::conflict) {
            EXPECT_TRUE(i.selected) << i.id.toStdString();
        }
}

// Under the application's theme every button of the preview, its coloured chips among them,
// shows where Tab put the focus.
TEST_F(SuiteImportDialogTest, EveryButtonOfThePreviewShowsAFocusRingUnderTheTheme) {
    framework::AppTheme::instance().install(framework::Brightness::Light);
    const auto [manifest, diff] = mixedPlan();
    showPlan(manifest, diff);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    settle();
    EXPECT_EQ(testing_support::buttonsShowingNoFocus(dialog.get()), QStringList());
}

TEST_F(SuiteImportDialogTest, PolicyRowsCountTheirLanguagesAndExpandIntoThem) {
    const auto [manifest, diff] = mixedPlan();
    showPlan(manifest, diff);
    click("suiteKindChip_globalPolicy");
    EXPECT_EQ(shownKeys(), (QStringList{"g.one", "g.three"}));
    EXPECT_EQ(texts("suiteLangCount"), QStringList{"3 条"}) << "one language: no count";
    EXPECT_EQ(
        dialog->stepScreen()->findChildren<QToolButton*>(QStringLiteral("suiteExpand")).size(), 1);
    EXPECT_EQ(find<QToolButton>("suiteOverwrite"), nullptr) << "policies have no toggles";
    click("suiteExpand");
    ASSERT_TRUE(waitUntil([this] { return !texts("suiteLangLine").isEmpty(); }));
    EXPECT_EQ(texts("suiteLangLine"), (QStringList{"├─ zh-CN", "├─ en-US", "└─ lang-5"}));
    click("suiteExpand");
    ASSERT_TRUE(waitUntil([this] { return texts("suiteLangLine").isEmpty(); }));
}

TEST_F(SuiteImportDialogTest, ALongSuiteNameIsCutAndLeavesRoomForItsVersion) {
    auto [manifest, diff] = mixedPlan();
    manifest.suite.name = QStringLiteral("套件🎉") + QString(400, u'长');
    showPlan(manifest, diff);
    auto* plan = find("suitePlan");
    auto* name = find<QLabel>("suiteName");
    auto* version = find<QLabel>("suiteVersion");
    ASSERT_TRUE(plan && name && version);
    EXPECT_TRUE(name->text().endsWith(QChar(0x2026))) << name->text().toStdString();
    EXPECT_TRUE(version->isVisibleTo(dialog.get()));
    const QWidget* screen = dialog->stepScreen();
    EXPECT_LE(version->mapTo(screen, QPoint(version->width(), 0)).x(), screen->width())
        << screen->width() << " " << plan->width();
}

TEST_F(SuiteImportDialogTest, AnEmptyPlanShowsTheHintAndNoBulkChoices) {
    const auto [manifest, diff] = mixedPlan();
    showPlan(manifest, models::SuiteImportDiff{});
    EXPECT_TRUE(find<QLabel>("suiteEmpty")->isVisibleTo(dialog.get()));
    EXPECT_EQ(find<QLabel>("suiteSummary")->text(),
              QStringLiteral("共 0 项：新增 0  升级 0  无变化 0  冲突 0"));
    EXPECT_EQ(find("suiteOverwriteAll"), nullptr);
    EXPECT_EQ(find("suiteSkipAll"), nullptr);
    EXPECT_TRUE(find<QPushButton>("suiteNext")->isEnabled());
    click("suiteNext");
    EXPECT_FALSE(find<QPushButton>("suiteStart")->isEnabled());
    EXPECT_EQ(find<QLabel>("suiteConfirmTotal")->text(), QStringLiteral("共 0 条 API 调用"));
}

TEST(SuiteConfirmCounts, CountsAppliedItemsAndOneCallForAllPackages) {
    const auto [manifest, mixed] = mixedPlan();
    models::SuiteImportDiff skipped = mixed;
    for (auto& i : skipped.items)
        if (i.action == SuiteImportAction::conflict) i.selected = false;
    models::SuiteImportDiff idle;
    idle.items = {item(SuiteImportAction::unchanged, "plugin", "a"),
                  item(SuiteImportAction::conflict, "skill", "b")};
    idle.items[1].selected = false;
    models::SuiteImportDiff policies;
    policies.items = {item(SuiteImportAction::create, "globalPolicy", "g.one"),
                      item(SuiteImportAction::upgrade, "globalPolicy", "g.none")};
    auto manifestTwo = manifest;
    manifestTwo.globalPolicies[1].languageTypes = {1, 2};
    models::HarnessSuitePolicyEntry none;
    none.policyKey = QStringLiteral("g.none");
    manifestTwo.globalPolicies.append(none);
    models::SuiteImportDiff onlyConflictPlugin;
    onlyConflictPlugin.items = {item(SuiteImportAction::conflict, "plugin", "p"),
                                item(SuiteImportAction::create, "globalPolicy", "g.one")};
    onlyConflictPlugin.items[0].selected = false;

    const struct {
        const char* name;
        const models::HarnessSuiteManifest& manifest;
        const models::SuiteImportDiff& diff;
        suite::SuiteConfirmCounts counts;
    } cases[] = {
        {"mixed", manifest, mixed, {2, 2, 0, 1, 0, 3 + 1, 0, 1, 1 + 4}},
        {"conflicts skipped", manifest, skipped, {1, 1, 0, 0, 0, 3, 0, 1, 1 + 3}},
        {"nothing to do", manifest, idle, {0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {"only policies", manifestTwo, policies, {0, 0, 0, 0, 0, 3, 0, 0, 3}},
        {"the only package skipped", manifest, onlyConflictPlugin, {0, 0, 0, 0, 0, 1, 0, 0, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(suite::suiteConfirmCounts(c.manifest, c.diff), c.counts) << c.name;
}

TEST_F(SuiteImportDialogTest, ProgressAndResultShowEachKindAndTheFailures) {
    const auto& t = framework::AppTheme::tokens();
    EXPECT_EQ(suite::suiteOverallProgressText(1, 3), QStringLiteral("1 / 3  （33%）"));
    EXPECT_EQ(suite::suiteOverallProgressText(2, 3), QStringLiteral("2 / 3  （66%）"));
    EXPECT_EQ(suite::suiteOverallProgressText(0, 0), QStringLiteral("0 / 0  （0%）"));
    const struct {
        suite::SuiteKindProgress progress;
        const char* status;
    } statuses[] = {{{1, 0, 2}, "1/2"}, {{2, 0, 2}, "✓ 2/2"}, {{2, 1, 2}, "✓2  ✗1"}};
    for (const auto& s : statuses)
        EXPECT_EQ(suite::suiteProgressStatus(s.progress), QString::fromUtf8(s.status));

    dialog->state()->update([](SuiteImportFields& f) {
        f.step = SuiteStep::executing;
        f.totalOps = 3;
        f.doneOps = 2;
        f.plugin = {1, 0, 1};
        f.globalPolicy = {2, 1, 2};
    });
    EXPECT_EQ(find<QLabel>("suiteOverallText")->text(), QStringLiteral("2 / 3  （66%）"));
    const auto statusLabels =
        dialog->stepScreen()->findChildren<QLabel*>(QStringLiteral("suiteKindStatus"));
    ASSERT_EQ(statusLabels.size(), 2) << "rows only for kinds with a total";
    EXPECT_EQ(statusLabels[1]->text(), QStringLiteral("✓2  ✗1"));
    EXPECT_EQ(statusLabels[1]->palette().color(QPalette::WindowText), t.scheme.error);
    EXPECT_TRUE(dialog->stepScreen()->findChildren<QAbstractButton*>().isEmpty());

    dialog->state()->update([](SuiteImportFields& f) {
        f.step = SuiteStep::result;
        f.doneOps = 3;
        f.failedOps = 1;
    });
    EXPECT_EQ(find<QLabel>("suiteTitle")->text(), QStringLiteral("套件导入完成（部分失败）"));
    EXPECT_EQ(texts("suiteKindResult"), (QStringList{"1/1 成功", "1 成功 / 1 失败"}));
    EXPECT_EQ(find<QLabel>("suiteTotals")->palette().color(QPalette::WindowText), t.scheme.error);
    EXPECT_EQ(find("suiteNextNote"), nullptr);
    EXPECT_EQ(find("suiteSummaryPanel"), nullptr) << "no summary, no panel";
}

// The console's entry opens the wizard as a layer of the console's window, not a window that a
// window manager could stack beneath that window's other layers: a press beside its box leaves it
// open, Esc or "取消" close it, the entry completes and the focus goes back to the console.
TEST_F(SuiteImportDialogTest,
       TheConsoleEntryOpensTheWizardAsALayerOfTheWindowAndHandsTheFocusBack) {
    dialog.reset();
    QWidget opener;
    opener.resize(1280, 800);
    auto* page = new QWidget(&opener);
    auto* field = new QLineEdit(page);
    opener.show();
    opener.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
    velmora::HarnessConsoleDialogs dialogs(picker, nullptr);
    const struct {
        const char* what;
        std::function<void(SuiteImportDialog&)> close;
    } cases[] = {
        {"escape",
         [](SuiteImportDialog&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"cancel",
         [](SuiteImportDialog& d) {
             d.findChild<QPushButton*>(QStringLiteral("suiteCancel"))->click();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        field->setFocus();
        auto shown = dialogs.showSuiteImportDialog(page, api, QStringLiteral("base"), 1);
        QPointer<SuiteImportDialog> opened = opener.findChild<SuiteImportDialog*>();
        ASSERT_TRUE(opened && opened->isVisible());
        EXPECT_FALSE(opened->isWindow());
        EXPECT_EQ(opened->parentWidget(), &opener);
        EXPECT_EQ(opened->geometry(), opener.rect());
        EXPECT_EQ(opened->content()->size(), QSize(860, 660));
        EXPECT_EQ(opener.childAt(5, 5), opened.data()) << "the page beneath takes the press";
        ASSERT_TRUE(waitUntil([&] { return opened->isAncestorOf(QApplication::focusWidget()); }));

        QTest::mouseClick(opened.data(), Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_TRUE(opened->isVisible()) << "a press beside the box closed it";
        c.close(*opened);
        runTask(std::move(shown));
        EXPECT_EQ(QApplication::focusWidget(), field);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(opened.isNull()) << "the closed wizard is deleted";
    }
}

}  // namespace suite_dialog_test
