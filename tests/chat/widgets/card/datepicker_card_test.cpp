// The date question: the value by date type, what picking keeps of the current value, a closed
// picker, and the answer the registry's card sends.
#include "chat/widgets/card/datepicker_card.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include "chat/widgets/card/card_registry.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_date_input.h"
#include "framework/core/clock.h"
#include "support/print_to.h"

namespace {

using chat::DatepickerCard;
using framework::Json;

Json dateFrame(qint64 dateType) {
    return {{"author", {{"id", -1}}},
            {"id", "d"},
            {"type", 206},
            {"returnable", true},
            {"nodeId", 12},
            {"content", ""},
            {"info",
             {{"dateType", dateType},
              {"showType", 0},
              {"key", "k"},
              {"text", "出生日期"},
              {"nodeId", 12},
              {"nodeType", 204}}}};
}

const QDateTime kCreated(QDate(2024, 5, 1), QTime(10, 15, 42, 123));

class DatepickerCardTest : public ::testing::Test {
protected:
    void SetUp() override { framework::Clock::setFixed(kCreated); }
    void TearDown() override { framework::Clock::setFixed(std::nullopt); }

    // A picker answering `answer` at once and remembering what it was asked.
    DatepickerCard::Picker picker(std::optional<QDateTime> answer) {
        return [this, answer](QWidget*, qint64 type,
                              QDateTime current) -> QCoro::Task<std::optional<QDateTime>> {
            askedType = type;
            askedWith = current;
            ++opened;
            co_return answer;
        };
    }

    qint64 askedType = 0;
    QDateTime askedWith;
    int opened = 0;
};

TEST_F(DatepickerCardTest, ShowsTheCreationMomentByDateTypeAndConfirmsIt) {
    const struct {
        qint64 type;
        const char* shown;
        const char* button;
    } cases[] = {{1, "2024-05-01 10:15", "选择时间"},
                 {2, "2024-05-01", "选择日期"},
                 {3, "10:15", "选择时间"},
                 {7, "2024-05-01 10:15", "选择时间"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        QString sentText;
        qint64 sentMillis = 0;
        DatepickerCard card(
            models::DatepickerMessage::fromJson(dateFrame(c.type)),
            [&](const QString& text, qint64 millis) {
                sentText = text;
                sentMillis = millis;
            },
            nullptr, picker(QDateTime(QDate(2030, 1, 1), QTime(1, 1))));
        EXPECT_EQ(card.dateInput()->choiceText(), "您的选择: ");
        QCoreApplication::processEvents();
        EXPECT_EQ(card.dateInput()->choiceText(), QStringLiteral("您的选择: ") + c.shown);
        EXPECT_EQ(card.dateInput()->pickButton()->text(), c.button);
        card.actionBar()->buttons().last()->click();  // "确认" is drawn last
        EXPECT_EQ(sentText, c.shown);
        EXPECT_EQ(sentMillis, kCreated.toMSecsSinceEpoch());
    }
}

TEST_F(DatepickerCardTest, PickingKeepsWhatTheTypeDoesNotAskFor) {
    const QDateTime picked(QDate(2023, 2, 3), QTime(8, 30, 0, 0));
    const struct {
        qint64 type;
        QDateTime expected;
        const char* shown;
    } cases[] = {
        {1, QDateTime(QDate(2023, 2, 3), QTime(8, 30, 42, 123)), "2023-02-03 08:30"},
        {2, picked, "2023-02-03"},
        {3, QDateTime(QDate(2024, 5, 1), QTime(8, 30, 42, 123)), "08:30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        opened = 0;
        DatepickerCard card(models::DatepickerMessage::fromJson(dateFrame(c.type)), {}, nullptr,
                            picker(picked));
        QCoreApplication::processEvents();
        card.dateInput()->pickButton()->click();
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(askedType, c.type);
        EXPECT_EQ(askedWith, kCreated);
        EXPECT_EQ(card.millis(), c.expected.toMSecsSinceEpoch());
        EXPECT_EQ(card.shownText(), c.shown);
    }
}

TEST_F(DatepickerCardTest, AClosedPickerOrAnUnknownTypeChangesNothing) {
    DatepickerCard closed(models::DatepickerMessage::fromJson(dateFrame(2)), {}, nullptr,
                          picker(std::nullopt));
    QCoreApplication::processEvents();
    closed.pick();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed.millis(), kCreated.toMSecsSinceEpoch());
    EXPECT_EQ(closed.shownText(), "2024-05-01");

    DatepickerCard unknown(models::DatepickerMessage::fromJson(dateFrame(9)), {}, nullptr,
                           picker(QDateTime(QDate(2030, 1, 1), QTime(1, 1))));
    QCoreApplication::processEvents();
    unknown.pick();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(unknown.millis(), kCreated.toMSecsSinceEpoch());
}

// Shown at its own height, as the card view shows a bottom card, the footer pinned over the
// body's lower end covers none of the date input: the whole button takes a press.
TEST_F(DatepickerCardTest, AtItsOwnHeightTheFooterLeavesTheButtonWhole) {
    DatepickerCard card(models::DatepickerMessage::fromJson(dateFrame(2)), {}, nullptr,
                        picker(std::nullopt));
    const int width = 1280;
    card.resize(width,
                card.hasHeightForWidth() ? card.heightForWidth(width) : card.sizeHint().height());
    card.show();
    QCoreApplication::processEvents();
    QPushButton* pick = card.dateInput()->pickButton();
    const QRect button(pick->mapTo(&card, QPoint(0, 0)), pick->size());
    const QRect bar(card.actionBar()->mapTo(&card, QPoint(0, 0)), card.actionBar()->size());
    EXPECT_LE(button.bottom(), bar.top()) << "button " << button.bottom() << ", bar " << bar.top();
}

TEST_F(DatepickerCardTest, TheRegistryCardAnswersDatePickerWithTheMillisAndTheNode) {
    chat::CardBuildContext context;
    context.payload = dateFrame(2);
    context.message = models::MessageBody::fromJson(context.payload);
    QStringList sent;
    qint64 sentNode = 0;
    context.callbacks.submit = [&](const QString& type, const QString& text, const QString& data,
                                   qint64 node) {
        sent = {type, text, data};
        sentNode = node;
    };
    const chat::CardRenderResult result = chat::CardRegistry::instance().build(206, context);
    std::unique_ptr<QWidget> owned(result.card);
    auto* card = qobject_cast<DatepickerCard*>(result.card);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(result.presentation, chat::CardPresentationSpec::compact());
    EXPECT_EQ(card->actionBar()->buttons().size(), 2);  // "上一步" and "确认"
    QCoreApplication::processEvents();
    card->actionBar()->buttons().last()->click();
    EXPECT_EQ(sent, QStringList({"date_picker", "2024-05-01",
                                 QString::number(kCreated.toMSecsSinceEpoch())}));
    EXPECT_EQ(sentNode, 12);
}

}  // namespace
