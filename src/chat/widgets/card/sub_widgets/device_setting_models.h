#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/nodes/message_node_data.h"

namespace chat {

// The measurement kind a ring setting is about; only the first four are read from or written to
// the ring.
enum class DeviceSettingMetric { heart, oxygen, temp, hrv, unknown };

// "心率采集", "血氧采集", "皮温采集", "HRV 采集", "未知配置".
QString deviceSettingMetricTitle(DeviceSettingMetric metric);
// "heart", "oxygen", "temp", "hrv", "unknown".
QString deviceSettingMetricKey(DeviceSettingMetric metric);
// "DeviceSettingMetric.heart", …
QString deviceSettingMetricText(DeviceSettingMetric metric);
// The code of the ring's automatic-measurement kind that reads and writes the metric (1 heart
// rate, 2 SpO2, 3 temperature, 4 HRV; unknown answers 1 and is never sent).
int deviceSettingAutoModeCode(DeviceSettingMetric metric);
bool isSupportedDeviceSettingMetric(DeviceSettingMetric metric);
// An option's text, trimmed and in any letter case; any other word is `unknown`.
DeviceSettingMetric deviceSettingMetricFromText(const std::optional<QString>& text);

// A loosely typed value as a whole number: integers as they are, other numbers rounded (halves
// away from zero, saturating), decimal texts parsed after trimming; anything else none.
std::optional<qint64> looseInteger(const framework::Json& value);

// The ring's automatic-measurement configuration of one kind, as read back from it.
struct DeviceSettingAutoConfigSnapshot {
    qint64 openWorkModel = 2;
    qint64 startHour = 0;
    qint64 startMinute = 0;
    qint64 endHour = 23;
    qint64 endMinute = 59;
    qint64 weekMask = 127;  // bit i: the i-th day of the reply's day list

    // From the reply's map ("openWorkModel", "heartStartHour", "heartStartMinute",
    // "heartEndHour", "heartEndMinute", "weekValue"); a missing or unreadable key keeps its
    // default, and a value that is no map gives the defaults. Never throws.
    static DeviceSettingAutoConfigSnapshot fromDicData(const framework::Json& dicData);
    // "1-0-1-0-0-0-1" lowest bit first, a whole number as it is, another number truncated;
    // none for anything else.
    static std::optional<qint64> readWeekMask(const framework::Json& value);
    DeviceSettingAutoConfigSnapshot copyWith() const { return *this; }
    bool operator==(const DeviceSettingAutoConfigSnapshot&) const = default;
};

// One row of the ring settings card.
struct DeviceSettingConfigItem {
    DeviceSettingMetric metric = DeviceSettingMetric::unknown;
    std::optional<qint64> currentMinutes;
    std::optional<qint64> targetMinutes;
    bool supported = false;
    bool editable = false;
    std::optional<DeviceSettingAutoConfigSnapshot> snapshot;

    QString title() const { return deviceSettingMetricTitle(metric); }
    QString key() const { return deviceSettingMetricKey(metric); }
    // The interval read or written, "待读取" before any.
    QString currentLabel() const;
    // The interval wanted after confirming, "未设置" without one.
    QString targetLabel() const;
    bool isChanged() const;
    bool operator==(const DeviceSettingConfigItem&) const = default;
};

// The ring settings card's rows, rebuilt whole on every change.
struct DeviceSettingCardModel {
    qint64 deviceType = 0;
    bool editable = false;
    QString title;
    QList<DeviceSettingConfigItem> items;

    using Snapshots = QMap<DeviceSettingMetric, DeviceSettingAutoConfigSnapshot>;
    using Minutes = QMap<DeviceSettingMetric, std::optional<qint64>>;

    // One item per option: heart, oxygen, temp and hrv first (the first option of each), then
    // the other known options in their order, then the unknown ones. A selected entry replaces
    // the option's target, also when it is none.
    static DeviceSettingCardModel fromNodeDataWithCurrentValues(
        const models::DeviceSettingNodeData& node, const Snapshots& snapshots,
        const Minutes& currentMinutes, const Minutes& selectedMinutes);

    bool hasSupportedItems() const;
    bool operator==(const DeviceSettingCardModel&) const = default;
};

}  // namespace chat
