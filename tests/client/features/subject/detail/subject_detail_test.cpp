#include "client/features/subject/detail/subject_detail.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <algorithm>

#include "client/app/shell/shell_fixture.h"
#include "client/data/project_api.h"
#include "client/data/project_repository.h"
#include "client/data/services/user_mode_gate.h"
#include "client/data/stores/project_store.h"
#include "client/features/subject/detail/subject_detail_panels.h"
#include "client/features/subject/subject_edit_form.h"
#include "client/features/subject/subject_overview.h"
#include "client/features/subject/subject_routes.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/form_builder.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/form_text_field.h"
#include "models/api/device_api.h"
#include "models/api/subject_api.h"
#include "models/api/user_api.h"
#include "support/log_capture.h"
#include "widgets/card/result_cards.h"

namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class SubjectDetailTest : public testing_support::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        auto& getIt = framework::getIt();
        getIt.registerSingleton<client::ProjectApi>(std::make_shared<client::ProjectApi>(dio));
        getIt.registerSingleton<client::ProjectStore>(std::make_shared<client::ProjectStore>(
            std::make_shared<client::ProjectRepository>(getIt.get<client::ProjectApi>())));
        getIt.registerSingleton<models::DeviceApi>(std::make_shared<models::DeviceApi>(dio));
        getIt.registerSingleton<models::UserApi>(std::make_shared<models::UserApi>(dio));
        loginDemo();
        models::UserSubject s;
        s.id = 5;
        s.userId = server->database().demoAccountId();
        s.name = QStringLiteral("王五");
        s.groupId = 7;
        research->setUserSubject(s);
    }
    void TearDown() override {
        client::UserModeGate::setActive(false);
        testing_support::waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
        auto& getIt = framework::getIt();
        getIt.unregister<models::UserApi>();
        getIt.unregister<models::DeviceApi>();
        getIt.unregister<client::ProjectStore>();
        getIt.unregister<client::ProjectApi>();
        ShellTest::TearDown();
    }
    static QStringList buttons(const QWidget& page) {
        QStringList names;
        for (auto* b : page.findChildren<framework::IconTextButton*>()) names << b->objectName();
        return names;
    }
};

TEST_F(SubjectDetailTest, TheResearchEditionOpensOnTheDashboardWhateverTheRoute) {
    client::SubjectDetail page(3, client::subjectPageServices());
    page.resize(1280, 800);
    ASSERT_EQ(page.tabBar()->count(), 5);
    EXPECT_EQ(page.tabBar()->tabText(0), "数据看板");
    EXPECT_EQ(page.tabBar()->tabText(1), "主试录入");
    EXPECT_EQ(page.tabBar()->tabText(2), "被试录入");
    EXPECT_EQ(page.tabBar()->tabText(3), "全评数据");
    EXPECT_EQ(page.tabBar()->tabText(4), "多媒体文件");
    EXPECT_EQ(page.currentTab(), 0);
    ASSERT_NE(page.overview(), nullptr);
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("pageTitle"))->text(), "被试详情");
    for (const char* name : {"APP", "用户模式", "任务", "录音", "缓存", "刷新"}) {
        EXPECT_TRUE(buttons(page).contains(QString::fromUtf8(name))) << name;
    }
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("userModeNotice")), nullptr);

    // A day with data opens its panel at the bottom right; one without closes it.
    models::UserDetailMerge day;
    models::UserQuiz quiz;
    quiz.id = 1;
    quiz.userId = 1;
    quiz.createTime = 1000;
    day.userQuizList = {quiz};
    page.show();
    page.onSelectedMerge(day, true, QStringLiteral("2026年03月01日"));
    ASSERT_TRUE(page.dayPanel()->isVisible());
    EXPECT_EQ(page.dayPanel()->title(), "2026年03月01日");
    EXPECT_EQ(page.dayPanel()->cardCount(), 1);
    EXPECT_EQ(page.dayPanel()->geometry().right(), page.width() - 11);
    EXPECT_EQ(page.dayPanel()->geometry().bottom(), page.height() - 11);
    page.onSelectedMerge({}, false, QStringLiteral("2026年03月02日"));
    EXPECT_FALSE(page.dayPanel()->isVisible());

    // The assessment tab shows its empty state while the group is unknown to the project store.
    page.tabBar()->setCurrentIndex(3);
    EXPECT_EQ(page.pages()->currentIndex(), 3);
    QTest::qWait(20);
    EXPECT_FALSE(page.dataDetails());
}

