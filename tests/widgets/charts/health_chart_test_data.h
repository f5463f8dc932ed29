#pragma once

#include <QDateTime>
#include <memory>

#include "models/devices/dwd_device_records.h"

namespace health_test {

// Epoch milliseconds of a local date-time.
inline qint64 localMs(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min)).toMSecsSinceEpoch();
}
template <typename T>
std::shared_ptr<const QList<T>> listOf(QList<T> records) {
    return std::make_shared<const QList<T>>(std::move(records));
}

inline qint64 dayEnd(int y, int m, int d) { return localMs(y, m, d) + 86400000 - 1; }

inline models::DwdDeviceSleepData sleep(qint64 t, QString codes) {
    models::DwdDeviceSleepData r;
    r.recordTime = t;
    r.arraySleepQuality = std::move(codes);
    return r;
}
inline models::DwdDeviceSpo2Data spo2(qint64 t, qint64 v) {
    models::DwdDeviceSpo2Data r;
    r.recordTime = t;
    r.bloodOxygen = v;
    return r;
}
inline models::DwdDeviceStaticHeartData heart(qint64 t, qint64 v) {
    models::DwdDeviceStaticHeartData r;
    r.recordTime = t;
    r.onceHeartValue = v;
    return r;
}
inline models::DwdDeviceHrvData hrv(qint64 t, qint64 hrvValue, qint64 stress) {
    models::DwdDeviceHrvData r;
    r.recordTime = t;
    r.hrv = hrvValue;
    r.stress = stress;
    return r;
}
inline models::DwdDeviceDetailStepData steps(qint64 t, qint64 v) {
    models::DwdDeviceDetailStepData r;
    r.recordTime = t;
    r.totalStep = v;
    return r;
}

}  // namespace health_test
