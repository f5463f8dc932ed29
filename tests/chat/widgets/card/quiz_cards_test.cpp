// The scored question cards driven like a user: the answers they submit, what they refuse and
// the explanation's rings.
#include "chat/widgets/card/quiz_cards.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include "chat/widgets/card/quiz_explain_card.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_option_button.h"
#include "framework/config/config.h"
#include "framework/platform/text_input_box.h"
#include "framework/widgets/group_button/group_button_controller.h"
#include "support/print_to.h"
#include "support/toast_recorder.h"

namespace {

using framework::Json;

Json question(qint64 type, qint64 nodeType, Json extra) {
    Json choices = Json::array();
    for (int i = 0; i < 3; ++i) {
        choices.push_back({{"nodeId", 100 + i},
                           {"text", "选项" + std::to_string(i)},
                           {"score", i + 0.5},
                           {"index", 10 + i}});
    }
    Json info = {{"text", "最近睡得好吗？"},
                 {"nodeId", 12},
                 {"nodeType", nodeType},
                 {"jsonId", 9001},
                 {"dimId", "A"},
                 {"options", choices},
                 {"guidelines", "请如实回答"}};
    Json m = {{"author", {{"id", -1}}},
              {"id", "q"},
              {"type", type},
              {"returnable", true},
              {"nodeId", 12},
              {"cur", 3},
              {"total", 10},
              {"label", "下一步"},
              {"value", ""},
              {"index", Json::array()},
              {"nextAction", 1},
              {"info", info}};
    if (extra.is_object()) m.update(extra);
    return m;
}

TEST(QuizRadioCardTest, SubmitsTheSelectedPositionOrAsksForAChoice) {
    testing_support::ToastRecorder toasts;
    framework::GroupButtonController controller(1);
    QList<std::pair<models::ChoiceItemData, models::NextQuizData>> sent;
    chat::QuizRadioCard card(
        models::QuizRadioMessage::fromJson(question(211, 209, Json::object())),
        [&](const auto& choice, const auto& answer) {
            sent.append({choice, answer});
        },
        &controller, nullptr);
    card.resize(600, 700);
    card.show();
    EXPECT_DOUBLE_EQ(card.progress(), 0.3);
    ASSERT_TRUE(card.guidelines());
    EXPECT_EQ(card.guidelines()->text(), "请如实回答");
    EXPECT_TRUE(card.choices()[1]->isSelected());
    EXPECT_EQ(card.actionBar()->buttons().first()->text(), "上一步");
    card.actionBar()->buttons().last()->click();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].first.nodeId, 101);
    EXPECT_EQ(sent[0].second.nodeId, 12);
    EXPECT_EQ(sent[0].second.dimId, "A");
    EXPECT_DOUBLE_EQ(sent[0].second.score, 1.5);
    // The position, not the choice's own index.
    EXPECT_EQ(sent[0].second.index, 1);
    EXPECT_FALSE(sent[0].second.text);
    EXPECT_FALSE(controller.selectedIndex());
    EXPECT_FALSE(card.choices()[1]->isSelected());

    card.actionBar()->buttons().last()->click();
    EXPECT_EQ(toasts.toasts, QStringList{"请选择"});
    EXPECT_EQ(sent.size(), 1);
    QTest::mouseClick(card.choices()[2], Qt::LeftButton);
    card.actionBar()->buttons().last()->click();
    EXPECT_EQ(sent.last().second.index, 2);

    chat::QuizRadioCard full(models::QuizRadioMessage::fromJson(question(211, 209, {{"cur", 12}})),
                             {}, &controller, nullptr);
    EXPECT_DOUBLE_EQ(full.progress(), 1);
}

TEST(QuizSelectCardTest, SubmitsInTheOrderChosen) {
    testing_support::ToastRecorder toasts;
    QList<QList<models::NextQuizData>> sent;
    const auto collect = [&](const auto&, const QList<models::NextQuizData>& answers) {
        sent.append(answers);
    };
    framework::GroupButtonController preselected(std::nullopt, {0, 2});
    chat::QuizSelectCard card(
        models::QuizSelectMessage::fromJson(question(212, 208, Json::object())), collect,
        &preselected, nullptr);
    card.actionBar()->buttons().last()->click();
    ASSERT_EQ(sent.size(), 1);
    ASSERT_EQ(sent[0].size(), 2);
    EXPECT_EQ(sent[0][0].index, 0);
    EXPECT_EQ(sent[0][1].index, 2);
    EXPECT_DOUBLE_EQ(sent[0][1].score, 2.5);
    EXPECT_TRUE(preselected.selectedIndexes().isEmpty());

    card.actionBar()->buttons().last()->click();
    EXPECT_EQ(toasts.toasts, QStringList{"请选择"});
    card.choices()[2]->click();
    card.choices()[0]->click();
    card.actionBar()->buttons().last()->click();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1][0].index, 2);
    EXPECT_EQ(sent[1][1].index, 0);
}

