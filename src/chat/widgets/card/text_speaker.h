#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace chat {

// The device's text-to-speech, behind a small interface so that the text card can be tested
// without an engine. UI thread only.
class TextSpeaker {
public:
    virtual ~TextSpeaker() = default;
    // False when the text cannot be spoken (no engine, no voice, an engine error).
    virtual bool say(const QString& text) = 0;
    // False when the engine failed to stop.
    virtual bool stop() = 0;
};

using TextSpeakerFactory = std::function<std::unique_ptr<TextSpeaker>()>;

// The platform engine in the zh_CN locale; null when none is available.
std::unique_ptr<TextSpeaker> makeSystemSpeaker();

}  // namespace chat
