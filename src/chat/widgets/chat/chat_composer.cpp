#include "chat/widgets/chat/chat_composer.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "chat/chat_logging.h"
#include "chat/widgets/chat/chat_voice_input_backend.h"
#include "framework/config/application.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/text_editing_controller.h"
#include "models/messages/question_messages.h"
#include "widgets/input/text_input_bar.h"
#include "widgets/input/voice_input_bar.h"
#include "widgets/input/voice_recording_overlay.h"

namespace chat {

namespace {

const QString kTextInput = QStringLiteral("text_input");

}  // namespace

ChatComposer::ChatComposer(std::shared_ptr<models::InputMessage> message,
                           widgets::VoiceInputBackend* backend, Send send,
                           framework::TextEditingController* controller, bool showOptions,
                           QWidget* parent)
    : QWidget(parent),
      _message(std::move(message)),
      _backend(backend),
      _send(std::move(send)),
      _controller(controller),
      _showOptions(showOptions),
      _column(new QVBoxLayout(this)),
      _bars(new QWidget),
      _barsColumn(new QVBoxLayout(_bars)),
      _resize(_bars, "maximumHeight") {
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(8);
    _barsColumn->setContentsMargins(0, 0, 0, 0);
    _column->addWidget(_bars);
    _resize.setDuration(kResizeMs);
    _resize.setEasingCurve(QEasingCurve::InOutCubic);
    connect(&_resize, &QPropertyAnimation::finished, this,
            [this] { _bars->setMaximumHeight(QWIDGETSIZE_MAX); });
    if (useVoiceOnly()) _mode = InputMode::voice;
    rebuild();
}

ChatComposer::~ChatComposer() = default;

bool ChatComposer::textSupport() const { return _message && _message->textSupport(); }

bool ChatComposer::voiceSupport() const { return _message && _message->voiceSupport(); }

void ChatComposer::setMessage(std::shared_ptr<models::InputMessage> message) {
    const bool otherId = !_message || !message || _message->id != message->id;
    _message = std::move(message);
    if (otherId && _controller) _controller->setText(QString());
    if (useVoiceOnly()) {
        _mode = InputMode::voice;
    } else if (!voiceSupport()) {
        _mode = InputMode::text;
    }
    rebuild();
}

void ChatComposer::rebuild() {
    delete _options;
    _options = nullptr;
    _optionButtons.clear();
    const QList<framework::OptionItem> options =
        _message ? _message->options.value_or(QList<framework::OptionItem>{})
                 : QList<framework::OptionItem>{};
    if (_showOptions && !options.isEmpty()) {
        _options = new QWidget;
        auto* flow = new framework::FlowLayout(8, 8, _options);
        for (const framework::OptionItem& option : options) {
            auto* button = new QPushButton(option.displayText());
            connect(button, &QPushButton::clicked, this, [this, option] {
                framework::fireAndForget(
                    _send(option.type.value_or(kTextInput), option.displayText(),
                          QString::fromStdString(option.toJson().dump())),
                    QStringLiteral("composer option"));
            });
            flow->addWidget(button);
            _optionButtons.append(button);
        }
        _column->insertWidget(0, _options);
    }
    // The hint and the microphone follow the message: the bar is made again when they change.
    const QString hint = _message && _message->info.placeholder ? *_message->info.placeholder
                                                                : QStringLiteral("说点什么吧...");
    if (!_textBar || hint != _textHint || voiceSupport() != _textVoice) {
        if (_textBar) {
            _textBar->hide();
            _textBar->deleteLater();
        }
        _textHint = hint;
        _textVoice = voiceSupport();
        widgets::TextInputBar::Options text;
        text.controller = _controller;
        text.hintText = hint;
        text.supportsVoice = _textVoice;
        text.onSend = [this]() -> QCoro::Task<> { co_await sendText(); };
        text.onSwitchToVoice = [this] { switchToVoice(); };
        _textBar = new widgets::TextInputBar(std::move(text));
        _barsColumn->insertWidget(0, _textBar);
    }
    if (!_voiceBar && _backend) {
        widgets::VoiceInputBar::Options voice;
        voice.backend = _backend;
        voice.onSend = [this](QString recognised) -> QCoro::Task<> {
            auto sent = sendVoiceText(std::move(recognised));
            co_await std::move(sent);
        };
        voice.onSwitchToText = [this] { switchToText(); };
        voice.idleText = QStringLiteral("长按说话");
        voice.recordingText = QStringLiteral("松开即发送");
        voice.cancelText = QStringLiteral("松开取消");
        voice.actionText = QStringLiteral("上移选择");
        _voiceBar = new widgets::VoiceInputBar(std::move(voice));
        _barsColumn->addWidget(_voiceBar);
    }
    showMode();
}

void ChatComposer::showMode() {
    const bool voice = _voiceBar && (useVoiceOnly() || _mode == InputMode::voice);
    const bool changes = _textBar->isHidden() != voice;
    const int from = _bars->height();
    _textBar->setVisible(!voice);
    if (_voiceBar) _voiceBar->setVisible(voice);
    // Only a switch the user sees grows or shrinks the area; the voice-only bar never switches.
    if (!changes || !isVisible() || useVoiceOnly()) return;
    _resize.stop();
    _resize.setStartValue(from);
    _resize.setEndValue((voice ? static_cast<QWidget*>(_voiceBar) : _textBar)->sizeHint().height());
    _resize.start();
}

QCoro::Task<> ChatComposer::sendText() {
    if (!_controller) co_return;
    const QString text = _controller->text().trimmed();
    if (text.isEmpty()) co_return;
    _controller->setText(QString());
    QPointer<framework::TextEditingController> controller = _controller;
    try {
        // Named: g++ 12 destroys the temporaries of a co_await expression twice.
        auto sent = _send(kTextInput, text, QString());
        co_await std::move(sent);
    } catch (const std::exception& error) {
        // The answer did not leave: it goes back unless something new was typed meanwhile.
        if (controller && controller->text().isEmpty()) controller->setText(text);
        framework::Application::toast(QString::fromUtf8(error.what()));
        qCWarning(lcChat) << "composer send failed:" << error.what();
    }
}

QCoro::Task<> ChatComposer::sendVoiceText(QString text) {
    text = text.trimmed();
    if (text.isEmpty() || !_controller) co_return;
    _controller->setText(text);
    QPointer<ChatComposer> self(this);
    co_await sendText();
    if (self) self->switchToText();
}

void ChatComposer::switchToVoice() {
    if (!voiceSupport()) return;
    _mode = InputMode::voice;
    showMode();
}

void ChatComposer::switchToText() {
    _mode = InputMode::text;
    showMode();
}

ChatViewInputBar::ChatViewInputBar(std::shared_ptr<models::InputMessage> message,
                                   framework::TextEditingController* controller, Send send,
                                   std::unique_ptr<ChatVoiceInputBackend> backend, QWidget* parent)
    : QWidget(parent),
      _backend(std::move(backend)),
      _composer(new ChatComposer(std::move(message), _backend.get(), std::move(send), controller,
                                 true, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(_composer);
}

ChatViewInputBar::~ChatViewInputBar() {
    delete _composer;
    framework::fireAndForget(_backend->dispose(), QStringLiteral("chat voice backend dispose"));
}

}  // namespace chat
