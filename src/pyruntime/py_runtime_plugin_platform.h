#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "framework/platform/method_channel.h"

namespace pyruntime {

// The replaceable link to the host's signal-analysis runtime on "MorvaNetPyRuntime". Each
// operation sends its argument map (keys in the order below, reals as doubles) and completes
// with the reply text, or none when the runtime replies with nothing; a channel failure (no
// runtime, an error reply, a reply that is no text) is thrown as framework::MethodChannelError.
// The reply is returned as it came: callers decode its "data" text once as JSON. UI thread.
class PyRuntimePluginPlatform {
protected:
    class Token {
        friend class PyRuntimePluginPlatform;
        Token() = default;
    };
    static const Token& token();
    explicit PyRuntimePluginPlatform(const Token& token) : _token(&token) {}

public:
    static constexpr auto kMethodChannel = "MorvaNetPyRuntime";

    virtual ~PyRuntimePluginPlatform() = default;

    // The current instance; a PyRuntimePluginMethodChannel until one is set.
    static std::shared_ptr<PyRuntimePluginPlatform> instance();
    // Throws std::invalid_argument for a null instance or one without the token.
    static void setInstance(std::shared_ptr<PyRuntimePluginPlatform> platform);

    // {"path", "sampleRate", "ecgGain", "ecgVcc", "edaVcc", "tempVcc", "saveFig", "splitList",
    //  "rspContactRatioSplitList", "breathConfList", "sensorList"}
    virtual QCoro::Task<std::optional<QString>> calcBySensorsFromFile(
        QString path, QStringList sensorList, QStringList breathConfList,
        QList<qint64> rspContactRatioSplitList, qint64 sampleRate, QList<qint64> splitList,
        double ecgGain, double ecgVcc, double edaVcc, double tempVcc, bool saveFig);
    // {"path", "sampleRate", "vcc", "gain", "saveFig", "splitList"}
    virtual QCoro::Task<std::optional<QString>> ecgFromFile(QString path, qint64 sampleRate,
                                                            QList<qint64> splitList, double vcc,
                                                            double gain, bool saveFig);
    // {"path", "sampleRate", "saveFig", "splitList", "rspContactRatioSplitList", "breathConfList"}
    virtual QCoro::Task<std::optional<QString>> respiFromFile(
        QString path, QStringList breathConfList, QList<qint64> rspContactRatioSplitList,
        qint64 sampleRate, QList<qint64> splitList, bool saveFig);

protected:
    QCoro::Task<std::optional<QString>> call(QString method, framework::Json arguments) const;

private:
    const Token* _token;
    framework::MethodChannel _channel{QLatin1String(kMethodChannel)};
};

// The default platform: the runtime over its method channel.
class PyRuntimePluginMethodChannel : public PyRuntimePluginPlatform {
public:
    PyRuntimePluginMethodChannel() : PyRuntimePluginPlatform(token()) {}
};

}  // namespace pyruntime
