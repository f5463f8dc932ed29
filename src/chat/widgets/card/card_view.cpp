#include "chat/widgets/card/card_view.h"

#include <QAbstractSlider>
#include <QEasingCurve>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "chat/chat_logging.h"
#include "chat/manager/chat_mgr.h"
#include "chat/widgets/card/card_side_effects.h"
#include "chat/widgets/card/card_slider_controller.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_arrow_walk.h"
#include "chat/widgets/card/sub_widgets/card_option_button.h"
#include "chat/widgets/card/sub_widgets/card_shell.h"
#include "chat/widgets/card/sub_widgets/card_stage.h"
#include "chat/widgets/card/sub_widgets/device_setting_dialog.h"
#include "chat/widgets/card/text_markdown_cards.h"
#include "chat/widgets/card/top_summarize_widget.h"
#include "chat/widgets/controller/asr_stream_controller.h"
#include "chat/widgets/message/auto_refresh_widget.h"
#include "chat/widgets/message/status_message_widgets.h"
#include "framework/config/config.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/keyed_throttle.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/stores/auth_store.h"
#include "framework/theme/text_style.h"
#include "framework/widgets/audio/audio_play_queue.h"
#include "framework/widgets/common_image_view.h"
#include "framework/widgets/dialogs.h"
#include "models/messages/agent_ready_message.h"
#include "models/messages/question_messages.h"
#include "models/messages/stream_messages.h"
#include "models/messages/text_messages.h"
#include "widgets/agent/agent_process_card.h"
#include "widgets/agent/agent_result_card.h"
#include "widgets/markdown/drisk_markdown.h"

namespace chat {

namespace {

const QString kThrottleKey = QStringLiteral("userAction");
// The streamed summary's card keeps its author's row and its text this far from its edges.
constexpr int kTipsPadding = 10;
constexpr qint64 kFinishNodeType = 328;

QString jsonText(const framework::Json& value) { return QString::fromStdString(value.dump()); }

// Tiles are kept across rebuilds by their category's node, key and value, so each slides in
// once and a changed value gets a new tile.
QString categoryKey(const models::CategoryItemData& item) {
    return QString::number(item.nodeId) + QLatin1Char('/') + item.key + QLatin1Char('/') +
           item.valueText();
}

const QString kUserBubbleStyle = QStringLiteral(
    "background:rgba(74,125,255,0.15);border-radius:10px;border-bottom-right-radius:0;");
const QString kBotBubbleStyle =
    QStringLiteral("background:#f0f0f0;border-radius:10px;border-bottom-left-radius:0;");

// A timeline bubble: the user's on the right, 20 from the left edge; the others on the left, 20
// from the right edge.
QWidget* bubble(QWidget* content, bool mine) {
    auto* frame = new QFrame;
    frame->setObjectName(mine ? QStringLiteral("cardUserBubble") : QStringLiteral("cardBotBubble"));
    frame->setStyleSheet(QLatin1Char('#') + frame->objectName() + QLatin1Char('{') +
                         (mine ? kUserBubbleStyle : kBotBubbleStyle) + QLatin1Char('}'));
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(8, 8, 8, 8);
    inner->addWidget(content);
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(mine ? 20 : 0, 0, mine ? 0 : 20, 0);
    if (mine) line->addStretch();
    line->addWidget(frame);
    if (!mine) line->addStretch();
    return row;
}

QWidget* textBubble(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("font-size:16px;background:transparent;"));
    return bubble(label, true);
}

QWidget* markdownBubble(const QString& content) {
    auto* markdown = new widgets::DriskMarkdown;
    framework::TextStyle style;
    style.size = 16;
    markdown->setStyle(style);
    markdown->setContent(content);
    return bubble(markdown, false);
}

}  // namespace

