#include "client/features/subject/subject_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "client/app/shell/shell_fixture.h"
#include "client/data/project_api.h"
#include "client/data/project_repository.h"
#include "client/data/stores/project_store.h"
#include "client/features/subject/subject_enrolment_form.h"
#include "client/features/subject/subject_project_choice.h"
#include "client/features/subject/subject_routes.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/date_picker_dialog.h"
#include "framework/platform/form_builder.h"
#include "framework/platform/paginator.h"
#include "framework/platform/vibration.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/screen_furniture.h"
#include "models/stores/user_store.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "support/shown_dialog.h"

Q_LOGGING_CATEGORY(lcChoiceTest, "test.subjectchoice")

namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class CountingVibration : public framework::Vibration {
public:
    bool hasVibrator() const override { return true; }
    void vibrate() override { ++count; }
    int count = 0;
};

class SubjectScreenTest : public testing_support::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        auto& getIt = framework::getIt();
        projects = std::make_shared<client::ProjectStore>(
            std::make_shared<client::ProjectRepository>(std::make_shared<client::ProjectApi>(dio)));
        getIt.registerSingleton<client::ProjectStore>(projects);
        users = std::make_shared<models::UserStore>();
        getIt.registerSingleton<models::UserStore>(users);
        getIt.registerSingleton<framework::Vibration>(vibration);
        // The detail page is another screen's; record the push instead.
        captureShellRoute(QStringLiteral("/subject/detail"));
        client::RouteTable table;
        client::registerSubjectRoutes(table);
        for (framework::Route& route : table.shellRoutes) extraShellRoutes.push_back(route);
    }

    void TearDown() override {
        window.reset();
        router.reset();
        auto& getIt = framework::getIt();
        getIt.unregister<framework::Vibration>();
        getIt.unregister<models::UserStore>();
        getIt.unregister<client::ProjectStore>();
        ShellTest::TearDown();
    }

    client::SubjectScreen* openScreen() {
        loginDemo();
        openWindow();
        router->go(QStringLiteral("/subject"));
        client::SubjectScreen* screen = page<client::SubjectScreen>();
        if (screen) {
            EXPECT_TRUE(waitUntil([&] { return screen->cardCount() > 0; }));
        }
        return screen;
    }

    QList<framework::Json> pageBodies() const {
        QList<framework::Json> out;
        for (const auto& r : server->requestsTo(QStringLiteral("/workbench/querySubjectPage"))) {
            out.append(r.body);
        }
        return out;
    }

    QStringList toasts() const {
        QStringList out;
        for (const auto& e : events) {
            if (e.name == QLatin1String("toast")) out.append(e.argument);
        }
        return out;
    }

    std::shared_ptr<client::ProjectStore> projects;
    std::shared_ptr<models::UserStore> users;
    std::shared_ptr<CountingVibration> vibration = std::make_shared<CountingVibration>();
};

TEST_F(SubjectScreenTest, ShowsTheDefaultGroupsSubjectsAndSavesTheDefaultsOnceLoaded) {
    client::SubjectScreen* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->cardCount(), 3);
    EXPECT_EQ(screen->projectMenu()->count(), 3);
    EXPECT_EQ(screen->groupMenu()->currentText(), QStringLiteral("干预组"));
    EXPECT_EQ(screen->examinerMenu()->itemText(0), QStringLiteral("所有主试"));
    ASSERT_TRUE(users->userProject());
    EXPECT_EQ(users->userProject()->id, 1);
    const framework::Json expected = framework::Json::parse(
        R"({"current":1,"groupId":7,"projectId":-1,"size":36,"keyword":"","researchId":-1,)"
        R"("quality":false})");
    ASSERT_FALSE(pageBodies().isEmpty());
    for (const auto& [key, value] : expected.items()) {
        EXPECT_EQ(pageBodies().last().value(key, framework::Json()), value) << key;
    }
    ASSERT_TRUE(waitUntil([&] { return runTask(prefs->defGroup()) == 7; }));
    EXPECT_EQ(runTask(prefs->defProj()), 1);

    // Search text goes out as typed; only the search button searches.
    screen->searchField()->setText(QStringLiteral(" S002 "));
    const qsizetype before = pageBodies().size();
    QTest::keyClick(screen->searchField(), Qt::Key_A);
    EXPECT_EQ(pageBodies().size(), before);
    screen->searchField()->setText(QStringLiteral(" S002 "));
    screen->searchButton()->click();
    ASSERT_TRUE(waitUntil([&] { return pageBodies().size() > before; }));
    EXPECT_EQ(pageBodies().last()["keyword"], " S002 ");
    screen->searchField()->setText(QStringLiteral("S002"));
    screen->refreshButton()->click();
    ASSERT_TRUE(waitUntil([&] { return screen->cardCount() == 1; }));
    savePicture(QStringLiteral("subject_screen"));
}

