#include "quintarel/widgets/setting/murn_config_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "framework/config/config.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/focus_keeper.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/toast_overlay.h"
#include "framework/platform/unsaved_work.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/network/murn_cloud_api.h"
#include "quintarel/stores/extended_workspace_store.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/support/murn_cloud_fixture.h"
#include "quintarel/support/murn_profiles.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/shown_dialog.h"
#include "support/tab_key.h"

namespace quintarel {
namespace {

using framework::Json;
using testing_support::runTask;
using testing_support::waitUntil;

const char* const kSaveConfig = "/workbench/saveMurnConfig";

// The save and the form over the stand-in's Murn records and a real Murn store.
class MurnConfigFormTest : public quintarel_testing::MurnCloudTest {
protected:
    void SetUp() override {
        MurnCloudTest::SetUp();
        models::MurnProfile custom = quintarel_testing::customMurn(0, "m1");
        custom.name = QStringLiteral("科研助手");
        murn = saveServerProfile(custom);
        runTask(store->initialize({murn}));
    }
    void TearDown() override {
        form.reset();
        MurnCloudTest::TearDown();
    }
    MurnConfigServices services() const {
        return {store, std::make_shared<MurnConfigService>(cloud), workspaces, nullptr, nullptr};
    }
    void seedConfig(const Json& document, qint64 version = 2) {
        seedServerRecord("murn_config",
                         Json{{"murnId", murn.id},
                              {"configJson", framework::json::dump(document).toStdString()},
                              {"version", version}});
    }
    QString queryPath() const {
        return QStringLiteral("/workbench/queryMurnConfig/%1").arg(murn.id);
    }
    Json storedDocument() {
        const std::optional<models::MurnConfigEntity> record = runTask(cloud->fetchConfig(murn.id));
        return record ? framework::json::parse(record->configJson) : Json();
    }
    MurnConfigForm& open(MurnConfigFormMode mode = MurnConfigFormMode::page,
                         std::optional<qint64> id = {}) {
        form = std::make_unique<MurnConfigForm>(services(), mode,
                                                id ? id : std::optional<qint64>(murn.id));
        form->resize(900, 720);
        form->show();
        return *form;
    }
    template <class T = QWidget>
    T* find(const QString& name) const {
        return form->findChild<T*>(name);
    }
    bool selected(const QString& name) const {
        QWidget* card = find(name);
        return card && card->property("selected").toBool();
    }
    void answerConfirm(bool yes) {
        framework::ConfirmDialog* d = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            return (d = testing_support::shownDialog<framework::ConfirmDialog>()) != nullptr;
        }));
        QTest::mouseClick(yes ? d->confirmButton() : d->cancelButton(), Qt::LeftButton);
    }
    QStringList toastTexts() const {
        QStringList texts;
        for (framework::ToastCard* card : framework::ToastOverlay::of(form.get())->toasts())
            texts.append(card->text());
        return texts;
    }

    models::MurnProfile murn;
    std::shared_ptr<ExtendedWorkspaceStore> workspaces;
    std::unique_ptr<MurnConfigForm> form;
};

TEST_F(MurnConfigFormTest, AFirstSaveCreatesTheRecordAndASecondOneUpdatesIt) {
    MurnConfigFormState state = MurnConfigFormState::seeded(murn);
    state.name = QStringLiteral("新名字");
    const MurnConfigSaveResult first =
        runTask(saveMurnConfigForm(services(), MurnConfigFormMode::page, murn, state));
    EXPECT_GT(first.configId, 0);
    EXPECT_EQ(store->findMurn(murn.id)->name, "新名字");
    const QList<devserver::RecordedRequest> writes = server->requestsTo(kSaveConfig);
    ASSERT_EQ(writes.size(), 1);
    EXPECT_TRUE(writes[0].body["id"].is_null()) << "no record yet";

    state.cloudConfigId = first.configId;
    state.cloudConfigVersion = first.configVersion;
    const MurnConfigSaveResult second =
        runTask(saveMurnConfigForm(services(), MurnConfigFormMode::page, murn, state));
    EXPECT_EQ(second.configId, first.configId);
    EXPECT_EQ(server->requestsTo(kSaveConfig).last().body["id"], first.configId);
    EXPECT_EQ(storedDocument()["read_scopes"],
              Json::parse(R"(["personal","organizational","global"])"));
}

