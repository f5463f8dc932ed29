#include <gtest/gtest.h>

#include "card_probe.h"
#include "framework/platform/percent_ring.h"
#include "framework/platform/timeline_tile.h"
#include "support/print_to.h"
#include "widgets/agent/history/his_cards.h"
#include "widgets/agent/inquiry/inquiry_cards.h"

namespace {

using agent_cards_test::shownTexts;

TEST(HistoryCardsTest, ChipTextsKeepBothBlanksForAbsentParts) {
    models::HisDrugItem drug;
    drug.name = QStringLiteral("A");
    drug.frequency = QStringLiteral("bid");
    EXPECT_EQ(widgets::HisDrugCard::itemText(drug), QStringLiteral("- A  bid"));
    models::HisExamItem exam;
    exam.name = QStringLiteral("B");
    EXPECT_EQ(widgets::HisExamCard::itemText(exam), QStringLiteral("- B  "));
}

TEST(HistoryCardsTest, ProcessTilesShowTheLocationOnlyWhenPresent) {
    models::HisProcess record;
    for (const auto& location : {std::optional<QString>(), std::optional(QString()),
                                 std::optional(QStringLiteral("市第一医院"))}) {
        models::HisProcessItem item;
        item.datetime = QStringLiteral("2024-03");
        item.content = QStringLiteral("情绪低落加重");
        item.location = location;
        record.items.append(item);
    }
    widgets::HisProcessCard card(record, 600);
    const auto tiles = card.findChildren<framework::TimelineTile*>();
    ASSERT_EQ(tiles.size(), 3);
    EXPECT_EQ(shownTexts(tiles[0]).size(), 2);
    EXPECT_EQ(shownTexts(tiles[1]).size(), 2);
    EXPECT_EQ(shownTexts(tiles[2]),
              (QStringList{QStringLiteral("2024-03"), QStringLiteral("情绪低落加重"),
                           QStringLiteral("市第一医院")}));
    for (const auto* tile : tiles) {
        EXPECT_FALSE(tile->options().isFirst);
        EXPECT_FALSE(tile->options().isLast);
    }
}

TEST(InquiryCardsTest, ProgressRingClampsTheFillButNotTheNumber) {
    const struct {
        qint64 progress;
        double fill;
        QString text;
    } cases[] = {{45, 0.45, QStringLiteral("45%")},
                 {120, 1.0, QStringLiteral("120%")},
                 {-5, 0.0, QStringLiteral("-5%")}};
    for (const auto& c : cases) {
        models::InquiryProgress record;
        record.progress = c.progress;
        widgets::InquiryProgressCard card(record, 600);
        EXPECT_DOUBLE_EQ(card.ring()->percent(), c.fill);
        EXPECT_TRUE(shownTexts(&card).contains(c.text)) << c.progress;
    }
}

TEST(InquiryCardsTest, AdviceCardsShowDirectionAndDashedChips) {
    models::InquiryAdvice advice;
    advice.direction = QStringLiteral("睡眠情况");
    advice.advices = {QStringLiteral("入睡时间"), QStringLiteral("早醒")};
    widgets::InquiryAdviceCard card(advice, 600);
    EXPECT_EQ(shownTexts(&card),
              (QStringList{QStringLiteral("问诊建议"), QStringLiteral("睡眠情况"),
                           QStringLiteral("- 入睡时间"), QStringLiteral("- 早醒")}));
}

TEST(InquiryCardsTest, TipsWithAnEmptyAdviceListShowHeadingsInfoAndDirection) {
    models::InquiryTips tips;
    tips.info = QStringLiteral("**男**，32 岁");
    models::InquiryAdvice tip;
    tip.direction = QStringLiteral("既往史");
    tips.tips = {tip};
    widgets::InquiryTipsCard card(tips);
    EXPECT_EQ(shownTexts(&card),
              (QStringList{QStringLiteral("基础信息"), QStringLiteral("**男**，32 岁"),
                           QStringLiteral("问诊提示"), QStringLiteral("既往史")}));
}

}  // namespace