// The assessment rows' cards are 300 wide with their margins inside: none is cut at the right.
TEST_F(SubjectDetailTest, TheAssessmentCardsFitTheirSlots) {
    runTask(languages->changeLanguage(QStringLiteral("zh"), QStringLiteral("COM")));
    runTask(framework::getIt().get<client::ProjectStore>()->getAllGroups());
    client::SubjectDetail page(3, client::subjectPageServices());
    page.resize(1280, 800);
    page.show();
    QList<QWidget*> cards;
    ASSERT_TRUE(waitUntil([&] {
        cards.clear();
        for (auto* c : page.findChildren<widgets::QuizSettleCard*>()) cards.append(c);
        for (auto* c : page.findChildren<widgets::UserReportCard*>()) cards.append(c);
        return !cards.isEmpty();
    }));
    for (QWidget* card : cards) {
        SCOPED_TRACE(card->metaObject()->className());
        EXPECT_EQ(card->width(), 300);
        const auto* box = card->findChild<framework::CommonContainer*>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->width(), card->width()) << "the box with its margins fills the slot";
    }
}

TEST_F(SubjectDetailTest, InUserModeTheTaskUploadAndExportActionsAreLeftOut) {
    client::UserModeGate::setActive(true);
    loginAdmin();  // who would otherwise see the health export
    client::SubjectDetail page(1, client::subjectPageServices());
    const QLabel* notice = page.findChild<QLabel*>(QStringLiteral("userModeNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), "当前页面已隐藏任务下发与配置动作。");
    const QStringList shown = buttons(page);
    EXPECT_FALSE(shown.contains("任务"));
    EXPECT_FALSE(shown.contains("导出"));
    EXPECT_TRUE(shown.contains("用户模式"));
    EXPECT_TRUE(shown.contains("刷新"));
}

TEST_F(SubjectDetailTest, OtherEditionsNumberTheirTabsFromOne) {
    runTask(languages->changeLanguage(QStringLiteral("zh"), QStringLiteral("COM")));
    client::SubjectDetail page(3, client::subjectPageServices());
    ASSERT_EQ(page.tabBar()->count(), 3);
    EXPECT_EQ(page.tabBar()->tabText(2), "全评数据");
    EXPECT_EQ(page.currentTab(), 2);
    // Numbers outside the tabs are held within them.
    EXPECT_EQ(client::SubjectDetail(9, client::subjectPageServices()).currentTab(), 2);
    EXPECT_EQ(client::SubjectDetail(0, client::subjectPageServices()).currentTab(), 0);
    EXPECT_EQ(page.overview(), nullptr);
    EXPECT_FALSE(buttons(page).contains("APP"));
}

}  // namespace

namespace {

TEST_F(SubjectDetailTest, EditStartsOnTheSubjectsGenderValidatesAndMakesTheAnswerCurrent) {
    research->setUserSubject(
        runTask(framework::getIt().get<models::SubjectApi>()->querySubjectById(6)));
    client::SubjectDetail page(1, client::subjectPageServices());
    page.resize(1280, 800);
    page.show();
    ASSERT_TRUE(buttons(page).contains(QStringLiteral("修改")));
    testing_support::LogCapture log;
    QList<QVariant> announced;
    const auto handle = framework::Application::on(
        framework::EventType::needUpdateSubjectPage,
        [&](const QVariant& v) { announced.append(v); }, true);
    page.showEditPopup();
    auto* dialog = page.findChild<framework::CommonAlertDialog*>(QStringLiteral("editDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isDismissible());
    auto* form = dialog->findChild<client::SubjectEditForm*>();
    ASSERT_NE(form, nullptr);
    framework::FormBuilder* fields = form->form();
    EXPECT_EQ(fields->field(QStringLiteral("gender"))->value().toLongLong(), 2)
        << "the subject's own gender";
    EXPECT_EQ(fields->field(QStringLiteral("userId"))->value().toString(),
              QString::number(research->userSubject()->userId));
    const auto lineOf = [&](const QString& key) -> QLineEdit* {
        for (auto* f : dialog->findChildren<framework::FormTextField*>()) {
            if (f->field() == fields->field(key)) return f->input()->lineEdit();
        }
        return nullptr;
    };
    ASSERT_NE(lineOf(QStringLiteral("userId")), nullptr);
    EXPECT_TRUE(!lineOf(QStringLiteral("userId"))->isEnabled() ||
                lineOf(QStringLiteral("userId"))->isReadOnly())
        << "read only";

    // Letters never reach the phone field, nor a twelfth digit.
    QLineEdit* phoneLine = lineOf(QStringLiteral("phoneNumber"));
    ASSERT_NE(phoneLine, nullptr);
    QTest::keyClicks(phoneLine, QStringLiteral("ab123456789012"));
    EXPECT_EQ(phoneLine->text(), QStringLiteral("12345678901"));

    auto* submit = dialog->findChild<QPushButton*>(QStringLiteral("submit"));
    struct Case {
        QString key;
        QString value;
        QString error;
    };
    const QList<Case> refused = {{"subjectNum", "1", "请输入正确的编号"},
                                 {"name", "", "昵称不能为空"},
                                 {"age", "101", "请输入正确的年龄"},
                                 {"age", "1000", "请输入正确的年龄"},
                                 {"remark", "", "备注不能为空"}};
    for (const Case& c : refused) {
        fields->field(QStringLiteral("subjectNum"))->setValue(QStringLiteral("S002"));
        fields->field(QStringLiteral("name"))->setValue(QStringLiteral("李思雨"));
        fields->field(QStringLiteral("age"))->setValue(QStringLiteral("28"));
        fields->field(QStringLiteral("remark"))->setValue(QStringLiteral("复诊"));
        fields->field(c.key)->setValue(c.value);
        submit->click();
        EXPECT_EQ(fields->field(c.key)->errorText().value_or(QString()), c.error)
            << c.key.toStdString() << " " << c.value.toStdString();
    }
    EXPECT_TRUE(server->requestsTo(QStringLiteral("/workbench/updateUserSubject")).isEmpty());

    fields->field(QStringLiteral("age"))->setValue(QStringLiteral("29"));
    fields->field(QStringLiteral("remark"))->setValue(QStringLiteral("复诊"));
    QPointer<framework::CommonAlertDialog> open(dialog);
    submit->click();
    ASSERT_TRUE(waitUntil([&] { return research->userSubject()->age == 29; }));
    EXPECT_TRUE(!open || !open->isVisible());
    const auto sent = server->requestsTo(QStringLiteral("/workbench/updateUserSubject"));
    ASSERT_EQ(sent.size(), 1);
    QStringList keys;
    for (const auto& [key, value] : sent.first().body.items())
        keys.append(QString::fromStdString(key));
    EXPECT_EQ(keys, QStringList({"subjectNum", "name", "age", "gender", "remark", "status",
                                 "userId", "phoneNumber", "id", "baseTime", "autoCreateAccount"}));
    EXPECT_EQ(sent.first().body["phoneNumber"], "12345678901");
    EXPECT_EQ(sent.first().body["autoCreateAccount"], !framework::Config::isInternal);
    EXPECT_EQ(research->createRequestBody(), sent.first().body);
    framework::Application::off(framework::EventType::needUpdateSubjectPage, handle);
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced.first().value<models::UserSubject>().age, 29);
    const bool toasted = std::any_of(events.begin(), events.end(), [](const auto& e) {
        return e.name == QLatin1String("toast") && e.argument == QStringLiteral("修改成功");
    });
    EXPECT_TRUE(toasted);
    for (const QString& secret : {QStringLiteral("李思雨"), QStringLiteral("12345678901")}) {
        EXPECT_FALSE(log.contains(secret)) << secret.toStdString();
    }
}

TEST_F(SubjectDetailTest, TheKioskCannotEditTheSubject) {
    client::UserModeGate::setActive(true);
    client::SubjectDetail page(1, client::subjectPageServices());
    EXPECT_FALSE(buttons(page).contains(QStringLiteral("修改")));
}

}  // namespace