TEST_F(MurnConfigFormTest, ASaveKeepsTheStoredKeysAndAFailedReadWritesNoDocument) {
    seedConfig(
        Json{{"knowledge_policy", {{"auto_index", false}}}, {"memory_policy", {{"keep", 1}}}});
    MurnConfigFormState state = MurnConfigFormState::seeded(murn);
    state.privacyLevel = models::PrivacyLevel::strict;
    runTask(saveMurnConfigForm(services(), MurnConfigFormMode::page, murn, state));
    const Json stored = storedDocument();
    EXPECT_EQ(stored["knowledge_policy"], Json::parse(R"({"auto_index":false})"));
    EXPECT_EQ(stored["memory_policy"]["keep"], 1);
    EXPECT_EQ(stored["memory_policy"]["max_memory_lines"], 200);
    EXPECT_EQ(stored["privacy_level"], "strict");

    const qsizetype writes = server->requestsTo(kSaveConfig).size();
    server->injectFault(queryPath(), devserver::Fault{.envelopeCode = 500, .errorMsg = "down"});
    EXPECT_ANY_THROW(
        runTask(saveMurnConfigForm(services(), MurnConfigFormMode::page, murn, state)));
    EXPECT_EQ(server->requestsTo(kSaveConfig).size(), writes) << "nothing written";
}

TEST_F(MurnConfigFormTest, ThePanelSavesProductAndPutsTheServersProfileIntoTheStore) {
    MurnConfigFormState state = MurnConfigFormState::seeded(murn);
    state.name = QStringLiteral("面板改名");
    runTask(store->switchMurn(murn.id));
    runTask(saveMurnConfigForm(services(), MurnConfigFormMode::panel, murn, state));
    const QList<devserver::RecordedRequest> profiles =
        server->requestsTo("/workbench/saveMurnProfile");
    EXPECT_EQ(profiles.last().body["product"], framework::Config::productLine);
    EXPECT_EQ(store->activeMurn()->name, "面板改名");
}

TEST_F(MurnConfigFormTest, TheFormShowsTheLoadedWorkModeAndHidesTheCaptureSwitches) {
    seedConfig(Json{{"data_sources",
                     {{"capture_patient_conversations", false},
                      {"capture_daily_reports", false},
                      {"capture_rounds_reminders", false}}},
                    {"read_scopes", Json::array({"personal"})},
                    {"system_prompt_prefix", personalityPresets()[0].prompt.toStdString()}});
    MurnConfigForm& shown = open();
    EXPECT_EQ(shown.view(), MurnConfigForm::View::loading);
    ASSERT_TRUE(waitUntil([&] { return shown.view() == MurnConfigForm::View::tabs; }));
    EXPECT_TRUE(selected(QStringLiteral("murnConfigWorkMode:research")));
    EXPECT_TRUE(selected(QStringLiteral("murnConfigPersonality:严谨专业")))
        << shown.state().personality.value_or("<none>").toStdString() << " / "
        << shown.state().systemPrompt.toStdString();
    EXPECT_FALSE(find(QStringLiteral("murnConfigPrompt"))->isVisibleTo(form.get()));
    EXPECT_FALSE(find<QCheckBox>(QStringLiteral("murnConfigSwitch:团队知识共享"))->isChecked());
    shown.tabBar()->setCurrentIndex(1);
    ASSERT_TRUE(find(QStringLiteral("murnConfigWorkMode:research"))->isVisible());
    EXPECT_FALSE(find(QStringLiteral("murnConfigSwitch:患者问诊"))->isVisibleTo(form.get()));
    EXPECT_TRUE(find(QStringLiteral("murnConfigDangerZone"))) << "a custom Murn";

    shown._selectWorkMode(kCustomWorkMode);
    EXPECT_TRUE(find(QStringLiteral("murnConfigSwitch:患者问诊"))->isVisibleTo(form.get()));
    find<QCheckBox>(QStringLiteral("murnConfigSwitch:首页对话"))->setChecked(false);
    EXPECT_EQ(shown.state().workMode, kCustomWorkMode) << "a switch keeps custom";
    EXPECT_FALSE(shown.state().capture.homeConversations);
}

