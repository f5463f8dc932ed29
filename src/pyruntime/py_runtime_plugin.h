#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pyruntime {

// The facade the physiological report calls: it adds the fixed analysis parameters (ECG gain
// 1019.0 and supplies 3.0 V for the multi-sensor analysis, 2.5 V and gain 500.0 for ECG, saved
// figures always) and returns the current platform's reply. Failures pass through. Stateless.
class PyRuntimePlugin {
public:
    QCoro::Task<std::optional<QString>> calcBySensorsFromFile(
        QString path, QStringList sensorList, QStringList breathConfList,
        QList<qint64> rspContactRatioSplitList, qint64 sampleRate, QList<qint64> splitList) const;
    QCoro::Task<std::optional<QString>> ecgFromFile(QString path, qint64 sampleRate,
                                                    QList<qint64> splitList) const;
    QCoro::Task<std::optional<QString>> respiFromFile(QString path, QStringList breathConfList,
                                                      QList<qint64> rspContactRatioSplitList,
                                                      qint64 sampleRate,
                                                      QList<qint64> splitList) const;
};

}  // namespace pyruntime
