#include "client/data/stores/export_data_types.h"

namespace client {

const QList<PatientDataTypeOption>& PatientDataTypeOption::options() {
    static const QList<PatientDataTypeOption> list = {
        {1, QStringLiteral("门诊记录"), QStringLiteral("local_hospital")},
        {2, QStringLiteral("住院记录"), QStringLiteral("bed")},
        {3, QStringLiteral("出院小结"), QStringLiteral("description")},
        {4, QStringLiteral("病程记录"), QStringLiteral("event_note")},
        {kPatientProfileType, QStringLiteral("人口学信息"), QStringLiteral("person_search")},
    };
    return list;
}

const QList<DeviceHealthDataTypeOption>& DeviceHealthDataTypeOption::options() {
    static const QList<DeviceHealthDataTypeOption> list = {
        {1, QStringLiteral("静态心率"), QStringLiteral("HR"), QStringLiteral("favorite"), true},
        {2, QStringLiteral("动态心率"), QStringLiteral("DYNAMIC_HR"),
         QStringLiteral("monitor_heart"), false},
        {3, QStringLiteral("HRV"), QStringLiteral("HRV"), QStringLiteral("show_chart"), true},
        {4, QStringLiteral("压力水平"), QStringLiteral("STRESS"), QStringLiteral("psychology"),
         false},
        {5, QStringLiteral("温度"), QStringLiteral("TEMPERATURE"), QStringLiteral("thermostat"),
         true},
        {6, QStringLiteral("运动详情"), QStringLiteral("STEP_DETAIL"),
         QStringLiteral("directions_walk"), true},
        {7, QStringLiteral("总步数"), QStringLiteral("TOTAL_STEP"),
         QStringLiteral("directions_run"), false},
        {8, QStringLiteral("睡眠"), QStringLiteral("SLEEP"), QStringLiteral("bedtime"), true},
        {9, QStringLiteral("血氧"), QStringLiteral("BLOOD_OXYGEN"), QStringLiteral("air"), true},
        {10, QStringLiteral("血压"), QStringLiteral("BLOOD_PRESSURE"), QStringLiteral("bloodtype"),
         true},
        {11, QStringLiteral("RRI数据"), QStringLiteral("RRI"), QStringLiteral("monitor_heart"),
         false},
        {12, QStringLiteral("PPG数据"), QStringLiteral("PPG"), QStringLiteral("waves"), false},
        {13, QStringLiteral("EDA数据"), QStringLiteral("EDA"),
         QStringLiteral("electrical_services"), false},
        {14, QStringLiteral("ACC数据"), QStringLiteral("ACC"), QStringLiteral("speed"), false},
        {15, QStringLiteral("运动强度"), QStringLiteral("ACTIVITY_INTENSITY"),
         QStringLiteral("fitness_center"), false},
    };
    return list;
}

const QList<DeviceHealthDataTypeOption>& DeviceHealthDataTypeOption::implementedOptions() {
    static const QList<DeviceHealthDataTypeOption> list = [] {
        QList<DeviceHealthDataTypeOption> out;
        for (const auto& option : options()) {
            if (option.isImplemented) out.append(option);
        }
        return out;
    }();
    return list;
}

const QList<qint64>& implementedDeviceDataTypes() {
    static const QList<qint64> codes = [] {
        QList<qint64> out;
        for (const auto& option : DeviceHealthDataTypeOption::implementedOptions()) {
            out.append(option.code);
        }
        return out;
    }();
    return codes;
}

}  // namespace client