TEST_F(SubjectScreenTest, APagePastTheLastLoadsTheLastAndAnEmptyGroupAsksOnce) {
    client::SubjectScreen* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    qsizetype before = pageBodies().size();
    screen->refreshSubjectPage(3);
    ASSERT_TRUE(waitUntil([&] { return pageBodies().size() == before + 2; }));
    EXPECT_EQ(pageBodies().at(before)["current"], 3);
    EXPECT_EQ(pageBodies().at(before + 1)["current"], 1);
    ASSERT_TRUE(waitUntil([&] { return screen->pageNumber() == 1; }));
    EXPECT_EQ(screen->cardCount(), 3);

    // The control group has no subjects: one request, a total of 0 and the empty view.
    before = pageBodies().size();
    const int control = screen->groupMenu()->findText(QStringLiteral("对照组"));
    ASSERT_GE(control, 0);
    screen->groupMenu()->setCurrentIndex(control);
    Q_EMIT screen->groupMenu()->activated(control);
    ASSERT_TRUE(waitUntil([&] { return screen->cardCount() == 0; }));
    QTest::qWait(100);
    ASSERT_EQ(pageBodies().size(), before + 1);
    EXPECT_EQ(pageBodies().last()["groupId"], 8);
    auto* empty = screen->findChild<framework::Empty*>();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisibleTo(screen));
    EXPECT_EQ(empty->message()->text(), QStringLiteral("暂无被试"));
}

TEST_F(SubjectScreenTest, TheFollowUpGroupShowsThirtySixCardsAPageThenFive) {
    client::SubjectScreen* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    const int followUp = screen->groupMenu()->findText(QStringLiteral("随访组"));
    ASSERT_GE(followUp, 0);
    screen->groupMenu()->setCurrentIndex(followUp);
    Q_EMIT screen->groupMenu()->activated(followUp);
    ASSERT_TRUE(waitUntil([&] { return screen->cardCount() == 36; }));
    EXPECT_EQ(pageBodies().last()["groupId"], 10);
    ASSERT_EQ(screen->paginator()->pageCount(), 3);
    QToolButton* last = nullptr;
    for (auto* b : screen->paginator()->findChildren<QToolButton*>()) {
        if (b->text() == QLatin1String("3")) last = b;
    }
    ASSERT_NE(last, nullptr);
    last->click();
    ASSERT_TRUE(waitUntil([&] { return screen->cardCount() == 5; }));
    EXPECT_EQ(pageBodies().last()["current"], 3);
    EXPECT_EQ(screen->pageNumber(), 3);
}

TEST_F(SubjectScreenTest, ThePagesCardsLiveNearTheViewAndTheLastOneOpensItsSubject) {
    client::SubjectScreen* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    const int followUp = screen->groupMenu()->findText(QStringLiteral("随访组"));
    screen->groupMenu()->setCurrentIndex(followUp);
    Q_EMIT screen->groupMenu()->activated(followUp);
    ASSERT_TRUE(waitUntil([&] { return screen->cardCount() == 36; }));
    framework::VirtualMasonryGrid* grid = screen->cardGrid();
    grid->relayout();
    EXPECT_GT(screen->cards().size(), 0);
    EXPECT_LT(screen->cards().size(), 36) << "not one widget per card";

    const models::UserSubject last = research->subjectPage()->result->last();
    grid->scrollToItem(grid->itemOfKey(QString::number(last.id)));
    QWidget* card = grid->liveWidget(QString::number(last.id));
    ASSERT_NE(card, nullptr);
    QPushButton* detail = nullptr;
    for (auto* b : card->findChildren<QPushButton*>()) {
        if (b->text() == QStringLiteral("详情")) detail = b;
    }
    ASSERT_NE(detail, nullptr);
    QTest::mouseClick(detail, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return captured.has_value(); }));
    ASSERT_TRUE(research->userSubject());
    EXPECT_EQ(research->userSubject()->id, last.id);
}

