// The slider cards and their controller: start values, clamping into the scale, drags and the
// submitted answers.
#include "chat/widgets/card/slider_cards.h"

#include <gtest/gtest.h>

#include <QSlider>
#include <QTest>
#include <cmath>

#include "chat/widgets/card/card_slider_controller.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_range_slider.h"
#include "chat/widgets/card/sub_widgets/card_slider_input.h"
#include "support/print_to.h"

namespace {

using framework::Json;

models::QuizSliderMessage quizSlider(double min, double max) {
    return models::QuizSliderMessage::fromJson({{"author", {{"id", -1}}},
                                                {"id", "s"},
                                                {"type", 210},
                                                {"returnable", false},
                                                {"cur", 2},
                                                {"total", 4},
                                                {"label", "下一步"},
                                                {"nextAction", 1},
                                                {"info",
                                                 {{"text", "疼痛程度"},
                                                  {"nodeId", 7},
                                                  {"nodeType", 207},
                                                  {"max", max},
                                                  {"min", min},
                                                  {"value", 0},
                                                  {"left", "无"},
                                                  {"right", "剧烈"},
                                                  {"dimId", "P"},
                                                  {"coe", 1},
                                                  {"step", 1},
                                                  {"jsonId", 1}}}});
}

models::SliderMessage plainSlider(int type, double value, double min, double max, double start,
                                  double end) {
    return models::SliderMessage::fromJson({{"author", {{"id", -1}}},
                                            {"id", "p"},
                                            {"type", 208},
                                            {"returnable", true},
                                            {"nodeId", 9},
                                            {"content", ""},
                                            {"info",
                                             {{"text", "t"},
                                              {"nodeId", 9},
                                              {"nodeType", 206},
                                              {"sliderType", type},
                                              {"max", max},
                                              {"min", min},
                                              {"value", value},
                                              {"start", start},
                                              {"end", end},
                                              {"left", "少"},
                                              {"right", "多"},
                                              {"key", "k"},
                                              {"step", 1}}}});
}

TEST(CardSliderControllerTest, KeepsTheArithmeticItIsGiven) {
    chat::CardSliderController controller;
    controller.setMaxMin(10, 4);
    EXPECT_EQ(controller.value(), 2);
    controller.setValue(3, 5);
    EXPECT_EQ(controller.value(), 5);
    controller.setValue(std::nan(""), 5);
    EXPECT_TRUE(std::isnan(controller.value()));
}

TEST(QuizSliderCardTest, StartsHalfTheSpanClampedAndSubmitsTheRoundedValue) {
    const struct {
        double min, max, start;
        const char* shown;
        double score;
    } cases[] = {
        {0, 10, 5, "您的选择: 5", 5},
        {0, 9, 4.5, "您的选择: 4", 5},
        {2, 10, 4, "您的选择: 4", 4},
        // (max − min) / 2 lies below the scale: held at its minimum.
        {6, 10, 6, "您的选择: 6", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.max);
        QList<models::NextQuizData> sent;
        chat::QuizSliderCard card(
            quizSlider(c.min, c.max), [&](const models::NextQuizData& d) { sent.append(d); },
            nullptr, nullptr);
        EXPECT_DOUBLE_EQ(card.value(), c.start);
        EXPECT_EQ(card.choiceText(), c.shown);
        card.actionBar()->buttons().last()->click();
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].score, c.score);
        EXPECT_EQ(sent[0].nodeId, 7);
        EXPECT_EQ(sent[0].dimId, "P");
        EXPECT_FALSE(sent[0].index);
    }
    chat::CardSliderController controller;
    chat::QuizSliderCard card(quizSlider(6, 10), {}, &controller, nullptr);
    EXPECT_DOUBLE_EQ(card.progress(), 0.5);
    card.dragTo(6.6);
    EXPECT_EQ(card.value(), 7);
    // A notification in the turn that built the card is meant for the card it replaces.
    controller.setValue(9, 0);
    EXPECT_EQ(card.value(), 7);
    QCoreApplication::processEvents();
    controller.setMaxMin(10, 6);  // 3: below the scale
    EXPECT_EQ(card.value(), 6);
    controller.setValue(20, 0);
    EXPECT_EQ(card.value(), 10);
    // The keyboard moves the slider too.
    card.show();
    card.slider()->setFocus();
    QTest::keyClick(card.slider(), Qt::Key_Left);
    EXPECT_LT(card.value(), 10);
}

