#include "models/devices/device_info.h"

#include "framework/core/json/json_fields.h"
#include "framework/utils/date_utils.h"

namespace models {

namespace json = framework::json;
using framework::Json;

namespace {

constexpr auto kDeviceInfoFields = json::fields<DeviceInfo>(
    "DeviceInfo", json::required("id", &DeviceInfo::id),
    json::required("userId", &DeviceInfo::userId), json::required("name", &DeviceInfo::name),
    json::required("macName", &DeviceInfo::macName),
    json::required("macAddress", &DeviceInfo::macAddress),
    json::field("version", &DeviceInfo::version), json::field("remark", &DeviceInfo::remark),
    json::required("type", &DeviceInfo::type), json::field("subType", &DeviceInfo::subType),
    json::required("status", &DeviceInfo::status),
    json::required("createTime", &DeviceInfo::createTime),
    json::required("updateTime", &DeviceInfo::updateTime),
    json::required("merchant", &DeviceInfo::merchant), json::field("logs", &DeviceInfo::logs),
    json::required("reportTime", &DeviceInfo::reportTime),
    json::required("batteryLevel", &DeviceInfo::batteryLevel),
    json::field("unbindTime", &DeviceInfo::unbindTime),
    json::field("bindTime", &DeviceInfo::bindTime),
    json::field("resetTime", &DeviceInfo::resetTime),
    json::field("transferTime", &DeviceInfo::transferTime),
    json::field("productLine", &DeviceInfo::productLine),
    json::field("cleanStrategy", &DeviceInfo::cleanStrategy),
    json::field("userName", &DeviceInfo::userName));

constexpr auto kDeviceHistoryFields =
    json::fields<DeviceHistory>("DeviceHistory", json::required("id", &DeviceHistory::id),
                                json::required("userId", &DeviceHistory::userId),
                                json::required("deviceId", &DeviceHistory::deviceId),
                                json::required("startTime", &DeviceHistory::startTime),
                                json::required("endTime", &DeviceHistory::endTime),
                                json::required("deviceName", &DeviceHistory::deviceName));

QString timeText(qint64 ms) { return framework::formatTime(ms, QStringLiteral("未知")); }

QString dayOrInfinity(qint64 ms) {
    return ms < 1 ? QStringLiteral("\u267E\uFE0F") : framework::formatTime(ms, {}, "MM/dd");
}

}  // namespace

DeviceInfo DeviceInfo::fromJson(const Json& j) { return kDeviceInfoFields.decode(j); }

Json DeviceInfo::toJson() const { return kDeviceInfoFields.encode(*this); }

DeviceInfo DeviceInfo::from(const QString& macAddress, qint64 type) {
    DeviceInfo d;
    d.macAddress = macAddress;
    d.type = type;
    return d;
}

QStringList DeviceInfo::logList() const {
    if (!logs || logs->isEmpty()) return {};
    const Json parsed = json::parse(*logs);
    if (!parsed.is_array()) throw framework::JsonTypeError("logs", "expected a JSON array text");
    QStringList out;
    for (const Json& line : parsed) {
        out.append(line.is_string() ? framework::json::utf8Text(line.get<std::string>())
                                    : json::dump(line));
    }
    return out;
}

QString DeviceInfo::bindTimeText() const { return timeText(bindTime); }
QString DeviceInfo::unbindTimeText() const { return timeText(unbindTime); }
QString DeviceInfo::resetTimeText() const { return timeText(resetTime); }

DeviceInfo::ResetOrder DeviceInfo::resetOrder() const {
    if (resetTime <= 0) return ResetOrder::never;
    return bindTime < resetTime ? ResetOrder::afterBinding : ResetOrder::notAfterBinding;
}

QColor DeviceInfo::reportColor(qint64 nowMs) const {
    const qint64 age = nowMs - reportTime;
    if (age < 28'800'000) return QColor(0xFF4CAF50);
    if (age >= 86'400'000) {
        QColor red(0xFFF44336);
        red.setAlpha(180);
        return red;
    }
    return QColor(0xFFFF9800);
}

DeviceHistory DeviceHistory::fromJson(const Json& j) { return kDeviceHistoryFields.decode(j); }

Json DeviceHistory::toJson() const { return kDeviceHistoryFields.encode(*this); }

QString DeviceHistory::bindTimeStr() const {
    return dayOrInfinity(startTime) + u'~' + dayOrInfinity(endTime);
}

}  // namespace models
