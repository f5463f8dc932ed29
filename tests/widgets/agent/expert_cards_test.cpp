#include "widgets/agent/expert/expert_cards.h"

#include <gtest/gtest.h>

#include "card_probe.h"
#include "framework/widgets/containers.h"
#include "support/print_to.h"

namespace {

using agent_cards_test::shownTexts;

TEST(ExpertCardsTest, DiagnosisShowsTheCodeOnlyWhenNotEmpty) {
    models::DiagnosisDetail detail;
    detail.name = QStringLiteral("抑郁发作");
    detail.icd10Code = QString();
    detail.code = QStringLiteral("X1");
    EXPECT_EQ(shownTexts(std::make_unique<widgets::DiagnosisCard>(detail).get()),
              QStringList{QStringLiteral("抑郁发作")});
    detail.icd10Code = QStringLiteral("F32.1");
    detail.description = QStringLiteral("中度");
    EXPECT_EQ(
        shownTexts(std::make_unique<widgets::DiagnosisCard>(detail).get()),
        (QStringList{QStringLiteral("抑郁发作"), QStringLiteral("F32.1"), QStringLiteral("中度")}));
}

TEST(ExpertCardsTest, SyndromeWithoutSymptomsHasNoTagsAndSymptomShowsOnlyItsName) {
    models::SyndromeDetail syndrome;
    syndrome.name = QStringLiteral("焦虑综合征");
    widgets::HSyndromeCard card(syndrome);
    EXPECT_TRUE(card.findChildren<framework::TagContainer*>().isEmpty());

    models::SymptomDetail symptom;
    symptom.name = QStringLiteral("心悸");
    symptom.severity = QStringLiteral("重度");
    symptom.onset = QStringLiteral("急性");
    widgets::SymptomCard chip(symptom);
    EXPECT_EQ(shownTexts(&chip), QStringList{QStringLiteral("- 心悸")});
}

TEST(ExpertCardsTest, OutlineJoinsRoleAndTitleAndDashesEmptyContent) {
    models::OutlineItems outline;
    outline.roleName = QStringLiteral("R");
    outline.title = QStringLiteral("T");
    outline.items = {{QStringLiteral("要点"), QStringLiteral("[]")}};
    widgets::OutlinesCard card(outline, 600);
    EXPECT_EQ(shownTexts(&card), (QStringList{QStringLiteral("R-T"), QStringLiteral("要点"),
                                              QStringLiteral("- "), QStringLiteral("-")}));
}

TEST(ExpertCardsTest, ExpertWithoutOpinionsShowsTitleOnly) {
    models::ExpertOpinions opinions;
    opinions.expertsAndOpinions = {{QStringLiteral("王医生"), {}},
                                   {QStringLiteral("李医生"), {QStringLiteral("建议住院")}}};
    widgets::ExpertOpinionsCard card(opinions, 600);
    EXPECT_EQ(shownTexts(&card), (QStringList{QStringLiteral("王医生"), QStringLiteral("李医生"),
                                              QStringLiteral("- 建议住院")}));
}

}  // namespace
