#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/widgets/bottom_sheet_overlay.h"
#include "murn_chat_page_fakes.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/pages/murn_chat_page/murn_chat_app_bar.h"
#include "quintarel/pages/murn_chat_page/murn_chat_browser_layout.h"
#include "quintarel/pages/murn_chat_page/murn_chat_file_sheets.h"
#include "quintarel/pages/murn_chat_page/murn_workspace_picker_actions.h"
#include "quintarel/stores/extended_workspace_store.h"
#include "quintarel/widgets/fallback_file_detail_panel.h"
#include "quintarel/widgets/fallback_workspace_browser_panel.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "velmora/core/session/session_manager.h"
#include "velmora/core/session/session_storage.h"
#include "velmora/widgets/file_preview/read_only_file_viewer.h"

namespace quintarel {
namespace {

using quintarel_testing::FakeMurnChatPage;
using quintarel_testing::RecordingFileDetailFactory;
using quintarel_testing::RecordingSettingsDialog;
using quintarel_testing::RecordingWorkspacePicker;
using testing_support::runTask;

// A murn with a real workspace folder, an extended workspace store over real folders and a
// session manager over a real session database; the page is a fake host around the views.
class MurnChatViewsTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        savedWindow = framework::Config::windowSize;
        framework::Config::windowSize = {1280, 800};
        directory = std::make_shared<MurnDirectoryService>(path("account"));
        runTask(directory->initializeMurnDirectories("m1"));
        store = std::make_shared<ExtendedWorkspaceStore>(directory);
        runTask(store->loadForMurn("m1"));
        storage = std::make_unique<velmora::SessionStorage>(path("sessions.db"));
        sessions = std::make_unique<velmora::SessionManager>("sandbox", *storage);
        page.resize(1280, 800);
        models::MurnProfile murn;
        murn.id = 7;
        murn.name = QStringLiteral("科研助理");
        murn.dir = QStringLiteral("m1");
        page.murnProfile = murn;
        page.workspace = directory->murnZoneDir("m1", "workspace");
        page.sessions = sessions.get();
        file(page.workspace + "/notes.md", "# 笔记");
        QDir().mkpath(page.workspace + "/data");
        toastHandle = framework::Application::on(
            framework::EventType::toast, [this](const QVariant& v) { toasts << v.toString(); },
            true);
    }
    void TearDown() override {
        framework::Application::off(framework::EventType::toast, toastHandle);
        framework::Config::windowSize = savedWindow;
    }
    static void file(const QString& at, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(at).path());
        QFile f(at);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    ExtendedWorkspace workspace(const QString& alias, bool autoMount = false) {
        QDir().mkpath(path("folders/" + alias));
        ExtendedWorkspace w = ExtendedWorkspace::create(
            "患者 " + alias, QFileInfo(path("folders/" + alias)).canonicalFilePath(),
            ExtendedWorkspaceType::client, alias, {true, false});
        w.autoMount = autoMount;
        return w;
    }
    // The bar and, on wide windows, the browser layout, refreshed by the page's rebuild.
    void build() {
        bar = new MurnChatAppBar(page, &page);
        chat = new QLabel(QStringLiteral("chat"));
        layout = new MurnChatBrowserLayout(page, chat, &page);
        layout->setGeometry(0, 52, 1280, 748);
        page.onRebuild = [this] {
            bar->refresh();
            layout->refresh();
        };
        page.show();
        QCoreApplication::processEvents();
    }
    std::shared_ptr<RecordingFileDetailFactory> recordDetails() {
        auto factory = std::make_shared<RecordingFileDetailFactory>();
        page.fileDetails = factory;
        return factory;
    }
    FallbackWorkspaceBrowserPanel* fallbackBrowser(QWidget* in) {
        return in->findChild<FallbackWorkspaceBrowserPanel*>();
    }
    framework::BottomSheetOverlay* openSheet() {
        for (auto* s : page.findChildren<framework::BottomSheetOverlay*>())
            if (s->isVisible() && s->property("closing").isNull()) return s;
        return nullptr;
    }

