#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace framework {

// When a view's pending changes are drawn. A change that must show (a message came, a stream
// ended) is drawn in a frame at most kFrameMs after it; a streamed text's growth also waits no
// more than kFrameMs after a quiet spell, but no less than kStreamFrameMs after the last frame
// that drew growth, so a stream is drawn at most ten times a second whatever rate its pieces
// come at. The first change of a frame starts its timer (a frame clock, not a debounce); due()
// is emitted once when the frame ends. The owner calls takeFrame() whenever it draws, from due()
// or on its own. UI thread only.
class StreamFrameClock : public QObject {
    Q_OBJECT

public:
    static constexpr int kFrameMs = 16;
    static constexpr int kStreamFrameMs = 100;

    explicit StreamFrameClock(QObject* parent = nullptr);

    // A change that shows in the next frame.
    void markPrompt();
    // A streamed text grew.
    void markGrowth();
    // markGrowth() for a growth, markPrompt() for any other change.
    void mark(bool growth) { growth ? markGrowth() : markPrompt(); }
    bool isPending() const { return _timer.isActive(); }
    // Milliseconds until the pending frame is due; -1 when none is.
    int dueIn() const { return _timer.remainingTime(); }
    // The owner draws what is pending now: the timer stops, and growth drawn starts the
    // kStreamFrameMs wait of the next growth.
    void takeFrame();

Q_SIGNALS:
    void due();

private:
    void schedule(int ms);

    QTimer _timer{this};
    QElapsedTimer _sinceGrowthDrawn;
    bool _promptPending = false;
    bool _growthPending = false;
};

}  // namespace framework
