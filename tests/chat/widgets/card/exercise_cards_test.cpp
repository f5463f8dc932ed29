// The arithmetic drill and the resting card: their clocks, judging, marks and footers, the
// drill's bar colours, and the registry building every exercise card.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "chat/support/chat_gateway_test.h"
#include "chat/widgets/card/arithmetic_card.h"
#include "chat/widgets/card/card_registry.h"
#include "chat/widgets/card/matrix_card.h"
#include "chat/widgets/card/resting_card.h"
#include "chat/widgets/card/sub_widgets/arithmetic_process_indicator.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/text_input_card.h"
#include "framework/constants/app_colors.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/theme/app_theme.h"
#include "models/messages/message_types.h"
#include "support/shown_dialog.h"

namespace {

using chat::ArithmeticCard;
using chat::RestingCard;

models::ArithmeticMessage drill(qint64 op, qint64 questions, qint64 seconds, qint64 per,
                                qint64 left = 6, qint64 right = 3) {
    models::ArithmeticMessage message;
    message.nodeId = 12;
    message.info.left = {left, left};
    message.info.right = {right, right};
    message.info.operatorType = op;
    message.info.totalTimer = questions;
    message.info.totalSeconds = seconds;
    message.info.perSeconds = per;
    return message;
}

framework::ConfirmDialog* openConfirm() {
    return testing_support::shownDialog<framework::ConfirmDialog>();
}

class ExerciseCardsTest : public chat_testing::ChatGatewayTest {
protected:
    std::unique_ptr<ArithmeticCard> makeDrill(models::ArithmeticMessage message) {
        auto card = std::make_unique<ArithmeticCard>(
            std::move(message), [this] { ++nexts; }, mgr, nullptr);
        card->resize(1000, 700);
        card->show();
        QTest::qWait(1);  // the first frame's reset
        return card;
    }
    QStringList marks() const {
        QStringList out;
        for (const auto& mark : mgr->marks())
            out.append(mark.text + (mark.value.is_string() && !mark.value.get<std::string>().empty()
                                        ? QStringLiteral("=") +
                                              QString::fromStdString(mark.value.get<std::string>())
                                        : QString()));
        return out;
    }
    int nexts = 0;
};

TEST_F(ExerciseCardsTest, TheDrillJudgesAtTheNextTickAndEndsAfterItsQuestions) {
    auto card = makeDrill(drill(4, 5, 60, 10));
    EXPECT_EQ(card->statusText(), QStringLiteral("剩余：? 秒"));
    card->pressKey(QStringLiteral("2"));  // before the start
    EXPECT_TRUE(card->answerText().isEmpty());
    card->start();
    EXPECT_TRUE(card->timerRunning());
    for (int i = 0; i < 9; ++i) card->pressKey(QString::number(i + 1));
    EXPECT_EQ(card->answerText(), QStringLiteral("12345678"));
    card->pressKey(QStringLiteral("回退"));
    EXPECT_EQ(card->answerText(), QStringLiteral("1234567"));
    card->pressKey(QStringLiteral("清空"));
    EXPECT_TRUE(card->answerText().isEmpty());

    for (int i = 0; i < 5; ++i) {
        card->pressKey(QStringLiteral("2"));  // 6 ÷ 3
        card->tick();
    }
    EXPECT_TRUE(card->finished());
    EXPECT_FALSE(card->timerRunning());
    EXPECT_EQ(card->correctCount(), 5);
    EXPECT_EQ(card->statusText(), QStringLiteral("已结束"));
    EXPECT_EQ(card->totalRemaining(), 0);
    EXPECT_DOUBLE_EQ(card->progressFraction(), 1.0);
    const QStringList recorded = marks();
    EXPECT_EQ(recorded.first(), QStringLiteral("init arithmetic"));
    EXPECT_EQ(recorded.mid(1, 3), QStringList({"choose=2", "right=2", "result=1:0"}));
    EXPECT_EQ(recorded.last(), QStringLiteral("result=5:0"));
}

TEST_F(ExerciseCardsTest, UnansweredAndUnanswerableQuestionsCountAsWrongOnTime) {
    struct Case {
        const char* name;
        models::ArithmeticMessage message;
        const char* typed;
    };
    const Case cases[] = {
        {"nothing typed", drill(1, 10, 30, 10), ""},
        {"no whole quotient", drill(4, 10, 30, 10, 7, 2), "3"},
        {"division by zero", drill(4, 10, 30, 10, 7, 0), "0"},
        {"negative result", drill(2, 10, 30, 10, 1, 5), "4"},
    };
    for (const Case& c : cases) {
        auto card = makeDrill(c.message);
        card->start();
        for (int second = 1; second <= 30; ++second) {
            card->pressKey(QString::fromLatin1(c.typed));
            card->tick();
            if (second == 7) {
                EXPECT_EQ(card->questionRemaining(), 3) << c.name;
            }
            if (second % 10 == 0) {
                EXPECT_EQ(card->wrongCount(), second / 10) << c.name;
            }
            card->pressKey(QStringLiteral("清空"));
        }
        EXPECT_TRUE(card->finished()) << c.name;
        EXPECT_EQ(card->correctCount(), 0) << c.name;
        EXPECT_EQ(card->answeredCount(), 3) << c.name;
    }

    // No questions at all: the progress stays empty and the first tick ends the drill.
    auto empty = makeDrill(drill(1, 0, 60, 10));
    EXPECT_DOUBLE_EQ(empty->progressFraction(), 0);
    empty->start();
    empty->tick();
    EXPECT_TRUE(empty->finished());
}

TEST_F(ExerciseCardsTest, RestartAndNextAskFirstAndBackGoesOutBeforeTheStart) {
    connectVerified();
    auto message = drill(1, 5, 60, 10);
    message.returnable = true;
    auto card = makeDrill(message);
    card->back();
    ASSERT_TRUE(waitForFrame(11121, 1));
    EXPECT_EQ(body(framesWithCmd(11121).last())["type"], "trigger_back");
    EXPECT_EQ(body(framesWithCmd(11121).last())["data"], "12");

    card->start();
    card->pressKey(QStringLiteral("9"));
    card->tick();
    card->restart();
    framework::ConfirmDialog* dialog = nullptr;
    ASSERT_TRUE(testing_support::waitUntil([&] { return (dialog = openConfirm()) != nullptr; }));
    EXPECT_EQ(dialog->messageLabel()->text(), QStringLiteral("是否重新开始？"));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return card->wrongCount() == 0 && card->totalRemaining() == 60; }));
    EXPECT_TRUE(card->timerRunning());

    card->next();
    ASSERT_TRUE(testing_support::waitUntil([&] { return (dialog = openConfirm()) != nullptr; }));
    EXPECT_EQ(dialog->messageLabel()->text(), QStringLiteral("是否进入下一步？"));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(testing_support::waitUntil([&] { return nexts == 1; }));
}

