#include "framework/platform/end_follower.h"

#include <QEasingCurve>
#include <QScrollBar>

namespace framework {

EndFollower::EndFollower(QScrollBar* bar, QObject* parent) : QObject(parent), _bar(bar) {
    _throttle.setSingleShot(true);
    _throttle.setInterval(kThrottleMs);
    connect(&_throttle, &QTimer::timeout, this, &EndFollower::scrollToEnd);
    _animation.setDuration(kAnimationMs);
    _animation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (_bar) _bar->setValue(value.toInt());
    });
    // The action signal comes before the bar takes the new position; read it once it has.
    connect(bar, &QScrollBar::actionTriggered, this, &EndFollower::onUserAction,
            Qt::QueuedConnection);
}

void EndFollower::setFollowing(bool following) {
    if (!following) {
        _throttle.stop();
        _animation.stop();
    }
    if (_following == following) return;
    _following = following;
    Q_EMIT followingChanged(following);
}

void EndFollower::onUserAction() {
    if (!_bar) return;
    const bool near = _bar->maximum() - _bar->value() <= kNearEnd;
    if (!near) {
        _throttle.stop();
        _animation.stop();
    }
    setFollowing(near);
}

void EndFollower::scheduleScrollToEnd() {
    if (!_following || _throttle.isActive()) return;
    _throttle.start();
}

void EndFollower::scrollToEnd() {
    if (!_bar) return;
    const int target = _bar->maximum();
    if (isAnimating()) {
        _animation.setEndValue(target);
        return;
    }
    const int distance = target - _bar->value();
    if (distance <= 0) return;
    if (distance < kAnimateFrom || !_animated) {
        _bar->setValue(target);
        return;
    }
    _animation.setStartValue(_bar->value());
    _animation.setEndValue(target);
    _animation.start();
}

}  // namespace framework
