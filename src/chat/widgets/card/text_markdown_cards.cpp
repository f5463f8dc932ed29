#include "chat/widgets/card/text_markdown_cards.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "chat/chat_logging.h"
#include "chat/manager/chat_mgr.h"
#include "chat/widgets/card/card_side_effects.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_stage.h"
#include "chat/widgets/card/sub_widgets/celebration_burst.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/router.h"
#include "framework/platform/selection_area.h"
#include "widgets/markdown/drisk_markdown.h"

namespace chat {

namespace {

QLabel* plain(const QString& text, int size, const QString& css) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont f = label->font();
    f.setPixelSize(size);
    label->setFont(f);
    label->setStyleSheet(css);
    return label;
}

}  // namespace

TextCard::TextCard(models::CardTextMessage message, TextSpeakerFactory speakers,
                   std::shared_ptr<ChatMgr> mgr, QWidget* parent)
    : QWidget(parent),
      _message(std::move(message)),
      _speakers(std::move(speakers)),
      _mgr(std::move(mgr)) {
    setObjectName(QStringLiteral("textCard"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#textCard { background: #F5F9FF; border-radius: 18px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    _label = plain(_message.content, 20, QStringLiteral("color: #1E88E5; font-weight: 600;"));
    _label->setAlignment(Qt::AlignCenter);
    layout->addWidget(_label);
    // After the first frame.
    QTimer::singleShot(0, this, &TextCard::speak);
}

TextCard::~TextCard() {
    if (_speaker && !_speaker->stop()) qCWarning(lcChat) << "TTS语音停止失败";
}

QString TextCard::text() const { return _label->text(); }

void TextCard::setMessage(models::CardTextMessage message) {
    _message = std::move(message);
    _label->setText(_message.content);
}

void TextCard::speak() {
    const qint64 voice = _message.ttsVoice.value_or(0);
    qCDebug(lcChat).noquote() << QStringLiteral("语音消息：%1").arg(voice);
    if (voice <= 0) return;
    if (voice == 8) {
        _speaker = _speakers ? _speakers() : nullptr;
        if (!_speaker || !_speaker->say(_message.content)) qCWarning(lcChat) << "TTS语音播放失败";
        return;
    }
    framework::fireAndForget(
        _mgr->flowAction(QStringLiteral("text_speech"), _message.content, QString::number(voice)),
        QStringLiteral("text speech"));
}

MarkdownCard::MarkdownCard(models::MarkdownMessage message, Action onAction, QWidget* parent)
    : QWidget(parent) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 20, 0, 20);
    column->setSpacing(0);
    _title = plain(message.text.value_or(QString()), 20, QStringLiteral("color: black;"));
    _title->setContentsMargins(20, 0, 20, 8);
    column->addWidget(_title);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    column->addWidget(divider);
    auto* selectable = new QWidget;
    auto* selectableColumn = new QVBoxLayout(selectable);
    selectableColumn->setContentsMargins(25, 25, 25, 0);
    new framework::SelectionArea(selectable);
    _markdown = new widgets::DriskMarkdown(message.content.value_or(QString()));
    selectableColumn->addWidget(_markdown);
    column->addWidget(selectable);
    if (message.footer && !message.footer->isEmpty()) {
        _footer = plain(*message.footer, 14, QStringLiteral("color: rgba(0, 0, 0, 66);"));
        _footer->setContentsMargins(25, 12, 25, 0);
        column->addWidget(_footer);
    }
    column->addStretch();
    _bar = new CardActionBar({CardActionSpec::continueAction([onAction = std::move(onAction)] {
                                 if (onAction) onAction(QStringLiteral("trigger_next"), {}, {});
                             })},
                             {.padding = QMargins(16, 8, 16, 8)});
    auto* stage = new CardStageContainer(CardStage::anchoredFooter, body, _bar,
                                         {.anchoredFooterHeight = 72}, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stage);
}

QString MarkdownCard::title() const { return _title->text(); }

GeneratePlanCard::GeneratePlanCard(models::GeneratePlanMessage message,
                                   std::function<void()> onContinue, int stageMs, QWidget* parent)
    : QWidget(parent), _message(std::move(message)) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 24);
    column->setAlignment(Qt::AlignHCenter);
    _celebration = new CelebrationBurst(200, 200, body);
    // While loading, the same space stays blank.
    QSizePolicy keep = _celebration->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    _celebration->setSizePolicy(keep);
    column->addWidget(_celebration, 0, Qt::AlignHCenter);
    _headlineLabel = plain(QString(), 24, QStringLiteral("color: black; font-weight: 600;"));
    _headlineLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(_headlineLabel);
    column->addSpacing(20);
    for (int i = 0; i < 2; ++i) {
        _rows[i] = plain(QString(), 16, QStringLiteral("color: black;"));
        _rows[i]->setFixedWidth(200);
        column->addWidget(_rows[i], 0, Qt::AlignHCenter);
        column->addSpacing(i == 0 ? 10 : 24);
    }
    column->addStretch();
    _bar = new CardActionBar({CardActionSpec::continueAction(
                                 [this, onContinue = std::move(onContinue)] {
                                     framework::Router* router = framework::Router::of(this);
                                     if (router && router->canPop()) {
                                         CardSideEffects::popIfPossible(this);
                                     } else if (onContinue) {
                                         onContinue();
                                     }
                                 },
                                 QStringLiteral("查看方案"))},
                             {.padding = QMargins(16, 8, 16, 8)});
    auto* stage = new CardStageContainer(CardStage::anchoredFooter, body, _bar,
                                         {.bodyScrollsItself = true}, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stage);

    _timer.setInterval(stageMs);
    connect(&_timer, &QTimer::timeout, this, &GeneratePlanCard::advance);
    // The timer is a member: removing the card stops the sequence.
    QTimer::singleShot(0, this, [this] {
        advance();
        _timer.start();
    });
    _headline = QStringLiteral("正在为你准备专属内容");
    _first = {QStringLiteral("正在构建你的画像"), false};
    _second = {QStringLiteral("正在生成定制方案"), false};
    refresh();
}

void GeneratePlanCard::advance() {
    switch (_stage++) {
        case 0:
            _first = {QStringLiteral("正在构建你的画像"), false};
            _second = {QStringLiteral("正在生成定制方案"), false};
            break;
        case 1:
            _first = {QStringLiteral("大练习版块"), true};
            break;
        case 2:
            _second = {QStringLiteral("个专属练习"), true};
            break;
        default:
            _loading = false;
            _headline = QStringLiteral("方案已生成！");
            _timer.stop();
            break;
    }
    refresh();
}

QString GeneratePlanCard::rowText(int row) const {
    const Step& step = row == 0 ? _first : _second;
    const qint64 count = row == 0 ? _message.sessionsCount : _message.partsCount;
    return step.done ? QStringLiteral("%1  %2  ✔").arg(count).arg(step.text)
                     : step.text + QStringLiteral("  …");
}

void GeneratePlanCard::refresh() {
    _celebration->setVisible(!_loading);
    _headlineLabel->setText(_headline);
    for (int i = 0; i < 2; ++i) {
        _rows[i]->setText(rowText(i));
        _rows[i]->setStyleSheet((i == 0 ? _first : _second).done ? QStringLiteral("color: #2E7D32;")
                                                                 : QStringLiteral("color: black;"));
    }
}

}  // namespace chat
