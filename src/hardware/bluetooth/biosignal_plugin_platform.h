#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/platform/method_channel.h"

namespace hardware {

// The replaceable link to the host's biosignal plug-in. Every operation calls the method of the
// same name on "biosignal_plugin" and completes with the boolean reply, or with none when the
// plug-in replies with nothing; a channel failure (no plug-in, an error reply, a reply that is
// no boolean) is thrown as framework::MethodChannelError. The plug-in reports states, sensors,
// properties and battery separately on "biosignal_plugin_event_data", as maps {"identifier",
// "event": "state" | "sensors" | "properties" | "battery" | "data", ...}. UI thread.
class BiosignalPluginPlatform {
protected:
    // Only implementations built on this class carry the token.
    class Token {
        friend class BiosignalPluginPlatform;
        Token() = default;
    };
    static const Token& token();
    explicit BiosignalPluginPlatform(const Token& token) : _token(&token) {}

public:
    static constexpr auto kMethodChannel = "biosignal_plugin";
    static constexpr auto kEventChannel = "biosignal_plugin_event_data";

    virtual ~BiosignalPluginPlatform() = default;

    // The current instance; a MethodChannelBiosignalPlugin until one is set.
    static std::shared_ptr<BiosignalPluginPlatform> instance();
    // Throws std::invalid_argument for a null instance or one without the token.
    static void setInstance(std::shared_ptr<BiosignalPluginPlatform> platform);

    // Where the plug-in's reports arrive.
    const framework::EventChannel& eventChannel() const { return _events; }

    virtual QCoro::Task<std::optional<bool>> connectDevice(QString macAddress, QString deviceName,
                                                           int deviceType);
    virtual QCoro::Task<std::optional<bool>> disconnectDevice(QString macAddress);
    virtual QCoro::Task<std::optional<bool>> startAcquisition(QString macAddress, int samplingRate,
                                                              framework::Json sources);
    virtual QCoro::Task<std::optional<bool>> stopAcquisition(QString macAddress);
    virtual QCoro::Task<std::optional<bool>> readSensors(QString macAddress);
    virtual QCoro::Task<std::optional<bool>> getProperties(QString macAddress);
    virtual QCoro::Task<std::optional<bool>> getBattery(QString macAddress);

protected:
    QCoro::Task<std::optional<bool>> call(QString method, framework::Json arguments) const;

private:
    const Token* _token;
    framework::MethodChannel _channel{QLatin1String(kMethodChannel)};
    framework::EventChannel _events{QLatin1String(kEventChannel)};
};

// The default platform: the plug-in over its method channel.
class MethodChannelBiosignalPlugin : public BiosignalPluginPlatform {
public:
    MethodChannelBiosignalPlugin() : BiosignalPluginPlatform(token()) {}
};

}  // namespace hardware
