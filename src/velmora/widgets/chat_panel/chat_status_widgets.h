#pragma once

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <optional>

#include "velmora/core/eventbus/velmic_bus.h"

namespace velmora {

class ChatUsageEstimator;
class MessageStore;
class ProviderStore;

// A text in its colour on a faint tint of it, with a thin border of it.
class _StatChip : public QLabel {
    Q_OBJECT
public:
    _StatChip(const QString& text, const QColor& color, QWidget* parent = nullptr);
    void setChip(const QString& text, const QColor& color);
};

// The row the chat panel shows at the bottom of its list while the chat types: a spinner, the
// assistant's name (the environment's assistant name when `assistantName` is empty) and "
// 正在输入", a one-line preview of the latest streamed delta, the round's elapsed time (refreshed
// by a one-second timer that runs only while the indicator is shown) and, once the provider
// reported tokens, "↑in ↓out". Reads the clock through framework::Clock. UI thread.
class _TypingIndicatorWidget : public QFrame {
    Q_OBJECT
public:
    _TypingIndicatorWidget(MessageStore& store, const QString& assistantName,
                           QWidget* parent = nullptr);

    QLabel* nameLabel() const { return _name; }
    QLabel* previewLabel() const { return _preview; }
    _StatChip* elapsedChip() const { return _elapsed; }
    _StatChip* tokenChip() const { return _tokens; }
    bool isTicking() const { return _clock.isActive(); }
    // Whole milliseconds since the round started; 0 without a start time.
    qint64 _currentElapsedMs() const;
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    MessageStore& _store;
    QTimer _clock;
    QLabel* _name;
    QLabel* _preview;
    _StatChip* _elapsed;
    _StatChip* _tokens;
};

// The error text of a chat panel: set by the AgentErrorEvents of its own chat's turns (those
// carrying the trace id `ownTrace` gives, the chat's latest turn; every one without
// `ownTrace`), cleared by the AgentStartEvent of such a turn and by clear(); it survives
// session switches. A background agent's failure never reaches it. Subscriptions end with it.
class AgentErrorText : public QObject {
    Q_OBJECT
public:
    using TraceSource = std::function<std::optional<QString>()>;
    explicit AgentErrorText(TraceSource ownTrace = {}, QObject* parent = nullptr);
    ~AgentErrorText() override;

    const std::optional<QString>& text() const { return _text; }
    void clear();

Q_SIGNALS:
    void changed();

private:
    bool concerns(const std::optional<QString>& traceId) const;

    TraceSource _ownTrace;
    std::optional<QString> _text;
    VelmicSubscription _errors;
    VelmicSubscription _starts;
};

// The banner under the chat while an error text is set: an error icon, the message chosen by
// errorBannerMessage and a close icon that clears the text. Hidden without a text.
class ChatErrorBanner : public QFrame {
    Q_OBJECT
public:
    explicit ChatErrorBanner(AgentErrorText& error, QWidget* parent = nullptr);
    QLabel* messageLabel() const { return _message; }
    void refresh();

private:
    AgentErrorText& _error;
    QLabel* _message;
};

// The 4-pixel context usage bar under the panel's header: the estimate against the current
// model's context window (200000 without a model), coloured by usageColor, with the usage
// tooltip. Hidden while the chat holds no message. Refreshed when the estimate or the model
// changes.
class ContextUsageBar : public QWidget {
    Q_OBJECT
public:
    ContextUsageBar(ChatUsageEstimator& usage, ProviderStore& providers, QWidget* parent = nullptr);

    qint64 used() const;
    qint64 limit() const;
    double ratio() const;
    QColor color() const;
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChatUsageEstimator& _usage;
    QPointer<ProviderStore> _providers;
};

}  // namespace velmora
