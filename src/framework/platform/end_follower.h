#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>

class QScrollBar;

namespace framework {

// Keeps a scroll bar at its end while the user has left it there. The follow flag changes only
// through the user's own scrolling (the bar's actions: wheel, drag, keys): near the end
// (maximum − position ≤ kNearEnd) turns it on, farther turns it off and drops a pending scroll.
// While following, scheduled scrolls are throttled: at most one per kThrottleMs, and always one
// after the last request, at the maximum of that moment. kAnimateFrom pixels or more animate
// (kAnimationMs, ease-out; a running animation is retargeted to the new maximum); shorter
// distances jump. UI thread only; the bar must outlive the follower or be its parent's child.
class EndFollower : public QObject {
    Q_OBJECT

public:
    static constexpr int kNearEnd = 140;
    static constexpr int kThrottleMs = 50;
    static constexpr int kAnimateFrom = 100;
    static constexpr int kAnimationMs = 300;

    explicit EndFollower(QScrollBar* bar, QObject* parent = nullptr);

    bool isFollowing() const { return _following; }
    // Turns following on or off from the program (a jump-to-end button, a new conversation).
    void setFollowing(bool following);
    // While following: one scroll to the end within kThrottleMs. Does nothing otherwise.
    void scheduleScrollToEnd();
    bool isScrollPending() const { return _throttle.isActive(); }
    bool isAnimating() const { return _animation.state() == QAbstractAnimation::Running; }
    // Scrolls to the end now, by the distance rule.
    void scrollToEnd();
    // Off: every scroll to the end jumps, however far (an animation moves the pixels once per
    // display frame). On by default.
    void setAnimated(bool on) { _animated = on; }

Q_SIGNALS:
    void followingChanged(bool following);

private:
    void onUserAction();

    QPointer<QScrollBar> _bar;
    bool _following = true;
    bool _animated = true;
    QTimer _throttle{this};
    QVariantAnimation _animation{this};
};

}  // namespace framework
