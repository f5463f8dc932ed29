#include "chat/widgets/card/sub_widgets/device_setting_models.h"

#include <cmath>
#include <limits>

namespace chat {

namespace {

struct MetricRow {
    const char* title;
    const char* key;
    int autoMode;
};

const MetricRow& rowOf(DeviceSettingMetric metric) {
    static const MetricRow rows[] = {{"心率采集", "heart", 1},
                                     {"血氧采集", "oxygen", 2},
                                     {"皮温采集", "temp", 3},
                                     {"HRV 采集", "hrv", 4},
                                     {"未知配置", "unknown", 1}};
    return rows[static_cast<int>(metric)];
}

// A double as a whole number, saturating at the ends of the range.
qint64 saturated(double value) {
    constexpr double top = 9223372036854775807.0;
    if (value >= top) return std::numeric_limits<qint64>::max();
    if (value <= -top) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

std::optional<qint64> fromUnsigned(const framework::Json& value) {
    const auto number = value.get<quint64>();
    return number > quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                : qint64(number);
}

std::optional<qint64> parsedDecimal(const QString& text) {
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

}  // namespace

QString deviceSettingMetricTitle(DeviceSettingMetric metric) {
    return QString::fromUtf8(rowOf(metric).title);
}

QString deviceSettingMetricKey(DeviceSettingMetric metric) {
    return QString::fromLatin1(rowOf(metric).key);
}

QString deviceSettingMetricText(DeviceSettingMetric metric) {
    return QStringLiteral("DeviceSettingMetric.") + deviceSettingMetricKey(metric);
}

int deviceSettingAutoModeCode(DeviceSettingMetric metric) { return rowOf(metric).autoMode; }

bool isSupportedDeviceSettingMetric(DeviceSettingMetric metric) {
    return metric != DeviceSettingMetric::unknown;
}

DeviceSettingMetric deviceSettingMetricFromText(const std::optional<QString>& text) {
    const QString word = text.value_or(QString()).trimmed().toLower();
    for (const DeviceSettingMetric metric :
         {DeviceSettingMetric::heart, DeviceSettingMetric::oxygen, DeviceSettingMetric::temp,
          DeviceSettingMetric::hrv}) {
        if (word == deviceSettingMetricKey(metric)) return metric;
    }
    return DeviceSettingMetric::unknown;
}

std::optional<qint64> looseInteger(const framework::Json& value) {
    if (value.is_number_integer()) {
        return value.is_number_unsigned() ? fromUnsigned(value) : value.get<qint64>();
    }
    if (value.is_number_float()) return saturated(std::round(value.get<double>()));
    if (value.is_string()) return parsedDecimal(value.get<QString>());
    return std::nullopt;
}

std::optional<qint64> DeviceSettingAutoConfigSnapshot::readWeekMask(const framework::Json& value) {
    if (value.is_number_integer()) {
        return value.is_number_unsigned() ? fromUnsigned(value) : value.get<qint64>();
    }
    if (value.is_number_float()) return saturated(std::trunc(value.get<double>()));
    if (!value.is_string()) return std::nullopt;
    qint64 mask = 0;
    const QStringList days = value.get<QString>().split(u'-');
    for (qsizetype i = 0; i < days.size() && i < 63; ++i) {
        if (parsedDecimal(days[i]) == 1) mask |= qint64(1) << i;
    }
    return mask;
}

DeviceSettingAutoConfigSnapshot DeviceSettingAutoConfigSnapshot::fromDicData(
    const framework::Json& dicData) {
    DeviceSettingAutoConfigSnapshot snapshot;
    if (!dicData.is_object()) return snapshot;
    const auto read = [&](const char* key, qint64& field) {
        const auto found = dicData.find(key);
        if (found == dicData.end()) return;
        if (const auto number = looseInteger(*found)) field = *number;
    };
    read("openWorkModel", snapshot.openWorkModel);
    read("heartStartHour", snapshot.startHour);
    read("heartStartMinute", snapshot.startMinute);
    read("heartEndHour", snapshot.endHour);
    read("heartEndMinute", snapshot.endMinute);
    const auto week = dicData.find("weekValue");
    if (week != dicData.end()) snapshot.weekMask = readWeekMask(*week).value_or(127);
    return snapshot;
}

QString DeviceSettingConfigItem::currentLabel() const {
    return currentMinutes ? QString::number(*currentMinutes) : QStringLiteral("待读取");
}

QString DeviceSettingConfigItem::targetLabel() const {
    return targetMinutes ? QString::number(*targetMinutes) : QStringLiteral("未设置");
}

bool DeviceSettingConfigItem::isChanged() const {
    return targetMinutes && (!currentMinutes || *currentMinutes != *targetMinutes);
}

DeviceSettingCardModel DeviceSettingCardModel::fromNodeDataWithCurrentValues(
    const models::DeviceSettingNodeData& node, const Snapshots& snapshots,
    const Minutes& currentMinutes, const Minutes& selectedMinutes) {
    QList<DeviceSettingConfigItem> known;
    QList<DeviceSettingConfigItem> unknown;
    for (const framework::OptionItem& option : node.options) {
        DeviceSettingConfigItem item;
        item.metric = deviceSettingMetricFromText(option.text);
        item.targetMinutes = looseInteger(option.value);
        if (const auto selected = selectedMinutes.constFind(item.metric);
            selected != selectedMinutes.constEnd()) {
            item.targetMinutes = *selected;
        }
        item.currentMinutes = currentMinutes.value(item.metric, std::nullopt);
        if (const auto snapshot = snapshots.constFind(item.metric);
            snapshot != snapshots.constEnd()) {
            item.snapshot = *snapshot;
        }
        item.supported = isSupportedDeviceSettingMetric(item.metric);
        item.editable = node.editable;
        (item.metric == DeviceSettingMetric::unknown ? unknown : known).append(item);
    }

    DeviceSettingCardModel model;
    for (const DeviceSettingMetric metric :
         {DeviceSettingMetric::heart, DeviceSettingMetric::oxygen, DeviceSettingMetric::temp,
          DeviceSettingMetric::hrv}) {
        const auto first = std::find_if(known.begin(), known.end(),
                                        [&](const auto& item) { return item.metric == metric; });
        if (first == known.end()) continue;
        model.items.append(*first);
        known.erase(first);
    }
    model.items += known;
    model.items += unknown;
    model.deviceType = node.deviceType;
    model.editable = node.editable;
    model.title = node.text.trimmed().isEmpty() ? QStringLiteral("设备设置") : node.text.trimmed();
    return model;
}

bool DeviceSettingCardModel::hasSupportedItems() const {
    return std::any_of(items.begin(), items.end(), [](const auto& item) { return item.supported; });
}

}  // namespace chat