TEST(QuizFillCardTest, AcceptsAnyNonEmptyAnswerWithinItsLimits) {
    testing_support::ToastRecorder toasts;
    QList<std::pair<QString, models::NextQuizData>> sent;
    const auto collect = [&](const QString& text, const models::NextQuizData& answer) {
        sent.append({text, answer});
    };
    chat::QuizFillCard empty(models::QuizFillMessage::fromJson(question(222, 213, Json::object())),
                             collect, nullptr);
    empty.actionBar()->buttons().last()->click();
    EXPECT_EQ(toasts.toasts, QStringList{"请填写内容"});
    EXPECT_TRUE(sent.isEmpty());
    empty.field()->setText(" ");
    empty.actionBar()->buttons().last()->click();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].first, " ");
    EXPECT_EQ(sent[0].second.score, 0);
    EXPECT_EQ(sent[0].second.index, 0);
    EXPECT_EQ(sent[0].second.text, " ");
    EXPECT_EQ(empty.field()->text(), "");

    Json limited = question(222, 213, {{"value", "上次的答案"}});
    limited["info"]["maxLines"] = 2;
    limited["info"]["max"] = 8;
    chat::QuizFillCard card(models::QuizFillMessage::fromJson(limited), collect, nullptr);
    EXPECT_EQ(card.field()->text(), "上次的答案");
    card.field()->setText("一\n二\n三");
    EXPECT_EQ(card.field()->text(), "上次的答案");
    card.field()->setText("一\n二");
    EXPECT_EQ(card.field()->text(), "一\n二");
    card.field()->setText("一二三四五六七八九");
    EXPECT_LE(card.field()->text().size(), 8);
}

TEST(QuizExplainCardTest, RingsFollowTheApplicationsScaleAndTheDimensionCount) {
    const int appId = framework::Config::appId;
    const auto dim = [](qint64 original, qint64 originalTotal, qint64 score) {
        models::QuizExplainItemData item;
        item.original = original;
        item.originalTotal = originalTotal;
        item.score = score;
        item.text = " 情绪 ";
        item.explain = "良好";
        return item;
    };
    models::QuizExplainMessage one;
    one.dims = {dim(45, 60, 80)};
    int next = 0;
    framework::Config::appId = 101;
    chat::QuizExplainCard single(one, [&] { ++next; });
    ASSERT_EQ(single.indicators().size(), 1);
    EXPECT_EQ(single.indicators()[0]->ringRadius(), 80);
    EXPECT_DOUBLE_EQ(single.indicators()[0]->ringTarget(), 0.75);
    EXPECT_EQ(single.indicators()[0]->shownScore(), "45");
    EXPECT_EQ(single.actionBar()->buttons().first()->text(), "确定");
    single.actionBar()->buttons().first()->click();
    EXPECT_EQ(next, 1);

    framework::Config::appId = 7;
    models::QuizExplainMessage two;
    two.dims = {dim(45, 0, 80), dim(1, 0, 130)};
    two.options = {framework::OptionItem(QStringLiteral("完成"))};
    chat::QuizExplainCard pair(two, {});
    EXPECT_EQ(pair.indicators()[0]->ringRadius(), 36);
    EXPECT_DOUBLE_EQ(pair.indicators()[0]->ringTarget(), 0.8);
    EXPECT_DOUBLE_EQ(pair.indicators()[1]->ringTarget(), 1);
    EXPECT_EQ(pair.actionBar()->buttons().first()->text(), "完成");
    framework::Config::appId = 101;
    models::QuizExplainMessage noTotal;
    noTotal.dims = {dim(45, 0, 0)};
    EXPECT_DOUBLE_EQ(chat::QuizExplainCard(noTotal, {}).indicators()[0]->ringTarget(), 0.45);
    framework::Config::appId = appId;
}

}  // namespace
