#include "client/features/project/schedule/schedule_config_sub_edit_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/data/research_api.h"
#include "client/features/project/schedule/schedule_fixture.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/theme/app_theme.h"
#include "support/print_to.h"

namespace {

using testing_support::waitUntil;

class ScheduleConfigSubEditViewTest : public testing_support::ScheduleTest {
protected:
    // The editor of stored plan `planId` in the window, once its plan arrived.
    client::ScheduleConfigSubEditView* openPlan(qint64 planId) {
        framework::NavCategory category;
        category.nodeId = 200 + planId;
        category.text = QStringLiteral("睡眠日记");
        auto* editor = new client::ScheduleConfigSubEditView(
            planId, 0, category, std::nullopt, framework::getIt().get<client::ResearchApi>(),
            window.get());
        window->layout()->addWidget(editor);
        editor->show();
        EXPECT_TRUE(waitUntil([editor] { return editor->statusLabel() != nullptr; }));
        return editor;
    }
};

TEST_F(ScheduleConfigSubEditViewTest, TheBottomBarFollowsTheStatus) {
    const auto& kit = framework::AppTheme::tokens().kit;
    struct Case {
        qint64 plan;
        QString label;
        QColor colour;
        bool update;
        QString action;
    };
    const QList<Case> cases = {
        {1, "未启动", kit.orange, true, "启动计划"}, {2, "进行中", kit.green, true, ""},
        {3, "已结束", kit.blue, false, "重新开始"},  {4, "已禁用", kit.grey, false, "重新开始"},
        {6, "未配置", kit.red, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plan);
        auto* editor = openPlan(c.plan);
        ASSERT_NE(editor->statusLabel(), nullptr);
        EXPECT_EQ(editor->statusLabel()->text(), c.label);
        EXPECT_TRUE(editor->statusLabel()->styleSheet().contains(c.colour.name()));
        EXPECT_EQ(editor->updateButton() != nullptr, c.update);
        EXPECT_EQ(editor->statusButton() ? editor->statusButton()->text() : QString(), c.action);
        delete editor;
    }
}

TEST_F(ScheduleConfigSubEditViewTest, RestartingAnEndedPlanAsksInErrorStyleAndReloads) {
    auto* editor = openPlan(3);
    editor->statusButton()->click();
    ASSERT_TRUE(waitUntil([this] { return shownConfirm() != nullptr; }));
    EXPECT_EQ(shownConfirm()->accentColor(), framework::AppTheme::tokens().kit.red);
    EXPECT_FALSE(editor->statusButton()->isEnabled()) << "single flight while asking";
    answerConfirm(true, QStringLiteral("重新开始任务之后可以修改任务配置，已经送达的任务无法撤回，"
                                       "确定要重新开始任务吗？"));
    ASSERT_TRUE(toasted(QStringLiteral("重置成功")));
    ASSERT_TRUE(waitUntil([editor] { return editor->statusLabel()->text() == "未启动"; }));
    EXPECT_NE(editor->updateButton(), nullptr);
}

TEST_F(ScheduleConfigSubEditViewTest, FixedTimesWithoutATimeAreRefusedBeforeAnythingIsSent) {
    auto* editor = openPlan(1);
    // A rebuilt form's widgets are shown by a queued call, so the visible radio may come later.
    QAbstractButton* fixed = nullptr;
    ASSERT_TRUE(waitUntil([editor, &fixed] {
        for (auto* button : editor->findChildren<QAbstractButton*>()) {
            if (button->text() == QStringLiteral("固定时间") && button->isVisible()) fixed = button;
        }
        return fixed != nullptr;
    }));
    fixed->click();
    ASSERT_TRUE(waitUntil([editor] { return editor->model().timeType == 2; }));
    editor->updateButton()->click();
    ASSERT_TRUE(toasted(QStringLiteral("请至少设置一个固定下发时间")));
    EXPECT_TRUE(server->requestsTo("/workbench/taskScheduleUpdate").isEmpty());
}

}  // namespace