TEST_F(ExerciseCardsTest, TheDrillStandsStillWhileItAsks) {
    struct Case {
        const char* name;
        void (ArithmeticCard::*ask)();
    };
    for (const Case& c :
         {Case{"restart", &ArithmeticCard::restart}, Case{"next", &ArithmeticCard::next}}) {
        SCOPED_TRACE(c.name);
        auto card = makeDrill(drill(1, 5, 60, 10));
        card->start();
        card->tick();
        (card.get()->*c.ask)();
        framework::ConfirmDialog* dialog = nullptr;
        ASSERT_TRUE(
            testing_support::waitUntil([&] { return (dialog = openConfirm()) != nullptr; }));
        EXPECT_FALSE(card->timerRunning()) << "the tally counts behind its own question";
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        EXPECT_TRUE(testing_support::waitUntil([&] { return card->timerRunning(); }));
        EXPECT_EQ(card->questionRemaining(), 9);
        EXPECT_EQ(nexts, 0);
    }

    // An ended drill stays ended after a cancelled question.
    auto ended = makeDrill(drill(1, 1, 60, 10));
    ended->start();
    ended->pressKey(QStringLiteral("9"));
    ended->tick();
    ASSERT_TRUE(ended->finished());
    ended->next();
    framework::ConfirmDialog* dialog = nullptr;
    ASSERT_TRUE(testing_support::waitUntil([&] { return (dialog = openConfirm()) != nullptr; }));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(testing_support::waitUntil([&] { return openConfirm() == nullptr; }));
    EXPECT_FALSE(ended->timerRunning());
}

