#include "agent/preinquiry/pre_inquiry_screen.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>

#include "chat/widgets/chat/chat_composer.h"
#include "chat/widgets/chat/chat_voice_input_backend.h"
#include "chat/widgets/chat_view.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/text_editing_controller.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/page_app_bar.h"
#include "models/messages/question_messages.h"

namespace agent {

namespace {

const QColor kGrey(0x9E, 0x9E, 0x9E);
const QColor kBlueGrey(0x60, 0x7D, 0x8B);
const QColor kPrimary(0x43, 0x8A, 0xFF);
const QColor kOrange(0xFF, 0x98, 0x00);
const QColor kGreen(0x4C, 0xAF, 0x50);
const QColor kRed(0xF4, 0x43, 0x36);
const QColor kIndigo(0x3F, 0x51, 0xB5);
const QColor kDeepOrange(0xFF, 0x57, 0x22);
const QColor kTeal(0x00, 0x96, 0x88);

const QString kCrisisStage = QStringLiteral("CRISIS_ESCALATION");

// The server's stage and risk codes as a reader says them; a code not known here is shown as
// it came.
QString preInquiryStageText(const QString& code) {
    static const QHash<QString, QString> kStages{
        {QStringLiteral("ENTRY"), QStringLiteral("开始")},
        {QStringLiteral("CHIEF_COMPLAINT"), QStringLiteral("主诉")},
        {QStringLiteral("HISTORY"), QStringLiteral("病史")},
        {kCrisisStage, QStringLiteral("危机升级")}};
    return kStages.value(code, code);
}

QString preInquiryRiskText(const QString& code) {
    static const QHash<QString, QString> kRisks{{QStringLiteral("GREEN"), QStringLiteral("低")},
                                                {QStringLiteral("YELLOW"), QStringLiteral("中")},
                                                {QStringLiteral("ORANGE"), QStringLiteral("较高")},
                                                {QStringLiteral("RED"), QStringLiteral("高")}};
    return kRisks.value(code, code);
}

QColor colorOf(PreInquiryUiState state) {
    switch (state) {
        case PreInquiryUiState::idle:
            return kGrey;
        case PreInquiryUiState::joining:
            return kBlueGrey;
        case PreInquiryUiState::active:
            return kPrimary;
        case PreInquiryUiState::waiting:
            return kOrange;
        case PreInquiryUiState::completed:
            return kGreen;
        case PreInquiryUiState::blocked:
            return kRed;
    }
    return kGrey;
}

QLabel* wrappedLabel(QWidget* parent, const QString& style = {}) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!style.isEmpty()) label->setStyleSheet(style);
    return label;
}

QLabel* chip(const QString& text, const QColor& color) {
    auto* chipLabel = new QLabel(text);
    chipLabel->setObjectName(QStringLiteral("preInquiryChip"));
    chipLabel->setStyleSheet(
        QStringLiteral("QLabel{color:%1;background:%2;border-radius:12px;padding:4px 10px;}")
            .arg(color.name(),
                 QColor(color.red(), color.green(), color.blue(), 31).name(QColor::HexArgb)));
    return chipLabel;
}

// A header chip: its label, a colon, a blank and its value.
QLabel* chip(const QString& label, const QString& value, const QColor& color) {
    return chip(label + QStringLiteral("： ") + value, color);
}

QWidget* whiteCard(QWidget* parent) {
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("preInquiryCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#preInquiryCard{background:white;border-radius:12px;}"));
    return card;
}

QLabel* titleBar(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-weight:bold;font-size:15px;"));
    return label;
}

void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

}  // namespace