CardView::CardView(Options options, QWidget* parent)
    : QWidget(parent),
      _options(std::move(options)),
      _mgr(_options.services.chatMgr),
      _asr(new AsrStreamController(this)),
      _slider(new CardSliderController(this)),
      _placeholder(new AutoRefreshWidget(_mgr)),
      _fade(new QVariantAnimation(this)) {
    _model.bottomWidget = _placeholder;
    _model.topic = QStringLiteral("onSocketMsg_11");

    _runtime =
        new CardRuntime({&_model, _options.services, _asr, _slider, this, _options.onClose}, this);

    connect(&_summaryFrame, &framework::StreamFrameClock::due, this, [this] {
        _summaryFrame.takeFrame();
        // The shown tips box takes the grown text; anything else waits for a rebuild.
        if (_disposing) return;
        const auto& stream = _model.summaryStream;
        if (stream && _robotTips && _robotTipsId == stream->id && _stage &&
            _stage->isAncestorOf(_robotTips))
            robotTips(*stream);
        else
            scheduleRebuild();
    });
    _fade->setDuration(kFadeMs);
    _fade->setStartValue(0.0);
    _fade->setEndValue(1.0);
    _fade->setEasingCurve(QEasingCurve::InOutCubic);
    connect(_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _footerOpacity = value.toDouble();
        if (_stage) _stage->setFooterOpacity(_footerOpacity);
    });

    _body = new QWidget;
    // Its entries stand from the top: growing taller under a streamed summary repaints only the
    // strip it gained, not every entry above it.
    _body->setAttribute(Qt::WA_StaticContents);
    _bodyColumn = new QVBoxLayout(_body);
    _bodyColumn->setContentsMargins(0, 0, 0, 0);

    auto* shellBody = new QWidget;
    _shellBody = new QVBoxLayout(shellBody);
    _shellBody->setContentsMargins(0, 0, 0, 0);
    _shell = new CardShell(
        _options.showType, CardViewThemeData::from(_options.showType, 1), shellBody, QString(),
        [this] { handleCloseRequest(); }, _options.headerRow);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_shell);

    _runtime->start();
    rebuild();
}

CardView::~CardView() {
    _disposing = true;
    // The recognition dialog sits on the window, not on the view: it must not outlive it.
    dismissLoadingDialog();
    framework::AudioPlayQueue::instance().stop(true);
    _runtime->dispose();
    releasePersistent();
    delete _stage;
    _stage = nullptr;
    if (_model.bottomWidget && _model.bottomWidget != _placeholder) delete _model.bottomWidget;
    delete _placeholder;
    delete _textCard;
    delete _robotTipsBox;
    qDeleteAll(_categoryTiles);
}

int CardView::executeModeFor(const models::StartMessage& message) {
    const int mode = int(message.info.executeMode);
    // The engine's finish step hands the answers to this view's runtime, which saves them, so a
    // flow that has one still runs locally.
    if (mode == ChatMgr::kLocalMode && message.flowInfo)
        return message.flowInfo->checkAllNodesSupported({kFinishNodeType}) ? ChatMgr::kLocalMode
                                                                           : ChatMgr::kServerMode;
    return mode;
}

void CardView::safeSetState(std::function<void()> update) {
    if (_disposing) return;
    if (update) update();
    scheduleRebuild();
}

void CardView::summaryGrew() { _summaryFrame.markGrowth(); }

void CardView::scheduleRebuild() {
    if (_rebuildPending) return;
    _rebuildPending = true;
    QTimer::singleShot(0, this, [this] {
        _rebuildPending = false;
        if (!_disposing) rebuild();
    });
}

namespace {

// What a question is answered with: an option, a choice chip, an editable text field, a slider.
bool isCardAnswerControl(QWidget* widget) {
    if (qobject_cast<CardOptionButton*>(widget) ||
        qobject_cast<device_setting::MinuteChoiceChip*>(widget) ||
        qobject_cast<QAbstractSlider*>(widget))
        return true;
    if (auto* line = qobject_cast<QLineEdit*>(widget)) return !line->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) return !plain->isReadOnly();
    if (auto* text = qobject_cast<QTextEdit*>(widget)) return !text->isReadOnly();
    return false;
}

bool takesTabFocus(QWidget* widget) {
    return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
}

