#include "framework/widgets/audio/audio_play_queue.h"

#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QMediaDevices>

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "support/fake_audio_backends.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::Application;
using framework::AudioPlay;
using framework::AudioPlayQueue;
using PlayState = framework::AudioPlayerBackend::State;

// A queue over a fake player, with the audio events it raised as "event path".
class AudioPlayQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto fake = std::make_unique<testing_support::FakeAudioPlayer>();
        player = fake.get();
        queue = std::make_unique<AudioPlayQueue>(std::move(fake));
        queue->initialize();
        for (const char* name : {"audioPlay", "audioStop"}) {
            const QString event = QString::fromLatin1(name);
            _handles.append({event, Application::on(
                                        event,
                                        [this, event](const QVariant& v) {
                                            events << event + " " + v.value<AudioPlay>().path;
                                        },
                                        true)});
        }
        _handles.append({QStringLiteral("audioPlaying"),
                         Application::on(
                             framework::EventType::audioPlaying,
                             [this](const QVariant& v) {
                                 durations << testing_support::runTask(
                                                  v.value<framework::AudioDurationQuery>()())
                                                  .value_or(-1);
                             },
                             true)});
    }
    void TearDown() override {
        for (const auto& [name, handle] : _handles) Application::off(name, handle);
    }

    testing_support::FakeAudioPlayer* player = nullptr;
    std::unique_ptr<AudioPlayQueue> queue;
    QStringList events;
    QList<qint64> durations;

private:
    QList<std::pair<QString, framework::EventBus::Handle>> _handles;
};

TEST_F(AudioPlayQueueTest, AddPlaysAtOnceThenQueuesBehindThePlayingItem) {
    queue->add({"a.m4a"});
    EXPECT_EQ(events, QStringList{"audioPlay a.m4a"});
    EXPECT_EQ(player->calls, QStringList{"play a.m4a"});
    player->report(PlayState::playing);
    EXPECT_EQ(durations, QList<qint64>{1500});
    queue->add({"b.m4a"});
    EXPECT_EQ(player->calls.size(), 1);  // no interruption
    EXPECT_EQ(queue->current().path, QStringLiteral("a.m4a"));

    player->report(PlayState::completed);
    EXPECT_EQ(queue->current().path, QStringLiteral("b.m4a"));
    EXPECT_EQ(player->calls.last(), QStringLiteral("play b.m4a"));
    player->report(PlayState::completed);
    EXPECT_EQ(events.last(), QStringLiteral("audioStop b.m4a"));
    EXPECT_EQ(queue->queueState, PlayState::stopped);

    // Exhausted: the next item plays at once.
    queue->add({"c.m4a"});
    EXPECT_EQ(queue->current().path, QStringLiteral("c.m4a"));
    EXPECT_EQ(events.last(), QStringLiteral("audioPlay c.m4a"));
    EXPECT_EQ(queue->items.size(), 3);
}

TEST_F(AudioPlayQueueTest, PauseResumeAndStopAnnounceAndStopAllEmptiesTheList) {
    queue->add({"a.m4a"});
    queue->pause();
    EXPECT_EQ(queue->queueState, PlayState::paused);
    // A paused queue keeps its place; the new item waits.
    queue->add({"b.m4a"});
    EXPECT_EQ(queue->current().path, QStringLiteral("a.m4a"));
    queue->resume();
    EXPECT_EQ(player->calls, (QStringList{"play a.m4a", "pause", "resume"}));
    events.clear();
    queue->stop();
    player->report(PlayState::stopped);
    EXPECT_EQ(events, (QStringList{"audioStop a.m4a", "audioStop a.m4a"}));

    queue->stop(true);
    EXPECT_TRUE(queue->isEmpty());
    EXPECT_EQ(queue->current(), AudioPlay{});
    queue->add({"d.m4a"});
    EXPECT_EQ(player->calls.last(), QStringLiteral("play d.m4a"));
}

TEST_F(AudioPlayQueueTest, WithoutAutoPlayAnItemOnlyWaitsAndSourcesLeaveTheQueueAlone) {
    queue->add({"a.m4a"}, false);
    EXPECT_TRUE(player->calls.isEmpty());
    EXPECT_TRUE(events.isEmpty());
    queue->setSourceUrl("https://127.0.0.1/x.m4a");
    queue->setSourceDeviceFile("/tmp/y.m4a");
    EXPECT_EQ(queue->items.size(), 1);
    queue->dispose();
    EXPECT_EQ(player->calls,
              (QStringList{"url https://127.0.0.1/x.m4a", "file /tmp/y.m4a", "release"}));
    player->report(PlayState::playing);
    EXPECT_TRUE(durations.isEmpty());  // no longer subscribed
}

}  // namespace

namespace {

TEST(PlatformAudioBackendsTest, TheRecorderTakesAnExistingMicrophoneAsPermission) {
    auto recorder = framework::createAudioRecorderBackend();
    EXPECT_EQ(testing_support::runTask(recorder->hasPermission()),
              !recorder->inputDevices().isEmpty());
    testing_support::runTask(recorder->isEncoderSupported());
    // Without a sound output an item ends at once, so the queue announces its stop.
    if (!QMediaDevices::audioOutputs().isEmpty()) GTEST_SKIP() << "a sound output exists";
    AudioPlayQueue queue(framework::createAudioPlayerBackend());
    queue.initialize();
    QStringList stops;
    const auto handle = Application::on(
        framework::EventType::audioStop,
        [&](const QVariant& v) { stops << v.value<AudioPlay>().path; }, true);
    queue.add({"a.m4a"});
    EXPECT_TRUE(testing_support::waitUntil([&] { return !stops.isEmpty(); }));
    Application::off(framework::EventType::audioStop, handle);
    EXPECT_EQ(stops, QStringList{"a.m4a"});
}

}  // namespace
