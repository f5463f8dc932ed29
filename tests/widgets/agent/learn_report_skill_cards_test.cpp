#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "card_probe.h"
#include "framework/platform/linear_progress_bar.h"
#include "support/print_to.h"
#include "widgets/agent/common/card_widgets.h"
#include "widgets/agent/learn/learn_cards.h"
#include "widgets/agent/report/report_cards.h"
#include "widgets/agent/skill/skill_recalls_card.h"

namespace {

using agent_cards_test::EventRecorder;
using agent_cards_test::layOut;
using agent_cards_test::shownTexts;

TEST(LearnCardsTest, EmptyEntryCopiesDashAndToastsItsTitle) {
    EventRecorder toasts(framework::EventType::toast);
    models::LearnInquiryRecord record;
    record.diagnosisList = {{QStringLiteral("初步诊断"), QStringLiteral("[]")}};
    widgets::LearnInquiryRecordCard card(record);
    card.show();
    EXPECT_EQ(shownTexts(&card), (QStringList{QStringLiteral("AI 病历"), QStringLiteral("辅助诊断"),
                                              QStringLiteral("初步诊断"), QStringLiteral("-")}));
    auto* copy = card.findChild<QToolButton*>(QStringLiteral("entryCopy"));
    ASSERT_NE(copy, nullptr);
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("-"));
    EXPECT_EQ(toasts.values, QVariantList{QStringLiteral("已复制: 初步诊断")});
}

TEST(LearnCardsTest, ScoresAndBarShare) {
    models::CaseFiveIdentifyScoringRecord five;
    five.score = 82;
    widgets::CaseFiveIdentifyRecordCard fiveCard(five);
    EXPECT_EQ(shownTexts(&fiveCard).first(),
              QStringLiteral("你本次五步识精分析的综合得分为：82 分"));

    const struct {
        qint64 current, criteria;
        double share;
    } cases[] = {{30, 40, 0.75}, {5, 0, 0.0}, {50, 40, 1.0}, {-3, 40, 0.0}};
    for (const auto& c : cases) {
        models::ClinicalQualityScoring score;
        score.currentScore = c.current;
        score.criteriaScore = c.criteria;
        score.info = QStringLiteral("书写规范\\n缺少鉴别诊断");
        widgets::ClinicalScoringRecordCard card(score);
        EXPECT_DOUBLE_EQ(card.bar()->percent(), c.share) << c.current << "/" << c.criteria;
        const QStringList texts = shownTexts(&card);
        EXPECT_EQ(texts.first(), QStringLiteral("得分: %1 / %2").arg(c.current).arg(c.criteria));
        EXPECT_EQ(texts.last(), QStringLiteral("书写规范\n-缺少鉴别诊断"));
    }
}

QPlainTextEdit* openEditField() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        if (auto* field = top->findChild<QPlainTextEdit*>()) return field;
    }
    return nullptr;
}

QPushButton* dialogButton(QPlainTextEdit* field, const QString& text) {
    for (auto* button : field->window()->findChildren<QPushButton*>()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

TEST(ReportCardsTest, EditSaveShowsTheTextAndCancelRestoresIt) {
    QWidget window;
    window.resize(800, 600);
    auto* card =
        new widgets::DataInsightCard(models::DataInsight{{QStringLiteral("原始洞察")}}, &window);
    window.show();

    for (const bool save : {true, false}) {
        QTest::mouseClick(card->editButton(), Qt::LeftButton);
        QPlainTextEdit* field = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (field = openEditField()) != nullptr; }));
        EXPECT_EQ(field->placeholderText(), QStringLiteral("请输入数据洞察内容..."));
        // A second tap while open opens nothing more.
        card->_showEditDialog();
        field->selectAll();
        field->insertPlainText(save ? QStringLiteral("新洞察") : QStringLiteral("丢弃"));
        QTest::mouseClick(
            dialogButton(field, save ? QStringLiteral("保存") : QStringLiteral("取消")),
            Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return openEditField() == nullptr; }));
        QApplication::processEvents();
        EXPECT_EQ(card->contentView()->content(), QStringLiteral("新洞察")) << save;
    }
}

TEST(ReportCardsTest, LongInsightScrollsInsideAtMost900) {
    QString text;
    for (int i = 0; i < 400; ++i) text += QStringLiteral("第%1行洞察\n\n").arg(i);
    widgets::DataInsightCard card(models::DataInsight{{text}});
    layOut(&card, 600);
    EXPECT_EQ(card.scrollArea()->height(), 900);
    EXPECT_GT(card.scrollArea()->verticalScrollBar()->maximum(), 0);
}

TEST(ReportCardsTest, PatientInfoFallbacks) {
    models::UserClinicalInfo info;
    info.clinicalNum = QStringLiteral("P-001");
    info.gender = 2;
    info.age = 0;
    widgets::PatientInfoCard card(info);
    EXPECT_EQ(shownTexts(&card),
              (QStringList{QStringLiteral("患者基本信息"), QStringLiteral("编号"),
                           QStringLiteral("P-001"), QStringLiteral("姓名"),
                           QStringLiteral("未填写"), QStringLiteral("性别"), QStringLiteral("未知"),
                           QStringLiteral("年龄"), QStringLiteral("0岁")}));
}

TEST(SkillRecallsCardTest, NothingSelectedBeforeATapThenExactlyTheTappedIdAndCategory) {
    models::SkillRecalls recalls;
    recalls.skills = {{-1, QStringLiteral("无分类技能")},
                      {7, QStringLiteral("睡眠评估"), QStringLiteral("评估")},
                      {7, QStringLiteral("睡眠干预"), QStringLiteral("干预")}};
    widgets::SkillRecallsCard card(recalls, 600);
    card.show();
    for (int row = 0; row < 3; ++row) EXPECT_FALSE(card.isRowSelected(row));

    QTest::mouseClick(card.rows()[1], Qt::LeftButton);
    EXPECT_TRUE(card.isRowSelected(1));
    EXPECT_FALSE(card.isRowSelected(2));
    QApplication::processEvents();
    QTest::mouseClick(card.rows()[0], Qt::LeftButton);
    EXPECT_TRUE(card.isRowSelected(0));
    EXPECT_FALSE(card.isRowSelected(1));
}

}  // namespace