    QSize savedWindow;
    std::shared_ptr<MurnDirectoryService> directory;
    std::shared_ptr<ExtendedWorkspaceStore> store;
    std::unique_ptr<velmora::SessionStorage> storage;
    std::unique_ptr<velmora::SessionManager> sessions;
    FakeMurnChatPage page;
    MurnChatAppBar* bar = nullptr;
    QLabel* chat = nullptr;
    MurnChatBrowserLayout* layout = nullptr;
    QStringList toasts;
    framework::EventBus::Handle toastHandle{};
};

TEST_F(MurnChatViewsTest, TheTitleNamesTheMurnAndARealSessionTitle) {
    page.murnProfile.reset();
    page.loading = true;
    build();
    EXPECT_EQ(bar->titleText(), QStringLiteral("助理对话"));
    for (QToolButton* tile : {bar->fileBrowserTile(), bar->newSessionTile(), bar->settingsTile()})
        EXPECT_FALSE(tile->isEnabled()) << tile->toolTip().toStdString();

    page.murnProfile = models::MurnProfile{};
    page.murnProfile->name = QStringLiteral("科研助理");
    page.loading = false;
    struct Case {
        QString session;
        QString title;
    };
    for (const Case& c : {Case{"病例 <b>讨论</b>", "科研助理 · 病例 <b>讨论</b>"},
                          Case{"New Session 3", "科研助理"}, Case{"", "科研助理"}}) {
        sessions->createSession(c.session);
        bar->refresh();
        EXPECT_EQ(bar->titleText(), c.title) << c.session.toStdString();
    }
    // The title follows the session manager by itself.
    sessions->createSession(QStringLiteral("随访"));
    EXPECT_EQ(bar->titleText(), QStringLiteral("科研助理 · 随访"));
}

TEST_F(MurnChatViewsTest, TilesFollowTheirRules) {
    build();
    EXPECT_EQ(bar->extendedWorkspacesTile(), nullptr) << "no store held";
    QToolButton* browse = bar->fileBrowserTile();
    EXPECT_TRUE(browse->isEnabled());
    EXPECT_TRUE(browse->property("active").toBool());
    EXPECT_EQ(browse->property("iconName").toString(), QStringLiteral("folder_open"));
    EXPECT_EQ(browse->toolTip(), QStringLiteral("关闭文件浏览器"));
    EXPECT_FALSE(bar->settingsTile()->isEnabled()) << "no settings dialog registered";
    EXPECT_TRUE(bar->newSessionTile()->isEnabled());
    EXPECT_FALSE(bar->newSessionTile()->property("active").toBool());

    bar->newSessionTile()->click();
    bar->backButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(page.newSessions, 1);
    EXPECT_EQ(page.exits, 1);

    page.exiting = true;
    bar->refresh();
    EXPECT_FALSE(bar->backButton()->isEnabled());
    EXPECT_FALSE(bar->newSessionTile()->isEnabled());

    page.exiting = false;
    page.messageStore = false;
    bar->refresh();
    EXPECT_FALSE(bar->fileBrowserTile()->isEnabled());

    auto settings = std::make_shared<RecordingSettingsDialog>();
    page.settings = settings;
    bar->refresh();
    bar->settingsTile()->click();
    EXPECT_EQ(settings->contexts, QList<QWidget*>{&page});
    EXPECT_EQ(bar->settingsTile()->toolTip(), QStringLiteral("助理配置"));
}

TEST_F(MurnChatViewsTest, TabShowsWhereTheFocusIsOnEveryAppBarButton) {
    build();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    const QList<QToolButton*> buttons{bar->backButton(), bar->fileBrowserTile(),
                                      bar->newSessionTile()};
    for (QToolButton* button : buttons) {
        SCOPED_TRACE(button->toolTip().toStdString());
        ASSERT_TRUE(button->isEnabled());
        EXPECT_NE(button->focusPolicy() & Qt::TabFocus, 0) << "Tab reaches it";
        button->clearFocus();
        QCoreApplication::processEvents();
        const QImage resting = button->grab().toImage();
        button->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(button->hasFocus());
        EXPECT_NE(button->grab().toImage(), resting) << "the focus shows";
    }
}

