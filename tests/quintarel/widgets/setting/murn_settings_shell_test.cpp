#include "quintarel/widgets/setting/murn_settings_shell.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QToolButton>

#include "framework/config/config.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/service_locator.h"
#include "framework/platform/unsaved_work.h"
#include "framework/widgets/bottom_sheet_overlay.h"
#include "framework/widgets/dialogs.h"
#include "quintarel/app/murn_screen_services.h"
#include "quintarel/stores/murn_asset_store.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/support/locator_registration.h"
#include "quintarel/support/murn_cloud_fixture.h"
#include "quintarel/support/murn_profiles.h"
#include "quintarel/widgets/setting/widgets/auto_dream_panel.h"
#include "quintarel/widgets/setting/widgets/markdown_split_editor.h"
#include "quintarel/widgets/setting/widgets/memory_panel.h"
#include "quintarel/widgets/setting/widgets/settings_panel.h"
#include "quintarel/widgets/setting/widgets/skills_panel.h"
#include "quintarel/widgets/setting/widgets/user_panel.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/shown_dialog.h"

namespace quintarel {
namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class MurnSettingsDialogTest : public quintarel_testing::MurnCloudTest {
protected:
    void SetUp() override {
        MurnCloudTest::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        window->show();
    }
    void TearDown() override {
        window.reset();
        framework::Config::windowSize = QSize(1280, 800);
        MurnCloudTest::TearDown();
    }
    MurnSettingsServices services() const {
        MurnSettingsServices s;
        s.config.store = store;
        return s;
    }
    MurnSettingsDialogView* openView() {
        auto* view = new MurnSettingsDialogView(services(), window.get());
        view->show();
        return view;
    }

    std::unique_ptr<QWidget> window;
};

TEST_F(MurnSettingsDialogTest, TheTabsCarryTheirLabelsInOrder) {
    QStringList labels;
    for (MurnSettingsTab tab : murnSettingsTabs()) labels.append(murnSettingsTabLabel(tab));
    EXPECT_EQ(labels, (QStringList{"自动整理", "设置", "笔记", "用户", "专长", "工具箱"}));
    EXPECT_EQ(toString(MurnSettingsTab::plugins), "MurnSettingsTab.plugins");
}

TEST_F(MurnSettingsDialogTest, ItOpensOnSettingsAndEachChoiceBuildsANewPanel) {
    MurnSettingsDialogView* view = openView();
    EXPECT_EQ(view->currentTab(), MurnSettingsTab::settings);
    auto* settings = qobject_cast<SettingsPanel*>(view->tabContent());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->form()->view(), MurnConfigForm::View::missing) << "no active Murn";
    EXPECT_EQ(view->geometry(), window->rect()) << "it covers the window";
    QTest::mouseClick(view->findChild<QPushButton*>("murnSettingsNav:笔记"), Qt::LeftButton);
    EXPECT_NE(qobject_cast<MemoryPanel*>(view->tabContent()), nullptr);
    view->selectTab(MurnSettingsTab::skills);
    EXPECT_NE(qobject_cast<SkillsPanel*>(view->tabContent()), nullptr);
    view->selectTab(MurnSettingsTab::dream);
    EXPECT_NE(qobject_cast<AutoDreamPanel*>(view->tabContent()), nullptr);
    QWidget* first = nullptr;
    view->selectTab(MurnSettingsTab::settings);
    first = view->tabContent();
    view->selectTab(MurnSettingsTab::settings);
    EXPECT_NE(view->tabContent(), first) << "a new instance each time";
}

