#include "models/devices/ring_seed_month.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace models {

namespace {

// A fixed pseudo-random value in [0, range) for a time and a stream, so the month is the same
// on every run and every machine.
int wobble(qint64 seconds, int stream, int range) {
    quint64 x = static_cast<quint64>(seconds) * 6364136223846793005ULL +
                static_cast<quint64>(stream) * 1442695040888963407ULL;
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return static_cast<int>(x % static_cast<quint64>(range));
}

// Local midnight found once per day: a local-time conversion reads the zone each time.
qint64 midnightMs(const QDate& day) { return QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch(); }

qint64 epochMs(qint64 midnight, int minutes) { return midnight + qint64(minutes) * 60'000; }

qint64 secondsOf(const QDate& day, int minutes) {
    return QDate(2000, 1, 1).daysTo(day) * 86400 + qint64(minutes) * 60;
}

QString joined(const QList<int>& values) {
    QStringList texts;
    for (int v : values) texts.append(QString::number(v));
    return texts.join(u',');
}

constexpr int kNightMinutes = 8 * 60;
constexpr int kMinutesPerRecord = 120;

// The stage code of minute `m` of the night that begins on `evening`: some minutes awake to
// fall asleep, then cycles of about 90 minutes of light sleep, deep sleep (less of it as the
// night goes on), light sleep again and REM (more of it later), now and then a minute awake
// between two cycles, and a few minutes awake before getting up.
int nightStage(const QDate& evening, int m) {
    constexpr int kDeep = 1, kLight = 2, kRem = 3, kAwake = 5;
    const qint64 night = secondsOf(evening, 0);
    const int latency = 8 + wobble(night, 13, 13);
    if (m < latency || m >= kNightMinutes - 3 - wobble(night, 14, 5)) return kAwake;
    const int cycleLength = 85 + wobble(night, 15, 16);
    const int cycle = (m - latency) / cycleLength;
    const int at = (m - latency) % cycleLength;
    if (cycle > 0 && at < 2 && wobble(night + cycle, 16, 3) == 0) return kAwake;
    const int deep = std::max(0, 35 - 10 * cycle);
    const int rem = std::min(40, 10 + 8 * cycle);
    const int firstLight = (cycleLength - deep - rem) * 2 / 3;
    if (at < firstLight) return kLight;
    if (at < firstLight + deep) return kDeep;
    if (at < cycleLength - rem) return kLight;
    return kRem;
}

void addNight(RingSeedMonth& month, const QDate& day, qint64 deviceId) {
    // 23:00 of the evening before to 07:00, one stage code per minute.
    const QDate evening = day.addDays(-1);
    const qint64 eveningMidnight = midnightMs(evening);
    for (int first = 0; first < kNightMinutes; first += kMinutesPerRecord) {
        QList<int> stages;
        for (int m = first; m < first + kMinutesPerRecord; ++m)
            stages.append(nightStage(evening, m));
        DwdDeviceSleepData sleep;
        sleep.deviceId = deviceId;
        sleep.recordTime = epochMs(eveningMidnight, 23 * 60 + first);
        sleep.arraySleepQuality = joined(stages);
        sleep.sleepUnitLength = 1;
        month.sleep.append(sleep);
    }
}

}  // namespace

RingSeedMonth ringSeedMonth(const QDate& lastDay, qint64 deviceId, int days) {
    RingSeedMonth month;
    for (QDate day = lastDay.addDays(1 - days); day <= lastDay; day = day.addDays(1)) {
        addNight(month, day, deviceId);
        const qint64 midnight = midnightMs(day);
        qint64 daySteps = 0;
        for (int minute = 0; minute < 24 * 60; minute += 10) {
            const qint64 s = secondsOf(day, minute);
            const bool awake = minute >= 7 * 60 && minute < 23 * 60;
            QList<int> steps;
            int sum = 0;
            for (int i = 0; i < 10; ++i) {
                steps.append(awake ? wobble(s + i * 60, 1, 120) : 0);
                sum += steps.last();
            }
            daySteps += sum;
            DwdDeviceDetailStepData detail;
            detail.deviceId = deviceId;
            detail.recordTime = epochMs(midnight, minute);
            detail.totalStep = sum;
            detail.calories = (sum * 4) / 100.0;
            detail.distance = (sum * 7) / 100.0;
            detail.arraySteps = joined(steps);
            month.detailSteps.append(detail);
        }
        for (int minute = 0; minute < 24 * 60; minute += 30) {
            DwdDeviceStaticHeartData heart;
            heart.deviceId = deviceId;
            heart.recordTime = epochMs(midnight, minute);
            heart.onceHeartValue = 58 + wobble(secondsOf(day, minute), 2, 40);
            month.staticHeart.append(heart);
        }
        for (int hour = 0; hour < 24; ++hour) {
            const qint64 s = secondsOf(day, hour * 60);
            DwdDeviceHrvData hrv;
            hrv.deviceId = deviceId;
            hrv.recordTime = epochMs(midnight, hour * 60);
            hrv.hrv = 30 + wobble(s, 3, 50);
            hrv.vascularAging = 20 + wobble(s, 4, 30);
            hrv.heartRate = 60 + wobble(s, 5, 30);
            hrv.stress = 10 + wobble(s, 6, 70);
            hrv.highBloodPressure = 105 + wobble(s, 8, 30);
            hrv.lowBloodPressure = 65 + wobble(s, 9, 20);
            month.hrv.append(hrv);

            DwdDeviceSpo2Data spo2;
            spo2.deviceId = deviceId;
            spo2.recordTime = hrv.recordTime;
            spo2.bloodOxygen = 94 + wobble(s, 10, 6);
            month.spo2.append(spo2);

            DwdDeviceTemperatureData temperature;
            temperature.deviceId = deviceId;
            temperature.recordTime = hrv.recordTime;
            temperature.temperature = std::round((355 + wobble(s, 11, 20)) * 0.1 * 100) / 100;
            month.temperature.append(temperature);

            QList<int> rates;
            for (int i = 0; i < 15; ++i) rates.append(62 + wobble(s + i * 60, 12, 35));
            DwdDeviceDynamicHeartData dynamic;
            dynamic.deviceId = deviceId;
            dynamic.recordTime = hrv.recordTime;
            dynamic.arrayDynamicHR = joined(rates);
            month.dynamicHeart.append(dynamic);
        }
        DwdDeviceTotalStepData total;
        total.deviceId = deviceId;
        total.recordTime = epochMs(midnight, 0);
        total.totalStep = daySteps;
        total.exerciseTime = daySteps / 2;
        total.distance = (daySteps * 7) / 100.0;
        total.calories = (daySteps * 4) / 100.0;
        total.goal = 80;
        month.totalSteps.append(total);
    }
    return month;
}

}  // namespace models
