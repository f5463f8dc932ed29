#include "widgets/permission/permission_screen.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "framework/platform/file_picker.h"
#include "framework/platform/paginator.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "widgets/api/permission_api.h"
#include "widgets/permission/expert_card.h"

namespace {

class PermissionScreenTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        loginAs(server->settings().adminPhone, server->settings().adminPassword);
        api = std::make_shared<widgets::PermissionApi>(dioClient);
    }
    std::unique_ptr<widgets::PermissionScreen> open(QString appCode = "morvanet_research_desktop",
                                                    qint64 viewerType = 0) {
        auto screen = std::make_unique<widgets::PermissionScreen>(
            api, std::shared_ptr<framework::FilePicker>(),
            widgets::PermissionScreen::Viewer{"demo", viewerType}, std::move(appCode));
        screen->resize(1280, 800);
        screen->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return screen->page().has_value(); }, 10000));
        return screen;
    }
    int cards(const widgets::PermissionScreen& s) const {
        return int(s.cards()->findChildren<widgets::ExpertCard*>().size());
    }
    framework::Json lastQuery() const {
        return server->requestsTo("/workbench/queryAllUserPage").last().body;
    }
    std::shared_ptr<widgets::PermissionApi> api;
};

TEST_F(PermissionScreenTest, LoadsTwelveCardsAndASearchOnALatePageLandsOnItsLastPage) {
    auto screen = open();
    EXPECT_EQ(framework::json::dump(lastQuery()),
              R"({"keyword":"","merchant":"demo","userType":100,"order":"DESC",)"
              R"("sort":"createTime","current":1,"size":12,"userTypes":[100,0]})");
    EXPECT_EQ(cards(*screen), 12);
    const qint64 total = screen->page()->total();
    EXPECT_GE(total, 30);
    EXPECT_EQ(screen->paginator()->pageCount(), int((total + 11) / 12));

    screen->refreshUserPage(3);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return screen->pageNumber() == 3 && cards(*screen) > 0; }, 10000));
    screen->setKeyword("专家1");
    screen->refreshUserPage(screen->pageNumber());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return screen->pageNumber() == 1 && cards(*screen) == 10; }, 10000));
    EXPECT_EQ(lastQuery()["current"], 1);
    EXPECT_TRUE(screen->paginator()->isVisible());
}

TEST_F(PermissionScreenTest, AReplyToAnOlderRequestIsDropped) {
    auto screen = open();
    server->injectFault("/workbench/queryAllUserPage", {.delayMs = 400});
    screen->setSort("status");  // answered late
    screen->setKeyword("专家2");
    screen->refreshUserPage(1);  // answered at once
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server->requestsTo("/workbench/queryAllUserPage").size() == 3; }, 10000));
    QTest::qWait(600);
    for (auto* card : screen->cards()->findChildren<widgets::ExpertCard*>()) {
        EXPECT_TRUE(card->user().nickName.contains("专家2")) << card->user().nickName.toStdString();
    }
}

TEST_F(PermissionScreenTest, BatchModeIsForAdministratorsOnTheClinicalDesktop) {
    EXPECT_FALSE(open()->batchButton()->isVisibleTo(nullptr));
    EXPECT_FALSE(open("morvanet_clinical_desktop", 100)->batchButton()->isVisibleTo(nullptr));
    auto screen = open("morvanet_clinical_desktop", 0);
    EXPECT_TRUE(screen->importButton()->isVisible());
    screen->setBatchMode(true);
    screen->toggleSelectPage();
    EXPECT_EQ(screen->selected().size(), 12);
    screen->toggleSelectPage();
    EXPECT_TRUE(screen->selected().isEmpty()) << "a fully selected page is cleared";
}

TEST(ExpertCardLabels, NameEveryKnownCodeAndOnlyThose) {
    EXPECT_EQ(widgets::ExpertCard::typeLabel(1000), "超管理员");
    EXPECT_EQ(widgets::ExpertCard::typeLabel(300), "未知");
    EXPECT_EQ(widgets::ExpertCard::statusLabel(10), "已注销");
    EXPECT_EQ(widgets::ExpertCard::statusLabel(8), "未知");
}

}  // namespace
