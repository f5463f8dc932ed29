#include "client/features/project/project_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "client/data/project_api.h"
#include "client/features/project/schedule/schedule_fixture.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/core/json/json.h"
#include "framework/platform/form_builder.h"
#include "framework/platform/form_builder_fields.h"
#include "framework/platform/text_input_box.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "framework/widgets/list_placeholder.h"
#include "framework/widgets/page_app_bar.h"

namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class ProjectScreenTest : public testing_support::ScheduleTest {
protected:
    void loginAs(const QString& phone, const QString& password) {
        runTask(store->loginByPwd(phone, password));
    }

    client::ProjectScreen* openProjects(qsizetype expectedCards) {
        router->go(QStringLiteral("/project"));
        auto* screen = page<client::ProjectScreen>();
        EXPECT_NE(screen, nullptr);
        if (screen) {
            EXPECT_TRUE(waitUntil(
                [screen, expectedCards] { return screen->cards().size() == expectedCards; }));
        }
        return screen;
    }

    static QList<QPushButton*> buttonsNamed(QWidget* card, const QString& text) {
        QList<QPushButton*> out;
        for (QPushButton* b : card->findChildren<QPushButton*>()) {
            if (b->text() == text) out.append(b);
        }
        return out;
    }

    static int editableCards(client::ProjectScreen* screen) {
        int n = 0;
        for (QWidget* card : screen->cards()) n += int(buttonsNamed(card, "编辑").size());
        return n;
    }

    // A project of the administrator in which the demo account is a member.
    qint64 adminProjectWithDemoMember() {
        const auto& s = server->settings();
        loginAs(s.adminPhone, s.adminPassword);
        const qint64 id = runTask(projectApi->createResearchProject(
            R"({"name":"他人项目","description":"管理员的项目","dutyMode":0,)"
            R"("startTime":1700000000000,"endTime":1800000000000,"language":9})"));
        runTask(projectApi->addResearchMembers(id, server->database().demoAccountId()));
        return id;
    }

    static QString fieldError(framework::FormBuilder* form, const QString& name) {
        return form->field(name)->errorText().value_or(QString());
    }
};

TEST_F(ProjectScreenTest, CreatesAProjectAfterTheDateAndFieldChecks) {
    auto* screen = openProjects(3);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->findChild<framework::PageAppBar*>()->title()->text(), "科研项目");
    ASSERT_TRUE(waitUntil([screen] { return screen->addButton()->isVisible(); }));
    screen->addButton()->click();
    ASSERT_TRUE(screen->isAdding());
    framework::FormBuilder* form = screen->form();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(screen->formTitle()->text(), "新增项目");
    EXPECT_EQ(screen->submitButton()->text(), "新增");

    // Valid fields without dates: Enter in the name submits; only the date hint, no field
    // messages.
    form->setValue("name", "新的项目");
    form->setValue("description", "一个描述");
    auto* name = static_cast<framework::FormBuilderTextField*>(form->field("name"));
    ASSERT_TRUE(waitUntil([screen] { return screen->submitButton()->isVisible(); }));
    QTest::keyClick(name->input()->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(toasted("请选择时间"));
    EXPECT_EQ(fieldError(form, "name"), "");

    const QDate first = QDate::currentDate();
    screen->applyRange(first, first.addDays(30));
    EXPECT_EQ(screen->startText()->text(), first.toString("yy年MM月dd日"));
    form->setValue("name", "新");
    screen->submitButton()->click();
    EXPECT_EQ(fieldError(form, "name"), "请输入正确的名称");
    EXPECT_TRUE(screen->isAdding());

    form->setValue("name", "新的项目");
    screen->submitButton()->click();
    // A second press while the first is under way sends nothing.
    EXPECT_FALSE(screen->submitButton()->isEnabled());
    screen->submitButton()->click();
    EXPECT_TRUE(toasted("新增成功"));
    ASSERT_TRUE(waitUntil([screen] { return screen->cards().size() == 4; }));
    EXPECT_FALSE(screen->isAdding());
    EXPECT_EQ(screen->form(), nullptr);
    const framework::UserProject created = screen->projects().last();
    EXPECT_EQ(created.name, "新的项目");
    EXPECT_EQ(created.dutyMode, 0);
    EXPECT_EQ(created.startTime, first.startOfDay().toMSecsSinceEpoch());
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(created.endTime).date(), first.addDays(30));
    savePicture("project_screen_list");
}