TEST_F(MurnSettingsDialogTest, SevenHundredPixelsGetTheListAndNarrowerTheChips) {
    MurnSettingsDialogView* view = openView();
    window->resize(700, 800);
    QApplication::processEvents();
    EXPECT_TRUE(view->isWideLayout());
    EXPECT_TRUE(view->navList()->isVisible());
    window->resize(699, 800);
    QApplication::processEvents();
    EXPECT_FALSE(view->isWideLayout());
    EXPECT_FALSE(view->navList()->isVisible());
    ASSERT_NE(view->chip(MurnSettingsTab::user), nullptr);
    EXPECT_TRUE(view->chip(MurnSettingsTab::user)->isVisible());
    QTest::mouseClick(view->chip(MurnSettingsTab::user), Qt::LeftButton);
    EXPECT_EQ(view->currentTab(), MurnSettingsTab::user);
    EXPECT_TRUE(view->chip(MurnSettingsTab::user)->property("selected").toBool());
}

TEST_F(MurnSettingsDialogTest, TheHeaderFollowsTheActiveMurnAndCloseEndsTheDialog) {
    MurnSettingsDialogView* view = openView();
    EXPECT_EQ(view->headerTitle()->text(), "助理配置");
    const models::MurnProfile murn = saveServerProfile(quintarel_testing::customMurn(0, "m1"));
    runTask(store->initialize({murn}));
    runTask(store->switchMurn(murn.id));
    EXPECT_EQ(view->headerTitle()->text(), murn.name);
    models::MurnProfile renamed = murn;
    renamed.name = QStringLiteral("改名后");
    store->upsertMurnProfile(renamed);
    EXPECT_EQ(view->headerTitle()->text(), "改名后");

    QPointer<MurnSettingsDialogView> guard(view);
    QTest::keyClick(view, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return guard.isNull(); }));
}

TEST_F(MurnSettingsDialogTest, EscapeInsideTheDialogClosesItAheadOfTheWindowsShortcuts) {
    MurnSettingsDialogView* view = openView();
    QPointer<MurnSettingsDialogView> guard(view);
    auto* field = new QLineEdit(view->tabContent());
    field->show();
    field->setFocus();
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier);
    override.ignore();
    QApplication::sendEvent(field, &override);
    EXPECT_TRUE(override.isAccepted()) << "the router's Escape shortcut stays out";
    QTest::keyClick(field, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return guard.isNull(); }));
}

// A question asked from inside the dialog ("卸载") and answered from the keyboard leaves the
// keyboard in the dialog, also when the control that asked goes with the answer (its row
// removed): the next Escape closes the dialog, and the window's back shortcut beneath stays out.
TEST_F(MurnSettingsDialogTest, AfterAQuestionInsideItEscapeClosesTheDialogNotThePageBeneath) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    int backs = 0;
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), window.get()),
                     &QShortcut::activated, [&] { ++backs; });
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirmed" : "cancelled");
        backs = 0;
        QPointer<MurnSettingsDialogView> view = openView();
        QPointer<QPushButton> uninstall =
            new QPushButton(QStringLiteral("卸载"), view->tabContent());
        uninstall->show();
        QObject::connect(uninstall, &QPushButton::clicked, uninstall, [&uninstall] {
            framework::fireAndForget(
                [](QPointer<QPushButton> asker) -> QCoro::Task<> {
                    auto asking =
                        framework::showConfirm(asker, QStringLiteral("确认移除专长？"),
                                               {.confirmButtonText = QStringLiteral("卸载"),
                                                .dialogType = framework::DialogType::error});
                    co_await std::move(asking);
                    delete asker.data();  // the row goes, answered either way
                }(uninstall),
                QStringLiteral("test uninstall"));
        });
        uninstall->setFocus(Qt::TabFocusReason);
        QTest::keyClick(uninstall, Qt::Key_Space);
        auto* question = testing_support::shownDialog<framework::ConfirmDialog>();
        ASSERT_NE(question, nullptr);
        if (confirm) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return uninstall.isNull(); }));
        QCoreApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus == view || view->isAncestorOf(focus))
            << (focus ? focus->metaObject()->className() : "no focus");
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return view.isNull(); }));
        EXPECT_EQ(backs, 0) << "Escape reached the page beneath";
    }
}

