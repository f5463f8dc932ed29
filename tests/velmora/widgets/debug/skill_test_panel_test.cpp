#include "velmora/widgets/debug/skills/skill_test_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "framework/platform/service_locator.h"
#include "framework/widgets/dialogs.h"
#include "tests/support/run_task.h"
#include "velmora/core/skills/routine_executor.h"
#include "velmora/stores/resource_registry_store.h"

namespace {

using testing_support::waitUntil;
using velmora::SkillInfo;
using velmora::SkillTestPanel;

SkillInfo skill(const char* name, QList<QString> tools = {}) {
    SkillInfo info;
    info.name = QString::fromLatin1(name);
    info.description = QStringLiteral("描述");
    info.allowedTools = std::move(tools);
    return info;
}

// Before the skill system exists the given name is a fixed skill that can run; a run without an
// executor ends in the banner with the locator's failure.
TEST(SkillTestPanelTest, RunsAFixedSkillWithoutAStoreAndShowsTheFailure) {
    framework::ServiceLocator locator;
    SkillTestPanel panel(QStringLiteral("summarize"),
                         {nullptr, [&] { return locator.get<velmora::RoutineExecutor>(); }});
    ASSERT_TRUE(panel.selectedSkill());
    EXPECT_EQ(panel.selectedSkill()->name, QStringLiteral("summarize"));
    EXPECT_EQ(panel.skillSelector(), nullptr);
    ASSERT_TRUE(panel.runButton()->isEnabled());
    QSignalSpy finished(&panel, &SkillTestPanel::runFinished);
    panel.runButton()->click();
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 1; }));
    ASSERT_TRUE(panel.error());
    EXPECT_TRUE(panel.error()->contains(QStringLiteral("is not registered")));
    EXPECT_FALSE(panel.errorBanner()->isHidden());
    EXPECT_FALSE(panel.isRunning());
}

// With a store that does not know the name nothing is selected and the run is disabled; a picked
// skill shows its tool and origin badges; the context is sent trimmed, and not when blank.
TEST(SkillTestPanelTest, SelectsFromTheStoreAndCollectsTheTrimmedContext) {
    velmora::ResourceRegistryStore store;
    SkillTestPanel unknown(QStringLiteral("missing"), {&store, {}});
    EXPECT_FALSE(unknown.selectedSkill());
    EXPECT_FALSE(unknown.runButton()->isEnabled());

    SkillTestPanel panel(QStringLiteral("missing"), {&store, {}});
    panel._selectSkill(skill("a", {"read_file", "write_file", "grep"}));
    ASSERT_TRUE(panel.routine());
    EXPECT_EQ(panel.routine()->tools.size(), 3);
    QStringList badges;
    for (QLabel* badge : panel.findChildren<QLabel*>(QStringLiteral("skillTestBadge")))
        badges << badge->text();
    EXPECT_TRUE(badges.contains(QStringLiteral("3 工具")));
    EXPECT_TRUE(badges.contains(QStringLiteral("user")));

    panel.contextField()->setPlainText(QStringLiteral("   "));
    EXPECT_TRUE(panel._collectParams().empty());
    panel.contextField()->setPlainText(QStringLiteral("  词  "));
    EXPECT_EQ(panel._collectParams()["context"], "词");
}

// Opened over a window, the panel is as high as its content, up to 85 % of the window: the run
// button shows whole without scrolling.
TEST(SkillTestPanelTest, OpensHighEnoughForItsContent) {
    QWidget window;
    window.resize(1280, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QPointer<SkillTestPanel> panel =
        SkillTestPanel::show(&window, QStringLiteral("summarize"), {nullptr, {}});
    ASSERT_TRUE(panel);
    ASSERT_TRUE(waitUntil([&] { return panel->isVisible(); }));
    QApplication::processEvents();
    EXPECT_LE(panel->height(), qRound(800 * 0.85));
    auto* scroll = panel->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
    const QRect run(panel->runButton()->mapTo(scroll->viewport(), QPoint()),
                    panel->runButton()->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(run));
    framework::CommonAlertDialog::popDialog(&window);
}

}  // namespace