// Keyboard focus on a new card's first answer control in reading order, its primary action when
// it has none, unless the card put it somewhere of its own (a text field). The window's focus
// widget is asked, not the application's: a card that arrives while another window is active
// gets the focus once its window is activated.
void focusCardFirstControl(QWidget* card) {
    if (!card || !card->isVisible()) return;
    if (QWidget* focused = card->window()->focusWidget();
        focused && card->isAncestorOf(focused) && focused->isVisible())
        return;
    for (QWidget* w = card->nextInFocusChain(); w && w != card; w = w->nextInFocusChain()) {
        if (card->isAncestorOf(w) && takesTabFocus(w) && isCardAnswerControl(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    for (CardActionButton* button : card->findChildren<CardActionButton*>()) {
        if (button->spec().primary && takesTabFocus(button)) {
            button->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

}  // namespace

void CardView::resetBottomWidget(QWidget* card) {
    QWidget* old = _model.bottomWidget;
    _model.bottomWidget = card;
    // Every card keeps its arrows, this package's and the exercise cards alike (the agent run
    // cards of the timeline get theirs as they are made). Only the card: an expanded card lies
    // over the body and whatever buttons it holds.
    if (card && card != _placeholder &&
        !card->findChild<CardArrowWalk*>(QString(), Qt::FindDirectChildrenOnly))
        new CardArrowWalk(card);
    if (old && old != card && old != _placeholder) {
        // The old card may be running the callback that got here: it goes after this turn.
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    rebuild();
    QTimer::singleShot(0, this, [this] {
        if (_disposing) return;
        _fade->stop();
        _fade->start();
        focusCardFirstControl(_model.bottomWidget);
    });
}

void CardView::showAutoRefreshAndSetState() {
    framework::AudioPlayQueue::instance().stop(true);
    if (_model.bottomWidget != _placeholder) _placeholder->startWaiting();
    safeSetState([this] {
        QWidget* old = _model.bottomWidget;
        _model.bottomWidget = _placeholder;
        _model.presentation.reset();
        if (old && old != _placeholder) {
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
    });
    rebuild();
}

void CardView::scrollToTop() {
    if (auto* area = scrollArea()) area->verticalScrollBar()->setValue(0);
}

void CardView::throttleUserAction(std::function<void()> action) {
    QPointer<CardView> self(this);
    framework::KeyedThrottle::run(kThrottleKey, kThrottleMs, [self, action = std::move(action)] {
        if (self && !self->_disposing) action();
    });
}

void CardView::showRefreshAndSubmitAction(QString type, QString text, QString data, qint64 nodeId,
                                          CardSubmitFlags flags) {
    if (flags.stopAudio) framework::AudioPlayQueue::instance().stop();
    if (flags.shouldScrollToTop) scrollToTop();
    if (flags.clearStreamSummary) _model.clearSummaryStream();
    _model.cardTextMessage.reset();
    _model.answered = true;
    showAutoRefreshAndSetState();
    framework::fireAndForget(_mgr->userAction(type, text, data, int(nodeId)),
                             QStringLiteral("CardView answer"));
}

void CardView::onCloseText() {
    _model.textCardState = 0;
    scheduleRebuild();
}

void CardView::submitOption(int index, CardSubmitFlags flags) {
    // A press reported for a position the options no longer have sends nothing.
    if (index < 0 || index >= _model.options.size()) {
        qCWarning(lcChat) << "CardView option press out of range:" << index;
        return;
    }
    const auto option = _model.options[index];
    showRefreshAndSubmitAction(option.type.value_or(QString()), option.text.value_or(QString()),
                               jsonText(option.toJson()), -1, flags);
}

void CardView::onPressedOption(const QString&, int index, bool) {
    QPointer<CardView> self(this);
    throttleUserAction([self, index] {
        if (self) self->submitOption(index, {.shouldScrollToTop = true, .stopAudio = true});
    });
}

void CardView::onMultiOptionConfirm(const QString& label,
                                    const QList<framework::OptionItem>& chosen) {
    framework::Json list = framework::Json::array();
    for (const auto& option : chosen) list.push_back(option.toJson());
    const QString data = jsonText(list);
    QPointer<CardView> self(this);
    throttleUserAction([self, label, data] {
        if (self)
            self->showRefreshAndSubmitAction(QStringLiteral("multi"), label, data, -1,
                                             {.shouldScrollToTop = true});
    });
}

void CardView::onStreamPressedOption(const QString&, int index, bool) {
    submitOption(index, {.shouldScrollToTop = true, .clearStreamSummary = true});
}

void CardView::dismissLoadingDialog() {
    QPointer<QWidget> dialog = _model.loadingDialog;
    _model.loadingDialog = nullptr;
    if (!dialog) return;
    try {
        framework::CommonAlertDialog::popDialog(dialog);
    } catch (const std::exception& error) {
        qCWarning(lcChat) << "关闭OCR弹窗失败" << error.what();
    }
    if (dialog) dialog->deleteLater();
}

QScrollArea* CardView::scrollArea() { return _stage ? _stage->bodyScrollArea() : nullptr; }

QCoro::Task<bool> CardView::askToClose() {
    const std::optional<bool> answer =
        co_await CardSideEffects::confirm(this, QStringLiteral("是否关闭当前对话？"), {}, {},
                                          QStringLiteral("关闭"), QStringLiteral("取消"));
    co_return answer.value_or(false);
}

void CardView::handleCloseRequest() {
    if (_options.onClose) {
        _options.onClose();
        return;
    }
    framework::bindTo(
        this, askToClose(),
        [this](bool close) {
            if (close) CardSideEffects::popIfPossible(this, QStringLiteral("refresh"));
        },
        QStringLiteral("CardView close"));
}

QCoro::Task<bool> CardView::mayLeave() {
    if (!_model.answered || _model.finished) co_return true;
    co_return co_await askToClose();
}

void CardView::releasePersistent() {
    // The bottom card, the placeholder, the text card and the category tiles outlive the stage
    // they sit in.
    for (const auto& tile : std::as_const(_categoryTiles)) {
        if (tile && _stage && _stage->isAncestorOf(tile)) {
            tile->hide();
            tile->setParent(nullptr);
        }
    }
    for (QWidget* keep :
         {static_cast<QWidget*>(_model.bottomWidget.data()), static_cast<QWidget*>(_placeholder),
          static_cast<QWidget*>(_textCard.data()), _robotTipsBox.data()}) {
        if (keep && _stage && _stage->isAncestorOf(keep)) {
            keep->hide();
            keep->setParent(nullptr);
        }
    }
}

QPushButton* CardView::categoryToggle() {
    if (!_categoryToggle) {
        _categoryToggle = new QPushButton;
        _categoryToggle->setFlat(true);
        _categoryToggle->setObjectName(QStringLiteral("cardCategoryToggle"));
        connect(_categoryToggle, &QPushButton::clicked, this, [this] {
            _model.categoriesExpanded = !_model.categoriesExpanded;
            scheduleRebuild();
        });
        _toggleShowsExpanded = !_model.categoriesExpanded;
    }
    if (_toggleShowsExpanded != _model.categoriesExpanded) {
        _toggleShowsExpanded = _model.categoriesExpanded;
        _categoryToggle->setIcon(framework::kitIcon(_model.categoriesExpanded
                                                        ? QStringLiteral("expand_less")
                                                        : QStringLiteral("expand_more"),
                                                    Qt::gray, 24));
    }
    return _categoryToggle;
}

void CardView::syncBody(CardStage stage) {
    QList<BodyEntry> entries;
    const auto& categories = _model.preCategories;
    if (!categories.isEmpty() && !(_model.isStreaming && _model.summaryStream)) {
        const qsizetype first = _model.categoriesExpanded ? 0 : categories.size() - 1;
        QHash<QString, QPointer<TopSummarizeWidget>> kept;
        for (qsizetype i = first; i < categories.size(); ++i) {
            const QString key = categoryKey(categories[i]);
            QPointer<TopSummarizeWidget> tile = _categoryTiles.take(key);
            if (!tile) tile = new TopSummarizeWidget(categories[i]);
            kept.insert(key, tile);
            entries.append({tile});
        }
        qDeleteAll(_categoryTiles);
        _categoryTiles = kept;
        if (categories.size() >= 2)
            entries.append({categoryToggle(), 0, Qt::AlignHCenter});
        else
            delete _categoryToggle;
    } else {
        qDeleteAll(_categoryTiles);
        _categoryTiles.clear();
        delete _categoryToggle;
    }
    if (_model.hasTextCard()) {
        if (_textCard && _textCard->message().id == _model.cardTextMessage->id) {
            _textCard->setMessage(*_model.cardTextMessage);
        } else {
            delete _textCard;
            _textCard = new TextCard(*_model.cardTextMessage, _options.speakers, _mgr);
        }
        entries.append({_textCard, 0, {}, 5});
    } else if (_textCard) {
        delete _textCard;
    }
    // Timeline entries are few and grow in place, so they are made afresh.
    qDeleteAll(_timelineEntries);
    _timelineEntries.clear();
    const bool streamShown = stage == CardStage::timeline && _model.isStreaming;
    if (streamShown && _model.summaryStream) {
        if (!_robotHeader || _robotHeaderId != _model.summaryStream->id) {
            delete _robotHeader;
            _robotHeader = robotHeader(_model.summaryStream->author);
            _robotHeaderId = _model.summaryStream->id;
        }
        entries.append({_robotHeader});
        entries.append({robotTips(*_model.summaryStream), 1});
    } else if (streamShown && !_mgr->messages().isEmpty() && !_model.isRecognizing) {
        for (const auto& message : _mgr->messages()) {
            if (QWidget* entry = timelineEntry(message)) {
                _timelineEntries.append(entry);
                entries.append({entry});
            }
        }
    }
    if (!(streamShown && _model.summaryStream)) {
        delete _robotHeader;
        delete _robotTipsBox;
    }
    // A deleted widget leaves the column by itself, so a shorter column means a change even when
    // a new widget took the old one's address.
    int shown = 0;
    for (int i = 0; i < _bodyColumn->count(); ++i)
        shown += _bodyColumn->itemAt(i)->widget() ? 1 : 0;
    if (entries == _bodyEntries && shown == entries.size()) return;
    while (QLayoutItem* item = _bodyColumn->takeAt(0)) delete item;
    for (const BodyEntry& entry : std::as_const(entries)) {
        if (entry.spacingBefore) _bodyColumn->addSpacing(entry.spacingBefore);
        _bodyColumn->addWidget(entry.widget, entry.stretch, entry.alignment);
        // Children in the column's order, as focus and readers walk them.
        entry.widget->raise();
        entry.widget->show();
    }
    _bodyColumn->addStretch();
    _bodyEntries = entries;
}

QWidget* CardView::timelineEntry(const std::shared_ptr<models::MessageBody>& message) {
    if (auto* text = dynamic_cast<models::TextMessage*>(message.get()))
        return textBubble(text->content);
    if (auto* summary = dynamic_cast<models::InquirySummaryMessage*>(message.get()))
        return markdownBubble(summary->content);
    if (auto* stream = dynamic_cast<models::StreamTextMessage*>(message.get()))
        return stream->content.isEmpty() ? nullptr : markdownBubble(stream->content);
    if (auto recommends = std::dynamic_pointer_cast<models::RecommendsMessage>(message)) {
        auto* widget = new RecommendsMessageWidget(recommends, ChatContext{});
        widget->setStyleSheet(QStringLiteral("background:transparent;"));
        return bubble(widget, false);
    }
    if (auto* run = dynamic_cast<models::AgentReadyMessage*>(message.get())) {
        // The timeline always keeps its scroll bar's room beside the entries.
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        const double width = std::max(0, this->width() - bar);
        QWidget* card = nullptr;
        if (run->goalAchieved)
            card = new widgets::AgentResultCard(run->processes, width, _options.services.picker);
        else
            card = new widgets::AgentProcessCard(run->processes, width);
        new CardArrowWalk(card);
        return card;
    }
    return nullptr;
}

QWidget* CardView::robotHeader(const models::MessageUser& author) {
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(kTipsPadding, 0, kTipsPadding, 0);
    auto* row = new QHBoxLayout;
    const QString picture = author.imageUrl.value_or(QString()).isEmpty()
                                ? framework::AuthStore::defaultAvatarUrl()
                                : *author.imageUrl;
    row->addWidget(new framework::CommonImageView(picture, std::nullopt, std::nullopt, 44, 44, 22,
                                                  framework::BoxFit::cover));
    const QString shownName = !author.nickName.value_or(QString()).isEmpty() ? *author.nickName
                              : !framework::Config::assistantName.isEmpty()
                                  ? framework::Config::assistantName
                                  : tr("助手");
    auto* name = new QLabel(shownName);
    name->setObjectName(QStringLiteral("cardRobotName"));
    name->setTextFormat(Qt::PlainText);
    name->setStyleSheet(QStringLiteral("color: black; font-size: 18px;"));
    row->addWidget(name, 1);
    column->addLayout(row);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #e0e0e0;"));
    column->addWidget(divider);
    return header;
}

QWidget* CardView::robotTips(const models::StreamTextMessage& stream) {
    // Kept across rebuilds: a text that extends the shown one lays out only its new end, so a
    // long streamed summary is not laid out again for every piece.
    if (!_robotTips || _robotTipsId != stream.id) {
        delete _robotTipsBox;
        // The white box the text stands in, as wide as the body; it grows with the summary, so
        // only the strip it gains is painted.
        _robotTipsBox = new QWidget;
        QPalette palette = _robotTipsBox->palette();
        palette.setColor(QPalette::Window, Qt::white);
        _robotTipsBox->setAutoFillBackground(true);
        _robotTipsBox->setPalette(palette);
        _robotTipsBox->setAttribute(Qt::WA_StaticContents);
        auto* column = new QVBoxLayout(_robotTipsBox);
        column->setContentsMargins(kTipsPadding, kTipsPadding, kTipsPadding, kTipsPadding);
        _robotTips = new widgets::DriskMarkdown;
        _robotTips->setObjectName(QStringLiteral("cardRobotTips"));
        _robotTips->setAutoFillBackground(true);
        _robotTips->setPalette(palette);
        column->addWidget(_robotTips);
        column->addStretch();
        framework::TextStyle style;
        style.color = Qt::black;
        style.size = 22;
        _robotTips->setStyle(style);
        _robotTipsId = stream.id;
    }
    // The summary only grows: the box takes what was added, without comparing or copying the
    // whole text per frame.
    const qsizetype shown = _robotTips->content().size();
    if (shown == 0 || stream.content.size() < shown)
        _robotTips->setContent(stream.content);
    else
        _robotTips->appendContent(QStringView(stream.content).mid(shown));
    // The body column shows a new box once it holds it (shown alone it would be a window).
    return _robotTipsBox;
}

void CardView::rebuild() {
    if (_disposing) return;
    ++_rebuilds;
    if (auto* title = _shell->titleLabel()) title->setText(_model.title);
    const CardStage stage = resolveCardStage(!_mgr->messages().isEmpty(), _model);
    QWidget* footer = _model.bottomWidget ? _model.bottomWidget.data() : _placeholder;

    CardStageOptions options;
    options.footerOpacity = _footerOpacity;
    if (stage == CardStage::anchoredFooter) {
        if (_model.presentation && _model.presentation->layoutMode == CardLayoutMode::expanded) {
            options.anchoredFooterHeight = std::max(0, height());
        } else if (_model.textCardState == 1 && _model.cardTextMessage &&
                   _model.cardTextMessage->content.size() > 350 && _model.isSingleOptionBottom()) {
            options.anchoredFooterHeight = 140;
        }
    }

    syncBody(stage);
    if (_stage) {
        _stage->reconfigure(stage, footer, options);
    } else {
        _stage = new CardStageContainer(stage, _body, footer, options);
        _shellBody->addWidget(_stage);
    }
    // Shown only once inside the stage: a new card shown without a parent would open a window of
    // its own for a moment, which takes the activation (and so the keyboard) from this one.
    footer->show();
    Q_EMIT rebuilt();
}

int cardViewHeight(const QWidget* inside) {
    for (const QWidget* w = inside; w; w = w->parentWidget()) {
        if (qobject_cast<const CardView*>(w)) return w->height();
    }
    return inside ? inside->window()->height() : 0;
}

}  // namespace chat
