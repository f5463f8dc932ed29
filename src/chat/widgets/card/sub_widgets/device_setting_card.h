#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "chat/widgets/card/sub_widgets/device_setting_dialog.h"
#include "chat/widgets/card/sub_widgets/device_setting_models.h"
#include "chat/widgets/card/sub_widgets/device_setting_ring.h"
#include "framework/core/event/event_bus.h"
#include "framework/platform/completer.h"
#include "models/messages/exercise_messages.h"

class QVBoxLayout;

namespace chat {

// The ring settings card (560): reads the interval of every supported measurement kind from the
// ring one at a time (10 s each; a read without answer shows "<title> 读取超时" and the next
// one starts), lets an editable card choose new ones, and on "完成配置" writes the changed ones
// through the batch confirmation dialog, one frame and one 10 s time-out at a time. Writes go
// only to the connected ring when it is the resolved one. Other device types read and write
// nothing. Listens to "bleDeviceNotifyData" and "bleDeviceConnStateChange" while it lives. The
// keyboard walks the minutes before "完成配置" and stays on a minute it chose. UI thread.
class DeviceSettingCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kReadTimeoutMs = 10'000;
    static constexpr int kWriteTimeoutMs = 10'000;

    DeviceSettingCard(models::DeviceSettingMessage message, std::function<void()> callback,
                      std::shared_ptr<DeviceSettingRing> ring, QWidget* parent = nullptr);
    ~DeviceSettingCard() override;

    // A message that differs from the shown one resets the card and reads again.
    void setMessage(const models::DeviceSettingMessage& message);

    // The item controls' choice; ignored unless editable and one of 5, 10, 15, 20, 30, 60.
    void onSelectTargetMinutes(DeviceSettingMetric metric, std::optional<qint64> minutes);
    // "完成配置".
    QCoro::Task<> handleFooterConfirm();
    // The dialog's apply step: true when the conversation may go on.
    QCoro::Task<bool> applyDeviceSettingWrites(DeviceSettingProgressCallback onProgress,
                                               DeviceSettingStatusCallback onStatus);

    const DeviceSettingCardModel& model() const { return _model; }
    QString readStatus() const { return _readStatus; }
    bool isReading() const { return _isReading; }
    bool isWriting() const { return _isWriting; }
    bool listens() const { return _notifyListener != 0; }
    // For tests.
    void setTimeouts(int readMs, int writeMs);

private:
    void syncModel();
    void initCurrentConfigRead();
    void startCurrentConfigRead();
    void requestNextCurrentConfig();
    void onBleNotify(const QVariant& payload);
    void onConnStateChange(const QVariant& payload);
    void handleWriteAck();
    void sendNextWriteRequest();
    void failWriteFlow(const QString& text);
    void finishWriteFlow(bool result, const QString& text);
    void cancelWriteFlow();
    void abortWriteFlow(const QString& text);
    void setHardwareSuspended(bool suspended);
    void reportStatus(const QString& text);
    void reportProgress();
    void setReadStatus(const QString& text);
    bool isRingCard() const { return _model.deviceType == 1; }
    void rebuildView();
    void resetState();

    models::DeviceSettingMessage _message;
    std::function<void()> _callback;
    std::shared_ptr<DeviceSettingRing> _ring;
    DeviceSettingCardModel::Minutes _currentMinutes;
    DeviceSettingCardModel::Minutes _selectedMinutes;
    DeviceSettingCardModel::Snapshots _autoConfigs;
    QList<DeviceSettingMetric> _readQueue;
    QList<DeviceSettingConfigItem> _writeQueue;
    DeviceSettingCardModel _model;
    std::optional<DeviceSettingMetric> _readingMetric;
    std::optional<DeviceSettingMetric> _writingMetric;
    std::optional<DeviceSettingMetric> _timedMetric;  // the write the time-out was started for
    bool _isReading = false;
    bool _isWriting = false;
    QString _readStatus = QStringLiteral("正在读取当前配置");
    int _writtenCount = 0;
    int _writeTotal = 0;
    QTimer _writeTimeout;
    QTimer _readTimeout;
    std::optional<framework::Completer<bool>> _writeCompletion;
    DeviceSettingStatusCallback _onWriteStatus;
    DeviceSettingProgressCallback _onWriteProgress;
    framework::EventBus::Handle _notifyListener = 0;
    framework::EventBus::Handle _connListener = 0;

    QLabel* _title = nullptr;
    QLabel* _heading = nullptr;
    QLabel* _explanation = nullptr;
    QLabel* _status = nullptr;
    QWidget* _statusBox = nullptr;
    QWidget* _spinner = nullptr;
    QVBoxLayout* _items = nullptr;
    QWidget* _footerAction = nullptr;  // "完成配置", after the minutes in the tab order
};

}  // namespace chat