TEST_F(MurnSettingsDialogTest, AfterAMouseOpenTabGoesRoundTheDialogAndEscapeClosesIt) {
    quintarel_testing::LocatorRegistration<MurnStore> registered(store);
    // The page beneath: a field before the opener and one after it in the window's focus chain.
    auto* before = new QLineEdit(window.get());
    auto* opener = new QPushButton(QStringLiteral("助理配置"), window.get());
    auto* after = new QLineEdit(window.get());
    opener->move(0, 40);
    after->move(0, 80);
    for (QWidget* w : std::initializer_list<QWidget*>{before, opener, after}) w->show();
    DefaultMurnSettingsDialog dialog([] { return murnSettingsServicesOf(framework::getIt()); });
    QObject::connect(opener, &QPushButton::clicked, opener, [&] { dialog.show(opener); });
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::mouseClick(opener, Qt::LeftButton);
    QPointer<QWidget> view = dialog.shown();
    ASSERT_TRUE(view);
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        for (int step = 0; step < 40; ++step) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_TRUE(focus == view || view->isAncestorOf(focus))
                << "step " << step << ": " << (focus ? focus->metaObject()->className() : "none");
            QTest::keyClick(focus, key);
        }
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return view.isNull(); }));
}

// Opened from the keyboard and closed with Escape or its close button, the dialog leaves the
// keyboard on the control that opened it, not nowhere.
TEST_F(MurnSettingsDialogTest, ClosingTheDialogGivesTheKeyboardBackToItsOpener) {
    quintarel_testing::LocatorRegistration<MurnStore> registered(store);
    auto* before = new QLineEdit(window.get());
    auto* opener = new QPushButton(QStringLiteral("管理设置"), window.get());
    opener->move(0, 40);
    before->show();
    opener->show();
    DefaultMurnSettingsDialog dialog([] { return murnSettingsServicesOf(framework::getIt()); });
    QObject::connect(opener, &QPushButton::clicked, opener, [&] { dialog.show(opener); });
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (const bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "close button" : "Escape");
        opener->setFocus(Qt::TabFocusReason);
        QTest::keyClick(opener, Qt::Key_Space);
        QPointer<MurnSettingsShell> view = dialog.shown();
        ASSERT_TRUE(view);
        ASSERT_TRUE(view->isAncestorOf(QApplication::focusWidget()) ||
                    QApplication::focusWidget() == view);
        if (byButton) {
            QToolButton* close = nullptr;
            for (QToolButton* b : view->findChildren<QToolButton*>()) {
                if (b->toolTip() == QStringLiteral("关闭")) close = b;
            }
            ASSERT_NE(close, nullptr);
            QTest::mouseClick(close, Qt::LeftButton);
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        ASSERT_TRUE(waitUntil([&] { return view.isNull(); }));
        EXPECT_EQ(QApplication::focusWidget(), opener);
    }
}