TEST_F(ProjectScreenTest, UpdatesKeepingTheStoredDatesWhenNoneWereChosen) {
    auto* screen = openProjects(3);
    ASSERT_NE(screen, nullptr);
    const framework::UserProject before = screen->projects().at(1);
    // The edit buttons show once the account's keys have come after the login.
    ASSERT_TRUE(waitUntil([&] { return buttonsNamed(screen->cards().at(1), "编辑").size() == 1; }));
    const QList<QPushButton*> edit = buttonsNamed(screen->cards().at(1), "编辑");
    edit.first()->click();
    ASSERT_TRUE(screen->isEditing());
    // The demo account holds "project:create" but is no administrator.
    EXPECT_FALSE(screen->addButton()->isVisible());
    framework::FormBuilder* form = screen->form();
    EXPECT_EQ(screen->formTitle()->text(), "编辑项目");
    EXPECT_EQ(form->instantValue().value("name").toString(), before.name);
    EXPECT_EQ(form->instantValue().value("dutyMode").toLongLong(), before.dutyMode.value_or(0));
    savePicture("project_screen_form");

    form->setValue("description", "改过的描述");
    screen->submitButton()->click();
    EXPECT_TRUE(toasted("更新成功"));
    ASSERT_TRUE(waitUntil([screen] {
        return !screen->isEditing() && screen->projects().size() == 3 &&
               screen->projects().at(1).description == "改过的描述";
    }));
    const framework::UserProject after = screen->projects().at(1);
    EXPECT_EQ(after.startTime, before.startTime);
    EXPECT_EQ(after.endTime, before.endTime);
    EXPECT_EQ(after.name, before.name);
}

// Saved from the keyboard, the form hands the focus back to "新增项目", as its close button does,
// instead of leaving it nowhere (Tab then started again in the sidebar).
TEST_F(ProjectScreenTest, SavingFromTheKeyboardHandsTheFocusBackToTheAddAction) {
    auto* screen = openProjects(3);
    ASSERT_NE(screen, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_TRUE(waitUntil([screen] { return screen->addButton()->isVisible(); }));
    ASSERT_TRUE(
        waitUntil([screen] { return buttonsNamed(screen->cards().at(0), "编辑").size() == 1; }));
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "更新" : "新增");
        if (editing) {
            buttonsNamed(screen->cards().at(0), "编辑").first()->click();
        } else {
            screen->addButton()->click();
            screen->form()->setValue("name", "键盘项目");
            screen->form()->setValue("description", "从键盘保存");
            screen->applyRange(QDate::currentDate(), QDate::currentDate().addDays(7));
        }
        ASSERT_NE(screen->submitButton(), nullptr);
        ASSERT_TRUE(waitUntil([screen] { return screen->submitButton()->isVisible(); }));
        screen->submitButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(screen->submitButton(), Qt::Key_Space);
        EXPECT_TRUE(toasted(editing ? "更新成功" : "新增成功"));
        ASSERT_TRUE(waitUntil([screen] { return !screen->isAdding() && !screen->isEditing(); }));
        EXPECT_EQ(QApplication::focusWidget(), screen->addButton());
    }
}

TEST_F(ProjectScreenTest, AddAndEditFollowTheAccountsKeys) {
    const qint64 foreign = adminProjectWithDemoMember();
    const auto& s = server->settings();
    struct Case {
        QString phone, password;
        qsizetype cards;
        bool add;
        int editable;
        bool addWhileEditing;
    };
    const Case cases[] = {
        // Administrator: everything, also while editing.
        {s.adminPhone, s.adminPassword, 4, true, 4, true},
        // Key holder: "编辑" on its own three projects only, not on the administrator's.
        {s.demoPhone, s.demoPassword, 4, true, 3, false},
        // Neither: no add action, no project to edit.
        {s.expertPhone, s.expertPassword, 0, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phone.toStdString());
        loginAs(c.phone, c.password);
        auto* screen = openProjects(c.cards);
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(waitUntil([screen, &c] {
            return screen->addButton()->isVisible() == c.add && editableCards(screen) == c.editable;
        })) << editableCards(screen);
        for (const auto& p : screen->projects()) {
            if (p.id == foreign && c.editable > 0) {
                screen->editProject(p);
                EXPECT_EQ(screen->addButton()->isVisible(), c.addWhileEditing);
            }
        }
        router->go(QStringLiteral("/login"));
    }
}