PreInquiryScreen::PreInquiryScreen(PreInquiryParams params, std::shared_ptr<chat::ChatMgr> chatMgr,
                                   std::shared_ptr<chat::EmbeddingStore> embeddings,
                                   std::shared_ptr<framework::LobbyNet> lobby,
                                   std::shared_ptr<framework::FilePicker> picker,
                                   PreInquirySession::UserIdSource userId, QWidget* parent)
    : QWidget(parent),
      _chatMgr(chatMgr),
      _embeddings(std::move(embeddings)),
      _lobby(std::move(lobby)),
      _picker(std::move(picker)),
      _userId(userId),
      _session(
          new PreInquirySession(std::move(params), std::move(chatMgr), std::move(userId), this)),
      _controller(std::make_unique<framework::TextEditingController>()) {
    setObjectName(QStringLiteral("PreInquiryScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#PreInquiryScreen{background:#F4F6FA;}"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* appBar = new framework::PageAppBar(_session->params().title, {}, this);
    appBar->setObjectName(QStringLiteral("preInquiryAppBar"));
    appBar->setAttribute(Qt::WA_StyledBackground);
    appBar->setStyleSheet(QStringLiteral("#preInquiryAppBar{background:white;}"));
    appBar->showBackWhenPoppable();
    outer->addWidget(appBar);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 12, 12, 12);
    body->setSpacing(12);
    outer->addLayout(body, 1);
    body->addWidget(buildHeader());
    _main = new QBoxLayout(QBoxLayout::LeftToRight);
    _main->setSpacing(12);
    _chatShell = buildChatShell();
    _resultPanel = buildResultPanel();
    _main->addWidget(_chatShell, 7);
    _main->addWidget(_resultPanel);
    auto* lower = new QVBoxLayout;
    lower->setSpacing(10);
    lower->addLayout(_main, 1);
    body->addLayout(lower, 1);

    _lockBanner = new QWidget(this);
    _lockBanner->setObjectName(QStringLiteral("preInquiryLockBanner"));
    _lockBanner->setAttribute(Qt::WA_StyledBackground);
    auto* bannerRow = new QHBoxLayout(_lockBanner);
    bannerRow->setContentsMargins(12, 10, 12, 10);
    auto* info = new QLabel(QStringLiteral("ⓘ"), _lockBanner);
    bannerRow->addWidget(info);
    _lockText = wrappedLabel(_lockBanner);
    bannerRow->addWidget(_lockText, 1);
    lower->addWidget(_lockBanner);

    connect(_session, &PreInquirySession::changed, this, &PreInquiryScreen::rebuild);
    connect(_session, &PreInquirySession::restartAsked, this, &PreInquiryScreen::askRestart);
    updateMainDirection();
    rebuild();
}

PreInquiryScreen::~PreInquiryScreen() {
    // The composer's voice bar ends a running recording through the backend: it goes first.
    delete _composer;
    framework::fireAndForget(_voice->dispose(), QStringLiteral("pre-inquiry voice dispose"));
}

QWidget* PreInquiryScreen::buildHeader() {
    QWidget* card = whiteCard(this);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    auto* row = new QHBoxLayout;
    _dot = new QWidget(card);
    _dot->setFixedSize(12, 12);
    row->addWidget(_dot);
    _title = new QLabel(card);
    _title->setStyleSheet(QStringLiteral("font-size:18px;font-weight:bold;"));
    row->addWidget(_title, 1);
    _joinButton = new QPushButton(card);
    _joinButton->setObjectName(QStringLiteral("preInquiryJoinButton"));
    connect(_joinButton, &QPushButton::clicked, this, [this] {
        if (_session->joined() || _session->roomNeedsReopen()) _session->joinSession(true);
    });
    row->addWidget(_joinButton);
    column->addLayout(row);
    _chipBox = new QWidget(card);
    _chips = new framework::FlowLayout(8, 8, _chipBox);
    column->addWidget(_chipBox);
    return card;
}

QWidget* PreInquiryScreen::buildChatShell() {
    QWidget* card = whiteCard(this);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(titleBar(QStringLiteral("对话区"), card));
    _question = new QLabel(card);
    _question->setObjectName(QStringLiteral("preInquiryQuestion"));
    _question->setStyleSheet(QStringLiteral("color:#607D8B;"));
    _question->setMinimumWidth(0);
    _question->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titleRow->addWidget(_question, 1);
    column->addLayout(titleRow);

    // The conversation comes once the room is known: before that no frame is the room's.
    _conversation = new QVBoxLayout;
    _conversation->setContentsMargins(0, 0, 0, 0);
    _conversationWait = new QLabel(QStringLiteral("等待接入会话…"), card);
    _conversationWait->setObjectName(QStringLiteral("preInquiryConversationWait"));
    _conversationWait->setAlignment(Qt::AlignCenter);
    _conversationWait->setStyleSheet(QStringLiteral("color:#9E9E9E;"));
    _conversation->addWidget(_conversationWait, 1);
    column->addLayout(_conversation, 1);

    _sendActions = new QWidget(card);
    auto* actions = new QVBoxLayout(_sendActions);
    actions->setContentsMargins(0, 0, 0, 0);
    _resultBox = new QWidget(_sendActions);
    _resultBox->setObjectName(QStringLiteral("preInquiryResultBox"));
    _resultBox->setAttribute(Qt::WA_StyledBackground);
    _resultBox->setStyleSheet(
        QStringLiteral("#preInquiryResultBox{background:#EEEEEE;border-radius:8px;}"));
    auto* resultColumn = new QVBoxLayout(_resultBox);
    _resultTitle = new QLabel(QStringLiteral("结果查看模式"), _resultBox);
    _resultTitle->setStyleSheet(QStringLiteral("font-weight:bold;"));
    resultColumn->addWidget(_resultTitle);
    _resultText = wrappedLabel(_resultBox);
    resultColumn->addWidget(_resultText);
    actions->addWidget(_resultBox);

    // Typed or spoken; either leaves as "text_input" once the composer has cleared its field.
    auto input = std::make_shared<models::InputMessage>();
    input->info.supports = QList<qint64>{1, 10};
    input->info.placeholder = QStringLiteral("输入预问诊内容");
    _voice = std::make_unique<chat::ChatVoiceInputBackend>(_lobby);
    _composer = new chat::ChatComposer(
        std::move(input), _voice.get(),
        [this](QString type, QString text, QString) -> QCoro::Task<> {
            _session->sendTextAction(type, text, framework::Json(""));
            co_return;
        },
        _controller.get(), false, _sendActions);
    _composer->setObjectName(QStringLiteral("preInquiryComposer"));
    _composerOpacity = new QGraphicsOpacityEffect(_composer);
    _composer->setGraphicsEffect(_composerOpacity);
    actions->addWidget(_composer);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    _saveButton = new QPushButton(QStringLiteral("保存"), _sendActions);
    _saveButton->setObjectName(QStringLiteral("preInquirySave"));
    connect(_saveButton, &QPushButton::clicked, this,
            [this] { _session->sendTerminalAction(QStringLiteral("save")); });
    buttons->addWidget(_saveButton);
    _reportButton = new QPushButton(QStringLiteral("生成报告"), _sendActions);
    _reportButton->setObjectName(QStringLiteral("preInquiryReport"));
    _reportButton->setStyleSheet(QStringLiteral(
        "QPushButton{background:#438AFF;color:white;border-radius:6px;padding:6px 14px;}"
        "QPushButton:disabled{background:#BDBDBD;}"));
    connect(_reportButton, &QPushButton::clicked, this,
            [this] { _session->sendTerminalAction(QStringLiteral("trigger_report")); });
    buttons->addWidget(_reportButton);
    actions->addLayout(buttons);
    _actionHint = new QLabel(_sendActions);
    _actionHint->setObjectName(QStringLiteral("preInquiryActionHint"));
    actions->addWidget(_actionHint);
    column->addWidget(_sendActions);
    return card;
}

QWidget* PreInquiryScreen::panelCard(const QString& title, QWidget* body) {
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("preInquiryPanelCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(
        QStringLiteral("#preInquiryPanelCard{background:#F5F5F5;border-radius:10px;}"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    auto* heading = new QLabel(title, card);
    heading->setStyleSheet(QStringLiteral("font-weight:bold;font-size:14px;"));
    column->addWidget(heading);
    column->addWidget(body);
    return card;
}

QWidget* PreInquiryScreen::buildResultPanel() {
    QWidget* card = whiteCard(this);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->addWidget(titleBar(QStringLiteral("结果区"), card));
    auto* scroll = new QScrollArea(card);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* cards = new QVBoxLayout(content);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(10);

    auto* overviewBody = new QWidget;
    auto* overviewColumn = new QVBoxLayout(overviewBody);
    overviewColumn->setContentsMargins(0, 0, 0, 0);
    _overview = wrappedLabel(overviewBody);
    overviewColumn->addWidget(_overview);
    _progress = new QProgressBar(overviewBody);
    _progress->setRange(0, 100);
    _progress->setTextVisible(false);
    _progress->setFixedHeight(6);
    overviewColumn->addWidget(_progress);
    cards->addWidget(panelCard(QStringLiteral("阶段概览"), overviewBody));

    _triage = wrappedLabel(nullptr);
    _triage->setObjectName(QStringLiteral("preInquiryTriage"));
    cards->addWidget(panelCard(QStringLiteral("导诊占位"), _triage));
    _safety = wrappedLabel(nullptr);
    _safety->setObjectName(QStringLiteral("preInquirySafety"));
    cards->addWidget(panelCard(QStringLiteral("风控信息"), _safety));

    auto* slotsBody = new QWidget;
    auto* slotsColumn = new QVBoxLayout(slotsBody);
    slotsColumn->setContentsMargins(0, 0, 0, 0);
    _noSlots = new QLabel(QStringLiteral("暂无缺失槽位。"), slotsBody);
    _noSlots->setStyleSheet(QStringLiteral("color:#9E9E9E;"));
    slotsColumn->addWidget(_noSlots);
    _slotBox = new QWidget(slotsBody);
    _slots = new framework::FlowLayout(6, 6, _slotBox);
    slotsColumn->addWidget(_slotBox);
    cards->addWidget(panelCard(QStringLiteral("缺失槽位"), slotsBody));

    _summary = wrappedLabel(nullptr);
    _summary->setObjectName(QStringLiteral("preInquirySummary"));
    cards->addWidget(panelCard(QStringLiteral("阶段总结"), _summary));
    _log = wrappedLabel(nullptr);
    _log->setObjectName(QStringLiteral("preInquiryLog"));
    cards->addWidget(panelCard(QStringLiteral("系统日志"), _log));
    cards->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    return card;
}

QColor PreInquiryScreen::stateColor() const {
    const PreInquiryState& s = _session->state();
    if (_session->disconnected()) return kOrange;
    if (s.stage == kCrisisStage || s.uiState == PreInquiryUiState::blocked) return kRed;
    return colorOf(s.uiState);
}

QString PreInquiryScreen::lockBannerText() const {
    const PreInquiryState& s = _session->state();
    if (s.stage == kCrisisStage || s.uiState == PreInquiryUiState::blocked) {
        return QStringLiteral("当前会话已进入强风险模式，请优先按服务端提示就医或联系医生。");
    }
    if (_session->disconnected()) {
        return QStringLiteral("网络连接已中断，正在等待恢复后重新接入当前会话。");
    }
    if (s.uiState == PreInquiryUiState::completed) {
        return QStringLiteral("会话已完成，当前仅支持查看结果。");
    }
    if (s.uiState == PreInquiryUiState::waiting) {
        return QStringLiteral("服务端正在处理当前回合，请保持只读并等待状态更新。");
    }
    return QStringLiteral("当前会话处于等待态，普通输入已锁定。");
}

bool PreInquiryScreen::isWideLayout() const { return width() >= kWideLayoutMinWidth; }

void PreInquiryScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_firstShown) return;
    _firstShown = true;
    // After the first frame, and only while the screen is still shown.
    QTimer::singleShot(0, this, [this] {
        if (isVisible()) _session->start();
    });
}

void PreInquiryScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateMainDirection();
}

