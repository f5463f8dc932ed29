#include <gtest/gtest.h>

#include "card_probe.h"
#include "framework/widgets/containers.h"
#include "support/print_to.h"
#include "widgets/agent/agent_card_title.h"
#include "widgets/agent/consult/consult_cards.h"
#include "widgets/agent/mdt/mdt_cards.h"

namespace {

using agent_cards_test::layOut;
using agent_cards_test::shownTexts;

TEST(ConsultCardsTest, EmptyProfileShowsNineDashes) {
    widgets::ConsultProfileCard card{models::ConsultProfile{}};
    const QStringList texts = shownTexts(&card);
    EXPECT_EQ(texts.count(QStringLiteral("-")), 9);
    EXPECT_TRUE(texts.contains(QStringLiteral("文化/宗教")));
}

TEST(ConsultCardsTest, ValuesFollowTheValueRule) {
    models::ConsultSymptom symptom;
    symptom.diagnosis = {QStringLiteral("广泛性焦虑")};
    symptom.mentalStatusExam = QStringLiteral("[ ]");
    symptom.timeAndSeverity = QStringLiteral("[]");
    widgets::ConsultSymptomCard symptomCard(symptom);
    EXPECT_EQ(shownTexts(&symptomCard),
              (QStringList{QStringLiteral("症状及功能损害评估"), QStringLiteral("咨询师临床判断"),
                           QStringLiteral("[ ]"), QStringLiteral("症状表现"), QStringLiteral("-"),
                           QStringLiteral("症状与时间关联/程度"), QStringLiteral("-"),
                           QStringLiteral("功能损害评估"), QStringLiteral("-"),
                           QStringLiteral("诊断"), QStringLiteral("[广泛性焦虑]")}));

    models::ConsultTarget target;
    widgets::ConsultTargetCard noScore(target, -1);
    EXPECT_EQ(shownTexts(&noScore).last(), QStringLiteral("-"));
    target.wellnessScore = 7;
    widgets::ConsultTargetCard scored(target, -1);
    EXPECT_EQ(shownTexts(&scored).last(), QStringLiteral("7"));

    widgets::ConsultPlanCard plan{models::ConsultPlan{}};
    const QStringList planTexts = shownTexts(&plan);
    const auto at = planTexts.indexOf(QStringLiteral("b. 来访主诉 （最紧急+ 重要)"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(planTexts[at + 1], QStringLiteral("-"));
}

TEST(ConsultCardsTest, TargetWithoutWidthFillsItsParent) {
    widgets::ConsultTargetCard card(models::ConsultTarget{}, -1);
    layOut(&card, 640);
    const auto* box = card.findChild<framework::CommonContainer*>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->hasFixedWidth());
    EXPECT_EQ(box->width(), 640);
}

TEST(MdtCardsTest, ReportShowsOnlyTheSectionsItHas) {
    models::MdtReportDetail empty;
    widgets::MdtReportDetailCard emptyCard(empty, 600);
    EXPECT_EQ(shownTexts(&emptyCard), QStringList{QStringLiteral("病史")});

    models::MdtReportDetail brief;
    brief.briefHistory = QStringLiteral("反复情绪低落 3 年");
    widgets::MdtReportDetailCard briefCard(brief, 600);
    EXPECT_EQ(shownTexts(&briefCard),
              (QStringList{QStringLiteral("病史"), QStringLiteral("简要病史"),
                           QStringLiteral("反复情绪低落 3 年")}));

    models::MdtReportDetail experts;
    experts.expertReportList = {models::MdtExpertReport{QStringLiteral("张主任")}};
    widgets::MdtReportDetailCard expertCard(experts, 600);
    EXPECT_EQ(shownTexts(&expertCard),
              (QStringList{QStringLiteral("病史"), QStringLiteral("专家报告"),
                           QStringLiteral("张主任 专家报告")}));
    const auto titles = expertCard.findChildren<widgets::AgentCardTitle*>();
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[0]->copyButton(), nullptr);
    EXPECT_NE(titles[1]->copyButton(), nullptr);
}

TEST(MdtCardsTest, StatementLabelsStayWithEmptyLists) {
    models::MdtExpertSpeak speak;
    speak.expertName = QStringLiteral("精神科");
    speak.corePoints = {QStringLiteral("考虑双相"), QStringLiteral("需排除器质性")};
    widgets::MdtExpertSpeakCard card(speak);
    EXPECT_EQ(shownTexts(&card),
              (QStringList{QStringLiteral("观点"), QStringLiteral("考虑双相"),
                           QStringLiteral("需排除器质性"), QStringLiteral("建议")}));
}

}  // namespace