// Text typed into the 笔记 tab's new entry or the 用户 tab's editor and not yet saved is asked
// about before "关闭", Esc or another tab drops it, with the keyboard on "取消": Enter keeps it.
// The quit question names it meanwhile.
TEST_F(MurnSettingsDialogTest, TypedNotesAndProfileAreAskedAboutOnEveryWayOutAndEnterKeepsThem) {
    window->activateWindow();
    runTask(directory->writeMemory("m", QStringLiteral("# Murn Memory\n> template")));
    runTask(directory->writeUserProfile("m", QStringLiteral("# 用户画像\n\n## 基本信息\n- 医生")));
    auto assets = std::make_shared<MurnAssetStore>(directory);
    runTask(assets->loadFromDisk("m"));
    const struct Tab {
        MurnSettingsTab tab;
        const char* unsaved;
        std::function<QPlainTextEdit*(QWidget*)> open;
    } tabs[] = {
        {MurnSettingsTab::memory, "笔记",
         [](QWidget* content) {
             auto* panel = qobject_cast<MemoryPanel*>(content);
             panel->_startAdd();
             return panel->editor()->editor();
         }},
        {MurnSettingsTab::user, "用户画像",
         [](QWidget* content) {
             auto* panel = qobject_cast<UserPanel*>(content);
             panel->_startEdit();
             return panel->editor()->editor();
         }},
    };
    const auto asked = [] { return testing_support::shownDialog<framework::ConfirmDialog>(); };
    for (const Tab& tab : tabs) {
        SCOPED_TRACE(tab.unsaved);
        MurnSettingsServices with = services();
        with.assets = assets;
        QPointer<MurnSettingsDialogView> view = new MurnSettingsDialogView(with, window.get());
        view->show();
        view->selectTab(tab.tab);
        QPointer<QPlainTextEdit> field = tab.open(view->tabContent());
        ASSERT_TRUE(field);
        ASSERT_TRUE(waitUntil([&] { return field->isVisible(); }));
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral(" typed"));
        const QString typed = field->toPlainText();
        EXPECT_EQ(framework::UnsavedWork::pending(), QStringList{tab.unsaved}) << "the quit list";
        const struct WayOut {
            const char* how;
            std::function<void()> leave;
        } ways[] = {
            {"Esc", [&] { QTest::keyClick(field, Qt::Key_Escape); }},
            {"关闭",
             [&] {
                 QTest::mouseClick(view->findChild<QToolButton*>("murnSettingsClose"),
                                   Qt::LeftButton);
             }},
            {"another tab",
             [&] {
                 view->findChild<QPushButton*>(QStringLiteral("murnSettingsNav:专长"))->click();
             }},
        };
        for (const WayOut& way : ways) {
            SCOPED_TRACE(way.how);
            way.leave();
            framework::ConfirmDialog* question = nullptr;
            ASSERT_TRUE(waitUntil([&] { return (question = asked()) != nullptr; }));
            EXPECT_EQ(question->messageLabel()->text(),
                      QString::fromUtf8(tab.unsaved) + "有未保存的修改，确定离开吗？");
            ASSERT_EQ(question->focusWidget(), question->cancelButton());
            QTest::keyClick(question->focusWidget(), Qt::Key_Return);
            ASSERT_TRUE(waitUntil([&] { return asked() == nullptr; }));
            QCoreApplication::processEvents();
            ASSERT_TRUE(view);
            EXPECT_EQ(view->currentTab(), tab.tab);
            ASSERT_TRUE(field);
            EXPECT_EQ(field->toPlainText(), typed);
        }
        // "离开" closes the dialog and the typed text goes with it.
        QTest::keyClick(field, Qt::Key_Escape);
        framework::ConfirmDialog* question = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (question = asked()) != nullptr; }));
        question->confirmButton()->click();
        ASSERT_TRUE(waitUntil([&] { return view.isNull(); }));
        EXPECT_TRUE(framework::UnsavedWork::pending().isEmpty());
    }
}

TEST_F(MurnSettingsDialogTest, AMiniScreenOpensTheBottomSheetOnSettings) {
    quintarel_testing::LocatorRegistration<MurnStore> registered(store);
    DefaultMurnSettingsDialog dialog([] { return murnSettingsServicesOf(framework::getIt()); });
    framework::Config::windowSize = QSize(500, 800);
    dialog.show(window.get());
    auto* sheet = qobject_cast<MurnSettingsBottomSheet*>(dialog.shown());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->currentTab(), MurnSettingsTab::settings);
    auto* overlay = window->findChild<framework::BottomSheetOverlay*>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_DOUBLE_EQ(overlay->share(), 0.9);
    dialog.show(window.get());
    EXPECT_EQ(window->findChildren<framework::BottomSheetOverlay*>().size(), 1) << "one at a time";
    QTest::mouseClick(sheet->findChild<QToolButton*>("murnSettingsClose"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog.shown() == nullptr; }));

    framework::Config::windowSize = QSize(1280, 800);
    dialog.show(window.get());
    EXPECT_NE(qobject_cast<MurnSettingsDialogView*>(dialog.shown()), nullptr);
}

}  // namespace
}  // namespace quintarel
