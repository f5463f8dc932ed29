#pragma once

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "chat/widgets/card/breath_ring.h"
#include "framework/core/event/event_bus.h"
#include "models/messages/exercise_messages.h"

class QToolButton;

namespace framework {
class CommonAlertDialog;
}

namespace widgets {
class LineChartView;
struct LineChartData;
}  // namespace widgets

namespace chat {

class BreathingController;
class ChatMgr;

// The y range and label step of the live heart-rate chart over `rates`.
struct BreathHeartRateAxis {
    double minX = 0;
    double maxX = 0;
    double minY = 0;
    double maxY = 0;
    double yInterval = 10;
    double xLabelInterval = 1;
    bool operator==(const BreathHeartRateAxis&) const = default;
};
BreathHeartRateAxis breathHeartRateAxis(const QList<qint64>& rates);

// The guided-breathing card (129): a countdown of the node's seconds with the breathing disc
// and its dotted ring, play/pause/stop, an optional live heart-rate measurement from a bound and
// connected ring, and "下一步"/"上一步", each sent once as a direct user action for the node. A
// host can take the controls over with "breathCtrlDisable". The card records its marks with the
// chat manager; the readings stay in the card. UI thread.
class BreathCard : public QWidget {
    Q_OBJECT
public:
    BreathCard(models::BreathMessage message, std::shared_ptr<ChatMgr> chatMgr,
               std::shared_ptr<BreathRing> ring, QWidget* parent = nullptr);
    ~BreathCard() override;

    void play();
    void pause();
    void stop();
    void next();
    void back();

    qint64 remainingSeconds() const { return _remainingSeconds; }
    QString timeString() const;
    bool controlsEnabled() const { return _controlsEnabled; }
    bool paused() const { return _paused; }
    bool timerRunning() const { return _timer.isActive(); }
    bool measuring() const { return _measuring; }
    bool syncing() const { return _syncing; }
    const QList<models::DwdDeviceRealtimeActivityData>& heartRateSeries() const {
        return _heartRateSeries;
    }
    BreathingController* controller() const { return _breathingController; }
    framework::CommonAlertDialog* measureDialog() const { return _measureDialog; }
    QWidget* controlRow() const { return _controlRow; }
    QWidget* heartRateSection() const { return _heartSection; }
    widgets::LineChartView* heartRateChart() const { return _chart; }

    // "立即开启".
    void startMeasurement();

private:
    void firstFrame();
    void onCtrlDisable(const QVariant& payload);
    void onNotify(const QVariant& payload);
    void onSyncProgress(const QVariant& payload);
    void startTimer();
    void tick();
    void startWithoutMeasuring();
    void measurementOff();
    void openMeasureDialog();
    void closeMeasureDialog();
    bool ringReady() const;
    void mark(const QString& text);
    void refresh();

    models::BreathMessage _message;
    std::shared_ptr<ChatMgr> _chatMgr;
    std::shared_ptr<BreathRing> _ring;
    BreathingController* _breathingController = nullptr;
    bool _controlsEnabled = true;
    qint64 _remainingSeconds = 0;
    QTimer _timer;
    bool _paused = false;
    std::optional<models::DeviceInfo> _device;
    QList<models::DwdDeviceRealtimeActivityData> _heartRateSeries;
    std::optional<models::DwdDeviceRealtimeActivityData> _latest;
    bool _measuring = false;
    QPointer<framework::CommonAlertDialog> _measureDialog;
    bool _syncing = false;
    int _syncTotal = 0;
    bool _asking = false;  // a confirmation is open
    framework::EventBus::Handle _ctrlListener = 0;
    framework::EventBus::Handle _notifyListener = 0;
    framework::EventBus::Handle _syncListener = 0;

    QWidget* _canvas = nullptr;
    QWidget* _controlRow = nullptr;
    QToolButton* _playButton = nullptr;
    QToolButton* _pauseButton = nullptr;
    QWidget* _heartSection = nullptr;
    widgets::LineChartView* _chart = nullptr;
};

}  // namespace chat
