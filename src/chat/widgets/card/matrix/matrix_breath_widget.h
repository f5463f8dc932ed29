#pragma once

#include <QWidget>

#include "framework/core/event/event_bus.h"
#include "models/nodes/category_item_data.h"
#include "models/nodes/exercise_node_data.h"

class QTimer;
class QToolButton;

namespace chat {

class BreathingController;

// A breathing question inside a matrix page: the countdown, the breathing disc with its dotted
// ring and phase text ("自然呼吸" without stages), and a play/pause/stop row. Each unpaused
// second of the countdown writes the seconds breathed since it was last full into `answerItem`
// (when given); at 00:00 the countdown stops and the disc keeps breathing. One event-loop turn
// after construction it announces "breathCardLoaded"; "breathCtrlDisable" (true hides the row
// and starts, false shows it and stops) reaches only the first breathing view that subscribed.
// UI thread.
class MatrixBreathWidget : public QWidget {
    Q_OBJECT
public:
    MatrixBreathWidget(models::BreathNodeData node, models::CategoryItemData* answerItem,
                       QWidget* parent = nullptr);
    ~MatrixBreathWidget() override;

    // "mm:ss" of a number of seconds.
    static QString timeString(qint64 seconds);

    qint64 remainingSeconds() const { return _remainingSeconds; }
    bool controlsEnabled() const { return _controlsEnabled; }
    bool paused() const { return _paused; }
    bool timerRunning() const;
    BreathingController* controller() const { return _controller; }
    QWidget* canvas() const { return _canvas; }

    void play();
    void pause();
    void stop();

private:
    void onControlEvent(const QVariant& payload);
    void startTimer();
    void tick();
    void refreshButtons();

    models::BreathNodeData _node;
    models::CategoryItemData* _answerItem;
    BreathingController* _controller = nullptr;
    bool _controlsEnabled = true;
    qint64 _remainingSeconds = 0;
    QTimer* _timer = nullptr;
    bool _paused = false;
    framework::EventBus::Handle _controlHandle = 0;
    QWidget* _canvas = nullptr;
    QWidget* _controls = nullptr;
    QToolButton* _play = nullptr;
    QToolButton* _pause = nullptr;
    QToolButton* _stop = nullptr;
};

}  // namespace chat