TEST_F(MurnConfigFormTest, IconTilesDrawTheirOwnGlyphWhereTheKitHasOne) {
    MurnConfigForm& shown = open();
    ASSERT_TRUE(waitUntil([&] { return shown.view() == MurnConfigForm::View::tabs; }));
    const QColor blue = QColor::fromRgba(0xFF438AFFu);
    const auto drawn = [](const QIcon& icon) { return icon.pixmap(26, 26).toImage(); };
    const QImage robot = drawn(framework::kitIcon(QStringLiteral("smart_toy"), blue, 26));
    for (const char* value : {"science", "school", "person"}) {
        SCOPED_TRACE(value);
        auto* tile = find<QToolButton>(QStringLiteral("murnConfigIcon:") + value);
        ASSERT_NE(tile, nullptr);
        EXPECT_NE(drawn(tile->icon()), robot);
    }
    auto* science = find<QToolButton>(QStringLiteral("murnConfigIcon:science"));
    EXPECT_EQ(drawn(science->icon()),
              drawn(framework::kitIcon(QStringLiteral("science"), blue, 26)));
}

TEST_F(MurnConfigFormTest, ChoosingAPresetHidesThePromptEditorButKeepsItsText) {
    MurnConfigForm& shown = open();
    ASSERT_TRUE(waitUntil([&] { return shown.view() == MurnConfigForm::View::tabs; }));
    EXPECT_FALSE(shown.state().workMode.has_value()) << "no server document";
    for (const QString& mode : {QStringLiteral("clinical"), QStringLiteral("research"),
                                QStringLiteral("teaching"), kCustomWorkMode})
        EXPECT_FALSE(selected(QStringLiteral("murnConfigWorkMode:") + mode));
    QTest::mouseClick(find(QStringLiteral("murnConfigPersonality:自定义")), Qt::LeftButton);
    auto* prompt = find<QPlainTextEdit>(QStringLiteral("murnConfigPrompt"));
    ASSERT_TRUE(prompt->isVisibleTo(form.get()));
    prompt->setPlainText(QStringLiteral("我的设定"));
    QTest::mouseClick(find(QStringLiteral("murnConfigPersonality:温和耐心")), Qt::LeftButton);
    EXPECT_FALSE(prompt->isVisibleTo(form.get()));
    QTest::mouseClick(find(QStringLiteral("murnConfigPersonality:自定义")), Qt::LeftButton);
    EXPECT_EQ(prompt->toPlainText(), "我的设定");
}

TEST_F(MurnConfigFormTest, TabLeavesTheDescriptionAndThePromptForTheNextControl) {
    MurnConfigForm& shown = open();
    ASSERT_TRUE(waitUntil([&] { return shown.view() == MurnConfigForm::View::tabs; }));
    QTest::mouseClick(find(QStringLiteral("murnConfigPersonality:自定义")), Qt::LeftButton);
    for (const QString& name :
         {QStringLiteral("murnConfigDescription"), QStringLiteral("murnConfigPrompt")}) {
        auto* field = find<QPlainTextEdit>(name);
        ASSERT_TRUE(field) << name.toStdString();
        field->setPlainText(QStringLiteral("文字"));
        EXPECT_TRUE(testing_support::tabLeavesField(field)) << name.toStdString();
    }
}

TEST_F(MurnConfigFormTest, TheSaveButtonSavesAndReportsInThePanel) {
    runTask(store->switchMurn(murn.id));
    MurnConfigForm& shown = open(MurnConfigFormMode::panel, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return shown.view() == MurnConfigForm::View::tabs; }));
    find<QLineEdit>(QStringLiteral("murnConfigName"))->setText(QStringLiteral("存一下"));
    QTest::mouseClick(find(QStringLiteral("murnConfigSave")), Qt::LeftButton);
    EXPECT_TRUE(shown.state().saving);
    ASSERT_TRUE(waitUntil([&] { return !shown.state().saving; }));
    EXPECT_TRUE(toastTexts().contains("配置已保存"));
    EXPECT_EQ(store->activeMurn()->name, "存一下");
}

