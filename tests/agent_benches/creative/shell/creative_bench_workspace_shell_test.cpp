#include "agent_benches/creative/shell/creative_bench_workspace_shell.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <stdexcept>

#include "agent_benches/creative/shell/creative_bench_author_state.h"

namespace agent_benches {
namespace {

// The shell at the window's size with the host's views and actions.
struct ShellRun {
    explicit ShellRun(int previewActions = 1, int trailingActions = 1,
                      QList<CreativeBenchWorkspaceModule> extra = {}) {
        shell.resize(1280, 800);
        for (int i = 0; i < previewActions; ++i) preview.append(new QPushButton("试运行"));
        for (int i = 0; i < trailingActions; ++i) trailing.append(new QPushButton("提审"));
        build(std::move(extra));
        shell.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&shell));
    }
    void build(QList<CreativeBenchWorkspaceModule> extra = {}) {
        shell.setContent({chat, code, previewView, &tabs, trailing, preview, std::move(extra),
                          [this] { ++created; }, [this] { ++histories; }});
    }
    QWidget* gap(int width) const {
        for (QWidget* w : shell._rightPanel()->findChildren<QWidget*>()) {
            if (w->maximumWidth() == width && w->minimumWidth() == width &&
                w->metaObject() == &QWidget::staticMetaObject && w->isVisible()) {
                return w;
            }
        }
        return nullptr;
    }
    void clickTab(int index) {
        QTest::mouseClick(shell.tabBar(), Qt::LeftButton, {},
                          shell.tabBar()->tabRect(index).center());
    }

    CreativeBenchTabController tabs{2};
    CreativeBenchWorkspaceShell shell;
    QWidget* chat = new QLabel("对话");
    QWidget* code = new QLabel("代码视图");
    QWidget* previewView = new QLabel("预览视图");
    QList<QWidget*> preview;
    QList<QWidget*> trailing;
    int created = 0;
    int histories = 0;
};

TEST(CreativeBenchWorkspaceShellTest, TabsDecideTheHeaderWithoutARebuild) {
    ShellRun run;
    ASSERT_EQ(run.shell.tabBar()->count(), 2);
    EXPECT_EQ(run.shell.tabBar()->tabToolTip(0), "预览");
    EXPECT_EQ(run.shell.tabBar()->tabToolTip(1), "代码");
    EXPECT_TRUE(run.preview[0]->isVisible());
    EXPECT_TRUE(run.previewView->isVisible());
    EXPECT_NE(run.gap(8), nullptr) << "between the preview and the trailing actions";

    run.clickTab(1);
    EXPECT_EQ(run.tabs.currentIndex(), 1);
    EXPECT_FALSE(run.preview[0]->isVisible());
    EXPECT_EQ(run.gap(8), nullptr);
    EXPECT_TRUE(run.trailing[0]->isVisible());
    EXPECT_TRUE(run.code->isVisible());

    run.clickTab(0);
    EXPECT_TRUE(run.preview[0]->isVisible());

    // The selection lives in the host's controller and survives a rebuild.
    run.tabs.setCurrentIndex(1);
    run.build();
    EXPECT_EQ(run.shell.tabBar()->currentIndex(), 1);
    EXPECT_FALSE(run.preview[0]->isVisible());
    EXPECT_EQ(run.shell.pages()->currentWidget(), run.code);
}

TEST(CreativeBenchWorkspaceShellTest, EmptyActionListsLeaveOnlyTheTabs) {
    ShellRun run(0, 0);
    EXPECT_EQ(run.gap(8), nullptr);
    EXPECT_EQ(run.gap(4), nullptr);
    ShellRun withTrailing(0, 1);
    EXPECT_EQ(withTrailing.gap(8), nullptr);
    EXPECT_NE(withTrailing.gap(4), nullptr);
}

TEST(CreativeBenchWorkspaceShellTest, ExtraModulesFollowTheFixedOnes) {
    auto* notes = new QLabel("备注");
    ShellRun run(1, 1, {{"备注", "description", notes}});
    const QList<CreativeBenchWorkspaceModule> modules = run.shell._modules();
    ASSERT_EQ(modules.size(), 3);
    EXPECT_EQ(modules[0].label, "预览");
    EXPECT_EQ(modules[1].label, "代码");
    EXPECT_EQ(modules[2].content, notes);
    EXPECT_EQ(run.tabs.count(), 3);
    run.clickTab(2);
    EXPECT_TRUE(notes->isVisible());
    EXPECT_FALSE(run.preview[0]->isVisible());
    // Rebuilt without it, the module's view goes and the selection falls back to the first tab.
    run.build();
    EXPECT_EQ(run.shell.tabBar()->count(), 2);
    EXPECT_EQ(run.tabs.currentIndex(), 0);
}

TEST(CreativeBenchWorkspaceShellTest, AppBarButtonsCallTheHost) {
    ShellRun run;
    auto* create = run.shell.findChild<QToolButton*>("createNew");
    auto* history = run.shell.findChild<QToolButton*>("showHistory");
    ASSERT_TRUE(create && history);
    EXPECT_EQ(create->text(), "新建表单");
    EXPECT_EQ(history->text(), "历史表单");
    QTest::mouseClick(create, Qt::LeftButton);
    QTest::mouseClick(history, Qt::LeftButton);
    QTest::mouseClick(history, Qt::LeftButton);
    EXPECT_EQ(run.created, 1);
    EXPECT_EQ(run.histories, 2);
    EXPECT_LT(run.chat->width(), run.shell._rightPanel()->width()) << "3 : 5";
}

TEST(CreativeBenchHostBindingTest, AnAccountInANamedWorkspace) {
    const CreativeBenchHostBinding binding = CreativeBenchHostBinding::_create(7, "ws-1");
    EXPECT_EQ(binding.subject, (velmora::ScenarioSubjectRef{"account", 7, "ws-1"}));
    for (const auto& [account, workspace] :
         QList<std::pair<qint64, QString>>{{7, "  "}, {7, ""}, {0, "ws-1"}, {-2, "ws-1"}}) {
        try {
            CreativeBenchHostBinding::_create(account, workspace);
            ADD_FAILURE() << account << " in '" << workspace.toStdString() << "' was bound";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "creative_bench.host.binding_invalid");
        }
    }
}

TEST(CreativeWorkbenchAuthorStateTest, OnlyAReadOnlyCloudDraftForks) {
    using Access = CreativeBenchDraftAccess;
    const CreativeBenchCloudDraftSession saved{"12", 1700, 3};
    const struct {
        const char* what;
        CreativeWorkbenchAuthorState state;
        bool readOnly;
        bool canFork;
    } cases[] = {
        {"a draft in status 2", {saved, Access::editable, false}, false, false},
        {"the same after submission", {saved, Access::editable, true}, true, true},
        {"published or in review", {saved, Access::readOnly, true}, true, true},
        {"unavailable", {saved, Access::unavailable, true}, true, true},
        {"never saved, locked", {{}, Access::readOnly, true}, true, false},
        {"an id without a server revision", {{"12", {}, 3}, Access::readOnly, true}, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.state.isReadOnly(), c.readOnly) << c.what;
        EXPECT_EQ(c.state.canFork(), c.canFork) << c.what;
    }
}

}  // namespace
}  // namespace agent_benches
