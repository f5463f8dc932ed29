#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

namespace webrtc {
class AudioProcessing;
}

namespace framework {

// Hears speech in 16-bit, 16 kHz, mono PCM. The audio runs through one audio processing chain
// (automatic gain and noise suppression; echo cancellation stays off, as the playback signal is
// not captured) in 10 ms sub-frames; the speech probability of each 1,536-sample frame is the
// share of its sub-frames the chain's voice detection marks as voice. Chunks of any size are
// buffered across their boundaries. From the probabilities: a frame at or above the speech
// threshold starts speech (speechStart) and resets the redemption count; `minSpeechFrames`
// speech frames raise realSpeechStart once; while speaking, each frame below the silence
// threshold counts towards `redemptionFrames`, which end the segment as speechEnd, or as
// misfire when it held fewer than `minSpeechFrames` speech frames. Between the two thresholds
// the count stays as it is. One object per stream; any one thread at a time.
class VoiceActivityDetector : public QObject {
    Q_OBJECT
public:
    struct Settings {
        int frameSamples = 1536;
        double positiveSpeechThreshold = 0.5;
        double negativeSpeechThreshold = 0.35;
        int redemptionFrames = 8;
        int minSpeechFrames = 3;
        int preSpeechPadFrames = 1;
    };
    static constexpr int kSampleRate = 16000;
    static constexpr int kSubFrameSamples = kSampleRate / 100;

    explicit VoiceActivityDetector(Settings settings, QObject* parent = nullptr);
    explicit VoiceActivityDetector(QObject* parent = nullptr);
    ~VoiceActivityDetector() override;

    // Processes `pcm` (a trailing odd byte waits for the next chunk) and answers the processed
    // audio of the sub-frames completed so far. Raises the events of the frames it completes.
    QByteArray process(const QByteArray& pcm);
    // The decision rule alone, for one frame's speech probability.
    void onFrameProbability(double probability);
    // Forgets the buffered audio and any running segment.
    void reset();

    bool speaking() const { return _speaking; }
    int redemptionCounter() const { return _redemptionCounter; }
    const Settings& settings() const { return _settings; }

Q_SIGNALS:
    void speechStart();
    void realSpeechStart();
    void speechEnd();
    void misfire();
    void error(const QString& message);

private:
    Settings _settings;
    std::unique_ptr<webrtc::AudioProcessing> _processing;
    QByteArray _pending;
    int _frameSamples = 0;
    int _frameSubFrames = 0;
    int _frameVoiced = 0;
    bool _speaking = false;
    bool _realStartRaised = false;
    int _redemptionCounter = 0;
    int _segmentSpeechFrames = 0;
};

}  // namespace framework
