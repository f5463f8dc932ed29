#include "client/features/mode/research_user_mode_home_page.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "client/app/shell/shell_fixture.h"
#include "client/data/project_api.h"
#include "client/data/project_repository.h"
#include "client/data/services/user_mode_gate.h"
#include "client/data/services/user_mode_persistence.h"
#include "client/data/stores/project_store.h"
#include "client/features/mode/research_user_mode_home.h"
#include "client/features/subject/subject_routes.h"
#include "models/stores/user_store.h"
#include "support/print_to.h"

namespace {

using testing_support::BusEvent;
using testing_support::runTask;
using testing_support::waitUntil;

class UserModeHomeTest : public testing_support::ShellTest {
protected:
    // The home page is a child of "/subject", whose subject list lies under it.
    void SetUp() override {
        ShellTest::SetUp();
        auto& getIt = framework::getIt();
        getIt.registerSingleton<client::ProjectStore>(
            std::make_shared<client::ProjectStore>(std::make_shared<client::ProjectRepository>(
                std::make_shared<client::ProjectApi>(dio))));
        getIt.registerSingleton<models::UserStore>(std::make_shared<models::UserStore>());
        client::RouteTable table;
        client::registerSubjectRoutes(table);
        for (framework::Route& route : table.shellRoutes) extraShellRoutes.push_back(route);
    }
    void TearDown() override {
        ShellTest::TearDown();
        framework::getIt().unregister<models::UserStore>();
        framework::getIt().unregister<client::ProjectStore>();
    }

    client::ResearchUserModeHomePage* openHome() {
        userId = loginDemo().userId;
        // The sidebar asked for the permissions before the workstation was handed over.
        runTask(store->queryMyPermission());
        openWindow();
        router->go(QStringLiteral("/subject/home"));
        auto* home = page<client::ResearchUserModeHomePage>();
        if (home) waitUntil([&] { return !home->loading(); });
        return home;
    }

    void saveSubjectMode(const QString& name) {
        models::UserSubject subject;
        subject.id = 6;
        subject.name = name;
        runTask(client::UserModePersistence::activate(std::optional(subject), userId));
    }

    void confirm(client::ResearchUserModeHomePage* home, const QString& text) {
        home->dialogField()->setText(text);
        home->openDialog()->findChild<QPushButton*>(QStringLiteral("dialogConfirm"))->click();
    }

    QStringList toasts() const {
        QStringList out;
        for (const BusEvent& e : events) {
            if (e.name == QLatin1String("toast")) out.append(e.argument);
        }
        return out;
    }