void PreInquiryScreen::updateMainDirection() {
    if (isWideLayout()) {
        _main->setDirection(QBoxLayout::LeftToRight);
        _resultPanel->setMinimumSize(340, 0);
        _resultPanel->setMaximumSize(340, QWIDGETSIZE_MAX);
    } else {
        _main->setDirection(QBoxLayout::TopToBottom);
        _resultPanel->setMinimumSize(0, 240);
        _resultPanel->setMaximumSize(QWIDGETSIZE_MAX, 240);
    }
}

void PreInquiryScreen::rebuildChips() {
    const PreInquiryState& s = _session->state();
    clearLayout(_chips);
    _chips->addWidget(chip(QStringLiteral("状态"), s.statusLabel, stateColor()));
    _chips->addWidget(chip(QStringLiteral("阶段"), preInquiryStageText(s.stage), kBlueGrey));
    _chips->addWidget(
        chip(QStringLiteral("进度"), QString::number(s.progress) + QLatin1Char('%'), kIndigo));
    _chips->addWidget(chip(QStringLiteral("风险"), preInquiryRiskText(s.riskLevel), kDeepOrange));
    _chips->addWidget(chip(QStringLiteral("来源"), s.source, kTeal));
    if (_session->disconnected()) {
        _chips->addWidget(chip(QStringLiteral("网络"), QStringLiteral("断开"), kOrange));
    }
    if (s.stage == kCrisisStage) {
        _chips->addWidget(chip(QStringLiteral("强风险"), QStringLiteral("CRISIS"), kRed));
    }
    if (_session->roomNeedsReopen()) {
        _chips->addWidget(chip(QStringLiteral("房间"), QStringLiteral("需重开"), kRed));
    }
}