// Space on a tile rebuilds the tiles: the keyboard stays on the tile, and Tab still walks the
// back button and the tiles in reading order.
TEST_F(MurnChatViewsTest, ATileThatRebuildsTheBarKeepsTheKeyboardAndTheTabOrder) {
    build();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        const bool wasShown = page.browserShown;
        bar->fileBrowserTile()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(bar->fileBrowserTile(), Qt::Key_Space);
        ASSERT_NE(page.browserShown, wasShown);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), bar->fileBrowserTile());
        bar->backButton()->setFocus(Qt::TabFocusReason);
        for (QWidget* next : QList<QWidget*>{bar->fileBrowserTile(), bar->extendedWorkspacesTile(),
                                             bar->newSessionTile(), bar->settingsTile()}) {
            if (!next || !next->isEnabled()) continue;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), next) << next->toolTip().toStdString();
        }
    }
}

TEST_F(MurnChatViewsTest, OpeningAFileShowsTheDetailPanelAndHidingTheBrowserClearsIt) {
    auto details = recordDetails();
    build();
    auto* browser = fallbackBrowser(layout);
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->roots().size(), 1);
    EXPECT_EQ(browser->roots()[0].path, page.workspace);

    browser->activate(page.workspace, page.workspace + "/data");
    EXPECT_FALSE(page.selectedFile) << "a directory opens nothing";
    browser->activate(page.workspace, page.workspace + "/notes.md");
    EXPECT_EQ(page.selectedFile, page.workspace + "/notes.md");
    ASSERT_EQ(details->made.size(), 1);
    EXPECT_EQ(details->made[0]->options.maxTabs, 8);
    EXPECT_TRUE(details->made[0]->opened.isEmpty()) << "opened after the next frame";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !details->made[0]->opened.isEmpty(); }, 2000));
    EXPECT_EQ(details->made[0]->opened[0],
              MurnFileEntry::make(page.workspace + "/notes.md", false, 0));
    QCoreApplication::processEvents();
    const int browserWidth = browser->parentWidget()->width();
    EXPECT_EQ(browserWidth, 260);
    // Detail 5 to chat 3.
    const double ratio =
        double(details->made[0]->parentWidget()->width()) / double(layout->chatCard()->width());
    EXPECT_NEAR(ratio, 5.0 / 3.0, 0.1);

    bar->fileBrowserTile()->click();
    EXPECT_FALSE(page.browserShown);
    EXPECT_FALSE(page.selectedFile);
    EXPECT_EQ(layout->detailPanel(), nullptr);
    EXPECT_EQ(bar->fileBrowserTile()->toolTip(), QStringLiteral("打开文件浏览器"));
    EXPECT_EQ(bar->fileBrowserTile()->property("iconName").toString(), QStringLiteral("folder"));
    EXPECT_FALSE(bar->fileBrowserTile()->property("active").toBool());
}

TEST_F(MurnChatViewsTest, TheDetailPanelsCloseClearsTheSelection) {
    build();
    fallbackBrowser(layout)->activate(page.workspace, page.workspace + "/notes.md");
    auto* detail = qobject_cast<FallbackFileDetailPanel*>(layout->detailPanel());
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !detail->viewer()->openPaths().isEmpty(); }, 2000));
    detail->findChild<QToolButton*>(QStringLiteral("detailClose"))->click();
    EXPECT_FALSE(page.selectedFile);
    EXPECT_EQ(layout->detailPanel(), nullptr);
}

