#include "client/features/subject/internal_subject.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "client/app/shell/shell_fixture.h"
#include "client/data/project_api.h"
#include "client/data/project_repository.h"
#include "client/data/stores/project_store.h"
#include "client/features/common/profile_detail_factory.h"
#include "client/features/subject/detail/subject_detail.h"
#include "client/features/subject/internal_subject_fixture.h"
#include "client/features/subject/subject_edit_form.h"
#include "client/features/subject/subject_profile_card.h"
#include "client/features/subject/subject_routes.h"
#include "devserver/http_types.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/form_builder.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/device_api.h"
#include "models/api/user_api.h"
#include "models/dataflow/flow_type_map.h"
#include "models/stores/hospital_store.h"
#include "models/stores/user_store.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "widgets/api/hospital_api.h"

namespace {

using testing_support::InternalSubjectTest;
using testing_support::runTask;
using testing_support::waitUntil;

TEST(InternalSubjectRulesTest, RouteNumbersOpenTheirTabsWithinTheTabBar) {
    const struct {
        int route;
        bool research;
        int tab;
    } cases[] = {{3, true, 0},  {3, false, 2},   {5, false, 4},   {1, false, 0}, {1, true, 0},
                 {0, false, 0}, {13, false, 12}, {99, false, 12}, {-4, false, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(client::InternalSubject::initialTab(c.route, c.research), c.tab)
            << c.route << " research " << c.research;
    }
}

TEST(InternalSubjectRulesTest, FlowTypesMapToTheirTableTypesAndEntryRoutesHaveTenSegments) {
    const std::pair<qint64, qint64> pairs[] = {{3, 4},   {4, 3},   {6, 13},  {7, 10}, {8, 7},
                                               {18, 14}, {34, 21}, {39, 25}, {5, 0},  {0, 0}};
    for (const auto& [flow, table] : pairs) {
        EXPECT_EQ(models::tableTypeOfFlowType(flow), table) << flow;
    }
    client::DataEntryRoute route{.tableType = 4,
                                 .jsonId = 12,
                                 .targetId = 9,
                                 .parentId = 3,
                                 .groupId = 7,
                                 .nodeId = 5,
                                 .twinId = 6};
    EXPECT_EQ(route.path(), QStringLiteral("/subject/detail/entry/4/12/9/3/7/5/-1/-1/-1/6"));
}

TEST_F(InternalSubjectTest, OpensOnTheBasicTabWithTheSubjectAndItsPatient) {
    closedProject();
    research->setUserSubject(subject(5));
    router->go(QStringLiteral("/subject/detail/3"));
    auto* page = this->page<client::InternalSubject>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->currentTab(), 0) << "the research edition opens on the basic tab";
    EXPECT_EQ(page->tabBar()->tabText(0), QStringLiteral("基本"));
    EXPECT_EQ(page->tabBar()->tabText(12), QStringLiteral("检验"));
    ASSERT_NE(page->ownerTag(), nullptr);
    EXPECT_EQ(page->ownerTag()->text(), QStringLiteral("我的被试"));
    EXPECT_TRUE(page->allowQuiz());
    EXPECT_TRUE(waitUntil([&] {
        return !server->requestsTo(QStringLiteral("/workbench/refreshSubjectActivity")).isEmpty();
    }));
    ASSERT_TRUE(waitUntil([&] { return hospital->oraPatientProfile().has_value(); }));
    auto* patient = page->basicTab()->findChild<QLabel*>(QStringLiteral("patientName"));
    ASSERT_NE(patient, nullptr);
    EXPECT_TRUE(patient->text().startsWith(QStringLiteral("患者: ")));
    const QString phone = page->basicTab()->findChild<QLabel*>(QStringLiteral("phone"))->text();
    EXPECT_FALSE(phone.contains(QStringLiteral("13812345678"))) << phone.toStdString();
    EXPECT_TRUE(phone.endsWith(QStringLiteral("5678"))) << phone.toStdString();
    savePicture(QStringLiteral("internal_subject"));
}

// Tab follows the reading order: from the top bar's last button to the tabs, then the tab's
// content.
TEST_F(InternalSubjectTest, TabReachesTheTabsBeforeTheirContent) {
    closedProject();
    research->setUserSubject(subject(5));
    router->go(QStringLiteral("/subject/detail/3"));
    auto* page = this->page<client::InternalSubject>();
    ASSERT_NE(page, nullptr);
    QPushButton* refresh = nullptr;
    for (auto* button : page->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("刷新")) refresh = button;
    }
    ASSERT_NE(refresh, nullptr);
    refresh->setFocus(Qt::TabFocusReason);
    QTest::keyClick(refresh, Qt::Key_Tab);
    EXPECT_EQ(page->window()->focusWidget(), page->tabBar());
    QTest::keyClick(page->tabBar(), Qt::Key_Tab);
    QWidget* next = page->window()->focusWidget();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(page->basicTab()->isAncestorOf(next)) << next->metaObject()->className();
}