// Each kind of edit is unsaved work ("助理配置") until a save writes it; the loaded values and
// an edit taken back are none.
TEST_F(MurnConfigFormTest, AnEditIsUnsavedWorkUntilASaveWritesIt) {
    MurnConfigForm& shown = open();
    ASSERT_TRUE(waitUntil([&] { return shown.view() == MurnConfigForm::View::tabs; }));
    const auto unsaved = [&] { return !framework::UnsavedWork::heldBy(form.get()).isEmpty(); };
    EXPECT_FALSE(unsaved()) << "the loaded values";
    const struct {
        const char* edit;
        std::function<void()> make;
        std::function<void()> undo;
    } edits[] = {
        {"name",
         [&] { find<QLineEdit>("murnConfigName")->setText(QStringLiteral("智能助手改名")); },
         [&] { find<QLineEdit>("murnConfigName")->setText(QStringLiteral("科研助手")); }},
        {"description",
         [&] { find<QPlainTextEdit>("murnConfigDescription")->setPlainText(QStringLiteral("d")); },
         [&] {
             find<QPlainTextEdit>("murnConfigDescription")
                 ->setPlainText(murn.description.value_or(QString()));
         }},
        {"work mode", [&] { shown._selectWorkMode(QStringLiteral("teaching")); }, {}},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.edit);
        e.make();
        EXPECT_EQ(framework::UnsavedWork::heldBy(form.get()), QStringList{"助理配置"});
        if (e.undo) {
            e.undo();
            EXPECT_FALSE(unsaved()) << "taken back";
        }
    }
    ASSERT_TRUE(unsaved());
    QTest::mouseClick(find(QStringLiteral("murnConfigSave")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !shown.state().saving; }));
    EXPECT_FALSE(unsaved()) << "saved";
}

// In a window whose back button comes first in the focus chain, as on the page, with the
// application's focus keeper: the keyboard that pressed "保存配置" is on it again once the save
// has ended.
TEST_F(MurnConfigFormTest, TheSaveButtonKeepsTheKeyboardFocusThroughTheSave) {
    framework::FocusKeeper::install();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* back = new QPushButton(QStringLiteral("返回"), &window);
    layout->addWidget(back);
    auto* shown = new MurnConfigForm(services(), MurnConfigFormMode::page, murn.id, {}, &window);
    layout->addWidget(shown);
    window.resize(900, 720);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(waitUntil([&] { return shown->view() == MurnConfigForm::View::tabs; }));
    // Each tab has its own; the shown tab's is the one a user can press.
    QPushButton* save = nullptr;
    for (auto* button : shown->findChildren<QPushButton*>(QStringLiteral("murnConfigSave")))
        if (button->isVisible()) save = button;
    ASSERT_TRUE(save);
    save->setFocus();
    QTest::keyClick(save, Qt::Key_Space);
    ASSERT_TRUE(shown->state().saving);
    QCoreApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), back);
    ASSERT_TRUE(waitUntil([&] { return !shown->state().saving; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), save);
}

TEST_F(MurnConfigFormTest, AFailedLoadIsShownAndTheSaveAsksBeforeItWrites) {
    server->injectFault(queryPath(), devserver::Fault{.envelopeCode = 500, .errorMsg = "down"});
    runTask(store->switchMurn(murn.id));
    MurnConfigForm& shown = open(MurnConfigFormMode::panel, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return shown.view() == MurnConfigForm::View::tabs; }));
    EXPECT_TRUE(shown.state().cloudLoadFailed);
    ASSERT_FALSE(toastTexts().isEmpty());
    EXPECT_TRUE(toastTexts().first().startsWith("加载云端配置失败："));

    shown._save();
    answerConfirm(false);
    ASSERT_TRUE(waitUntil([&] { return !shown.state().saving; }));
    EXPECT_TRUE(server->requestsTo(kSaveConfig).isEmpty()) << "cancelled";
    shown._save();
    answerConfirm(true);
    ASSERT_TRUE(waitUntil([&] { return !server->requestsTo(kSaveConfig).isEmpty(); }));
}

