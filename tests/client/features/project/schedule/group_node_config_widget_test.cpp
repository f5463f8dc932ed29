#include "client/features/project/schedule/group_node_config_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

#include "client/features/project/schedule/schedule_fixture.h"
#include "framework/core/clock.h"
#include "framework/platform/form_builder.h"
#include "framework/platform/form_builder_fields.h"
#include "framework/platform/text_editing_controller.h"
#include "framework/platform/time_of_day_picker.h"
#include "support/print_to.h"

namespace {

using testing_support::waitUntil;

class GroupNodeConfigWidgetTest : public testing_support::ScheduleTest {
protected:
    // The editor of group 7's node `nodeId` opened on the route "edit".
    client::GroupNodeConfigWidget* openEditor(qint64 nodeId, bool execute) {
        framework::NavCategory category;
        category.nodeId = nodeId;
        category.text = QStringLiteral("睡眠日记");
        router->go(QStringLiteral("/schedule/edit"),
                   QVariantMap{{"groupId", 7},
                               {"parentId", 101},
                               {"endTime", framework::Clock::nowMs() + 90 * 86'400'000LL},
                               {"groupName", QStringLiteral("干预组")},
                               {"navCategory", framework::json::dump(category.toJson())},
                               {"editPermission", true},
                               {"executePermission", execute}});
        auto* editor = page<client::GroupNodeConfigWidget>();
        EXPECT_NE(editor, nullptr);
        if (editor) {
            EXPECT_TRUE(waitUntil([editor] { return !editor->loading(); }));
        }
        return editor;
    }

    // Picks `time` in the time-of-day picker that `button` opens.
    void pickTime(QWidget* editor, const QString& button, QTime time) {
        QPushButton* open = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (auto* b : editor->findChildren<QPushButton*>()) {
                if (b->text() == button && b->isVisible()) open = b;
            }
            return open != nullptr;
        })) << button.toStdString();
        open->click();
        framework::TimeOfDayPicker* picker = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (auto* p : window->findChildren<framework::TimeOfDayPicker*>()) {
                if (p->isVisible()) picker = p;
            }
            return picker != nullptr;
        }));
        picker->timeEdit()->setTime(time);
        QTest::keyClick(picker->timeEdit(), Qt::Key_Return);
        const QString label = button == QStringLiteral("选择开始时间")
                                  ? QStringLiteral("windowStart")
                                  : QStringLiteral("windowEnd");
        ASSERT_TRUE(waitUntil([&] {
            for (auto* shown : editor->findChildren<QLabel*>(label)) {
                if (shown->isVisible() && shown->text() == time.toString("HH:mm")) return true;
            }
            return false;
        })) << "the picked time shows";
    }

    void type(client::GroupNodeConfigWidget* editor, const QString& field, const QString& text) {
        editor->controller(field)->setText(text);
    }
};

TEST_F(GroupNodeConfigWidgetTest, ANewPlanIsCreatedOnConfirmAndOffersToStart) {
    auto* editor = openEditor(299, false);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->statusLabel()->text(), QStringLiteral("未配置"));
    ASSERT_NE(editor->saveButton(), nullptr);
    EXPECT_EQ(editor->saveButton()->text(), QStringLiteral("保存"));
    EXPECT_EQ(editor->startButton(), nullptr);
    EXPECT_EQ(editor->subjectsTitle()->text(), QStringLiteral("下发对象：干预组 "))
        << "no count yet";

    pickTime(editor, QStringLiteral("选择开始时间"), QTime(9, 0));
    pickTime(editor, QStringLiteral("选择结束时间"), QTime(12, 0));
    type(editor, QStringLiteral("aliveTime"), QStringLiteral("30"));
    type(editor, QStringLiteral("total"), QStringLiteral("3"));
    type(editor, QStringLiteral("intervalTime"), QStringLiteral("60"));
    type(editor, QStringLiteral("resetIntervalTime"), QStringLiteral("1"));
    EXPECT_EQ(editor->model().windowStart, QTime(9, 0));
    EXPECT_EQ(editor->model().windowEnd, QTime(12, 0));
    EXPECT_EQ(editor->model().texts.value("total"), "3");
    EXPECT_EQ(editor->liveCheck()->text(), QStringLiteral("- 总时间: 180分钟, 可用时间: 180分钟"));

    editor->saveButton()->click();
    EXPECT_FALSE(editor->saveButton()->isEnabled()) << "single flight while asking";
    answerConfirm(true, QStringLiteral("确定新增编排类型为:【同组统一日期始发】的计划配置吗?"
                                       "编排类型暂不支持修改,请确认是否新增?"));
    ASSERT_TRUE(toasted(QStringLiteral("保存成功")));
    const auto created = server->requestsTo("/workbench/taskScheduleCreate");
    ASSERT_EQ(created.size(), 1);
    const framework::Json& body = created.last().body;
    EXPECT_EQ(body["productLine"], 1);
    EXPECT_TRUE(body["pushConfig"].is_null());
    EXPECT_EQ(body["taskConfig"]["activeStartTime"], 9 * 3'600'000);
    EXPECT_EQ(body["taskConfig"]["nodeId"], 299);
    EXPECT_EQ(body["taskConfig"]["total"], 3);

    // The reload asks to start the plan even without the execute permission.
    answerConfirm(false, QStringLiteral("是否现在启动计划:【同组统一日期始发】?"));
    ASSERT_TRUE(waitUntil([editor] { return editor->statusLabel()->text() == "未启动"; }));
    EXPECT_EQ(editor->saveButton()->text(), QStringLiteral("更新"));
    EXPECT_EQ(editor->startButton(), nullptr) << "no execute permission";
    EXPECT_EQ(editor->form()->value().value("executeType"), 1) << "the reload fills the form";
}

