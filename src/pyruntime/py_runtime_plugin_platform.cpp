#include "pyruntime/py_runtime_plugin_platform.h"

#include <stdexcept>

namespace pyruntime {

namespace {

std::shared_ptr<PyRuntimePluginPlatform>& current() {
    static std::shared_ptr<PyRuntimePluginPlatform> platform;
    return platform;
}

framework::Json integers(const QList<qint64>& values) {
    framework::Json out = framework::Json::array();
    for (qint64 v : values) out.push_back(v);
    return out;
}

framework::Json texts(const QStringList& values) {
    framework::Json out = framework::Json::array();
    for (const QString& v : values) out.push_back(v);
    return out;
}

}  // namespace

const PyRuntimePluginPlatform::Token& PyRuntimePluginPlatform::token() {
    static const Token genuine;
    return genuine;
}

std::shared_ptr<PyRuntimePluginPlatform> PyRuntimePluginPlatform::instance() {
    if (!current()) current() = std::make_shared<PyRuntimePluginMethodChannel>();
    return current();
}

void PyRuntimePluginPlatform::setInstance(std::shared_ptr<PyRuntimePluginPlatform> platform) {
    if (!platform || platform->_token != &token()) {
        throw std::invalid_argument("not a genuine PyRuntimePluginPlatform");
    }
    current() = std::move(platform);
}

QCoro::Task<std::optional<QString>> PyRuntimePluginPlatform::call(QString method,
                                                                  framework::Json arguments) const {
    const framework::Json reply = co_await _channel.invokeMethod(method, std::move(arguments));
    if (reply.is_null()) co_return std::nullopt;
    if (!reply.is_string()) {
        throw framework::MethodChannelError(QStringLiteral("error"),
                                            method + QStringLiteral(" replied with no text"));
    }
    co_return framework::json::utf8Text(reply.get<std::string>());
}

QCoro::Task<std::optional<QString>> PyRuntimePluginPlatform::calcBySensorsFromFile(
    QString path, QStringList sensorList, QStringList breathConfList,
    QList<qint64> rspContactRatioSplitList, qint64 sampleRate, QList<qint64> splitList,
    double ecgGain, double ecgVcc, double edaVcc, double tempVcc, bool saveFig) {
    return call(QStringLiteral("calcBySensorsFromFile"),
                framework::Json{{"path", path},
                                {"sampleRate", sampleRate},
                                {"ecgGain", ecgGain},
                                {"ecgVcc", ecgVcc},
                                {"edaVcc", edaVcc},
                                {"tempVcc", tempVcc},
                                {"saveFig", saveFig},
                                {"splitList", integers(splitList)},
                                {"rspContactRatioSplitList", integers(rspContactRatioSplitList)},
                                {"breathConfList", texts(breathConfList)},
                                {"sensorList", texts(sensorList)}});
}

QCoro::Task<std::optional<QString>> PyRuntimePluginPlatform::ecgFromFile(QString path,
                                                                         qint64 sampleRate,
                                                                         QList<qint64> splitList,
                                                                         double vcc, double gain,
                                                                         bool saveFig) {
    return call(QStringLiteral("ecgFromFile"), framework::Json{{"path", path},
                                                               {"sampleRate", sampleRate},
                                                               {"vcc", vcc},
                                                               {"gain", gain},
                                                               {"saveFig", saveFig},
                                                               {"splitList", integers(splitList)}});
}

QCoro::Task<std::optional<QString>> PyRuntimePluginPlatform::respiFromFile(
    QString path, QStringList breathConfList, QList<qint64> rspContactRatioSplitList,
    qint64 sampleRate, QList<qint64> splitList, bool saveFig) {
    return call(QStringLiteral("respiFromFile"),
                framework::Json{{"path", path},
                                {"sampleRate", sampleRate},
                                {"saveFig", saveFig},
                                {"splitList", integers(splitList)},
                                {"rspContactRatioSplitList", integers(rspContactRatioSplitList)},
                                {"breathConfList", texts(breathConfList)}});
}

}  // namespace pyruntime