TEST_F(SubjectScreenTest, AProjectWithoutGroupsEmptiesTheListAndTurnsEnrolmentOff) {
    client::SubjectScreen* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    const qsizetype before = pageBodies().size();
    const int other = screen->projectMenu()->findData(qint64(2));
    ASSERT_GE(other, 0);
    screen->projectMenu()->setCurrentIndex(other);
    Q_EMIT screen->projectMenu()->activated(other);
    ASSERT_TRUE(waitUntil([&] { return screen->cardCount() == 0; }));
    EXPECT_EQ(users->userProject()->id, 2);
    EXPECT_FALSE(screen->groupMenu()->isVisibleTo(screen));
    EXPECT_FALSE(screen->enrolButton()->isEnabled());
    EXPECT_EQ(screen->selectedGroupId(), -1);
    screen->refreshButton()->click();
    QTest::qWait(100);
    EXPECT_EQ(pageBodies().size(), before) << "no group, nothing to ask for";
    ASSERT_TRUE(research->subjectPage());
    EXPECT_TRUE(research->subjectPage()->isEmpty());
}

TEST_F(SubjectScreenTest, MarksOwnAndAssistedSubjectsAndPhasesFallBackToTheSelectedGroup) {
    client::SubjectScreen* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    const qint64 me = store->userId();
    struct Case {
        qint64 researcher;
        std::optional<qint64> assistant;
        bool mine;
    };
    for (const Case& c : {Case{me, std::nullopt, true}, Case{me + 100, me, true},
                          Case{me + 100, me + 101, false}, Case{me + 100, std::nullopt, false}}) {
        models::UserSubject subject;
        subject.researchId = c.researcher;
        subject.assistantId = c.assistant;
        EXPECT_EQ(screen->isMy(subject), c.mine) << c.researcher;
    }
    EXPECT_EQ(screen->groupPhases(8), QStringLiteral("bad"));
    EXPECT_EQ(screen->groupPhases(999), QStringLiteral("4W,0W,12W,4W"));
}

TEST_F(SubjectScreenTest, DetailOpensTheSubjectAndReturningReloadsTheShownPage) {
    client::SubjectScreen* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    const models::UserSubject subject = research->subjectPage()->result->at(1);
    const qsizetype before = pageBodies().size();
    screen->openSubject(subject);
    ASSERT_TRUE(waitUntil([&] { return captured.has_value(); }));
    EXPECT_EQ(vibration->count, 1);
    ASSERT_TRUE(research->userSubject());
    EXPECT_EQ(research->userSubject()->id, subject.id);
    router->pop();
    ASSERT_TRUE(waitUntil([&] { return pageBodies().size() == before + 1; }));
    EXPECT_EQ(pageBodies().last()["current"], 1);
}

TEST_F(SubjectScreenTest, PatientEnrolmentAsksForThePatientKindAndOpensItsTable) {
    captureShellRoute(QStringLiteral("/patients"));
    captureShellRoute(QStringLiteral("/outpatients"));
    client::SubjectScreen* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    const auto openDialog = [&](const QString& message) -> framework::ConfirmDialog* {
        framework::ConfirmDialog* found = nullptr;
        waitUntil([&] {
            for (auto* d : window->findChildren<framework::ConfirmDialog*>()) {
                if (d->isVisible() && d->messageLabel()->text() == message) found = d;
            }
            return found != nullptr;
        });
        return found;
    };
    const struct {
        bool inpatient;
        const char* path;
    } cases[] = {{true, "/patients"}, {false, "/outpatients"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        router->go(QStringLiteral("/subject"));
        captured.reset();
        client::SubjectScreen* shown = page<client::SubjectScreen>();
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(waitUntil([&] { return shown->cardCount() > 0; }));
        shown->enrolButton()->click();
        framework::ConfirmDialog* kind = openDialog(QStringLiteral("选择入组方式"));
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->confirmButton()->text(), QStringLiteral("患者入组"));
        EXPECT_EQ(kind->cancelButton()->text(), QStringLiteral("创建被试"));
        kind->confirmButton()->click();
        framework::ConfirmDialog* patient = openDialog(QStringLiteral("选择患者类型"));
        ASSERT_NE(patient, nullptr);
        EXPECT_EQ(patient->confirmButton()->text(), QStringLiteral("住院患者"));
        EXPECT_EQ(patient->cancelButton()->text(), QStringLiteral("门诊患者"));
        (c.inpatient ? patient->confirmButton() : patient->cancelButton())->click();
        ASSERT_TRUE(waitUntil([&] { return captured.has_value(); }));
        EXPECT_EQ(captured->path, QString::fromUtf8(c.path));
        EXPECT_EQ(page<client::SubjectScreen>(), nullptr) << "the table is pushed over the list";
    }
}