TEST_F(ProjectScreenTest, TheStandInRefusesProjectWritesWithoutKeys) {
    const auto& s = server->settings();
    loginAs(s.expertPhone, s.expertPassword);
    EXPECT_ANY_THROW(runTask(projectApi->createResearchProject(
        R"({"name":"无权项目","description":"不应建成","dutyMode":0,)"
        R"("startTime":1700000000000,"endTime":1800000000000,"language":9})")));
    EXPECT_ANY_THROW(runTask(projectApi->updateResearchProject(R"({"id":1,"name":"改名"})")));
}

TEST_F(ProjectScreenTest, ReloginEmptiesTheListBeforeTheNewAccountsProjectsArrive) {
    // Another listener already holds "relogin"; the page must still hear it.
    const auto other =
        framework::Application::on(framework::EventType::relogin, [](const QVariant&) {});
    auto* screen = openProjects(3);
    ASSERT_NE(screen, nullptr);
    const auto& s = server->settings();
    loginAs(s.expertPhone, s.expertPassword);
    bool emptiedFirst = false;
    QObject::connect(screen, &client::ProjectScreen::rebuilt, screen, [screen, &emptiedFirst] {
        if (screen->projects().isEmpty()) emptiedFirst = true;
    });
    framework::Application::emit(framework::EventType::relogin);
    EXPECT_TRUE(emptiedFirst);
    EXPECT_TRUE(screen->projects().isEmpty());
    // The new account's list is loading: no empty state yet.
    EXPECT_TRUE(screen->placeholder()->isVisibleTo(screen));
    EXPECT_EQ(screen->placeholder()->message()->text(), "加载中...");
    EXPECT_FALSE(screen->gridView()->isVisibleTo(screen));
    loginAs(s.adminPhone, s.adminPassword);
    framework::Application::emit(framework::EventType::relogin);
    EXPECT_TRUE(waitUntil([screen] { return screen->projects().size() == 3; }));
    framework::Application::off(framework::EventType::relogin, other);
}

TEST_F(ProjectScreenTest, TheListShowsLoadingThenTheFailureWithRetryAndIsEmptyOnlyWhenTheAnswerIs) {
    using State = framework::ListPlaceholder::State;
    const QString path = QStringLiteral("/workbench/queryResearchProjectList/9");
    struct Case {
        const char* what;
        devserver::Fault fault;
        State settles;  // what the placeholder shows once the answer is in
        qsizetype cardsAfterRetry;
    };
    const Case cases[] = {
        {"a slow answer", {.delayMs = 1500}, State::loading, 3},
        {"a failed load", {.httpStatus = 500, .delayMs = 300}, State::failed, 3},
        {"an error answer",
         {.envelopeCode = 500, .errorMsg = "服务异常", .delayMs = 300},
         State::failed,
         3},
        {"an empty answer",
         {.body = R"({"code": 200, "errorMsg": null, "data": []})", .delayMs = 300},
         State::empty,
         0},
    };
    const auto emptyTextShown = [](QWidget* screen) {
        for (QLabel* label : screen->findChildren<QLabel*>()) {
            if (label->text() == "暂无项目" && label->isVisibleTo(screen)) return true;
        }
        return false;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server->injectFault(path, c.fault);
        const qsizetype asked = server->requestsTo(path).size();
        client::ProjectScreen screen(
            projectApi, std::shared_ptr<framework::AuthStore>(store.get(), [](auto*) {}));
        screen.resize(1280, 800);
        screen.show();
        framework::ListPlaceholder* placeholder = screen.placeholder();
        // Before the answer: loading, never the empty state.
        ASSERT_TRUE(waitUntil([&] { return server->requestsTo(path).size() > asked; }));
        EXPECT_TRUE(placeholder->isVisibleTo(&screen));
        EXPECT_EQ(placeholder->message()->text(), "加载中...");
        EXPECT_FALSE(placeholder->retryButton()->isVisibleTo(&screen));
        EXPECT_FALSE(emptyTextShown(&screen));
        if (c.settles == State::loading) {
            ASSERT_TRUE(waitUntil([&] { return screen.cards().size() == 3; }));
            EXPECT_FALSE(placeholder->isVisibleTo(&screen));
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return placeholder->state() == c.settles; }));
        EXPECT_TRUE(placeholder->isVisibleTo(&screen));
        if (c.settles == State::failed) {
            EXPECT_EQ(placeholder->message()->text(), "加载失败，请检查网络后重试");
            EXPECT_TRUE(placeholder->retryButton()->isVisibleTo(&screen));
            EXPECT_FALSE(emptyTextShown(&screen));
            // The backend answers again: 重试 loads the list.
            placeholder->retryButton()->click();
            ASSERT_TRUE(waitUntil([&] { return screen.cards().size() == c.cardsAfterRetry; }));
            EXPECT_FALSE(placeholder->isVisibleTo(&screen));
        } else {
            EXPECT_TRUE(emptyTextShown(&screen));
            EXPECT_FALSE(placeholder->retryButton()->isVisibleTo(&screen));
        }
    }
}