// "开始" and a confirmed "重新开始" pressed from the keyboard give the new footer the keyboard,
// at the pressed button's place.
TEST_F(ExerciseCardsTest, TheDrillsNewFooterKeepsTheKeyboard) {
    auto card = makeDrill(drill(1, 5, 60, 10));
    card->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(card.get()));
    const auto footerButton = [&](const QString& text) -> chat::CardActionButton* {
        QCoreApplication::processEvents();  // the new bar shown
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (auto* button : card->findChildren<chat::CardActionButton*>()) {
            if (button->text() == text) return button;
        }
        return nullptr;
    };
    chat::CardActionButton* start = footerButton(QStringLiteral("开始"));
    ASSERT_NE(start, nullptr);
    start->setFocus(Qt::TabFocusReason);
    QTest::keyClick(start, Qt::Key_Space);
    ASSERT_TRUE(card->timerRunning());
    chat::CardActionButton* restart = footerButton(QStringLiteral("重新开始"));
    ASSERT_NE(restart, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), restart);

    card->tick();
    QTest::keyClick(restart, Qt::Key_Space);
    framework::ConfirmDialog* dialog = nullptr;
    ASSERT_TRUE(testing_support::waitUntil([&] { return (dialog = openConfirm()) != nullptr; }));
    QTest::keyClick(dialog->confirmButton(), Qt::Key_Space);
    ASSERT_TRUE(testing_support::waitUntil([&] { return card->totalRemaining() == 60; }));
    ASSERT_TRUE(testing_support::waitUntil([&] { return openConfirm() == nullptr; }));
    EXPECT_EQ(QApplication::focusWidget(), footerButton(QStringLiteral("重新开始")));
}

TEST(ArithmeticProcessIndicatorTest, TheBarColourFollowsTheShare) {
    const auto& kit = framework::AppTheme::tokens().kit;
    EXPECT_EQ(chat::ArithmeticProcessIndicatorWidget::getColorByPercent(0.5),
              framework::AppColors::mainColor());
    EXPECT_EQ(chat::ArithmeticProcessIndicatorWidget::getColorByPercent(0.6), kit.orange);
    EXPECT_EQ(chat::ArithmeticProcessIndicatorWidget::getColorByPercent(0.8), kit.red);
}

TEST_F(ExerciseCardsTest, TheRestCountsDownAndAsksBeforeEndingEarly) {
    models::RestingMessage message;
    message.nodeId = 30;
    message.info.seconds = 60;
    auto card = std::make_unique<RestingCard>(
        message, [this] { ++nexts; }, mgr);
    card->show();
    QTest::qWait(1);
    EXPECT_TRUE(card->timerRunning());
    EXPECT_EQ(card->timeString(), QStringLiteral("01:00"));
    for (int i = 0; i < 5; ++i) card->tick();
    card->next();
    framework::ConfirmDialog* dialog = nullptr;
    ASSERT_TRUE(testing_support::waitUntil([&] { return (dialog = openConfirm()) != nullptr; }));
    EXPECT_EQ(dialog->messageLabel()->text(), QStringLiteral("还剩 00:55，确定要结束吗？"));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(testing_support::waitUntil([&] { return nexts == 1; }));
    EXPECT_FALSE(card->timerRunning());

    // Ten seconds or less: at once; the countdown stops at 00:00.
    message.info.seconds = 10;
    auto shortRest = std::make_unique<RestingCard>(
        message, [this] { ++nexts; }, mgr);
    QTest::qWait(1);
    shortRest->next();
    EXPECT_EQ(nexts, 2);
    for (int i = 0; i < 12; ++i) shortRest->tick();
    EXPECT_FALSE(shortRest->timerRunning());
    shortRest.reset();
    card.reset();
    EXPECT_TRUE(mgr->marks().first().text == QStringLiteral("init resting"));
    EXPECT_EQ(mgr->marks().last().text, QStringLiteral("dispose resting"));
}

TEST(ExerciseCardBuildersTest, TheRegistryBuildsEachExerciseCard) {
    struct Case {
        qint64 type;
        framework::Json payload;
    };
    models::RestingMessage rest;
    rest.info.seconds = 10;
    const Case cases[] = {{144, rest.toJson()}, {221, drill(1, 5, 60, 10).toJson()}};
    for (const Case& c : cases) {
        chat::CardBuildContext context;
        context.payload = c.payload;
        const auto decoder = models::messageDecoder(c.type);
        ASSERT_TRUE(decoder) << c.type;
        try {
            context.message = decoder(c.payload);
        } catch (const std::exception& error) {
            ADD_FAILURE() << c.type << " " << error.what();
            continue;
        }
        const auto result = chat::CardRegistry::instance().build(c.type, context);
        std::unique_ptr<QWidget> card(result.card);
        EXPECT_FALSE(result.placeholder) << c.type;
        if (c.type == 144) {
            EXPECT_NE(qobject_cast<RestingCard*>(card.get()), nullptr);
        } else {
            EXPECT_NE(qobject_cast<ArithmeticCard*>(card.get()), nullptr);
        }
    }
}

}  // namespace