TEST_F(GroupNodeConfigWidgetTest, RefusalsSendNothingAndFieldErrorsShowUnderTheFields) {
    auto* editor = openEditor(299, false);
    ASSERT_NE(editor, nullptr);
    type(editor, QStringLiteral("total"), QString());
    auto* total = qobject_cast<framework::FormBuilderTextField*>(
        editor->form()->field(QStringLiteral("total")));
    ASSERT_NE(total, nullptr);
    ASSERT_TRUE(waitUntil([total] { return total->isVisible(); }));
    QTest::keyClick(total->input()->lineEdit(), Qt::Key_Return);  // Enter saves
    EXPECT_EQ(total->errorText(), QStringLiteral("请输入正确的24H下发次数"));
    type(editor, QStringLiteral("total"), QStringLiteral("0"));
    type(editor, QStringLiteral("aliveTime"), QStringLiteral("30"));
    editor->saveButton()->click();
    ASSERT_TRUE(toasted(QStringLiteral("请检查输入的总次数、间隔时间和存活时间")));
    EXPECT_EQ(shownConfirm(), nullptr);
    EXPECT_TRUE(server->requestsTo("/workbench/taskScheduleCreate").isEmpty());
}

TEST_F(GroupNodeConfigWidgetTest, AStartedPlanRestartsToNotStartedWithTheExecutePermission) {
    auto* editor = openEditor(203, true);  // plan 3: ended
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->statusLabel()->text(), QStringLiteral("已结束"));
    EXPECT_EQ(editor->saveButton(), nullptr);
    ASSERT_NE(editor->startButton(), nullptr);
    EXPECT_EQ(editor->startButton()->text(), QStringLiteral("重新启动"));
    editor->startButton()->click();
    answerConfirm(true);
    ASSERT_TRUE(toasted(QStringLiteral("重新启动成功")));
    ASSERT_TRUE(waitUntil([editor] { return editor->statusLabel()->text() == "未启动"; }));
    EXPECT_EQ(editor->saveButton()->text(), QStringLiteral("更新"));
    EXPECT_EQ(editor->startButton()->text(), QStringLiteral("启动计划"));
    EXPECT_EQ(server->requestsTo("/workbench/taskScheduleStatusChange/3").last().body,
              (framework::Json{{"status", 0}}));
}

TEST_F(GroupNodeConfigWidgetTest, TheSubjectsOpenWithTheirCountAndTheCloseButtonGoesBack) {
    router->go(QStringLiteral("/home"));
    framework::NavCategory category;
    category.nodeId = 201;
    category.text = QStringLiteral("睡眠日记");
    auto pushed =
        router->push(QStringLiteral("/schedule/edit"),
                     QVariantMap{{"groupId", 7},
                                 {"parentId", 101},
                                 {"navCategory", framework::json::dump(category.toJson())}});
    auto* editor = page<client::GroupNodeConfigWidget>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(waitUntil([editor] { return !editor->loading(); }));
    EXPECT_FALSE(appStore->showNavBar()) << "the editor hides the sidebar";
    EXPECT_EQ(editor->saveButton(), nullptr) << "no edit permission";
    editor->findChild<QPushButton*>(QStringLiteral("subjectsToggle"))->click();
    ASSERT_TRUE(waitUntil([editor] { return editor->subjectsTitle()->text().endsWith("人)"); }));
    EXPECT_EQ(server->requestsTo("/workbench/querySubjectPage").last().body["size"], 20);
    editor->findChild<QAbstractButton*>(QStringLiteral("closeButton"))->click();
    ASSERT_TRUE(waitUntil([this] { return page<client::GroupNodeConfigWidget>() == nullptr; }));
}

}  // namespace
