#pragma once

#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "models/messages/exercise_messages.h"

class QPushButton;

namespace framework {
class PercentRing;
class Vibration;
}  // namespace framework

namespace chat {

class ArithmeticProcessIndicatorWidget;
class CardActionBar;
class ChatMgr;

// The mental-arithmetic drill (221): "开始" starts a 1 s drill clock; answers typed on the number
// pad are judged at the next tick, an unanswered question counts as wrong after its seconds, and
// the drill ends when its time is up or `totalTimer` questions were judged (a `totalTimer` of 0
// or less ends it at the first tick). The outcome is recorded only as chat manager marks. "重新
// 开始" and "下一步" ask first, and the drill clock stands still while they ask; "上一步"
// (before the start) sends "trigger_back". UI thread.
class ArithmeticCard : public QWidget {
    Q_OBJECT
public:
    ArithmeticCard(models::ArithmeticMessage message, std::function<void()> callback,
                   std::shared_ptr<ChatMgr> chatMgr,
                   std::shared_ptr<framework::Vibration> vibration, QWidget* parent = nullptr);
    ~ArithmeticCard() override;

    void start();
    // "回退", "清空" or a digit.
    void pressKey(const QString& key);
    void restart();
    void next();
    void back();
    // One tick of the drill clock.
    void tick();

    // The expected result of the current question.
    double expected() const;
    QString operatorSymbol() const;
    QString timeString() const;
    QString statusText() const;
    double progressFraction() const;

    bool started() const { return _started; }
    bool finished() const { return _finished; }
    bool timerRunning() const { return _timer.isActive(); }
    qint64 left() const { return _left; }
    qint64 right() const { return _right; }
    QString answerText() const { return _answerText; }
    int answeredCount() const { return _answeredCount; }
    int correctCount() const { return _correctCount; }
    int wrongCount() const { return _wrongCount; }
    qint64 questionRemaining() const { return _questionRemaining; }
    qint64 totalRemaining() const { return _totalRemaining; }
    // For tests: the operands of the current question.
    void setOperands(qint64 left, qint64 right);

private:
    void initData();
    void startTotalTimer();
    void nextQuestion();
    void judge(bool right);
    // False while a question is already open; else stops the drill clock until it is answered.
    bool pauseToAsk();
    void resumeAfterAsking();
    void refresh();
    void rebuildFooter();
    void mark(const QString& text, std::optional<QString> value = std::nullopt);

    models::ArithmeticMessage _message;
    std::function<void()> _callback;
    std::shared_ptr<ChatMgr> _chatMgr;
    std::shared_ptr<framework::Vibration> _vibration;
    qint64 _totalRemaining = 0;
    qint64 _questionRemaining = 0;
    int _answeredCount = 0;
    QTimer _timer;
    bool _started = false;
    qint64 _left = 0;
    qint64 _right = 0;
    QString _answerText;
    int _correctCount = 0;
    int _wrongCount = 0;
    bool _finished = false;
    bool _asking = false;
    bool _pausedToAsk = false;

    QLabel* _time = nullptr;
    QLabel* _counter = nullptr;
    QLabel* _rightLabel = nullptr;
    QLabel* _wrongLabel = nullptr;
    QLabel* _status = nullptr;
    QLabel* _expression[5] = {};
    framework::PercentRing* _ring = nullptr;
    ArithmeticProcessIndicatorWidget* _bar = nullptr;
    QWidget* _footerHost = nullptr;
    CardActionBar* _actions = nullptr;
    bool _footerShowsStarted = false;
};

}  // namespace chat