TEST(ProjectRangeBoundsTest, OffersTenYearsFromTheProjectsStart) {
    const QDate today(2026, 6, 1);
    const auto ms = [](QDate d) { return d.startOfDay().toMSecsSinceEpoch(); };
    framework::UserProject past;
    past.startTime = ms(QDate(2024, 3, 1));
    past.endTime = ms(QDate(2024, 9, 1));
    framework::UserProject tooLong;
    tooLong.startTime = ms(QDate(2026, 1, 1));
    tooLong.endTime = ms(QDate(2040, 1, 1));
    struct Case {
        const char* what;
        std::optional<framework::UserProject> edited;
        QDate first;
        std::optional<std::pair<QDate, QDate>> initial;
    };
    const Case cases[] = {
        {"creating", std::nullopt, today, std::nullopt},
        {"a past start", past, QDate(2024, 3, 1), std::pair{QDate(2024, 3, 1), QDate(2024, 9, 1)}},
        {"an end beyond the last day", tooLong, QDate(2026, 1, 1),
         std::pair{QDate(2026, 1, 1), QDate(2026, 1, 1).addDays(3650)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bounds = client::ProjectRangeBounds::of(c.edited, today);
        EXPECT_EQ(bounds.first, c.first);
        EXPECT_EQ(bounds.last, c.first.addDays(3650));
        EXPECT_EQ(bounds.initial, c.initial);
    }
}

TEST_F(ProjectScreenTest, ManyProjectsKeepFewCardWidgetsAndTheLastIsReachedByScrolling) {
    for (int i = 0; i < 60; ++i) {
        runTask(projectApi->createResearchProject(
            QStringLiteral(R"({"name":"批量项目%1","description":"描述","dutyMode":0,)"
                           R"("startTime":1700000000000,"endTime":1800000000000,"language":9})")
                .arg(i)));
    }
    router->go(QStringLiteral("/project"));
    auto* screen = page<client::ProjectScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitUntil([screen] { return screen->projects().size() == 63; }));
    framework::VirtualMasonryGrid* grid = screen->gridView();
    ASSERT_TRUE(waitUntil([grid] { return grid->itemCount() == 63 && grid->liveCount() > 0; }));
    EXPECT_LT(grid->liveCount(), 63) << "only the cards near the viewport are widgets";

    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    grid->relayout();
    const QString last = screen->projects().last().name;
    bool shown = false;
    for (QWidget* card : screen->cards()) {
        if (!card->geometry().intersects(grid->viewport()->rect())) continue;
        for (QLabel* label : card->findChildren<QLabel*>()) shown = shown || label->text() == last;
    }
    EXPECT_TRUE(shown) << "the last project's card is in view at the end";
}

}  // namespace