TEST_F(SubjectScreenTest, EnrolmentValidatesSendsTheFormInOrderAndLogsNoPersonalData) {
    framework::Config::isInternal = false;
    client::SubjectScreen* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    testing_support::LogCapture log;
    screen->enrolButton()->click();
    auto* dialog = screen->window()->findChild<framework::CommonAlertDialog*>(
        QStringLiteral("enrolmentDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isDismissible());
    auto* form = dialog->findChild<client::SubjectEnrolmentForm*>();
    ASSERT_NE(form, nullptr);
    framework::FormBuilder* fields = form->form();
    auto* submit = dialog->findChild<QPushButton*>(QStringLiteral("submit"));

    struct Case {
        QString key;
        QString value;
        QString error;
    };
    const QList<Case> refused = {{"subjectNum", "", "编号不能为空"},
                                 {"subjectNum", "1", "请输入正确的编号"},
                                 {"name", "赵", "请输入正确的称呼"},
                                 {"age", "101", "请输入正确的年龄"}};
    for (const Case& c : refused) {
        fields->field(QStringLiteral("subjectNum"))->setValue(QStringLiteral("S100"));
        fields->field(QStringLiteral("name"))->setValue(QStringLiteral("赵小北"));
        fields->field(QStringLiteral("age"))->setValue(QStringLiteral("30"));
        fields->field(c.key)->setValue(c.value);
        submit->click();
        EXPECT_EQ(fields->field(c.key)->errorText().value_or(QString()), c.error)
            << c.key.toStdString();
    }
    EXPECT_TRUE(server->requestsTo(QStringLiteral("/workbench/createUserSubject")).isEmpty());

    fields->field(QStringLiteral("age"))->setValue(QStringLiteral("30"));
    fields->field(QStringLiteral("gender"))->setValue(2);
    fields->field(QStringLiteral("phoneNumber"))->setValue(QStringLiteral("13700001111"));
    const qint64 openedAt = form->baseTime();
    QPointer<framework::CommonAlertDialog> open(dialog);
    submit->click();
    ASSERT_TRUE(waitUntil([&] { return screen->cardCount() == 4; }));
    ASSERT_TRUE(waitUntil([&] { return !open; })) << "the dialog closes once enrolled";
    const auto sent = server->requestsTo(QStringLiteral("/workbench/createUserSubject"));
    ASSERT_EQ(sent.size(), 1);
    QStringList keys;
    for (const auto& [key, value] : sent.first().body.items()) {
        keys.append(QString::fromStdString(key));
    }
    EXPECT_EQ(keys, QStringList({"groupId", "subjectNum", "name", "age", "gender", "phoneNumber",
                                 "remark", "language", "baseTime", "autoCreateAccount"}));
    const framework::Json& body = sent.first().body;
    EXPECT_EQ(body["groupId"], 7);
    EXPECT_EQ(body["age"], "30");
    EXPECT_EQ(body["gender"], 2);
    EXPECT_EQ(body["remark"], "");
    EXPECT_EQ(body["baseTime"], openedAt);
    EXPECT_EQ(body["autoCreateAccount"], true);
    EXPECT_EQ(research->createRequestBody(), body);
    for (const QString& secret : {QStringLiteral("赵小北"), QStringLiteral("13700001111"),
                                  QStringLiteral("张晓明"), QStringLiteral("13812345678")}) {
        EXPECT_FALSE(log.contains(secret)) << secret.toStdString();
    }
}

// The enrolment dialog is a layer of the shown window; a press beside its box leaves it open
// with what was typed, as beside the dialog window it was.
TEST_F(SubjectScreenTest, APressBesideTheEnrolmentDialogKeepsItOpenWithWhatWasTyped) {
    framework::Config::isInternal = false;
    client::SubjectScreen* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    screen->enrolButton()->click();
    QPointer<framework::CommonAlertDialog> dialog =
        screen->window()->findChild<framework::CommonAlertDialog*>(
            QStringLiteral("enrolmentDialog"));
    ASSERT_NE(dialog.data(), nullptr);
    EXPECT_TRUE(dialog->isLayer());
    EXPECT_EQ(dialog->geometry(), screen->window()->rect());
    auto* form = dialog->findChild<client::SubjectEnrolmentForm*>();
    ASSERT_NE(form, nullptr);
    auto* number = form->form()->field(QStringLiteral("subjectNum"))->findChild<QLineEdit*>();
    ASSERT_NE(number, nullptr);
    number->setFocus();
    QTest::keyClicks(number, QStringLiteral("S200"));
    const QPoint beside(6, 6);
    ASSERT_FALSE(dialog->panel()->geometry().contains(beside));
    QTest::mouseClick(dialog, Qt::LeftButton, {}, beside);
    QCoreApplication::processEvents();
    ASSERT_TRUE(dialog && dialog->isVisible()) << "a press beside closed the form";
    EXPECT_EQ(number->text(), QStringLiteral("S200"));
    EXPECT_EQ(form->form()->field(QStringLiteral("subjectNum"))->value().toString(),
              QStringLiteral("S200"));
}

// The keyboard ends the enrolment dialog as the mouse does: Escape or Enter on its "✕" closes an
// untouched form without sending it; Escape over a typed number asks first, on the button that
// keeps it.
TEST_F(SubjectScreenTest, TheEnrolmentDialogClosesFromTheKeyboardAndAsksBeforeDroppingInput) {
    framework::Config::isInternal = false;
    client::SubjectScreen* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    const struct {
        const char* what;
        const char* typed;
        bool onClose;
        Qt::Key key;
        bool asks;
    } cases[] = {
        {"escape", "", false, Qt::Key_Escape, false},
        {"enter on the close button", "", true, Qt::Key_Return, false},
        {"escape over a typed number", "S300", false, Qt::Key_Escape, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        screen->enrolButton()->click();
        QPointer<framework::CommonAlertDialog> dialog;
        for (auto* shown : screen->window()->findChildren<framework::CommonAlertDialog*>(
                 QStringLiteral("enrolmentDialog"))) {
            if (shown->isVisible()) dialog = shown;  // the one closed before may still exist
        }
        ASSERT_TRUE(dialog);
        auto* number = dialog->findChild<client::SubjectEnrolmentForm*>()
                           ->form()
                           ->field(QStringLiteral("subjectNum"))
                           ->findChild<QLineEdit*>();
        ASSERT_NE(number, nullptr);
        number->setFocus();
        QTest::keyClicks(number, QString::fromUtf8(c.typed));
        QWidget* target = c.onClose
                              ? dialog->findChild<QToolButton*>(QStringLiteral("dialogCloseButton"))
                              : static_cast<QWidget*>(number);
        ASSERT_NE(target, nullptr);
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, c.key);
        if (c.asks) {
            auto* question = testing_support::shownDialog<framework::ConfirmDialog>();
            ASSERT_NE(question, nullptr);
            ASSERT_EQ(QApplication::focusWidget(), question->cancelButton());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            ASSERT_TRUE(dialog && dialog->isVisible());
            EXPECT_EQ(number->text(), QString::fromUtf8(c.typed));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            question = testing_support::shownDialog<framework::ConfirmDialog>();
            ASSERT_NE(question, nullptr);
            question->confirmButton()->click();
        }
        EXPECT_TRUE(waitUntil([&] { return dialog.isNull() || dialog->isHidden(); }));
        EXPECT_TRUE(server->requestsTo(QStringLiteral("/workbench/createUserSubject")).isEmpty());
    }
}

TEST_F(SubjectScreenTest, TheDatePickerRunsFromTodayToTheEndAndAnEndedGroupRefuses) {
    framework::Config::isInternal = false;
    client::SubjectScreen* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    screen->enrolButton()->click();
    auto* form = screen->window()->findChild<client::SubjectEnrolmentForm*>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->timeLabel()->text(),
              QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    form->dateButton()->click();
    framework::DatePickerDialog* picker = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        picker = form->window()->findChild<framework::DatePickerDialog*>();
        return picker && picker->isVisible();
    }));
    EXPECT_EQ(picker->calendar()->minimumDate(), QDate::currentDate());
    EXPECT_EQ(picker->calendar()->maximumDate(), QDate::currentDate().addDays(90));
    const QDate chosen = QDate::currentDate().addDays(3);
    picker->calendar()->setSelectedDate(chosen);
    picker->confirmButton()->click();
    ASSERT_TRUE(
        waitUntil([&] { return form->baseTime() == chosen.startOfDay().toMSecsSinceEpoch(); }));
    EXPECT_EQ(form->timeLabel()->text(), chosen.toString(QStringLiteral("yyyy-MM-dd")));

    // A group that has ended, or neither group nor project with an end: a toast, no picker.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (const qint64 lastTime : {qint64(0), now - 86'400'000}) {
        events.clear();
        client::SubjectEnrolmentForm ended({.groupId = 7, .lastTime = lastTime, .now = now});
        ended.dateButton()->click();
        EXPECT_EQ(toasts(), QStringList({"项目组已结束,无法修改入组时间"})) << lastTime;
        EXPECT_EQ(ended.findChild<framework::DatePickerDialog*>(), nullptr);
        EXPECT_EQ(ended.baseTime(), now);
    }
}

