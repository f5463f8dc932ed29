#include <gtest/gtest.h>

#include <QTest>

#include "card_probe.h"
#include "support/print_to.h"
#include "widgets/agent/agent_card_title.h"
#include "widgets/agent/clinical/clinical_section_cards.h"
#include "widgets/agent/common/card_widgets.h"

namespace {

using agent_cards_test::EventRecorder;
using agent_cards_test::shownTexts;
using widgets::ClinicalBaseCard;

models::HisPresent present(QString content, std::optional<QList<QString>> advices) {
    models::HisPresent record;
    record.content = std::move(content);
    record.advices = std::move(advices);
    return record;
}

widgets::TapLabel* chip(const ClinicalBaseCard& card, const QString& text) {
    for (widgets::TapLabel* c : card.chips()) {
        if (c->text() == text) return c;
    }
    return nullptr;
}

TEST(ClinicalCardsTest, SectionWithoutAdvicesShowsTitleAndContentOnly) {
    for (const auto& advices : {std::optional<QList<QString>>(), std::optional(QList<QString>{})}) {
        widgets::HisPresentCard card(present(QStringLiteral("发热"), advices), 600);
        EXPECT_EQ(card.quoteButton(), nullptr);
        EXPECT_TRUE(card.chips().isEmpty());
        EXPECT_FALSE(shownTexts(&card).contains(QStringLiteral("建议：")));
        EXPECT_EQ(card.titleRow()->titleLabel()->fullText(), QStringLiteral("现病史"));
    }
}

TEST(ClinicalCardsTest, ContentFollowsTheTextRule) {
    const struct {
        QString content;
        QString shown;
    } cases[] = {{QString(), QStringLiteral("-")},
                 {QStringLiteral("[]"), QStringLiteral("-")},
                 {QStringLiteral("头痛\\n乏力"), QStringLiteral("头痛\n-乏力")}};
    for (const auto& c : cases) {
        widgets::HisPresentCard card(present(c.content, std::nullopt), 600);
        EXPECT_EQ(card.contentView()->content(), c.shown);
    }
}

TEST(ClinicalCardsTest, QuoteEmitsTheSelectionInSelectionOrderAndClearsIt) {
    EventRecorder quoted(framework::EventType::recordAdviceSelected);
    const QString a = QStringLiteral("完善头颅 MRI");
    const QString b = QStringLiteral("询问睡眠情况");
    widgets::HisPresentCard card(present(QStringLiteral("发热"), QList<QString>{a, b, a}), 600);
    card.show();
    ASSERT_NE(card.quoteButton(), nullptr);
    EXPECT_FALSE(card.quoteButton()->isVisibleTo(&card));

    QTest::mouseClick(chip(card, b), Qt::LeftButton);
    QTest::mouseClick(card.chips()[2], Qt::LeftButton);  // the second chip of a: same entry
    EXPECT_EQ(card.selected(), (QStringList{b, a}));
    EXPECT_EQ(card.quoteButton()->text(), QStringLiteral("“ 引用 (2)"));
    EXPECT_TRUE(card.quoteButton()->isVisibleTo(&card));
    EXPECT_EQ(card.chips()[0]->styleSheet(), card.chips()[2]->styleSheet());

    QTest::mouseClick(chip(card, b), Qt::LeftButton);
    EXPECT_EQ(card.quoteButton()->text(), QStringLiteral("“ 引用 (1)"));
    QTest::mouseClick(chip(card, b), Qt::LeftButton);

    QTest::mouseClick(card.quoteButton(), Qt::LeftButton);
    ASSERT_EQ(quoted.values.size(), 1);
    EXPECT_EQ(quoted.values[0].toStringList(), (QStringList{a, b}));
    EXPECT_TRUE(card.selected().isEmpty());
    EXPECT_FALSE(card.quoteButton()->isVisibleTo(&card));

    QTest::mouseClick(card.chips()[0], Qt::LeftButton);
    QTest::mouseClick(card.chips()[0], Qt::LeftButton);
    EXPECT_FALSE(card.quoteButton()->isVisibleTo(&card));
}

TEST(ClinicalCardsTest, RebuildKeepsTheSelectionOnlyForTheSameList) {
    const QList<QString> advices{QStringLiteral("甲"), QStringLiteral("乙")};
    models::HisPresent record = present(QStringLiteral("内容"), advices);
    widgets::HisPresentCard card(record, 600);
    card._toggleSelection(QStringLiteral("甲"));
    card.setOutput(record);  // the same shared list
    EXPECT_EQ(card.selected(), QStringList{QStringLiteral("甲")});
    EXPECT_EQ(card.quoteButton()->text(), QStringLiteral("“ 引用 (1)"));

    card.setOutput(present(QStringLiteral("内容"),
                           QList<QString>{QStringLiteral("甲"), QStringLiteral("乙")}));
    EXPECT_TRUE(card.selected().isEmpty());
}

TEST(ClinicalCardsTest, TitlesComeFromTheSectionOrTheExtendRecord) {
    models::RecordExtend extend;
    extend.title = QStringLiteral("风险评估");
    extend.content = QStringLiteral("低风险");
    widgets::RecordExtendCard extendCard(extend, 600);
    EXPECT_EQ(extendCard.titleRow()->titleLabel()->fullText(), QStringLiteral("风险评估"));

    models::SelfAwareness awareness;
    awareness.content = QStringLiteral("自知力部分存在");
    widgets::SelfAwarenessCard awarenessCard(awareness, -1);
    EXPECT_EQ(awarenessCard.titleRow()->titleLabel()->fullText(), QStringLiteral("自知力"));
}

TEST(ClinicalCardsTest, OrderLevelChoosesTheColour) {
    const struct {
        qint64 level;
        QColor color;
    } cases[] = {{1, QColor(0x4C, 0xAF, 0x50)},
                 {2, QColor(0xFF, 0x98, 0x00)},
                 {3, QColor(0xF4, 0x43, 0x36)},
                 {0, QColor(0x9E, 0x9E, 0x9E)},
                 {4, QColor(0x9E, 0x9E, 0x9E)}};
    for (const auto& c : cases) {
        models::OrderDetection record;
        record.order = QStringLiteral("奥氮平 5mg qn");
        record.detection = QStringLiteral("剂量合理\\n注意体重");
        record.level = c.level;
        widgets::OrderDetectionCard card(record);
        EXPECT_EQ(card.color(), c.color) << c.level;
        EXPECT_EQ(shownTexts(&card),
                  (QStringList{QStringLiteral("医嘱"), QStringLiteral("奥氮平 5mg qn"),
                               QStringLiteral("剂量合理\n-注意体重")}));
    }
}

}  // namespace
