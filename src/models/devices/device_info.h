#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One registered wearable as the server describes it. The reader requires id, userId, name,
// macName, macAddress, type, status, createTime, updateTime, merchant, reportTime and
// batteryLevel (JsonTypeError otherwise); the others fall back to their defaults. The writer
// emits every field in declaration order, null for an absent optional.
struct DeviceInfo {
    qint64 id = 0;
    qint64 userId = 0;
    QString name;
    QString macName;
    QString macAddress;
    std::optional<QString> version;
    std::optional<QString> remark;
    qint64 type = 0;  // 1 ring, 2 watch, 3 band, 4 iPhone, 5 Android
    qint64 subType = 1;
    qint64 status = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    QString merchant;
    std::optional<QString> logs;  // a JSON array text
    qint64 reportTime = 0;
    qint64 batteryLevel = 0;
    qint64 unbindTime = 0;
    qint64 bindTime = 0;
    qint64 resetTime = 0;
    std::optional<qint64> transferTime;
    qint64 productLine = 1;
    qint64 cleanStrategy = 0;
    QString userName;

    static DeviceInfo fromJson(const framework::Json& j);
    framework::Json toJson() const;
    // A device the server does not know yet: only the address and type set.
    static DeviceInfo from(const QString& macAddress, qint64 type);

    // The elements of `logs` as texts; empty for absent or empty logs. Throws JsonTypeError
    // (or the JSON parser's error) when logs is not an array text.
    QStringList logList() const;
    // Local "yyyy-MM-dd HH:mm", or "未知" for a time below 1.
    QString bindTimeText() const;
    QString unbindTimeText() const;
    QString resetTimeText() const;
    // The last factory reset against the binding: a reset after it has cleared the bound
    // user's data from the device.
    enum class ResetOrder { never, notAfterBinding, afterBinding };
    ResetOrder resetOrder() const;
    // By the age of reportTime at `nowMs`: green below 8 h, red (alpha 180) from 24 h, orange
    // in between.
    QColor reportColor(qint64 nowMs) const;
    bool operator==(const DeviceInfo&) const = default;
};

// One period in which a device was bound to a user; every key required.
struct DeviceHistory {
    qint64 id = 0;
    qint64 userId = 0;
    qint64 deviceId = 0;
    qint64 startTime = 0;
    qint64 endTime = 0;
    QString deviceName;

    static DeviceHistory fromJson(const framework::Json& j);
    framework::Json toJson() const;
    // "MM/dd~MM/dd", the infinity sign for an end (or start) below 1.
    QString bindTimeStr() const;
    bool operator==(const DeviceHistory&) const = default;
};

}  // namespace models