// What both subject lists choose their project and group with.
TEST_F(SubjectScreenTest, TheChoiceTakesTheFirstWantedIdsAndAnswersOnlyTheLatestLoad) {
    loginDemo();
    QWidget owner;
    client::SubjectProjectChoice choice(projects, prefs);
    QList<std::pair<qint64, qint64>> answers;
    choice.watch(
        &owner,
        [&answers](qint64 p, qint64 g) {
            answers.append({p, g});
        },
        QStringLiteral("Choice test"));
    choice.load();  // overtaken by the load watch starts after the first frame
    ASSERT_TRUE(waitUntil([&] { return !answers.isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return dio->dio().requestsInFlight() == 0; }));
    QApplication::processEvents();
    EXPECT_EQ(answers.size(), 1);
    EXPECT_EQ(choice.loadNumber(), 2u);

    ASSERT_TRUE(choice.chooseLoadedProject({99, 2}));
    EXPECT_EQ(choice.projectId(), 2);
    EXPECT_TRUE(choice.groups().isEmpty());
    choice.chooseGroupOf({7});
    EXPECT_EQ(choice.groupId(), -1) << "no groups, no group";
    ASSERT_TRUE(choice.chooseLoadedProject({99}));
    EXPECT_EQ(choice.projectId(), projects->researchProjects().first().id);
    ASSERT_TRUE(waitUntil([&] { return projects->projectId() == choice.projectId(); }))
        << "also the project store's";

    const struct {
        const char* name;
        std::initializer_list<std::optional<qint64>> wanted;
        qint64 group;
    } cases[] = {
        {"the first wanted one present", {std::nullopt, 99, 8, 7}, 8},
        {"none present: the first group", {99, -1}, 7},
        {"nothing wanted: the first group", {}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        choice.chooseGroupOf(c.wanted);
        EXPECT_EQ(choice.groupId(), c.group);
        ASSERT_TRUE(choice.group());
        EXPECT_EQ(choice.group()->id, c.group);
    }
    choice.chooseGroup(99);
    EXPECT_EQ(choice.groupId(), 99);
    EXPECT_FALSE(choice.group()) << "not one of the groups";

    EXPECT_FALSE(choice.chooseProject(99, lcChoiceTest));
    EXPECT_EQ(choice.projectId(), projects->researchProjects().first().id) << "kept";
}

}  // namespace
