#pragma once

#include <QFrame>
#include <QTimer>

class QPropertyAnimation;

namespace agent_benches {

// "已恢复该项目的上次会话" over a restored bench. Decides once, when built, whether to show:
// only when the restored chat holds messages. It fades out 5 s later or at the first click,
// ignores the pointer while fading and then deletes itself.
class ScholarRestoreBanner : public QFrame {
    Q_OBJECT

public:
    static constexpr int kVisibleMs = 5000;
    static constexpr int kFadeMs = 300;

    explicit ScholarRestoreBanner(bool chatHasMessages, QWidget* parent = nullptr);

    bool isFading() const { return _fade != nullptr; }
    bool isTimerActive() const { return _timer.isActive(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void fadeOut();

    QTimer _timer;
    QPropertyAnimation* _fade = nullptr;
};

}  // namespace agent_benches
