#pragma once

#include <QStringList>
#include <stdexcept>

#include "widgets/input/voice_input_backend.h"

namespace testing_support {

// A speech backend whose answers a test scripts: permission, failing starts and sends, the
// closing update sent from endAsr, and updates and frames pushed by the test. It records every
// call in order.
class ScriptedVoiceBackend : public widgets::VoiceInputBackend {
public:
    bool permission = true;
    bool permissionFails = false;
    bool startAsrFails = false;
    bool startCaptureFails = false;
    bool sendFrameFails = false;
    // When set, endAsr answers with a closing update carrying this text.
    std::optional<QString> closingText = QString();

    QStringList calls;
    QList<QByteArray> sentFrames;
    QString sessionId;

    QCoro::Task<bool> hasPermission() override {
        calls << QStringLiteral("hasPermission");
        if (permissionFails) throw std::runtime_error("permission query failed");
        co_return permission;
    }
    QCoro::Task<> startAsr(QString id) override {
        calls << QStringLiteral("startAsr");
        sessionId = id;
        if (startAsrFails) throw std::runtime_error("asr refused");
        co_return;
    }
    QCoro::Task<> startCapture() override {
        calls << QStringLiteral("startCapture");
        if (startCaptureFails) throw std::runtime_error("no microphone");
        co_return;
    }
    QCoro::Task<> sendAudioFrame(QByteArray frame, QString id) override {
        calls << QStringLiteral("sendAudioFrame");
        if (id != sessionId) throw std::runtime_error("frame for another session");
        if (sendFrameFails) throw std::runtime_error("frame lost");
        sentFrames << frame;
        co_return;
    }
    QCoro::Task<> stopCapture() override {
        calls << QStringLiteral("stopCapture");
        co_return;
    }
    QCoro::Task<> endAsr(QString id) override {
        calls << QStringLiteral("endAsr:") + (id == sessionId ? QStringLiteral("current") : id);
        if (closingText) Q_EMIT update({id, true, *closingText, {}});
        co_return;
    }
    QCoro::Task<> dispose() override {
        calls << QStringLiteral("dispose");
        co_return;
    }

    // A partial result of the open session (or of `id`).
    void say(const QString& temp, const QString& recent = {}, const QString& id = {}) {
        Q_EMIT update({id.isEmpty() ? sessionId : id, false, recent, temp});
    }
    void capture(const QByteArray& frame) { Q_EMIT audioFrame(frame); }
    void breakCapture(const QString& error) { Q_EMIT captureError(error); }
    int count(const QString& call) const { return int(calls.count(call)); }
};

}  // namespace testing_support
