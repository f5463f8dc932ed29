#pragma once

#include <QColor>
#include <QLabel>
#include <QPointer>

namespace velmora {

class ChatUsageEstimator;
class MessageStore;
class ProviderStore;

// The composer's meter of estimated context use: "~" and the estimated tokens of every message
// (content and reasoning, from the chat's shared usage estimator) against the current model's
// context window (200000 without a model). Red above 80 %, orange above 60 %, else muted; the
// tooltip gives used and limit. Hidden while the chat has no messages. Follows the chat's
// messages and the current model. UI thread; the stores must outlive it.
class TokenCountWidget : public QLabel {
    Q_OBJECT
public:
    TokenCountWidget(MessageStore& messageStore, ProviderStore& providerStore,
                     QWidget* parent = nullptr);

    static constexpr qint64 defaultContextLimit = 200000;

private:
    void refresh();

    ChatUsageEstimator& _usage;
    ProviderStore& _providers;
    QColor _color;  // of the style sheet set last
};

}  // namespace velmora
