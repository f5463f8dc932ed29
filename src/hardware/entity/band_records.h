#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace hardware {

// The band's raw samples as records: every field written under its own name, in order.

struct DwdDevicePpgGreenData {
    qint64 deviceId = 0;
    qint64 recordTime = 0;
    qint64 dataId = 0;
    qint64 ppgId = 0;
    qint64 allDataId = 0;
    qint64 ppgData = 0;
    bool update = false;

    framework::Json toJson() const;
    QString toString()
        const;  // "DwdDevicePpgGreenData{deviceId: 1, recordTime: ..., update: false}"
};

struct DwdDeviceEdaData {
    qint64 deviceId = 0;
    qint64 recordTime = 0;
    qint64 dataId = 0;
    qint64 edaId = 0;
    qint64 allDataId = 0;
    qint64 edaReal0 = 0;
    qint64 edaImg0 = 0;
    qint64 edaReal1 = 0;
    qint64 edaImg1 = 0;
    qint64 resistance = 0;
    bool update = false;

    framework::Json toJson() const;
};

struct DwdDeviceAccData {
    qint64 deviceId = 0;
    qint64 recordTime = 0;
    qint64 dataId = 0;
    qint64 x = 0;
    qint64 y = 0;
    qint64 z = 0;
    bool update = false;

    framework::Json toJson() const;
};

struct DwdDeviceActivityIntensityData {
    qint64 deviceId = 0;
    qint64 recordTime = 0;
    qint64 dataId = 0;
    qint64 activityIntensityData = 0;
    bool update = false;

    framework::Json toJson() const;
};

}  // namespace hardware