TEST_F(MurnChatViewsTest, OnANarrowWindowTheBrowserAndTheDetailOpenAsSheets) {
    framework::Config::windowSize = {560, 800};
    auto details = recordDetails();
    bar = new MurnChatAppBar(page, &page);
    page.onRebuild = [this] { bar->refresh(); };
    page.show();
    EXPECT_EQ(bar->fileBrowserTile()->toolTip(), QStringLiteral("文件浏览器"));
    EXPECT_FALSE(bar->fileBrowserTile()->property("active").toBool());
    bar->fileBrowserTile()->click();
    auto* browserSheet = page.findChild<framework::BottomSheetOverlay*>();
    ASSERT_NE(browserSheet, nullptr);
    EXPECT_DOUBLE_EQ(browserSheet->share(), 0.75);
    EXPECT_EQ(browserSheet->findChild<QLabel*>(QStringLiteral("sheetTitle"))->text(),
              QStringLiteral("工作区文件"));
    QPointer<framework::BottomSheetOverlay> first = browserSheet;

    auto* browser = fallbackBrowser(browserSheet);
    ASSERT_NE(browser, nullptr);
    browser->activate(page.workspace, page.workspace + "/data");
    EXPECT_EQ(page.findChildren<framework::BottomSheetOverlay*>().size(), 1);
    browser->activate(page.workspace, page.workspace + "/notes.md");
    EXPECT_EQ(page.selectedFile, page.workspace + "/notes.md");
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 2000)) << "the browser closed";
    auto* detailSheet = page.findChild<framework::BottomSheetOverlay*>();
    ASSERT_NE(detailSheet, nullptr);
    EXPECT_DOUBLE_EQ(detailSheet->share(), 0.85);
    EXPECT_EQ(detailSheet->findChild<QLabel*>(QStringLiteral("sheetTitle"))->text(),
              QStringLiteral("notes.md"));
    ASSERT_EQ(details->made.size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !details->made[0]->opened.isEmpty(); }, 2000));

    details->made[0]->options.onClose();
    QPointer<framework::BottomSheetOverlay> second = detailSheet;
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.isNull(); }, 2000));
    EXPECT_FALSE(page.selectedFile);
}

