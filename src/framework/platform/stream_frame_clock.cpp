#include "framework/platform/stream_frame_clock.h"

#include <algorithm>

namespace framework {

StreamFrameClock::StreamFrameClock(QObject* parent) : QObject(parent) {
    _timer.setSingleShot(true);
    // A coarse timer may move a frame by 5 %; frames are due when they say.
    _timer.setTimerType(Qt::PreciseTimer);
    connect(&_timer, &QTimer::timeout, this, &StreamFrameClock::due);
}

void StreamFrameClock::markPrompt() {
    _promptPending = true;
    schedule(kFrameMs);
}

void StreamFrameClock::markGrowth() {
    _growthPending = true;
    if (_promptPending) return schedule(kFrameMs);
    const qint64 waited =
        _sinceGrowthDrawn.isValid() ? _sinceGrowthDrawn.elapsed() : kStreamFrameMs;
    schedule(int(std::max<qint64>(kFrameMs, kStreamFrameMs - waited)));
}

void StreamFrameClock::schedule(int ms) {
    // A frame already due sooner stays; a prompt change brings a later one forward.
    if (_timer.isActive() && _timer.remainingTime() <= ms) return;
    _timer.start(ms);
}

void StreamFrameClock::takeFrame() {
    _timer.stop();
    if (_growthPending) _sinceGrowthDrawn.start();
    _promptPending = _growthPending = false;
}

}  // namespace framework