TEST(SliderCardTest, OneValueOrARangeWithinTheScale) {
    QList<std::pair<int, int>> sent;
    const auto collect = [&](int a, int b) { sent.append({a, b}); };
    chat::SliderCard single(plainSlider(1, 3, 5, 10, 0, 0), collect, nullptr, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(single.value(), 5);
    EXPECT_EQ(single.input()->choiceText(), "您的选择: 5");
    single.actionBar()->buttons().last()->click();
    EXPECT_EQ(sent.last(), std::make_pair(5, -1));

    chat::CardSliderController controller;
    chat::SliderCard range(plainSlider(2, 0, 0, 100, 20, 60), collect, &controller, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(range.choiceText(), "您的选择: 20-60");
    range.actionBar()->buttons().last()->click();
    EXPECT_EQ(sent.last(), std::make_pair(20, 60));
    EXPECT_EQ(range.actionBar()->buttons().first()->text(), "上一步");

    // The controller resets a range to the scale's start, never below it.
    chat::SliderCard offset(plainSlider(2, 0, 10, 100, 20, 60), collect, &controller, nullptr);
    QCoreApplication::processEvents();
    controller.setValue(30, 10);
    EXPECT_EQ(offset.start(), 10);
    EXPECT_EQ(offset.end(), 10);
    EXPECT_EQ(offset.range()->start(), 10);
}

// Shown at its own height, as the card view shows a bottom card, the footer pinned over the
// body's lower end covers none of the slider, in either kind.
TEST(SliderCardTest, AtItsOwnHeightTheFooterLeavesTheSliderWhole) {
    for (const int type : {1, 2}) {
        SCOPED_TRACE(type);
        chat::SliderCard card(plainSlider(type, 3, 0, 12, 6, 8), {}, nullptr, nullptr);
        const int width = 1280;
        card.resize(width, card.hasHeightForWidth() ? card.heightForWidth(width)
                                                    : card.sizeHint().height());
        card.show();
        QCoreApplication::processEvents();
        QWidget* slider =
            type == 1 ? static_cast<QWidget*>(card.input()) : static_cast<QWidget*>(card.range());
        const QRect shown(slider->mapTo(&card, QPoint(0, 0)), slider->size());
        const QRect bar(card.actionBar()->mapTo(&card, QPoint(0, 0)), card.actionBar()->size());
        EXPECT_LE(shown.bottom(), bar.top())
            << "slider " << shown.bottom() << ", bar " << bar.top();
    }
}

TEST(CardSliderInputTest, SnapsAndLabelsValues) {
    const struct { double x, snapped; } snaps[] = {{5.1, 6}, {4.9, 4}, {9.2, 10}, {-3, 0}};
    for (const auto& s : snaps) {
        EXPECT_DOUBLE_EQ(chat::CardSliderInput::snap(s.x, 0, 10, 2.0), s.snapped) << s.x;
    }
    EXPECT_DOUBLE_EQ(chat::CardSliderInput::snap(5.1, 0, 10, std::nullopt), 5.1);
    EXPECT_EQ(chat::CardSliderInput::valueLabel(3.0), "3");
    EXPECT_EQ(chat::CardSliderInput::valueLabel(3.26), "3.3");

    QList<double> reported;
    chat::CardSliderInput input(
        {.value = 0, .min = 0, .max = 10, .step = 2.0, .onChanged = [&](double v) {
             reported.append(v);
         }});
    input.resize(400, 160);
    input.show();
    QWidget* pill = input.findChildren<QWidget*>().last();
    QTest::mouseClick(pill, Qt::LeftButton, {}, QPoint(pill->width() - 16, pill->height() / 2));
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_EQ(reported.last(), 10);
}

}  // namespace
