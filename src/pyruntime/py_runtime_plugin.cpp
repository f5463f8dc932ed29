#include "pyruntime/py_runtime_plugin.h"

#include "pyruntime/py_runtime_plugin_platform.h"

namespace pyruntime {

namespace {

constexpr double kEcgGain = 1019.0;
constexpr double kSensorVcc = 3.0;
constexpr double kEcgOnlyVcc = 2.5;
constexpr double kEcgOnlyGain = 500.0;

// Keeps the platform alive until its call completes.
template <class Call>
QCoro::Task<std::optional<QString>> forward(Call call) {
    auto platform = PyRuntimePluginPlatform::instance();
    co_return co_await call(*platform);
}

}  // namespace

QCoro::Task<std::optional<QString>> PyRuntimePlugin::calcBySensorsFromFile(
    QString path, QStringList sensorList, QStringList breathConfList,
    QList<qint64> rspContactRatioSplitList, qint64 sampleRate, QList<qint64> splitList) const {
    return forward([=](PyRuntimePluginPlatform& p) {
        return p.calcBySensorsFromFile(path, sensorList, breathConfList, rspContactRatioSplitList,
                                       sampleRate, splitList, kEcgGain, kSensorVcc, kSensorVcc,
                                       kSensorVcc, true);
    });
}

QCoro::Task<std::optional<QString>> PyRuntimePlugin::ecgFromFile(QString path, qint64 sampleRate,
                                                                 QList<qint64> splitList) const {
    return forward([=](PyRuntimePluginPlatform& p) {
        return p.ecgFromFile(path, sampleRate, splitList, kEcgOnlyVcc, kEcgOnlyGain, true);
    });
}

QCoro::Task<std::optional<QString>> PyRuntimePlugin::respiFromFile(
    QString path, QStringList breathConfList, QList<qint64> rspContactRatioSplitList,
    qint64 sampleRate, QList<qint64> splitList) const {
    return forward([=](PyRuntimePluginPlatform& p) {
        return p.respiFromFile(path, breathConfList, rspContactRatioSplitList, sampleRate,
                               splitList, true);
    });
}

}  // namespace pyruntime
