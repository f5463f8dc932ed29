#include "framework/platform/voice_activity_detector.h"

#include <webrtc/modules/audio_processing/include/audio_processing.h>
#include <webrtc/modules/interface/module_common_types.h>

#include <cstring>

namespace framework {

VoiceActivityDetector::VoiceActivityDetector(QObject* parent)
    : VoiceActivityDetector(Settings{}, parent) {}

VoiceActivityDetector::VoiceActivityDetector(Settings settings, QObject* parent)
    : QObject(parent), _settings(settings), _processing(webrtc::AudioProcessing::Create()) {
    _processing->gain_control()->set_mode(webrtc::GainControl::kAdaptiveDigital);
    _processing->gain_control()->Enable(true);
    _processing->noise_suppression()->set_level(webrtc::NoiseSuppression::kModerate);
    _processing->noise_suppression()->Enable(true);
    _processing->voice_detection()->set_likelihood(webrtc::VoiceDetection::kVeryLowLikelihood);
    _processing->voice_detection()->set_frame_size_ms(10);
    _processing->voice_detection()->Enable(true);
}

VoiceActivityDetector::~VoiceActivityDetector() = default;

QByteArray VoiceActivityDetector::process(const QByteArray& pcm) {
    constexpr qsizetype kSubFrameBytes = kSubFrameSamples * 2;
    _pending.append(pcm);
    QByteArray out;
    out.reserve(_pending.size() - _pending.size() % kSubFrameBytes);
    qsizetype offset = 0;
    webrtc::AudioFrame frame;
    for (; _pending.size() - offset >= kSubFrameBytes; offset += kSubFrameBytes) {
        frame.sample_rate_hz_ = kSampleRate;
        frame.num_channels_ = 1;
        frame.samples_per_channel_ = kSubFrameSamples;
        std::memcpy(frame.data_, _pending.constData() + offset, kSubFrameBytes);
        const int status = _processing->ProcessStream(&frame);
        bool voiced = false;
        if (status != webrtc::AudioProcessing::kNoError) {
            Q_EMIT error(QStringLiteral("audio processing failed: %1").arg(status));
        } else {
            voiced = _processing->voice_detection()->stream_has_voice();
        }
        out.append(reinterpret_cast<const char*>(frame.data_), kSubFrameBytes);
        ++_frameSubFrames;
        _frameVoiced += voiced ? 1 : 0;
        _frameSamples += kSubFrameSamples;
        if (_frameSamples >= _settings.frameSamples) {
            const double probability = double(_frameVoiced) / double(_frameSubFrames);
            _frameSamples -= _settings.frameSamples;
            _frameSubFrames = 0;
            _frameVoiced = 0;
            onFrameProbability(probability);
        }
    }
    _pending.remove(0, offset);
    return out;
}

void VoiceActivityDetector::onFrameProbability(double probability) {
    const bool isSpeech = probability >= _settings.positiveSpeechThreshold;
    if (isSpeech) _redemptionCounter = 0;
    if (isSpeech && !_speaking) {
        _speaking = true;
        _realStartRaised = false;
        _segmentSpeechFrames = 0;
        Q_EMIT speechStart();
    }
    if (!_speaking) return;
    if (isSpeech) ++_segmentSpeechFrames;
    if (!_realStartRaised && _segmentSpeechFrames >= _settings.minSpeechFrames) {
        _realStartRaised = true;
        Q_EMIT realSpeechStart();
    }
    if (probability < _settings.negativeSpeechThreshold &&
        ++_redemptionCounter >= _settings.redemptionFrames) {
        _redemptionCounter = 0;
        _speaking = false;
        if (_segmentSpeechFrames >= _settings.minSpeechFrames) {
            Q_EMIT speechEnd();
        } else {
            Q_EMIT misfire();
        }
    }
}

void VoiceActivityDetector::reset() {
    _pending.clear();
    _frameSamples = 0;
    _frameSubFrames = 0;
    _frameVoiced = 0;
    _speaking = false;
    _realStartRaised = false;
    _redemptionCounter = 0;
    _segmentSpeechFrames = 0;
}

}  // namespace framework
