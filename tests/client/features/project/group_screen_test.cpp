#include "client/features/project/group_screen.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "client/features/project/project_detail_fixture.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/form_builder.h"
#include "framework/platform/form_builder_fields.h"
#include "framework/platform/text_input_box.h"

namespace {

using testing_support::waitUntil;

class GroupScreenTest : public testing_support::ProjectDetailTest {
protected:
    client::GroupScreen* openGroups() {
        router->go(QStringLiteral("/group"));
        auto* screen = page<client::GroupScreen>();
        EXPECT_NE(screen, nullptr);
        if (screen) {
            EXPECT_TRUE(waitUntil([screen] { return screen->taskCards().size() == 5; }));
        }
        return screen;
    }
    framework::Json lastBody(const QString& path) const {
        const auto requests = server->requestsTo(path);
        return requests.isEmpty() ? framework::Json() : requests.last().body;
    }
};

TEST(GroupScreenLabels, CodesAndThePickersOpeningDay) {
    EXPECT_EQ(client::GroupScreen::typeLabel(2), "对话");
    EXPECT_EQ(client::GroupScreen::typeLabel(3), "被试");
    EXPECT_EQ(client::GroupScreen::typeLabel(4), "评分");
    EXPECT_EQ(client::GroupScreen::scopeLabel(2), "指定");
    EXPECT_EQ(client::GroupScreen::scopeLabel(3), "全部");
    EXPECT_EQ(client::GroupScreen::pickerOpening({2026, 5, 1}), QDate(2026, 5, 1));
    EXPECT_EQ(client::GroupScreen::pickerOpening({2031, 5, 1}), QDate(2030, 1, 1));
    EXPECT_EQ(client::GroupScreen::pickerOpening({2020, 5, 1}), QDate(2024, 1, 1));
}

TEST_F(GroupScreenTest, RenamesEnablesAndMakesTheDefaultKeepingTheSelection) {
    auto* screen = openGroups();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(appStore->showNavBar() == false) << "the navigation bar stays";
    const qint64 id = screen->groups().first().id;
    EXPECT_EQ(screen->selectedGroup()->id, id);

    screen->renameButton()->click();
    ASSERT_NE(screen->renameField(), nullptr);
    screen->renameField()->clear();
    QTest::keyClicks(screen->renameField(), "  ");
    EXPECT_FALSE(screen->renameSave()->isEnabled()) << "no empty name";
    screen->renameField()->clear();
    commitText(screen->renameField(), "新名字");
    screen->renameSave()->click();
    ASSERT_TRUE(toasted("修改成功"));
    EXPECT_EQ(lastBody("/workbench/changeGroupName"),
              (framework::Json{{"id", id}, {"content", "新名字"}}));
    ASSERT_TRUE(waitUntil([screen] {
        return !screen->groups().isEmpty() && screen->groups().first().name == "新名字";
    }));
    EXPECT_EQ(screen->selectedGroup()->id, id) << "the renamed group stays selected";

    const qint64 status = screen->selectedGroup()->status;
    screen->statusBox()->click();
    ASSERT_TRUE(toasted("设置成功"));
    ASSERT_TRUE(waitUntil([screen, status] { return screen->selectedGroup()->status != status; }));

    // Unticking the default group still asks for it to be the default.
    ASSERT_TRUE(screen->defaultBox()->isChecked());
    toasts->toasts.clear();
    screen->defaultBox()->click();
    ASSERT_TRUE(toasted("设置成功"));
    EXPECT_EQ(lastBody("/workbench/changeTaskGroupDefault"), (framework::Json{{"id", id}}));
    EXPECT_TRUE(screen->selectedGroup()->selected);
}

TEST_F(GroupScreenTest, DeletesATaskEntryAfterTheQuestion) {
    auto* screen = openGroups();
    ASSERT_NE(screen, nullptr);
    const qint64 first = screen->taskEntries().first().id;
    auto remove = [screen] {
        return screen->taskCards().first()->findChild<QPushButton*>("deleteTaskEntry");
    };
    remove()->click();
    answerConfirm(false, "是否删除？");
    EXPECT_EQ(screen->taskEntries().size(), 5);
    remove()->click();
    answerConfirm(true, "是否删除？");
    ASSERT_TRUE(toasted("删除成功"));
    ASSERT_TRUE(waitUntil([screen] { return screen->taskCards().size() == 4; }));
    EXPECT_NE(screen->taskEntries().first().id, first);

    // A refused deletion keeps the entries.
    server->injectFault("/workbench/deleteTaskBoard", {.envelopeCode = 406});
    remove()->click();
    answerConfirm(true);
    ASSERT_TRUE(waitUntil([this] { return dio->dio().requestsInFlight() == 0; }));
    EXPECT_EQ(screen->taskCards().size(), 4);
}

TEST_F(GroupScreenTest, AddsATaskGroupWithOptionalDates) {
    auto* screen = openGroups();
    ASSERT_NE(screen, nullptr);
    const qsizetype before = screen->groups().size();
    screen->addButton()->click();
    ASSERT_NE(screen->addForm(), nullptr);
    screen->applyDay(true, {2026, 3, 3});
    screen->addButton()->click();  // closes
    screen->addButton()->click();  // opens a fresh form
    auto* form = screen->addForm();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->value().contains("startTime")) << "the dates of a closed form are gone";

    screen->submitButton()->click();
    EXPECT_TRUE(server->requestsTo("/workbench/createResearchGroup").isEmpty());
    form->setValue("name", QStringLiteral("任务组"));
    form->setValue("description", QStringLiteral("任务组说明"));
    form->setValue("scope", 1);
    form->setValue("type", 2);
    // Enter in a field submits as the button does.
    ASSERT_TRUE(waitUntil([screen] { return screen->submitButton()->isVisible(); }));
    auto* name = static_cast<framework::FormBuilderTextField*>(form->field("name"));
    QTest::keyClick(name->input()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(toasted("新增成功"));
    const framework::Json body = lastBody("/workbench/createResearchGroup");
    EXPECT_EQ(body,
              (framework::Json{
                  {"name", "任务组"}, {"description", "任务组说明"}, {"scope", 1}, {"type", 2}}));
    EXPECT_EQ(screen->addForm(), nullptr);
    ASSERT_TRUE(waitUntil([screen, before] { return screen->groups().size() == before + 1; }));
}

TEST_F(GroupScreenTest, ReloginEmptiesThePageBeforeItLoadsAgain) {
    auto* screen = openGroups();
    ASSERT_NE(screen, nullptr);
    bool emptied = false;
    QObject::connect(screen, &client::GroupScreen::rebuilt, screen, [screen, &emptied] {
        if (screen->groups().isEmpty() && !screen->selectedGroup()) emptied = true;
    });
    const auto& s = server->settings();
    loginAs(s.expertPhone, s.expertPassword);
    framework::Application::emit(framework::EventType::relogin);
    EXPECT_TRUE(emptied);
    ASSERT_TRUE(waitUntil([this] { return dio->dio().requestsInFlight() == 0; }));
    EXPECT_TRUE(screen->groups().isEmpty()) << "the expert works on no project";
}

}  // namespace
