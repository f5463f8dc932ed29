#include "chat/widgets/card/text_speaker.h"

#include <QLocale>
#include <QTextToSpeech>

namespace chat {

namespace {

class SystemSpeaker final : public TextSpeaker {
public:
    SystemSpeaker() { _engine.setLocale(QLocale(QLocale::Chinese, QLocale::China)); }

    bool usable() const { return _engine.state() != QTextToSpeech::Error; }

    bool say(const QString& text) override {
        if (!usable() || _engine.availableVoices().isEmpty()) return false;
        _engine.say(text);
        return _engine.state() != QTextToSpeech::Error;
    }

    bool stop() override {
        _engine.stop();
        return _engine.state() != QTextToSpeech::Error;
    }

private:
    QTextToSpeech _engine;
};

}  // namespace

std::unique_ptr<TextSpeaker> makeSystemSpeaker() {
    if (QTextToSpeech::availableEngines().isEmpty()) return nullptr;
    auto speaker = std::make_unique<SystemSpeaker>();
    if (!speaker->usable()) return nullptr;
    return speaker;
}

}  // namespace chat
