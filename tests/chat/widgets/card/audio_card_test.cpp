// The audio card over a queue with a scripted player: showing it stops the queue and sets the
// source, the footer reports options by display text, the cover turns only while the queue
// plays, and going away stops the queue.
#include "chat/widgets/card/audio_card.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "framework/widgets/audio/audio_play_queue.h"
#include "framework/widgets/audio/audio_player_widget.h"
#include "support/fake_audio_backends.h"
#include "support/print_to.h"

namespace {

using framework::Json;

models::AudioInfoMessage audioMessage(const char* img, Json options) {
    return models::AudioInfoMessage::fromJson({{"author", {{"id", -1}}},
                                               {"id", "a"},
                                               {"type", 2},
                                               {"mode", 0},
                                               {"nodeId", 5},
                                               {"returnable", false},
                                               {"info",
                                                {{"text", "冥想引导"},
                                                 {"img", img},
                                                 {"url", "https://127.0.0.1:9/tone.wav"},
                                                 {"audioType", 1},
                                                 {"contentId", 1},
                                                 {"nodeId", 5},
                                                 {"nodeType", 106},
                                                 {"options", options}}}});
}

class AudioCardTest : public ::testing::Test {
protected:
    AudioCardTest() {
        auto fake = std::make_unique<testing_support::FakeAudioPlayer>();
        player = fake.get();
        queue = std::make_unique<framework::AudioPlayQueue>(std::move(fake));
        queue->initialize();
    }
    testing_support::FakeAudioPlayer* player = nullptr;
    std::unique_ptr<framework::AudioPlayQueue> queue;
};

TEST_F(AudioCardTest, StopsTheQueueSetsTheSourceAndTurnsWhilePlaying) {
    QList<std::tuple<QString, int, bool>> pressed;
    {
        chat::AudioCard card(
            audioMessage("https://127.0.0.1:9/cover.png", {{{"text", ""}}, {{"text", "听完了"}}}),
            180,
            [&](const QString& text, int index, bool flag) {
                pressed.append({text, index, flag});
            },
            *queue);
        EXPECT_EQ(player->calls, QStringList({"stop", "url https://127.0.0.1:9/tone.wav"}));
        ASSERT_NE(card.cover(), nullptr);
        EXPECT_FALSE(card.cover()->isTurning());

        card.player()->playButton()->click();
        EXPECT_TRUE(card.cover()->isTurning());
        card.player()->stopButton()->click();
        EXPECT_FALSE(card.cover()->isTurning());

        ASSERT_NE(card.actionBar(), nullptr);
        card.actionBar()->buttons()[0]->click();
        EXPECT_EQ(pressed, (QList<std::tuple<QString, int, bool>>{{"继续", 0, true}}));
        player->calls.clear();
    }
    EXPECT_EQ(player->calls, QStringList({"stop"}));
}

TEST_F(AudioCardTest, WithoutCoverOrOptionsNothingTurnsAndThereIsNoFooter) {
    chat::AudioCard card(audioMessage("", Json::array()), 180, {}, *queue);
    EXPECT_EQ(card.cover(), nullptr);
    EXPECT_EQ(card.actionBar(), nullptr);
    card.player()->playButton()->click();  // nothing to turn
}

}  // namespace
