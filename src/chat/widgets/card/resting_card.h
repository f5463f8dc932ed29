#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "models/messages/exercise_messages.h"

class QLabel;

namespace chat {

class ChatMgr;

// The resting card (144): the node's picture under a countdown of its seconds that starts by
// itself and stops at 00:00. "下一步" goes on at once with 10 s or less left, else after "还剩
// …，确定要结束吗？"; "上一步" sends "trigger_back" for the node. UI thread.
class RestingCard : public QWidget {
    Q_OBJECT
public:
    RestingCard(models::RestingMessage message, std::function<void()> callback,
                std::shared_ptr<ChatMgr> chatMgr, QWidget* parent = nullptr);
    ~RestingCard() override;

    void next();
    void back();

    qint64 remainingSeconds() const { return _remainingSeconds; }
    QString timeString() const;
    bool timerRunning() const { return _timer.isActive(); }
    // For tests: one tick of the countdown.
    void tick();

private:
    void firstFrame();

    models::RestingMessage _message;
    std::function<void()> _callback;
    std::shared_ptr<ChatMgr> _chatMgr;
    qint64 _remainingSeconds = 0;
    QTimer _timer;
    bool _asking = false;
    QLabel* _clock = nullptr;
};

}  // namespace chat
