// The player control over a queue with a scripted player: which buttons each state enables,
// play from paused resumes without setting the source again, the player's reports, seeking only
// with a known length, and the time text.
#include "framework/widgets/audio/audio_player_widget.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QSlider>

#include "framework/widgets/audio/audio_play_queue.h"
#include "support/fake_audio_backends.h"
#include "support/print_to.h"

namespace {

using framework::AudioPlayerWidget;
using State = framework::AudioPlayerBackend::State;

class AudioPlayerWidgetTest : public ::testing::Test {
protected:
    AudioPlayerWidgetTest() {
        auto fake = std::make_unique<testing_support::FakeAudioPlayer>();
        player = fake.get();
        queue = std::make_unique<framework::AudioPlayQueue>(std::move(fake));
        queue->initialize();
    }
    QString enabled(const AudioPlayerWidget& w) const {
        return QString::fromLatin1("%1%2%3")
            .arg(w.playButton()->isEnabled() ? 'P' : '-')
            .arg(w.pauseButton()->isEnabled() ? 'A' : '-')
            .arg(w.stopButton()->isEnabled() ? 'S' : '-');
    }

    testing_support::FakeAudioPlayer* player = nullptr;
    std::unique_ptr<framework::AudioPlayQueue> queue;
};

TEST_F(AudioPlayerWidgetTest, ButtonsFollowTheStateAndPauseResumes) {
    queue->setSourceUrl(QStringLiteral("https://127.0.0.1:9/a.wav"));
    AudioPlayerWidget widget(*queue);
    QCoreApplication::processEvents();
    EXPECT_EQ(enabled(widget), "P--");
    player->calls.clear();

    widget.playButton()->click();
    EXPECT_EQ(player->calls, QStringList({"url https://127.0.0.1:9/a.wav", "resume"}));
    EXPECT_EQ(enabled(widget), "-AS");
    widget.pauseButton()->click();
    EXPECT_EQ(enabled(widget), "P-S");
    player->calls.clear();
    widget.playButton()->click();
    EXPECT_EQ(player->calls, QStringList({"resume"}));  // from paused: no restart at 0

    player->report(State::paused);  // the player's own report wins
    EXPECT_EQ(enabled(widget), "P-S");
    player->reportPosition(4000);
    player->reportCompleted();
    EXPECT_EQ(widget.playerState(), State::stopped);
    EXPECT_EQ(widget.position(), 0);
    EXPECT_EQ(enabled(widget), "P--");
}

TEST_F(AudioPlayerWidgetTest, SeeksOnlyWithAKnownLengthAndShowsTheTime) {
    AudioPlayerWidget widget(*queue);
    QCoreApplication::processEvents();  // the fake answers 1,500 ms to the length query
    player->reportDuration(0);
    player->calls.clear();
    widget.seekTo(0.5);
    EXPECT_TRUE(player->calls.isEmpty());

    player->reportDuration(83'500);
    widget.seekTo(0.5);
    EXPECT_EQ(player->calls, QStringList({"seek 41750"}));
    player->reportPosition(20'000);
    EXPECT_EQ(widget.shownTime(), "0:00:20 / 0:01:23");
    EXPECT_EQ(widget.slider()->value(), 240);

    const struct {
        std::optional<qint64> position, duration;
        double value;
    } cases[] = {{0, 1000, 0},           {1000, 1000, 0},  {1200, 1000, 0}, {std::nullopt, 1000, 0},
                 {250, std::nullopt, 0}, {250, 1000, 0.25}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(AudioPlayerWidget::sliderValue(c.position, c.duration), c.value);
    }
    EXPECT_EQ(AudioPlayerWidget::timeText(3'725'000), "1:02:05");
}

}  // namespace
