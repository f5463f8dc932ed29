#pragma once

#include <QDate>
#include <QList>

#include "models/devices/dwd_device_records.h"

namespace models {

// A month of wearable history for demos and tests, the same for every caller given the same
// last day: static heart rate every 30 minutes, HRV, SpO2, temperature and dynamic heart rate
// hourly, step detail every 10 minutes, one daily total per day and one night of sleep
// (23:00 to 07:00, in four records of 120 one-minute stage codes) ending on each day. Times are
// local; every value survives the ring's frame encoding unchanged.
struct RingSeedMonth {
    QList<DwdDeviceTotalStepData> totalSteps;
    QList<DwdDeviceDetailStepData> detailSteps;
    QList<DwdDeviceSleepData> sleep;
    QList<DwdDeviceStaticHeartData> staticHeart;
    QList<DwdDeviceHrvData> hrv;
    QList<DwdDeviceDynamicHeartData> dynamicHeart;
    QList<DwdDeviceTemperatureData> temperature;
    QList<DwdDeviceSpo2Data> spo2;
};

// The 31 days ending with `lastDay`, each record stamped with `deviceId`, oldest first.
RingSeedMonth ringSeedMonth(const QDate& lastDay, qint64 deviceId, int days = 31);

}  // namespace models
