#pragma once

#include <QWidget>
#include <functional>

#include "hardware/bluetooth/ring_sync_state.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabBar;

namespace hardware {

class BleRcRingSdk;

// The debug screen's "采集配置" view: four tabs ("心率采集配置", "血氧采集配置", "皮温采集",
// "HRV采集配置") over one automatic-measurement panel on the shared sync state (work mode, daily
// start and end, days, interval). A tab change while the link is up asks the ring for that
// kind's setting; the ring's reply fills the panel through the state. "保存配置" sends the
// setting, or toasts "请检查配置参数是否正确" and sends nothing while a time is unset or the
// interval is below 1. An invalid QTime in the state means "not chosen". UI thread.
class DeviceAutoConfigView : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void(const QByteArray&)> send;
        std::function<bool()> connected;
        std::function<void(const QString&)> toast;
    };
    DeviceAutoConfigView(const BleRcRingSdk& sdk, RingSyncState& state, Hooks hooks,
                         QWidget* parent = nullptr);

    // Clears the panel, selects the heart-rate tab and asks the ring for its setting.
    void reset(bool clearPanel);
    // Shows the state's values.
    void refresh();
    void save();

    QTabBar* tabs() const { return _tabs; }
    QLabel* startLabel() const { return _start; }
    QLabel* endLabel() const { return _end; }
    QLabel* intervalLabel() const { return _interval; }
    int autoModeIndex() const { return _autoModeIndex; }

private:
    void pickTime(bool start);
    static AutoMode modeOf(int index);

    const BleRcRingSdk& _sdk;
    RingSyncState& _state;
    Hooks _hooks;
    int _autoModeIndex = 1;  // tab number plus one
    QTabBar* _tabs;
    QRadioButton* _close;
    QRadioButton* _intervalMode;
    QLabel* _start;
    QLabel* _end;
    QList<QCheckBox*> _days;
    QLabel* _interval;
    QList<QPair<int, QPushButton*>> _intervalButtons;
};

}  // namespace hardware
