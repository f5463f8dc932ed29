#include "velmora/widgets/chat_panel/chat_status_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include "framework/config/config.h"
#include "framework/core/clock.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/kit_icon.h"
#include "velmora/core/eventbus/velmic_events.h"
#include "velmora/stores/execution_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/provider_store.h"
#include "velmora/widgets/chat_panel/chat_status_rules.h"
#include "velmora/widgets/chat_panel/chat_usage_estimator.h"
#include "velmora/widgets/common/chat_widget_kit.h"

namespace velmora {

namespace {

constexpr qint64 defaultContextLimit = 200000;

}  // namespace

_StatChip::_StatChip(const QString& text, const QColor& color, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setChip(text, color);
}

void _StatChip::setChip(const QString& text, const QColor& color) {
    setText(text);
    setStyleSheet(QStringLiteral("background: %1; color: %2; border: 1px solid %3; "
                                 "border-radius: 8px; padding: 0 6px; font-size: 11px;")
                      .arg(cssColor(withAlpha(color, 0.08)), cssColor(color),
                           cssColor(withAlpha(color, 0.35))));
}

_TypingIndicatorWidget::_TypingIndicatorWidget(MessageStore& store, const QString& assistantName,
                                               QWidget* parent)
    : QFrame(parent), _store(store) {
    setObjectName(QStringLiteral("typingIndicator"));
    const framework::ColorScheme& scheme = chatScheme();
    setStyleSheet(QStringLiteral("#typingIndicator { background: %1; border-radius: 12px; }")
                      .arg(cssColor(scheme.surface)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(8);
    row->addWidget(new framework::CircularSpinner(16, scheme.primary, this));
    const QString name = assistantName.isEmpty() ? framework::Config::assistantName : assistantName;
    _name = plainTextLabel(name + QStringLiteral(" 正在输入"), this, false);
    _name->setWordWrap(false);
    row->addWidget(_name);
    _preview = plainTextLabel({}, this, false);
    _preview->setWordWrap(false);
    _preview->setObjectName(QStringLiteral("typingPreview"));
    _preview->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
    // Clipped at the row's end, without an ellipsis.
    _preview->setMinimumWidth(0);
    _preview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(_preview, 1);
    // Without a preview the row's spare width goes here, not into a chip: the chips stay at the
    // row's end either way.
    row->addStretch();
    _elapsed = new _StatChip({}, scheme.primary, this);
    row->addWidget(_elapsed);
    _tokens = new _StatChip({}, scheme.onSurfaceVariant, this);
    row->addWidget(_tokens);
    _clock.setInterval(1000);
    connect(&_clock, &QTimer::timeout, this, &_TypingIndicatorWidget::refresh);
    ExecutionStore& execution = store.executionStore();
    connect(&execution, &ExecutionStore::latestStreamingDeltaChanged, this,
            &_TypingIndicatorWidget::refresh);
    connect(&execution, &ExecutionStore::roundInputTokensChanged, this,
            &_TypingIndicatorWidget::refresh);
    connect(&execution, &ExecutionStore::roundOutputTokensChanged, this,
            &_TypingIndicatorWidget::refresh);
    refresh();
}

qint64 _TypingIndicatorWidget::_currentElapsedMs() const {
    const std::optional<QDateTime>& start = _store.roundStartTime();
    if (!start) return 0;
    return std::max<qint64>(0, start->msecsTo(framework::Clock::now()));
}

void _TypingIndicatorWidget::refresh() {
    const ExecutionStore& execution = _store.executionStore();
    const QString preview = _previewStreamingDelta(execution.latestStreamingDelta());
    _preview->setText(preview);
    _preview->setVisible(!preview.isEmpty());
    _elapsed->setChip(_formatElapsed(_currentElapsedMs()), chatScheme().primary);
    const int in = execution.roundInputTokens();
    const int out = execution.roundOutputTokens();
    _tokens->setVisible(out >= 1 || in > 0);
    _tokens->setChip(
        QStringLiteral("↑") + _formatTokens(in) + QStringLiteral(" ↓") + _formatTokens(out),
        chatScheme().onSurfaceVariant);
}

void _TypingIndicatorWidget::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    refresh();
    _clock.start();
}

void _TypingIndicatorWidget::hideEvent(QHideEvent* event) {
    _clock.stop();
    QFrame::hideEvent(event);
}

AgentErrorText::AgentErrorText(TraceSource ownTrace, QObject* parent)
    : QObject(parent), _ownTrace(std::move(ownTrace)) {
    VelmicBus& bus = VelmicBus::instance();
    _errors = bus.on<AgentErrorEvent>([this](const AgentErrorEvent& event) {
        if (!concerns(event.traceId)) return;
        _text = event.error;
        Q_EMIT changed();
    });
    _starts = bus.on<AgentStartEvent>([this](const AgentStartEvent& event) {
        if (!_text || !concerns(event.traceId)) return;
        _text.reset();
        Q_EMIT changed();
    });
}

AgentErrorText::~AgentErrorText() {
    _errors.cancel();
    _starts.cancel();
}

bool AgentErrorText::concerns(const std::optional<QString>& traceId) const {
    if (!_ownTrace) return true;
    return traceId && _ownTrace() == traceId;
}

void AgentErrorText::clear() {
    if (!_text) return;
    _text.reset();
    Q_EMIT changed();
}

ChatErrorBanner::ChatErrorBanner(AgentErrorText& error, QWidget* parent)
    : QFrame(parent), _error(error) {
    setObjectName(QStringLiteral("errorBanner"));
    const framework::ColorScheme& scheme = chatScheme();
    setStyleSheet(QStringLiteral("#errorBanner { background: %1; border-radius: 10px; }")
                      .arg(cssColor(withAlpha(scheme.error, 0.12))));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 8, 8);
    auto* icon = new QLabel(this);
    icon->setPixmap(framework::kitIconPixmap(QStringLiteral("error_outline"), scheme.error, 18,
                                             devicePixelRatioF()));
    row->addWidget(icon, 0, Qt::AlignTop);
    _message = plainTextLabel({}, this);
    _message->setObjectName(QStringLiteral("errorBannerMessage"));
    QFont f = _message->font();
    f.setPixelSize(13);
    _message->setFont(f);
    row->addWidget(_message, 1);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("errorBannerClose"));
    close->setIcon(framework::kitIcon(QStringLiteral("close"), scheme.error, 16));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, &error, &AgentErrorText::clear);
    row->addWidget(close, 0, Qt::AlignTop);
    connect(&error, &AgentErrorText::changed, this, &ChatErrorBanner::refresh);
    refresh();
}