void PreInquiryScreen::rebuild() {
    followRoom();
    const PreInquiryState& s = _session->state();
    const QColor color = stateColor();
    _dot->setStyleSheet(QStringLiteral("background:%1;border-radius:6px;").arg(color.name()));
    _title->setText(s.sessionTitle);
    _joinButton->setText(_session->joined() ? QStringLiteral("已接入")
                                            : QStringLiteral("重新接入"));
    rebuildChips();
    _question->setText(_question->fontMetrics().elidedText(s.currentQuestion, Qt::ElideRight,
                                                           std::max(0, _question->width())));
    _question->setToolTip(s.currentQuestion);

    const bool resultMode = _session->isResultMode();
    const bool canSend = _session->canSend();
    _resultBox->setVisible(resultMode);
    _resultText->setText(s.stage == kCrisisStage || s.uiState == PreInquiryUiState::blocked
                             ? QStringLiteral("会话已进入强风险状态，当前仅展示结果和就医建议。")
                             : QStringLiteral("会话已完成，当前仅支持查看结果。"));
    _composer->setVisible(!resultMode);
    _composer->setEnabled(canSend);
    _composerOpacity->setOpacity(canSend ? 1.0 : 0.6);
    _saveButton->setVisible(!resultMode);
    _reportButton->setVisible(!resultMode);
    _saveButton->setEnabled(canSend);
    _reportButton->setEnabled(canSend);
    if (!resultMode && _session->terminalSent()) {
        _actionHint->setText(QStringLiteral("已发送收尾动作，等待服务端状态更新。"));
        _actionHint->setStyleSheet(QStringLiteral("color:#FF9800;font-size:12px;"));
        _actionHint->show();
    } else if (!resultMode && s.uiState == PreInquiryUiState::waiting) {
        _actionHint->setText(QStringLiteral("当前回合处于等待处理中，输入区保持只读。"));
        _actionHint->setStyleSheet(QStringLiteral("color:#9E9E9E;font-size:12px;"));
        _actionHint->show();
    } else {
        _actionHint->hide();
    }

    _overview->setText(QStringLiteral("当前阶段：") + preInquiryStageText(s.stage) +
                       QLatin1Char('\n') + QStringLiteral("会话状态：") + s.statusLabel);
    _progress->setValue(std::clamp(s.progress, 0, 100));
    _triage->setText(QStringList{
        QStringLiteral("建议科室：") + s.department, QStringLiteral("建议时间：") + s.timeframe,
        QStringLiteral("导诊依据：") + s.triageReason,
        QStringLiteral("质检状态：") + s.qualityStatus,
        QStringLiteral("复核状态：") + s.reviewStatus, QStringLiteral("报告编号：") + s.reportId}
                         .join(QLatin1Char('\n')));
    _safety->setText(QStringList{
        QStringLiteral("风控类型：") + s.safetyType, QStringLiteral("风控状态：") + s.safetyStatus,
        QStringLiteral("处置动作：") + s.actionTaken, QStringLiteral("风控原因：") + s.safetyReason,
        QStringLiteral("等待原因：") + s.waitReason, QStringLiteral("锁定提示：") + s.lockHint,
        QStringLiteral("是否熔断：") + (s.blocked ? QStringLiteral("是") : QStringLiteral("否"))}
                         .join(QLatin1Char('\n')));
    clearLayout(_slots);
    _noSlots->setVisible(s.missingSlots.isEmpty());
    for (const QString& slot : s.missingSlots) _slots->addWidget(chip(slot, kBlueGrey));
    _summary->setText(s.summary);
    if (_session->notes().isEmpty()) {
        _log->setText(QStringLiteral("等待服务端推送阶段、风控、导诊和总结信息。"));
        _log->setStyleSheet(QStringLiteral("color:#9E9E9E;"));
    } else {
        QStringList lines;
        for (const QString& note : _session->notes()) lines.append(QStringLiteral("• ") + note);
        _log->setText(lines.join(QLatin1Char('\n')));
        _log->setStyleSheet(QString());
    }

    _lockBanner->setVisible(_session->isInputLocked());
    _lockText->setText(lockBannerText());
    _lockBanner->setStyleSheet(
        QStringLiteral("#preInquiryLockBanner{background:%1;border-radius:"
                       "10px;}")
            .arg(QColor(color.red(), color.green(), color.blue(), 31).name(QColor::HexArgb)));
}

