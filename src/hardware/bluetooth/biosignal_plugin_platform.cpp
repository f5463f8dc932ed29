#include "hardware/bluetooth/biosignal_plugin_platform.h"

#include <stdexcept>

namespace hardware {

namespace {

std::shared_ptr<BiosignalPluginPlatform>& current() {
    static std::shared_ptr<BiosignalPluginPlatform> platform;
    return platform;
}

framework::Json identified(const QString& macAddress) {
    return framework::Json{{"identifier", macAddress}};
}

}  // namespace

const BiosignalPluginPlatform::Token& BiosignalPluginPlatform::token() {
    static const Token genuine;
    return genuine;
}

std::shared_ptr<BiosignalPluginPlatform> BiosignalPluginPlatform::instance() {
    if (!current()) current() = std::make_shared<MethodChannelBiosignalPlugin>();
    return current();
}

void BiosignalPluginPlatform::setInstance(std::shared_ptr<BiosignalPluginPlatform> platform) {
    if (!platform || platform->_token != &token()) {
        throw std::invalid_argument("not a genuine BiosignalPluginPlatform");
    }
    current() = std::move(platform);
}

QCoro::Task<std::optional<bool>> BiosignalPluginPlatform::call(QString method,
                                                               framework::Json arguments) const {
    const framework::Json reply = co_await _channel.invokeMethod(method, std::move(arguments));
    if (reply.is_null()) co_return std::nullopt;
    if (!reply.is_boolean()) {
        throw framework::MethodChannelError(QStringLiteral("error"),
                                            method + QStringLiteral(" replied with no boolean"));
    }
    co_return reply.get<bool>();
}

QCoro::Task<std::optional<bool>> BiosignalPluginPlatform::connectDevice(QString macAddress,
                                                                        QString deviceName,
                                                                        int deviceType) {
    return call(QStringLiteral("connectDevice"), framework::Json{{"macAddress", macAddress},
                                                                 {"deviceName", deviceName},
                                                                 {"deviceType", deviceType}});
}

QCoro::Task<std::optional<bool>> BiosignalPluginPlatform::disconnectDevice(QString macAddress) {
    return call(QStringLiteral("disconnectDevice"), identified(macAddress));
}

QCoro::Task<std::optional<bool>> BiosignalPluginPlatform::startAcquisition(
    QString macAddress, int samplingRate, framework::Json sources) {
    return call(QStringLiteral("startAcquisition"), framework::Json{{"identifier", macAddress},
                                                                    {"samplingRate", samplingRate},
                                                                    {"sources", sources}});
}

QCoro::Task<std::optional<bool>> BiosignalPluginPlatform::stopAcquisition(QString macAddress) {
    return call(QStringLiteral("stopAcquisition"), identified(macAddress));
}

QCoro::Task<std::optional<bool>> BiosignalPluginPlatform::readSensors(QString macAddress) {
    return call(QStringLiteral("readSensors"), identified(macAddress));
}

QCoro::Task<std::optional<bool>> BiosignalPluginPlatform::getProperties(QString macAddress) {
    return call(QStringLiteral("getProperties"), identified(macAddress));
}

QCoro::Task<std::optional<bool>> BiosignalPluginPlatform::getBattery(QString macAddress) {
    return call(QStringLiteral("getBattery"), identified(macAddress));
}

}  // namespace hardware