void ChatErrorBanner::refresh() {
    const std::optional<QString>& text = _error.text();
    _message->setText(text ? errorBannerMessage(*text) : QString());
    setVisible(text.has_value());
}

ContextUsageBar::ContextUsageBar(ChatUsageEstimator& usage, ProviderStore& providers,
                                 QWidget* parent)
    : QWidget(parent), _usage(usage), _providers(&providers) {
    setFixedHeight(4);
    connect(&usage, &ChatUsageEstimator::changed, this, &ContextUsageBar::refresh);
    connect(&providers, &ProviderStore::currentModelChanged, this, &ContextUsageBar::refresh);
    refresh();
}

qint64 ContextUsageBar::used() const { return _usage.used(); }

qint64 ContextUsageBar::limit() const {
    if (!_providers || !_providers->currentModel()) return defaultContextLimit;
    return _providers->currentModel()->limit.context;
}

double ContextUsageBar::ratio() const {
    const qint64 l = limit();
    return l > 0 ? std::clamp(double(used()) / double(l), 0.0, 1.0) : 1.0;
}

QColor ContextUsageBar::color() const { return usageColor(ratio(), chatScheme()); }

void ContextUsageBar::refresh() {
    setVisible(_usage.messageCount() > 0);
    setToolTip(usageTooltip(used(), limit()).toHtmlEscaped());
    update();
}

void ContextUsageBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), withAlpha(chatScheme().surfaceContainerHighest, 0.6));
    painter.fillRect(QRectF(0, 0, width() * ratio(), height()), withAlpha(color(), 0.75));
}

}  // namespace velmora
