// Which card that follows an answer sends it again: only the card answered, come back over a
// newer gateway connection, and only once on that connection.
#include "chat/manager/unconfirmed_answer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using chat::UnconfirmedAnswer;
using AnsweredCard = UnconfirmedAnswer::Card;

constexpr AnsweredCard kAnsweredCard{211, 2};

struct CardArrival {
    AnsweredCard card;
    quint64 connection;
    bool sendsAgain;
};

struct FollowCase {
    const char* name;
    AnsweredCard answered;
    QString type;
    std::vector<CardArrival> arrivals;  // after the answer went out on connection 1
};

class UnconfirmedAnswerFollowTest : public testing::TestWithParam<FollowCase> {};

TEST_P(UnconfirmedAnswerFollowTest, SendsAgainOnlyWhereTheAnswerWasLost) {
    const FollowCase& c = GetParam();
    UnconfirmedAnswer answer;
    EXPECT_FALSE(answer.cardArrived(c.answered, 1));
    answer.sent({c.type, QStringLiteral("一般"), QStringLiteral("{}"), 2, -1}, 1);
    int step = 0;
    for (const CardArrival& arrival : c.arrivals) {
        const auto again = answer.cardArrived(arrival.card, arrival.connection);
        EXPECT_EQ(again.has_value(), arrival.sendsAgain) << "arrival " << step;
        if (again) {
            EXPECT_EQ(again->type, c.type);
        }
        ++step;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cards, UnconfirmedAnswerFollowTest,
    testing::Values(
        FollowCase{"TheNextCardConfirmsIt", kAnsweredCard, "next_ques", {{{212, 3}, 1, false}}},
        // The server had it and its next card was lost with the connection.
        FollowCase{"ANewCardOnANewConnectionConfirmsIt",
                   kAnsweredCard,
                   "next_ques",
                   {{{212, 3}, 2, false}, {kAnsweredCard, 3, false}}},
        // The server answered it with the same card: refused or not moved on.
        FollowCase{"TheSameCardOnTheSameConnectionIsTheServersReply",
                   kAnsweredCard,
                   "submit_cancel",
                   {{kAnsweredCard, 1, false}, {kAnsweredCard, 2, false}}},
        FollowCase{"TheSameCardOnANewerConnectionSendsItOncePerConnection",
                   kAnsweredCard,
                   "next_ques",
                   {{kAnsweredCard, 2, true}, {kAnsweredCard, 2, false}}},
        FollowCase{"ItGoesAgainOnEachNewConnectionUntilAnswered",
                   kAnsweredCard,
                   "trigger_back",
                   {{kAnsweredCard, 2, true}, {kAnsweredCard, 3, true}, {{400, 1}, 3, false}}},
        FollowCase{
            "ACardNamingNoNodeKeepsNoAnswer", {400, -1}, "trigger_next", {{{400, -1}, 2, false}}},
        FollowCase{
            "ARefreshIsNoAnswer", kAnsweredCard, "trigger_refresh", {{kAnsweredCard, 2, false}}},
        FollowCase{"AnUploadsPiecesAndCloseAreNoAnswer",
                   kAnsweredCard,
                   "upload_stop",
                   {{kAnsweredCard, 2, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnconfirmedAnswerTest, ARefreshOrAStreamPieceKeepsTheAnswerBeforeIt) {
    UnconfirmedAnswer answer;
    answer.cardArrived(kAnsweredCard, 1);
    answer.sent({"next_ques", "一般", "{}", 2, 7}, 1);
    answer.sent({"trigger_refresh", "", "", -1, -1}, 1);
    answer.sent({"speech_stream", "", "[1]", -1, -1}, 1);
    EXPECT_FALSE(answer.lostBefore(1));
    const auto lost = answer.lostBefore(2);
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->type, "next_ques");
    EXPECT_EQ(lost->chatId, 7);
    const auto again = answer.cardArrived(kAnsweredCard, 2);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->text, "一般");
    EXPECT_FALSE(answer.lostBefore(2)) << "counts as sent on the new connection";

    answer.forget();
    EXPECT_FALSE(answer.lostBefore(3));
    EXPECT_FALSE(answer.cardArrived(kAnsweredCard, 3));
}

}  // namespace