TEST_F(MurnChatViewsTest, TheExtendedTileShowsMountsAndThePickerRunsTheFiveCallbacks) {
    page.store = store;
    build();
    QToolButton* tile = bar->extendedWorkspacesTile();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->toolTip(), QStringLiteral("扩展工作区"));
    EXPECT_FALSE(tile->isEnabled()) << "no picker given";

    auto picker = std::make_shared<RecordingWorkspacePicker>();
    page.picker = picker;
    bar->refresh();
    bar->extendedWorkspacesTile()->click();
    ASSERT_EQ(picker->shown, 1);
    EXPECT_EQ(picker->context, &page);
    EXPECT_EQ(picker->store, store);
    EXPECT_FALSE(picker->selectedId);

    // Add with auto-mount: stored, mounted, then in the VFS, then the prompt.
    const ExtendedWorkspace zhang = workspace("zhang", true);
    runTask(picker->actions.onAdd(zhang));
    EXPECT_EQ(store->workspaces().size(), 1);
    EXPECT_TRUE(store->mountedIds().contains(zhang.id));
    EXPECT_EQ(page.vfs, QList<QString>{"+zhang"});
    EXPECT_EQ(page.promptUpdates, 1);
    EXPECT_EQ(bar->extendedWorkspacesTile()->toolTip(), QStringLiteral("扩展工作区（已挂载）"));
    EXPECT_TRUE(bar->extendedWorkspacesTile()->property("active").toBool());

    // Select an unmounted one: mounted first, then selected; the browser shows it as a root.
    const ExtendedWorkspace li = workspace("li");
    runTask(store->addWorkspace(li));
    runTask(picker->actions.onSelect(li));
    EXPECT_TRUE(store->mountedIds().contains(li.id));
    EXPECT_EQ(page.selectedClient->id, li.id);
    EXPECT_EQ(page.vfs.last(), QStringLiteral("+li"));
    EXPECT_EQ(_activeClientContext(page),
              (MurnClientWorkspaceContext{li.localPath, li.name, QStringLiteral("li")}));
    QList<QString> roots;
    for (const auto& root : fallbackBrowser(layout)->roots()) roots << root.path;
    EXPECT_EQ(roots, (QList<QString>{page.workspace, li.localPath, zhang.localPath}));

    // Unmounting the selection clears it before the prompt is rebuilt.
    const int before = page.promptUpdates;
    runTask(picker->actions.onMountToggle(li, false));
    EXPECT_FALSE(page.selectedClient);
    EXPECT_FALSE(store->mountedIds().contains(li.id));
    EXPECT_EQ(page.vfs.last(), QStringLiteral("-li"));
    EXPECT_EQ(page.promptUpdates, before + 1);
    EXPECT_FALSE(page.selectedAtPromptUpdate.last());

    // A workspace whose folder is gone is not mounted, not put into the VFS, not selected.
    ExtendedWorkspace gone = workspace("gone");
    runTask(store->addWorkspace(gone));
    QDir(gone.localPath).removeRecursively();
    const QList<QString> vfsBefore = page.vfs;
    runTask(picker->actions.onSelect(gone));
    EXPECT_FALSE(store->mountedIds().contains(gone.id));
    EXPECT_EQ(page.vfs, vfsBefore);
    EXPECT_FALSE(page.selectedClient);
    EXPECT_EQ(toasts.last(), QStringLiteral("扩展工作区挂载失败：患者 gone"));
    runTask(picker->actions.onMountToggle(gone, true));
    EXPECT_EQ(page.vfs, vfsBefore);

    // Clear, then remove the selected one.
    runTask(picker->actions.onSelect(zhang));
    EXPECT_EQ(page.selectedClient->id, zhang.id);
    runTask(picker->actions.onClearSelection());
    EXPECT_FALSE(page.selectedClient);
    runTask(picker->actions.onSelect(zhang));
    runTask(picker->actions.onRemove(zhang.id));
    EXPECT_FALSE(page.selectedClient);
    EXPECT_EQ(page.vfs.last(), QStringLiteral("-zhang"));
    EXPECT_EQ(store->workspaces().size(), 2);
    EXPECT_FALSE(page.selectedAtPromptUpdate.last());
}

TEST_F(MurnChatViewsTest, TheFallbackBrowserOpensNothingThatLeavesItsRoot) {
    file(path("secret/key.txt"), "k");
    ASSERT_TRUE(QFile::link(path("secret/key.txt"), page.workspace + "/link.txt"));
    build();
    auto* browser = fallbackBrowser(layout);
    browser->activate(page.workspace, page.workspace + "/link.txt");
    EXPECT_FALSE(page.selectedFile);
    EXPECT_EQ(toasts.last(), QStringLiteral("文件不在工作区内"));
    auto* tree = browser->tree(0);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(MurnChatViewsTest, PictureOfTheAppBarAndTheBrowserLayout) {
    page.store = store;
    const ExtendedWorkspace zhang = workspace("zhang");
    runTask(store->addWorkspace(zhang));
    store->mountWorkspace(zhang.id);
    sessions->createSession(QStringLiteral("病例讨论"));
    build();
    fallbackBrowser(layout)->activate(page.workspace, page.workspace + "/notes.md");
    auto* detail = qobject_cast<FallbackFileDetailPanel*>(layout->detailPanel());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !detail->viewer()->openPaths().isEmpty(); }, 2000));
    QTest::qWait(100);
    bar->setGeometry(0, 0, 1280, 52);
    const QString pictures =
        QCoreApplication::applicationDirPath() + QStringLiteral("/test-output");
    QDir().mkpath(pictures);
    EXPECT_TRUE(page.grab().save(pictures + QStringLiteral("/murn_chat_app_bar_browser.png")));
}

}  // namespace
}  // namespace quintarel