// The list opens the page without the sidebar; its arrow is the only way back.
TEST_F(InternalSubjectTest, TheArrowShowsWhenOpenedOverTheListAndReturnsToIt) {
    research->setUserSubject(subject(5));
    router->go(QStringLiteral("/subject"));
    auto pushed = router->push(QStringLiteral("/subject/detail"));
    client::InternalSubject* page = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (page = this->page<client::InternalSubject>()); }));
    QToolButton* back = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        back = page->findChild<QToolButton*>(QStringLiteral("appBarBack"));
        return back && back->isVisible();
    }));
    back->click();
    EXPECT_TRUE(waitUntil([&] { return router->location() == QStringLiteral("/subject"); }));
}

TEST_F(InternalSubjectTest, ARegisteredProfileDetailBuildsTheBasicTabAndItsEditOpensThePopup) {
    framework::getIt().registerSingleton<client::ProfileDetailFactory>(
        std::make_shared<client::ProfileDetailFactory>(
            [](std::function<void()> onEdit, QWidget* parent) -> QWidget* {
                auto* button = new QPushButton(QStringLiteral("profile detail"), parent);
                button->setObjectName(QStringLiteral("profileDetail"));
                QObject::connect(button, &QPushButton::clicked, button, onEdit);
                return button;
            }));
    closedProject();
    research->setUserSubject(subject(5));
    router->go(QStringLiteral("/subject/detail"));
    auto* page = this->page<client::InternalSubject>();
    ASSERT_NE(page, nullptr);
    auto* detail = page->basicTab()->findChild<QPushButton*>(QStringLiteral("profileDetail"));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(page->basicTab()->findChild<client::SubjectProfileCard*>(), nullptr);
    detail->click();
    EXPECT_NE(
        page->window()->findChild<framework::CommonAlertDialog*>(QStringLiteral("editDialog")),
        nullptr);
}

TEST_F(InternalSubjectTest, ASubjectWithoutAClinicalIdOrOfAnotherResearcherShowsNoPatient) {
    closedProject();
    models::UserSubject other = subject(6);
    other.researchId = store->userId() + 100;
    other.assistantId = std::nullopt;
    research->setUserSubject(other);
    testing_support::LogCapture log;
    router->go(QStringLiteral("/subject/detail"));
    auto* page = this->page<client::InternalSubject>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return log.contains(QStringLiteral("clinicalId is empty")); }));
    EXPECT_EQ(page->ownerTag()->text(), QStringLiteral("他人被试"));
    EXPECT_FALSE(page->allowQuiz());
    EXPECT_EQ(page->basicTab()->findChild<QLabel*>(QStringLiteral("patientName")), nullptr);
    EXPECT_TRUE(
        server->requestsTo(QStringLiteral("/workbench/queryOraPatientProfile/101")).isEmpty());

    // In an open project everyone may run questionnaires and no tag shows.
    framework::UserProject open;
    open.id = 1;
    open.dutyMode = 0;
    users->setUserProject(open);
    router->go(QStringLiteral("/subject/detail/1"));
    auto* again = this->page<client::InternalSubject>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->ownerTag(), nullptr);
    EXPECT_TRUE(again->allowQuiz());
}

TEST_F(InternalSubjectTest, APatientReplyForASubjectLeftBehindIsNotShown) {
    server->injectFault(QStringLiteral("/workbench/queryOraPatientProfile/101"), {.delayMs = 300});
    research->setUserSubject(subject(5));
    router->go(QStringLiteral("/subject/detail"));
    ASSERT_NE(page<client::InternalSubject>(), nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return !server->requestsTo(QStringLiteral("/workbench/queryOraPatientProfile/101"))
                    .isEmpty();
    }));
    research->setUserSubject(subject(6));
    ASSERT_TRUE(waitUntil([&] { return dio->dio().requestsInFlight() == 0; }));
    QTest::qWait(50);
    EXPECT_FALSE(hospital->oraPatientProfile());
}

TEST_F(InternalSubjectTest, OutsideTheInternalEnvironmentTheDetailRouteOpensTheGeneralPage) {
    research->setUserSubject(subject(5));
    framework::Config::isInternal = false;
    router->go(QStringLiteral("/start"));
    framework::fireAndForget(
        [](framework::Router* r) -> QCoro::Task<> {
            co_await r->push(QStringLiteral("/subject/detail/2"));
        }(router.get()),
        QStringLiteral("Detail page"));
    QWidget* top = topPage();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(page<client::InternalSubject>(), nullptr);
    EXPECT_TRUE(qobject_cast<client::SubjectDetail*>(top) ||
                top->findChild<client::SubjectDetail*>());
    auto* back = top->findChild<QPushButton*>(QStringLiteral("back"));
    ASSERT_NE(back, nullptr);
    back->click();
    EXPECT_TRUE(waitUntil([&] { return router->location() == QStringLiteral("/start"); }));
}

