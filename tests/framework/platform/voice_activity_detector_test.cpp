// The voice-activity detector: the decision rule over frame probabilities (hysteresis between
// the thresholds, misfires, redemption), and real audio: speech spoken by espeak-ng, silence and
// noise made here, fed in chunks that cut across frames.
#include "framework/platform/voice_activity_detector.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>
#include <QtEndian>
#include <cmath>
#include <random>

#include "support/print_to.h"
#include "support/spoken_audio.h"

namespace {

using testing_support::silencePcm16k;
using testing_support::spokenPcm16k;

using framework::VoiceActivityDetector;

// The events of one detector, in order.
struct EventLog {
    explicit EventLog(VoiceActivityDetector& vad) {
        QObject::connect(&vad, &VoiceActivityDetector::speechStart, [this] { events << "start"; });
        QObject::connect(&vad, &VoiceActivityDetector::realSpeechStart,
                         [this] { events << "real"; });
        QObject::connect(&vad, &VoiceActivityDetector::speechEnd, [this] { events << "end"; });
        QObject::connect(&vad, &VoiceActivityDetector::misfire, [this] { events << "misfire"; });
    }
    QStringList events;
};

QList<double> repeated(double p, int n) { return QList<double>(n, p); }

TEST(VoiceActivityDetectorTest, DecidesByThresholdsWithHysteresis) {
    const struct {
        const char* what;
        QList<double> frames;
        QStringList events;
        bool speaking;
    } cases[] = {
        {"silence", repeated(0.1, 20), {}, false},
        {"a short burst misfires",
         QList<double>{0.9, 0.6} + repeated(0.1, 8),
         {"start", "misfire"},
         false},
        {"speech ends after eight quiet frames",
         repeated(0.8, 3) + repeated(0.2, 8),
         {"start", "real", "end"},
         false},
        {"seven quiet frames are not enough",
         repeated(0.8, 3) + repeated(0.2, 7),
         {"start", "real"},
         true},
        // Between the thresholds the count neither grows nor resets.
        {"hysteresis",
         repeated(0.8, 3) + repeated(0.2, 7) + repeated(0.4, 30) + QList<double>{0.2},
         {"start", "real", "end"},
         false},
        {"speech resets the count",
         repeated(0.8, 3) + repeated(0.2, 7) + QList<double>{0.5} + repeated(0.2, 7),
         {"start", "real"},
         true},
        {"0.5 is speech, 0.35 is not silence",
         QList<double>{0.5, 0.5, 0.5} + repeated(0.35, 40),
         {"start", "real"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VoiceActivityDetector vad;
        EventLog log(vad);
        for (const double p : c.frames) vad.onFrameProbability(p);
        EXPECT_EQ(log.events, c.events);
        EXPECT_EQ(vad.speaking(), c.speaking);
    }
}

QByteArray pcm(const QList<qint16>& samples) {
    QByteArray bytes(samples.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < samples.size(); ++i) {
        qToLittleEndian(samples[i], bytes.data() + 2 * i);
    }
    return bytes;
}

QByteArray noise(double seconds, int amplitude) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> sample(-amplitude, amplitude);
    QList<qint16> samples(qsizetype(seconds * 16000));
    for (auto& s : samples) s = qint16(sample(random));
    return pcm(samples);
}

// Feeds `audio` in chunks of odd sizes and answers the bytes the detector gave back.
qsizetype feed(VoiceActivityDetector& vad, const QByteArray& audio) {
    qsizetype returned = 0;
    for (qsizetype at = 0, n = 0; at < audio.size(); at += n) {
        n = std::min<qsizetype>(audio.size() - at, 1001 + (at % 7) * 300);
        returned += vad.process(audio.mid(at, n)).size();
    }
    return returned;
}

TEST(VoiceActivityDetectorTest, HearsSpokenWordsButNotSilenceOrNoise) {
    const QByteArray speech = spokenPcm16k(QStringLiteral("你好，今天我感觉还不错，睡眠也比较好"));
    if (speech.isEmpty()) GTEST_SKIP() << "espeak-ng is not installed";

    const struct {
        const char* what;
        QByteArray audio;
    } still[] = {{"silence", silencePcm16k(3)},
                 {"faint noise", noise(3, 300)},
                 {"loud noise", noise(3, 3000)},
                 {"silence then noise", silencePcm16k(1) + noise(2, 300)}};
    for (const auto& c : still) {
        SCOPED_TRACE(c.what);
        VoiceActivityDetector quiet;
        EventLog quietLog(quiet);
        const qsizetype returned = feed(quiet, c.audio);
        // At most a short burst at the onset, which ends as a misfire: never speech.
        EXPECT_FALSE(quietLog.events.contains("real"));
        EXPECT_FALSE(quietLog.events.contains("end"));
        EXPECT_FALSE(quiet.speaking());
        // Whole 10 ms sub-frames come back; the odd rest waits for more.
        EXPECT_EQ(returned, c.audio.size() - c.audio.size() % 320);
    }

    VoiceActivityDetector vad;
    EventLog log(vad);
    feed(vad, silencePcm16k(1) + speech + silencePcm16k(2));
    EXPECT_EQ(log.events, QStringList({"start", "real", "end"}));
    EXPECT_FALSE(vad.speaking());
}

}  // namespace