    qint64 userId = -1;
};

TEST_F(UserModeHomeTest, ATypedSubjectCodeEntersUserModeForTheEdition) {
    client::ResearchUserModeHomePage* home = openHome();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(waitUntil([&] { return home->openDialog() != nullptr; }));
    EXPECT_EQ(home->openDialog()->objectName(), QStringLiteral("subjectCodeDialog"));
    EXPECT_EQ(home->title(), QStringLiteral("用户模式"));
    EXPECT_TRUE(home->buildPreInquiryExtra().isEmpty());

    confirm(home, QStringLiteral("   "));
    EXPECT_EQ(toasts(), QStringList({"请输入编号"}));
    EXPECT_FALSE(home->subject());
    EXPECT_NE(home->openDialog(), nullptr);

    confirm(home, QStringLiteral(" S-100 "));
    ASSERT_TRUE(waitUntil([&] { return home->openDialog() == nullptr; }));
    ASSERT_TRUE(home->subject());
    EXPECT_EQ(home->subject()->id, -1);
    EXPECT_EQ(home->subject()->name, QStringLiteral("S-100"));
    EXPECT_EQ(home->subject()->subjectNum, QStringLiteral("S-100"));
    EXPECT_EQ(home->title(), QStringLiteral("S-100"));
    EXPECT_TRUE(client::UserModeGate::isActive());
    EXPECT_TRUE(runTask(client::UserModePersistence::isActive(QStringLiteral("res"))));
    EXPECT_FALSE(runTask(client::UserModePersistence::isActive(QStringLiteral("sca"))));
    const QVariantMap extra = home->buildPreInquiryExtra();
    EXPECT_EQ(extra.value("twinId").toLongLong(), -1);
    EXPECT_EQ(extra.value("patientId").toLongLong(), -1);
    EXPECT_EQ(extra.value("tplId").toLongLong(), 1) << "the permission answer's bench id";
    EXPECT_EQ(extra.value("versionCode").toString(), QStringLiteral("res"));
    EXPECT_EQ(extra.value("entryRoute").toString(), QStringLiteral("/subject/detail"));
    EXPECT_EQ(extra.value("subject").toMap().value("name").toString(), QStringLiteral("S-100"));
    savePicture(QStringLiteral("user_mode_home"));
}

TEST_F(UserModeHomeTest, LeavingAskedForTheAccountPasswordChecksItWithTheServer) {
    userId = loginDemo().userId;
    saveSubjectMode(QStringLiteral("李思雨"));
    openWindow();
    router->go(QStringLiteral("/subject/home"));
    auto* home = page<client::ResearchUserModeHomePage>();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !home->loading(); }));
    EXPECT_EQ(home->title(), QStringLiteral("李思雨"));
    EXPECT_EQ(home->openDialog(), nullptr);
    EXPECT_TRUE(client::UserModeGate::isActive());

    home->onExit();
    ASSERT_NE(home->openDialog(), nullptr);
    EXPECT_EQ(home->openDialog()->objectName(), QStringLiteral("passwordDialog"));
    EXPECT_EQ(home->dialogField()->echoMode(), QLineEdit::Password);
    confirm(home, QString());
    EXPECT_EQ(toasts(), QStringList({"请输入密码"}));
    EXPECT_TRUE(server->requestsTo(QStringLiteral("/auth/verifyPassword")).isEmpty());

    confirm(home, QStringLiteral("wrong-password"));
    ASSERT_TRUE(waitUntil([&] { return toasts().size() == 2; }));
    EXPECT_EQ(toasts().last(), QStringLiteral("密码错误"));
    EXPECT_TRUE(client::UserModeGate::isActive());
    EXPECT_NE(home->openDialog(), nullptr);
    router->go(QStringLiteral("/dashboard"));
    EXPECT_EQ(router->location(), QStringLiteral("/subject/home")) << "still handed over";

    home = page<client::ResearchUserModeHomePage>();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !home->loading(); }));
    home->onExit();
    // Return in the field confirms, as the button does.
    home->dialogField()->setText(server->settings().demoPassword);
    QTest::keyClick(home->dialogField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return router->location() == QStringLiteral("/dashboard"); }));
    EXPECT_EQ(server->requestsTo(QStringLiteral("/auth/verifyPassword")).size(), 2)
        << "one check for the wrong and one for the right password";
    EXPECT_FALSE(client::UserModeGate::isActive());
    EXPECT_FALSE(runTask(client::UserModePersistence::isActive()));
}

TEST_F(UserModeHomeTest, WithoutASavedModeExitGoesStraightToTheDashboard) {
    client::ResearchUserModeHomePage* home = openHome();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(waitUntil([&] { return home->openDialog() != nullptr; }));
    home->openDialog()->findChild<QPushButton*>(QStringLiteral("dialogCancel"))->click();
    home->onExit();
    EXPECT_EQ(router->location(), QStringLiteral("/dashboard"));
}

TEST_F(UserModeHomeTest, ABlankNameKeepsTheSubjectButAsksForACode) {
    models::UserSubject blank;
    blank.id = 9;
    blank.name = QStringLiteral("  ");
    research->setUserSubject(blank);
    client::ResearchUserModeHomePage* home = openHome();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->subject(), blank);
    EXPECT_EQ(home->title(), QStringLiteral("用户模式"));
    ASSERT_TRUE(waitUntil([&] { return home->openDialog() != nullptr; }));
    EXPECT_EQ(home->buildPreInquiryExtra().value("title").toString(), QStringLiteral("AI 预问诊"));
}

TEST(UserModeHomeLayout, SwitchesLayoutsAtItsWidths) {
    const struct {
        int width;
        bool compact;
        bool labelAbove;
    } cases[] = {{1280, false, false},
                 {900, false, false},
                 {899, true, false},
                 {760, true, false},
                 {759, true, true}};
    for (const auto& c : cases) {
        client::ResearchUserModeHome home(QStringLiteral("被试"), QStringLiteral("被试"),
                                          new QWidget, {});
        home.resize(c.width, 900);
        home.show();
        QApplication::processEvents();
        EXPECT_EQ(home.isCompact(), c.compact) << c.width;
        EXPECT_EQ(home.labelAboveCapsules(), c.labelAbove) << c.width;
    }
}

}  // namespace
