#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QPropertyAnimation>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QPushButton;
class QVBoxLayout;

namespace framework {
class TextEditingController;
}  // namespace framework

namespace models {
class InputMessage;
}  // namespace models

namespace widgets {
class TextInputBar;
class VoiceInputBackend;
class VoiceInputBar;
}  // namespace widgets

namespace chat {

class ChatVoiceInputBackend;

enum class InputMode { text, voice };

// The answer bar of an input message: the typed bar (with a microphone when the message
// supports voice, 10) or the push-to-talk bar, the voice bar alone when only voice is
// supported; with `showOptions`, the message's options as buttons above it. A typed or spoken
// answer leaves as ("text_input", trimmed text, "") through the awaited send callback; the field
// is cleared before the wait, and when the send fails while the field is still empty the text
// goes back into it and the error is toasted. An option press sends its type (else
// "text_input"), its label and its JSON, without waiting. A change between the bars animates the
// area's height over kResizeMs (ease in and out). The controller and the backend belong to the
// caller. UI thread only.
class ChatComposer : public QWidget {
    Q_OBJECT
public:
    using Send = std::function<QCoro::Task<>(QString type, QString text, QString extra)>;
    static constexpr int kResizeMs = 180;

    ChatComposer(std::shared_ptr<models::InputMessage> message, widgets::VoiceInputBackend* backend,
                 Send send, framework::TextEditingController* controller, bool showOptions,
                 QWidget* parent = nullptr);
    ~ChatComposer() override;

    // The composer shown again for a message: another id clears the field; the mode follows
    // what the new message supports.
    void setMessage(std::shared_ptr<models::InputMessage> message);

    InputMode mode() const { return _mode; }
    bool textSupport() const;
    bool voiceSupport() const;
    bool useVoiceOnly() const { return !textSupport() && voiceSupport(); }
    widgets::TextInputBar* textBar() const { return _textBar; }
    widgets::VoiceInputBar* voiceBar() const { return _voiceBar; }
    QList<QPushButton*> optionButtons() const { return _optionButtons; }
    bool isResizing() const { return _resize.state() == QAbstractAnimation::Running; }

    QCoro::Task<> sendText();
    QCoro::Task<> sendVoiceText(QString text);
    void switchToVoice();
    void switchToText();

private:
    void rebuild();
    void showMode();

    std::shared_ptr<models::InputMessage> _message;
    widgets::VoiceInputBackend* _backend;
    Send _send;
    QPointer<framework::TextEditingController> _controller;
    bool _showOptions;
    InputMode _mode = InputMode::text;
    QVBoxLayout* _column;
    // The bars' area, whose height the switch animates.
    QWidget* _bars;
    QVBoxLayout* _barsColumn;
    QPropertyAnimation _resize;
    QWidget* _options = nullptr;
    QList<QPushButton*> _optionButtons;
    widgets::TextInputBar* _textBar = nullptr;
    QString _textHint;
    bool _textVoice = false;
    widgets::VoiceInputBar* _voiceBar = nullptr;
};

// The input panel of the chat view: one composer with options over its own voice backend. Its
// send callback is awaited, so a failed send gives the text back to the field. The backend is
// disposed with the bar. UI thread only.
class ChatViewInputBar : public QWidget {
    Q_OBJECT
public:
    using Send = ChatComposer::Send;

    // `backend` must not be null.
    ChatViewInputBar(std::shared_ptr<models::InputMessage> message,
                     framework::TextEditingController* controller, Send send,
                     std::unique_ptr<ChatVoiceInputBackend> backend, QWidget* parent = nullptr);
    ~ChatViewInputBar() override;

    ChatComposer* composer() const { return _composer; }
    ChatVoiceInputBackend* backend() const { return _backend.get(); }

private:
    std::unique_ptr<ChatVoiceInputBackend> _backend;
    ChatComposer* _composer;
};

}  // namespace chat
