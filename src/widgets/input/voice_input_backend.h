#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>

#include "widgets/input/voice_input_update.h"

namespace widgets {

// The speech backend the voice bar drives: it captures microphone frames, forwards them to a
// recognition session and reports what was recognised. Failures are exceptions of the awaited
// tasks. Every call and signal happens on the UI thread.
class VoiceInputBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~VoiceInputBackend() override = default;

    // Whether the microphone may be used; a failing query answers false.
    virtual QCoro::Task<bool> hasPermission() = 0;
    // Opens a recognition session under `sessionId`.
    virtual QCoro::Task<> startAsr(QString sessionId) = 0;
    // Starts the microphone; its frames then arrive as audioFrame until stopCapture, and a
    // broken capture reports captureError once.
    virtual QCoro::Task<> startCapture() = 0;
    // Forwards one non-empty frame to the session.
    virtual QCoro::Task<> sendAudioFrame(QByteArray frame, QString sessionId) = 0;
    virtual QCoro::Task<> stopCapture() = 0;
    // Asks the session to finish; its closing update arrives on `update` with isFinal set.
    virtual QCoro::Task<> endAsr(QString sessionId) = 0;
    // Releases the backend; called by its owner, never by the bar.
    virtual QCoro::Task<> dispose() = 0;

Q_SIGNALS:
    // Partial and closing results of every session.
    void update(const widgets::VoiceInputUpdate& update);
    // One raw frame of the running capture (16-bit PCM, 16000 Hz, mono for speech).
    void audioFrame(const QByteArray& frame);
    void captureError(const QString& error);
};

}  // namespace widgets
