#include "client/screen/subject/detail/subject_detail.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include "../../shell_fixture.h"
#include "client/data/project_api.h"
#include "client/data/project_repository.h"
#include "client/mode/user_mode_gate.h"
#include "client/screen/subject/detail/subject_detail_panels.h"
#include "client/screen/subject/subject_overview.h"
#include "client/stores/project_store.h"
#include "framework/widgets/buttons.h"
#include "models/api/device_api.h"
#include "models/api/user_api.h"

namespace {

using testing_support::runTask;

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
    client::SubjectDetail page(3);
    page.resize(1280, 800);
    ASSERT_EQ(page.tabBar()->count(), 2);
    EXPECT_EQ(page.tabBar()->tabText(0), "数据看板");
    EXPECT_EQ(page.tabBar()->tabText(1), "全评数据");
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
    page.tabBar()->setCurrentIndex(1);
    EXPECT_EQ(page.pages()->currentIndex(), 1);
    QTest::qWait(20);
    EXPECT_FALSE(page.dataDetails());
}

TEST_F(SubjectDetailTest, InUserModeTheTaskUploadAndExportActionsAreLeftOut) {
    client::UserModeGate::setActive(true);
    loginAdmin();  // who would otherwise see the health export
    client::SubjectDetail page(1);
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
    client::SubjectDetail page(3);
    ASSERT_EQ(page.tabBar()->count(), 1);
    EXPECT_EQ(page.tabBar()->tabText(0), "全评数据");
    EXPECT_EQ(page.currentTab(), 0);  // clamped to the tabs there are
    EXPECT_EQ(page.overview(), nullptr);
    EXPECT_FALSE(buttons(page).contains("APP"));
}

}  // namespace