TEST_F(MurnConfigFormTest, AnUnknownMurnShowsMissingAndTheDefaultOneHasNoDangerZone) {
    MurnConfigForm& missing = open(MurnConfigFormMode::page, 999);
    EXPECT_EQ(missing.view(), MurnConfigForm::View::missing);
    EXPECT_TRUE(find<QLabel>(QStringLiteral("murnConfigMissing"))->isVisible());

    const models::MurnProfile own = saveServerProfile(quintarel_testing::defaultMurn(0));
    store->upsertMurnProfile(own);
    MurnConfigForm& shown = open(MurnConfigFormMode::page, own.id);
    ASSERT_TRUE(waitUntil([&] { return shown.view() == MurnConfigForm::View::tabs; }));
    EXPECT_EQ(find(QStringLiteral("murnConfigDangerZone")), nullptr);
    EXPECT_EQ(find<QLabel>(QStringLiteral("murnConfigWorkspacesOff"))->text(), "资料夹功能未启用");
}

TEST_F(MurnConfigFormTest, WorkspacesAreAddedSwitchedAndRemovedAtOnce) {
    runTask(directory->initializeMurnDirectories(murn.dir));
    QDir().mkpath(path("folders/kb"));
    QDir().mkpath(path("folders/refs"));
    workspaces = std::make_shared<ExtendedWorkspaceStore>(directory);
    runTask(workspaces->loadForMurn(murn.dir));
    runTask(workspaces->addWorkspace(
        ExtendedWorkspace::create(QStringLiteral("知识库"), path("folders/kb"),
                                  ExtendedWorkspaceType::knowledgeBase, QStringLiteral("kb"), {})));
    QStringList askedWith;
    AskNewWorkspace ask =
        [&](QWidget*, QStringList aliases) -> QCoro::Task<std::optional<ExtendedWorkspace>> {
        askedWith = aliases;
        co_return ExtendedWorkspace::create(QStringLiteral("参考资料"), path("folders/refs"),
                                            ExtendedWorkspaceType::custom, QStringLiteral("refs"),
                                            {});
    };
    form = std::make_unique<MurnConfigForm>(services(), MurnConfigFormMode::page, murn.id, ask);
    form->show();
    ASSERT_TRUE(waitUntil([&] { return form->view() == MurnConfigForm::View::tabs; }));
    ASSERT_TRUE(waitUntil([&] { return !form->state().workspacesLoading; }));
    ASSERT_EQ(form->findChildren<QWidget*>("murnConfigWorkspaceCard").size(), 1);

    form->findChild<QCheckBox*>("murnConfigWorkspaceMount")->setChecked(true);
    ASSERT_TRUE(waitUntil([&] { return workspaces->workspaces().first().autoMount; }));

    form->_addWorkspace();
    ASSERT_TRUE(waitUntil([&] { return workspaces->workspaces().size() == 2; }));
    EXPECT_EQ(askedWith, QStringList{"kb"});
    ASSERT_TRUE(waitUntil(
        [&] { return form->findChildren<QWidget*>("murnConfigWorkspaceCard").size() == 2; }));

    form->_removeWorkspace(workspaces->workspaces().first());
    answerConfirm(true);
    ASSERT_TRUE(waitUntil([&] { return workspaces->workspaces().size() == 1; }));
    EXPECT_EQ(workspaces->workspaces().first().vfsAlias, "refs");
    EXPECT_TRUE(QDir(path("folders/kb")).exists()) << "the folder itself stays";
}

TEST_F(MurnConfigFormTest, ConfirmingTheDeletionRemovesTheMurnAndAsksToClose) {
    MurnConfigForm& shown = open();
    ASSERT_TRUE(waitUntil([&] { return shown.view() == MurnConfigForm::View::tabs; }));
    bool closed = false;
    QObject::connect(&shown, &MurnConfigForm::closeRequested, [&] { closed = true; });
    shown._confirmDelete();
    answerConfirm(true);
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    EXPECT_FALSE(store->findMurn(murn.id).has_value());
    EXPECT_EQ(shown.view(), MurnConfigForm::View::missing);
}

}  // namespace
}  // namespace quintarel
