#include "chat/widgets/card/coll_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "chat/chat_logging.h"
#include "chat/widgets/card/sub_widgets/vad_record_widget.h"
#include "chat/widgets/card/video_card.h"
#include "chat/widgets/controller/asr_stream_controller.h"
#include "framework/platform/audio_backend.h"
#include "models/nodes/exercise_node_data.h"
#include "models/nodes/flow_step_node_data.h"
#include "models/nodes/input_node_data.h"

namespace chat {

namespace {

QLabel* bubble(const QString& text, bool own, bool light) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont f = label->font();
    f.setPixelSize(18);
    f.setBold(!own);
    label->setFont(f);
    label->setContentsMargins(10, 10, 10, 10);
    label->setStyleSheet(
        own ? QStringLiteral("background: #BBDEFB; color: black; border-radius: 10px; "
                             "border-bottom-right-radius: 0px;")
            // White text needs a darker bubble than the faint grey to read on the white panel.
            : QStringLiteral("background: rgba(0, 0, 0, %2); color: %1; border-radius: 10px; "
                             "border-bottom-left-radius: 0px;")
                  .arg(light ? QStringLiteral("white") : QStringLiteral("black"))
                  .arg(light ? 140 : 13));
    return label;
}

}  // namespace

CollCard::CollCard(models::CollMessage message, AsrStreamController* asr, TextInput onTextInput,
                   int theme, CardServices services, RecorderFactory recorders, QWidget* parent)
    : QWidget(parent),
      _message(std::move(message)),
      _asr(asr),
      _onTextInput(std::move(onTextInput)),
      _services(std::move(services)),
      _recorders(std::move(recorders)) {
    _vadText = new VadAsrRecordController(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    for (const models::NodeRecord& item : _message.info.items) {
        if (const auto* video = dynamic_cast<const models::VideoInfoData*>(item.get())) {
            if (_video) continue;  // one player a card
            auto* column = new QVBoxLayout;
            column->setContentsMargins(0, 80, 0, 0);
            _video = new VideoSubWidget(
                video->url, [this] { onVideoStarted(); }, [this] { onVideoEnded(); });
            column->addWidget(_video, 1);
            row->addLayout(column, 1);
        } else if (const auto* input = dynamic_cast<const models::InputNodeData*>(item.get())) {
            if (_recorderSlot || _field) continue;  // one input panel a card
            auto* panel = new QWidget;
            panel->setAttribute(Qt::WA_StyledBackground);
            panel->setStyleSheet(QStringLiteral("background: white;"));
            auto* column = new QVBoxLayout(panel);
            column->setContentsMargins(10, 10, 10, 10);
            for (const models::NodeRecord& other : _message.info.items) {
                if (const auto* text = dynamic_cast<const models::TextNodeData*>(other.get())) {
                    auto* prompt = bubble(text->text, false, theme == 1);
                    auto* line = new QHBoxLayout;
                    line->setContentsMargins(0, 0, 50, 20);
                    line->addWidget(prompt);
                    line->addStretch();
                    column->addLayout(line);
                    _prompts.append(prompt);
                }
            }
            _recognized = bubble(QString(), true, false);
            _recognized->hide();
            auto* mine = new QHBoxLayout;
            mine->setContentsMargins(50, 0, 10, 0);
            mine->addStretch();
            mine->addWidget(_recognized);
            column->addLayout(mine);
            column->addStretch();
            _voiceOnly = input->voiceSupportOnly();
            if (_voiceOnly) {
                _recorderSlot = new QWidget;
                auto* slot = new QVBoxLayout(_recorderSlot);
                slot->setContentsMargins(0, 0, 0, 0);
                column->addWidget(_recorderSlot);
            }
            addTextField(column, input->placeholder.value_or(QString()));
            // A voice-only answer is typed only where no microphone can record it.
            _field->setHidden(_voiceOnly);
            row->addWidget(panel, 1);
        }
    }
    if (_asr) {
        connect(_asr, &AsrStreamController::textChanged, this, [this] {
            _vadText->setText(_asr->text());
            _recognized->setText(_asr->text());
            _recognized->setVisible(!_asr->text().isEmpty());
        });
    }
}

void CollCard::addTextField(QVBoxLayout* column, const QString& placeholder) {
    _field = new QLineEdit;
    _field->setPlaceholderText(placeholder);
    _field->setMinimumHeight(2 * _field->fontMetrics().lineSpacing() + 8);
    _field->setStyleSheet(
        QStringLiteral("QLineEdit { border: none; border-bottom: 1px solid #9E9E9E; }"));
    connect(_field, &QLineEdit::returnPressed, this, [this] {
        const QString text = _field->text().trimmed();
        if (text.isEmpty() || !_onTextInput) return;
        _onTextInput(QStringLiteral("text_input"), text);
    });
    auto* fieldRow = new QHBoxLayout;
    fieldRow->setContentsMargins(50, 0, 50, 0);
    fieldRow->addWidget(_field);
    column->addLayout(fieldRow);
}

QStringList CollCard::prompts() const {
    QStringList texts;
    for (const QLabel* prompt : _prompts) texts << prompt->text();
    return texts;
}

void CollCard::onVideoStarted() {
    qCInfo(lcChat).noquote() << "视频播开始";
    _videoFinished = false;
    delete _recorder;
    _recorder = nullptr;
    if (_voiceOnly) _field->hide();
}

void CollCard::onVideoEnded() {
    _videoFinished = true;
    qCInfo(lcChat).noquote() << "视频播放完成";
    showRecorder();
}

void CollCard::showRecorder() {
    if (!_voiceOnly || _recorder || !_recorderSlot) return;
    _recorder = new VadRecordWidget(
        _vadText, int(_message.info.vadTimeout),
        [this](const QString& text) {
            if (_onTextInput) _onTextInput(QStringLiteral("text_input"), text);
        },
        _services.chatMgr, _services.chatNet, _recorders ? _recorders() : nullptr);
    connect(_recorder, &VadRecordWidget::microphoneMissing, _field, &QWidget::show);
    _recorderSlot->layout()->addWidget(_recorder);
}

}  // namespace chat