void PreInquiryScreen::followRoom() {
    const qint64 chatId = _session->state().chatId;
    if (chatId <= 0) return;
    if (_chatView) {
        if (_chatView->chatId() != chatId) _chatView->setChatId(chatId);
        return;
    }
    const PreInquiryParams& params = _session->params();
    chat::ChatViewSettings settings;
    settings.tableType = params.tableType;
    settings.tplId = params.tplId;
    settings.modeType = params.modeType;
    settings.keepHistory = false;
    settings.chatId = chatId;
    chat::ChatView::Deps deps;
    deps.chatMgr = _chatMgr;
    deps.embeddings = _embeddings;
    deps.lobby = _lobby;
    deps.picker = _picker;
    if (_userId) deps.userId = _userId();
    _chatView = new chat::ChatView(settings, std::move(deps), _conversationWait->parentWidget());
    _chatView->setObjectName(QStringLiteral("preInquiryConversation"));
    // The layout hands back the item it held the wait view in; it is ours to delete.
    delete _conversation->replaceWidget(_conversationWait, _chatView);
    _conversationWait->hide();
}

void PreInquiryScreen::askRestart() {
    framework::ConfirmOptions options;
    options.confirmButtonText = QStringLiteral("重新开始");
    framework::bindTo(
        this,
        framework::showConfirm(this, QStringLiteral("当前预问诊会话已结束，是否重新开始？"),
                               std::move(options)),
        [this](std::optional<bool> answer) { _session->answerRestart(answer.value_or(false)); },
        QStringLiteral("pre-inquiry restart question"));
}

}  // namespace agent
