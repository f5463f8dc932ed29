#include "quintarel/network/skill_market_api.h"

#include <gtest/gtest.h>

#include "framework/core/errors.h"
#include "models/api/murn_api.h"
#include "models/murn/murn_profile.h"
#include "support/network_fixture.h"
#include "support/run_task.h"

namespace quintarel {
namespace {

using framework::Json;
using testing_support::runTask;

class SkillMarketApiTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        market = std::make_unique<SkillMarketApi>(dioClient);
        models::MurnApi murnApi(dioClient);
        auto profile = models::MurnProfile::defaultMurn(
            9, QStringLiteral("demo"), 1, QString::number(server->database().demoAccountId()));
        profile.name = QStringLiteral("研究助理");
        const auto saved = runTask(murnApi.saveMurnProfile(profile));
        ASSERT_TRUE(saved);
        murnId = QString::number(saved->id);
    }

    devserver::RecordedRequest lastRequest(const char* path) const {
        const auto requests = server->requestsTo(QString::fromLatin1(path));
        return requests.isEmpty() ? devserver::RecordedRequest{} : requests.last();
    }

    std::unique_ptr<SkillMarketApi> market;
    QString murnId;
};

TEST_F(SkillMarketApiTest, PagesThroughTheMarketWithTheGivenFilters) {
    const auto first = runTask(market->queryList(std::nullopt, murnId, std::nullopt, 1, "all"));
    EXPECT_EQ(first.items.size(), 20);
    EXPECT_EQ(first.total, 46);
    EXPECT_TRUE(first.hasMore());
    const auto query = lastRequest("/workbench/querySkillMarketPage").query;
    EXPECT_EQ(query.queryItemValue("page"), "1");
    EXPECT_EQ(query.queryItemValue("size"), "20");
    EXPECT_EQ(query.queryItemValue("murnId"), murnId);
    EXPECT_FALSE(query.hasQueryItem("visibility"));
    EXPECT_FALSE(query.hasQueryItem("category"));
    EXPECT_FALSE(query.hasQueryItem("keyword"));

    const auto last = runTask(market->queryList(std::nullopt, murnId, "", 3, std::nullopt));
    EXPECT_EQ(last.items.size(), 6);
    EXPECT_FALSE(last.hasMore());

    const auto filtered = runTask(market->queryList("ims", murnId, "market", 1, "public"));
    ASSERT_FALSE(filtered.items.isEmpty());
    for (const auto& item : filtered.items) {
        EXPECT_EQ(item.category, "ims");
        EXPECT_EQ(item.visibility, "public");
    }
    const auto sent = lastRequest("/workbench/querySkillMarketPage").query;
    EXPECT_EQ(sent.queryItemValue("category"), "ims");
    EXPECT_EQ(sent.queryItemValue("keyword"), "market");
    EXPECT_EQ(sent.queryItemValue("visibility"), "public");
}

// A missing or null data already fails in the HTTP layer; a data that is no map is no data.
TEST_F(SkillMarketApiTest, AReplyWhoseDataIsNoMapIsAnEmptyPage) {
    server->injectFault("/workbench/querySkillMarketPage",
                        devserver::Fault{.body = R"({"code":200,"errorMsg":null,"data":[1]})"});
    const auto page = runTask(market->queryList(std::nullopt, murnId, std::nullopt, 1, {}));
    EXPECT_TRUE(page.items.isEmpty());
    EXPECT_EQ(page.size, 20);
    EXPECT_FALSE(page.hasMore());
}

TEST_F(SkillMarketApiTest, APageWithANumericIdFailsAndIsLogged) {
    server->injectFault(
        "/workbench/querySkillMarketPage",
        devserver::Fault{.body = R"({"code":200,"errorMsg":null,"data":{"items":[{"id":5}]}})"});
    testing_support::LogCapture logs;
    EXPECT_THROW(runTask(market->queryList(std::nullopt, murnId, std::nullopt, 1, {})),
                 framework::JsonTypeError);
    EXPECT_TRUE(logs.contains("SkillMarketApi.queryList failed"));
}

TEST_F(SkillMarketApiTest, ADetailCarriesContentAndSendsTheMurnOnlyWhenGiven) {
    const auto detail = runTask(market->getDetail("1001", murnId));
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->id, "1001");
    EXPECT_FALSE(detail->content.isEmpty());
    EXPECT_EQ(detail->changelog, "首个版本");
    EXPECT_EQ(lastRequest("/workbench/querySkillMarket/1001").query.queryItemValue("murnId"),
              murnId);

    ASSERT_TRUE(runTask(market->getDetail("1001", std::nullopt)));
    EXPECT_TRUE(lastRequest("/workbench/querySkillMarket/1001").query.isEmpty());

    server->injectFault("/workbench/querySkillMarket/1001",
                        devserver::Fault{.body = R"({"code":200,"errorMsg":null,"data":"x"})"});
    EXPECT_FALSE(runTask(market->getDetail("1001", murnId)));

    server->injectFault("/workbench/querySkillMarket/1001",
                        devserver::Fault{.envelopeCode = 500, .errorMsg = "down"});
    testing_support::LogCapture logs;
    EXPECT_ANY_THROW(runTask(market->getDetail("1001", murnId)));
    EXPECT_TRUE(logs.contains("SkillMarketApi.getDetail failed: 1001"));
}

TEST_F(SkillMarketApiTest, TheIdTravelsAsOneEncodedSegment) {
    // Only one segment reaches the detail endpoint, which then knows no such skill.
    try {
        runTask(market->getDetail("a/b?c", std::nullopt));
        ADD_FAILURE() << "an unknown skill was found";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("专长不存在")) << e.what();
    }
}

TEST_F(SkillMarketApiTest, InstallReturnsTheSkillFileAndUninstallPostsTheMurn) {
    const auto result = runTask(market->install("2000", murnId));
    EXPECT_TRUE(result.skillContent.startsWith("---\nname: interview-notes"));
    EXPECT_EQ(lastRequest("/workbench/installSkillMarket/2000/install").body,
              (Json{{"murnId", murnId}}));
    EXPECT_EQ(runTask(market->getDetail("2000", murnId))->installCount, 45 * 7 + 1);

    runTask(market->uninstall("2000", murnId));
    EXPECT_EQ(lastRequest("/workbench/uninstallSkillMarket/2000/uninstall").body,
              (Json{{"murnId", murnId}}));

    server->injectFault("/workbench/installSkillMarket/2000/install",
                        devserver::Fault{.body = R"({"code":200,"errorMsg":null,"data":[]})"});
    testing_support::LogCapture logs;
    try {
        runTask(market->install("2000", murnId));
        ADD_FAILURE() << "an install without data succeeded";
    } catch (const framework::StateError& e) {
        EXPECT_STREQ(e.what(), "SkillMarketApi.install: empty response for 2000");
    }
    EXPECT_TRUE(logs.contains("SkillMarketApi.install failed: 2000"));

    server->injectFault("/workbench/uninstallSkillMarket/2000/uninstall",
                        devserver::Fault{.envelopeCode = 500, .errorMsg = "down"});
    EXPECT_ANY_THROW(runTask(market->uninstall("2000", murnId)));
    EXPECT_TRUE(logs.contains("SkillMarketApi.uninstall failed: 2000"));
}

TEST_F(SkillMarketApiTest, TheStandInRefusesAMurnOfAnotherAccount) {
    EXPECT_ANY_THROW(runTask(market->install("2000", "999999")));
    EXPECT_ANY_THROW(runTask(market->queryList(std::nullopt, "999999", std::nullopt, 1, {})));
}

}  // namespace
}  // namespace quintarel
