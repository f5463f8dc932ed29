#pragma once

#include <QCoroTask>
#include <QDate>
#include <QWidget>
#include <functional>
#include <memory>

#include "hardware/bluetooth/ring_sync_driver.h"
#include "models/devices/device_info.h"

class QGridLayout;
class QLabel;
class QStackedWidget;

namespace framework {
class EventBus;
class ScheduleClock;
class TextElevatedButton;
}  // namespace framework

namespace models {
class DeviceApi;
}

namespace widgets {
class MonthBarChartCard;
}

namespace hardware {

class BleRcConnectService;
class BleRcRingSdk;
class DeviceAutoConfigView;

// The ring debug screen ("<name> 数据"). Once first shown it looks up the device record when
// `deviceId` is 1 or more (a failed lookup is logged "(non-fatal)" and changes nothing), then
// sets the shown range to the current month, registers the sync's two bus listeners and asks
// the link to connect, naming the record (else one made of the inputs) as the ring the cards
// then find; the sync driver it owns then pulls the ring's history under a loading
// overlay with the sync's status texts. The top bar shows the link, the battery, "设备时间: "
// (one label, advanced each second) and "校准"; the advanced wide layout adds the month range.
// Six month tiles draw the synced lists for the shown range: again when the sync ends and when
// the month arrows move the range, never on the clock's tick. Destruction stops the timers,
// removes the listeners and drops the link. The services outlive the screen. UI thread.
class DeviceDebugWidget : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QString macAddress;
        qint64 deviceId = 0;  // below 1: no server record
        QString deviceName;
        qint64 deviceType = 1;
    };
    struct Services {
        std::shared_ptr<models::DeviceApi> deviceApi;
        BleRcRingSdk& sdk;
        BleRcConnectService& connection;
        framework::EventBus& bus;
        std::shared_ptr<framework::ScheduleClock> clock;
        std::function<bool()> isAdvanced;
        bool miniScreen = false;
        QString protectedMacAddress;  // a ring never reset ("AA:BB:..."); empty: none
    };

    DeviceDebugWidget(Inputs inputs, Services services, QWidget* parent = nullptr);
    ~DeviceDebugWidget() override;

    const RingSyncDriver& driver() const { return *_driver; }
    QDate startDate() const { return _startDate; }
    QDate endDate() const { return _endDate; }
    // Moves the shown range one month back, or forward unless the range still reaches past
    // today.
    void changeDateRange(bool next);
    // Switches between the month tiles and "采集配置" (entering it clears the panel); both ways
    // ask the ring for its heart-rate setting.
    void toggleConfig();
    bool showsConfig() const { return _showConfig; }
    DeviceAutoConfigView* configView() const { return _config; }
    // Sets the ring's clock to now and reads it back.
    void calibrate();
    // Runs one live measurement (`type` 2 heart rate, 3 SpO2) in a dialog that a click outside
    // does not close: "测量中" until the ring reports a value, then the value; "关闭窗口" or Esc
    // closes it and tells the ring to stop. Without a link it toasts "请先连接设备", for
    // another type "暂不支持测量".
    QCoro::Task<> showMeasureDialog(int type);
    // "恢复出厂": refused with a toast for the protected ring; after confirming, sends the reset
    // and tells the server while the link is up, else toasts "蓝牙断开,请重新打开页面".
    QCoro::Task<> preResetDevice();

    // The battery glyph's kit icon name for a level (0 or below: no reading).
    static QString batteryIconName(int level);
    QLabel* statusLabel() const { return _status; }
    QLabel* batteryLabel() const { return _batteryText; }
    QLabel* clockLabel() const { return _clock; }
    QLabel* rangeLabel() const { return _range; }
    QWidget* loadingOverlay() const { return _overlay; }
    widgets::MonthBarChartCard* tileChart(int index) const;
    // Whether tile `index` shows "暂无数据".
    bool tileEmpty(int index) const;

Q_SIGNALS:
    // The start sequence asked the link to connect.
    void started();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Tile;
    void start();
    void measure(int type);
    void runStartSteps();
    QWidget* buildTop();
    QWidget* buildDatePicker();
    QWidget* buildGrid();
    void refreshTop();
    void refreshCharts();
    void placeOverlay();

    Inputs _inputs;
    // The ring's server record once looked up; else one made of the inputs.
    models::DeviceInfo _record;
    Services _services;
    std::unique_ptr<RingSyncDriver> _driver;
    QDate _startDate;
    QDate _endDate;
    bool _started = false;
    bool _showConfig = false;

    QLabel* _link = nullptr;
    QLabel* _batteryIcon = nullptr;
    QLabel* _batteryText = nullptr;
    QLabel* _clock = nullptr;
    QLabel* _range = nullptr;
    QWidget* _body = nullptr;
    QStackedWidget* _views = nullptr;
    DeviceAutoConfigView* _config = nullptr;
    framework::TextElevatedButton* _toggle = nullptr;
    QWidget* _overlay = nullptr;
    QLabel* _status = nullptr;
    std::vector<std::unique_ptr<Tile>> _tiles;
};

}  // namespace hardware
