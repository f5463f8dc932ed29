#include "widgets/agent/plan/plan_item_card.h"

#include <gtest/gtest.h>

#include "card_probe.h"
#include "framework/platform/elided_label.h"
#include "support/print_to.h"

namespace {

using agent_cards_test::layOut;
using agent_cards_test::shownTexts;
using widgets::PlanItemCard;

TEST(PlanItemCardTest, TypeDecidesLabelAndColour) {
    models::PlanItem item;
    EXPECT_EQ(PlanItemCard::_typeLabel(item), QStringLiteral("干预"));
    EXPECT_EQ(PlanItemCard::_typeColor(item), QColor(0x38, 0x8E, 0x3C));
    item.itemType = QStringLiteral("assessment");
    EXPECT_EQ(PlanItemCard::_typeLabel(item), QStringLiteral("干预"));
    item.itemType = QStringLiteral("ASSESSMENT");
    EXPECT_EQ(PlanItemCard::_typeLabel(item), QStringLiteral("评估"));
    EXPECT_EQ(PlanItemCard::_typeColor(item), QColor(0x19, 0x76, 0xD2));
}

TEST(PlanItemCardTest, DifficultyWordsAreExact) {
    const struct {
        QString difficulty, word;
    } cases[] = {{QStringLiteral("EASY"), QStringLiteral("简单")},
                 {QStringLiteral("MEDIUM"), QStringLiteral("中等")},
                 {QStringLiteral("HARD"), QStringLiteral("困难")},
                 {QStringLiteral("easy"), QStringLiteral("easy")}};
    for (const auto& c : cases) {
        EXPECT_EQ(PlanItemCard::difficultyLook(c.difficulty).first, c.word);
    }
    EXPECT_EQ(PlanItemCard::difficultyLook(QStringLiteral("easy")).second,
              QColor(0x75, 0x75, 0x75));
}

TEST(PlanItemCardTest, FooterChipsInOrderWithTheirConditions) {
    models::PlanItem item;
    item.title = QStringLiteral("PHQ-9 评估");
    item.description = QString();
    item.recommendReason = QString();
    item.scheduledDate = QStringLiteral("2025-03-10T00:00:00Z");
    item.estimatedMinutes = 0;
    item.difficulty = QStringLiteral("MEDIUM");
    item.contentReady = false;
    item.tags = QList<QString>{QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("t3"),
                               QStringLiteral("t4"), QStringLiteral("t5")};
    item.sourceType = QStringLiteral("AI_GENERATED");
    PlanItemCard card(item);
    EXPECT_EQ(
        shownTexts(&card),
        (QStringList{QStringLiteral("干预"), QStringLiteral("PHQ-9 评估"),
                     QStringLiteral("AI 生成"), QStringLiteral("2025-03-10 00:00:00.000Z"),
                     QStringLiteral("0 分钟"), QStringLiteral("中等"), QStringLiteral("内容待生成"),
                     QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("t3")}));

    models::PlanItem bare;
    bare.scheduledDate = QStringLiteral("下周一");
    bare.contentReady = true;
    EXPECT_EQ(shownTexts(std::make_unique<PlanItemCard>(bare).get()),
              QStringList{QStringLiteral("干预")});
}

TEST(PlanItemCardTest, DateChipKeepsLocalTimesAndShowsOthersInUtc) {
    const struct {
        QString scheduled, chip;
    } cases[] = {
        {QStringLiteral("2025-03-10"), QStringLiteral("2025-03-10 00:00:00.000")},
        {QStringLiteral("2025-03-10T08:30:00Z"), QStringLiteral("2025-03-10 08:30:00.000Z")},
        {QStringLiteral("2025-03-10T08:30:00+08:00"), QStringLiteral("2025-03-10 00:30:00.000Z")}};
    for (const auto& c : cases) {
        models::PlanItem item;
        item.scheduledDate = c.scheduled;
        ASSERT_TRUE(item.scheduledDateTime()) << c.scheduled.toStdString();
        EXPECT_EQ(PlanItemCard::dateChipText(*item.scheduledDateTime()), c.chip);
    }
}

TEST(PlanItemCardTest, LongDescriptionStopsAfterThreeLines) {
    models::PlanItem item;
    item.description = QString(600, QChar(u'述'));
    PlanItemCard card(item);
    layOut(&card, 320);
    const auto* description = card.findChild<framework::ElidedLabel*>();
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->shownText().count(QLatin1Char('\n')), 2);
}

}  // namespace
