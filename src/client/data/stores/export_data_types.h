#pragma once

#include <QList>
#include <QString>

namespace client {

// A clinical data type the export offers; type 99 asks for the patients' profiles.
struct PatientDataTypeOption {
    qint64 code = 0;
    QString name;
    QString icon;  // a Material icon name

    bool operator==(const PatientDataTypeOption&) const = default;

    static const QList<PatientDataTypeOption>& options();  // 1, 2, 3, 4, 99
};

// The clinical type whose rows are the patients' profiles (the demographic block).
inline constexpr qint64 kPatientProfileType = 99;

// A device health data type the export offers (codes 1 to 15, seven implemented).
struct DeviceHealthDataTypeOption {
    qint64 code = 0;
    QString name;
    QString typeKey;
    QString icon;
    bool isImplemented = false;

    static const QList<DeviceHealthDataTypeOption>& options();             // all fifteen
    static const QList<DeviceHealthDataTypeOption>& implementedOptions();  // in the same order
};

// The fifteen device data types in code order (heartRate = 1 … activityIntensity = 15).
enum class DeviceDataType {
    heartRate = 1,
    dynamicHeartRate,
    hrv,
    stress,
    temperature,
    stepDetail,
    totalStep,
    sleep,
    bloodOxygen,
    bloodPressure,
    rri,
    ppg,
    eda,
    acc,
    activityIntensity,
};

// The codes of the implemented types: 1, 3, 5, 6, 8, 9, 10.
const QList<qint64>& implementedDeviceDataTypes();

}  // namespace client
