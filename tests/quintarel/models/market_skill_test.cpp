#include "quintarel/models/market_skill.h"

#include <gtest/gtest.h>

#include <limits>

#include "framework/core/clock.h"
#include "framework/core/json/json.h"

namespace quintarel {
namespace {

using framework::Json;

Json itemNamed(const char* name) { return Json{{"id", "1"}, {"name", name}}; }

Json pageOf(int count, qint64 page, qint64 total) {
    Json items = Json::array();
    for (int i = 0; i < count; ++i) items.push_back(itemNamed("s"));
    return Json{{"items", items}, {"page", page}, {"size", 20}, {"total", total}};
}

TEST(MarketSkillPage, HasMoreOnlyForAFullPageBelowTheTotal) {
    struct Case {
        int count;
        qint64 page;
        qint64 total;
        bool hasMore;
    };
    for (const Case& c :
         {Case{20, 1, 40, true}, Case{20, 2, 40, false}, Case{19, 1, 40, false},
          Case{0, 1, 0, false}, Case{20, std::numeric_limits<qint64>::max(), 40, false}}) {
        EXPECT_EQ(MarketSkillPage::fromJson(pageOf(c.count, c.page, c.total)).hasMore(), c.hasMore)
            << c.count << " items, page " << c.page << ", total " << c.total;
    }
}

TEST(MarketSkillPage, ReadsOnlyObjectItemsAndDefaultsMissingCounts) {
    const auto page = MarketSkillPage::fromJson(
        Json{{"items", Json::array({itemNamed("a"), 3, "text", itemNamed("b"), nullptr})}});
    ASSERT_EQ(page.items.size(), 2);
    EXPECT_EQ(page.items[1].name, "b");
    EXPECT_EQ(page.total, 0);
    EXPECT_EQ(page.page, 1);
    EXPECT_EQ(page.size, 20);
    EXPECT_TRUE(MarketSkillPage::fromJson(Json{{"items", "none"}}).items.isEmpty());
}

TEST(MarketSkillPage, ATextFieldOfAnotherTypeFailsTheWholePage) {
    for (const Json& bad : {Json{{"id", 7}}, Json{{"name", true}}, Json{{"displayName", 1}},
                            Json{{"category", Json::array()}}, Json{{"installCount", "3"}}}) {
        const Json reply{{"items", Json::array({itemNamed("ok"), bad})}};
        EXPECT_THROW(MarketSkillPage::fromJson(reply), framework::JsonTypeError) << bad.dump();
    }
}

TEST(MarketSkillItem, FillsDefaultsAndFallsBackToTheName) {
    const auto bare = MarketSkillItem::fromJson(Json{{"name", "notes"}, {"tags", "x"}});
    EXPECT_EQ(bare.displayName, "notes");
    EXPECT_EQ(bare.category, "general");
    EXPECT_EQ(bare.visibility, "public");
    EXPECT_EQ(bare.version, "1.0.0");
    EXPECT_TRUE(bare.tags.isEmpty());
    EXPECT_FALSE(bare.updatedAt);
    EXPECT_EQ(bare.installState, InstallState::notInstalled);

    const auto empty = MarketSkillItem::fromJson(Json::object());
    EXPECT_EQ(empty.name, "");
    EXPECT_EQ(empty.displayName, "");

    const auto listed = MarketSkillItem::fromJson(
        Json{{"name", "n"}, {"displayName", "显示"}, {"tags", Json::array({"a", 2, true})}});
    EXPECT_EQ(listed.displayName, "显示");
    EXPECT_EQ(listed.tags, (QList<QString>{"a", "2", "true"}));
}

TEST(MarketSkillItem, ReadsDatesByTheMarketRule) {
    const QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7));
    framework::Clock::setFixed(now);
    struct Case {
        Json value;
        QDateTime expected;
    };
    const Case cases[] = {
        {Json(0), QDateTime::fromMSecsSinceEpoch(0)},
        {Json("2026-01-02T03:04:05Z"), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC)},
        {Json("2026-01-02 03:04:05+02:00"), QDateTime(QDate(2026, 1, 2), QTime(1, 4, 5), Qt::UTC)},
        {Json("2026-01-02T03:04:05"), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))},
        {Json("yesterday"), now},
        {Json(1.5), now},
        {Json(nullptr), now},
    };
    for (const Case& c : cases) {
        const auto item = MarketSkillItem::fromJson(Json{{"publishedAt", c.value}});
        EXPECT_EQ(item.publishedAt.toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch())
            << c.value.dump();
    }
    framework::Clock::setFixed(std::nullopt);
}

TEST(MarketSkillItem, CopyWithStateKeepsClearsOrReplacesTheLocalId) {
    const auto item = MarketSkillItem::fromJson(itemNamed("n"))
                          .copyWithState(InstallState::installed, QStringLiteral("local-1"));
    EXPECT_EQ(item.localSkillId, "local-1");
    const auto kept = item.copyWithState(InstallState::uninstalling);
    EXPECT_EQ(kept.installState, InstallState::uninstalling);
    EXPECT_EQ(kept.localSkillId, "local-1");
    EXPECT_EQ(kept.name, "n");
    EXPECT_FALSE(
        item.copyWithState(InstallState::notInstalled, QStringLiteral("x"), true).localSkillId);
    EXPECT_EQ(installStateName(InstallState::uninstalling), "uninstalling");
}

TEST(MarketSkillDetail, DropsUsageFieldsAndReadsContent) {
    const auto detail = MarketSkillDetail::fromJson(Json{{"name", "n"},
                                                         {"exampleUsage", "e"},
                                                         {"suitableFor", "s"},
                                                         {"content", "# body"},
                                                         {"changelog", nullptr}},
                                                    InstallState::installed, QStringLiteral("l"));
    EXPECT_FALSE(detail.exampleUsage);
    EXPECT_FALSE(detail.suitableFor);
    EXPECT_EQ(detail.content, "# body");
    EXPECT_FALSE(detail.changelog);
    EXPECT_EQ(detail.installState, InstallState::installed);
    EXPECT_EQ(detail.localSkillId, "l");
    EXPECT_EQ(MarketSkillDetail::fromJson(Json::object()).content, "");
}

}  // namespace
}  // namespace quintarel