TEST_F(InternalSubjectTest, TheEditPopupValidatesSavesTheWholeSubjectAndAnnouncesIt) {
    closedProject();
    research->setUserSubject(subject(5));
    router->go(QStringLiteral("/subject/detail"));
    auto* page = this->page<client::InternalSubject>();
    ASSERT_NE(page, nullptr);
    testing_support::LogCapture log;
    QList<QVariant> announced;
    const auto handle = framework::Application::on(
        framework::EventType::needUpdateSubjectPage,
        [&](const QVariant& v) { announced.append(v); }, true);
    page->basicTab()->findChild<QToolButton*>(QStringLiteral("edit"))->click();
    auto* dialog =
        page->window()->findChild<framework::CommonAlertDialog*>(QStringLiteral("editDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isDismissible());
    auto* form = dialog->findChild<client::SubjectEditForm*>();
    framework::FormBuilder* fields = form->form();
    auto* submit = dialog->findChild<QPushButton*>(QStringLiteral("submit"));
    const struct {
        const char* key;
        const char* value;
        const char* error;
    } refused[] = {{"subjectNum", "1", "请输入正确的受试者号"},
                   {"name", "", "昵称不能为空"},
                   {"age", "101", "请输入正确的年龄"}};
    for (const auto& c : refused) {
        const QString key = QString::fromUtf8(c.key);
        const QVariant before = fields->field(key)->value();
        fields->field(key)->setValue(QString::fromUtf8(c.value));
        submit->click();
        EXPECT_EQ(fields->field(key)->errorText().value_or(QString()), QString::fromUtf8(c.error));
        fields->field(key)->setValue(before);
    }
    EXPECT_TRUE(server->requestsTo(QStringLiteral("/workbench/updateUserSubject")).isEmpty());

    // A refusal shows the server's message and keeps the popup.
    server->injectFault(QStringLiteral("/workbench/updateUserSubject"),
                        {.envelopeCode = 406, .errorMsg = QStringLiteral("被试不存在")});
    fields->field(QStringLiteral("age"))->setValue(QStringLiteral("100"));
    submit->click();
    ASSERT_TRUE(waitUntil([&] {
        return std::count(events.begin(), events.end(),
                          testing_support::BusEvent{"toast", "被试不存在"}) == 1;
    }));
    EXPECT_TRUE(dialog->isVisible());

    const qint64 enrolled = form->enrolTime();
    QPointer<framework::CommonAlertDialog> open(dialog);
    submit->click();
    ASSERT_TRUE(waitUntil([&] { return !open; }));
    const auto sent = server->requestsTo(QStringLiteral("/workbench/updateUserSubject"));
    ASSERT_EQ(sent.size(), 2);
    QStringList keys;
    for (const auto& [key, value] : sent.last().body.items())
        keys.append(QString::fromStdString(key));
    EXPECT_EQ(keys, QStringList({"subjectNum", "name", "age", "gender", "remark", "status",
                                 "subjectIndex", "subjectNo", "referrerName", "collectionName",
                                 "guardianName", "guardianPhone", "caregiverName", "relationship",
                                 "familyAge", "familyNum", "id", "baseTime", "autoCreateAccount"}));
    const framework::Json& body = sent.last().body;
    EXPECT_EQ(body["age"], "100");
    EXPECT_EQ(body["id"], 5);
    EXPECT_EQ(body["baseTime"], enrolled);
    EXPECT_EQ(body["autoCreateAccount"], false);
    EXPECT_EQ(body["subjectNum"], "S001");
    ASSERT_TRUE(research->userSubject());
    EXPECT_EQ(research->userSubject()->age, 100) << "the server's answer";
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced[0].value<models::UserSubject>().age, 100);
    EXPECT_NE(
        std::find(events.begin(), events.end(), testing_support::BusEvent{"toast", "修改成功"}),
        events.end());
    auto* genderAge = page->basicTab()->findChild<QLabel*>(QStringLiteral("genderAge"));
    ASSERT_NE(genderAge, nullptr);
    EXPECT_TRUE(genderAge->text().endsWith(QStringLiteral("100")))
        << genderAge->text().toStdString();
    for (const QString& personal : {QStringLiteral("张晓明"), QStringLiteral("13812345678")}) {
        EXPECT_FALSE(log.contains(personal)) << personal.toStdString();
    }
    framework::Application::off(framework::EventType::needUpdateSubjectPage, handle);
}

TEST_F(InternalSubjectTest, AnotherResearchersSubjectCannotBeEdited) {
    closedProject();
    models::UserSubject other = subject(6);
    other.researchId = store->userId() + 100;
    other.assistantId = std::nullopt;
    research->setUserSubject(other);
    router->go(QStringLiteral("/subject/detail"));
    auto* page = this->page<client::InternalSubject>();
    ASSERT_NE(page, nullptr);
    page->showEditPopup();
    EXPECT_EQ(page->findChild<framework::CommonAlertDialog*>(QStringLiteral("editDialog")),
              nullptr);
    EXPECT_NE(std::find(events.begin(), events.end(),
                        testing_support::BusEvent{"toast", "您没有权限进行测验"}),
              events.end());
}

}  // namespace
