#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>

#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk_code.h"
#include "hardware/bluetooth/rc_ring/sdk/ring_modes.h"
#include "hardware/device_config.h"
#include "models/devices/dwd_device_records.h"

namespace hardware {

// The records one sync collected, in arrival order, never trimmed, sorted or de-duplicated.
struct RingSyncRecords {
    QList<models::DwdDeviceTotalStepData> totalStepList;
    QList<models::DwdDeviceDetailStepData> detailStepList;
    QList<models::DwdDeviceSleepData> sleepList;
    QList<models::DwdDeviceDynamicHeartData> dynamicHeartList;
    QList<models::DwdDeviceStaticHeartData> staticHeartList;
    QList<models::DwdDeviceHrvData> hrvList;
    QList<models::DwdDeviceTemperatureData> temperatureList;
    QList<models::DwdDeviceSpo2Data> spo2List;
};

// What the sync driver and the notification dispatcher share: the counters that pace the sync,
// what the screen shows, and the collected records. Plain fields, UI thread only.
struct RingSyncState {
    BleRcRingSdkCode syncCode = BleRcRingSdkCode::unKnown;
    int stepSuccessCount = 0;   // end marks since the last step advance
    int totalSuccessCount = 0;  // end marks of the whole sync
    int recordFrameCount = 0;   // history frames since the last end mark, advance or continuation
    std::optional<QDateTime> syncStartTime;
    std::optional<QDateTime> stepStartTime;
    BleConnState connState = BleConnState::disconnect;
    QString statusText = QStringLiteral("连接设备中");
    bool loading = true;

    int batteryLevel = 0;  // 0: no reading yet
    std::optional<QDateTime> deviceTime;

    int measureType = 0;  // 2 heart rate, 3 SpO2
    std::optional<models::DwdDeviceRealtimeActivityData> realtimeData;
    std::function<void()> measureRefresh;  // redraws the open measurement dialog

    OpenWorkMode openWorkMode = OpenWorkMode::close;
    QTime startTime{0, 0};
    QTime endTime{0, 0};
    QList<int> weekDays{0, 0, 0, 0, 0, 0, 0};  // Monday first
    int intervalTime = 0;

    RingSyncRecords records;
};

}  // namespace hardware
