#include "hardware/bluetooth/biosignal_plugin.h"

#include "hardware/bluetooth/biosignal_plugin_platform.h"

namespace hardware {

// Each forward keeps the platform alive until its call completes.
namespace {
template <class Call>
QCoro::Task<std::optional<bool>> forward(Call call) {
    auto platform = BiosignalPluginPlatform::instance();
    co_return co_await call(*platform);
}
}  // namespace

QCoro::Task<std::optional<bool>> BiosignalPlugin::connectDevice(QString macAddress,
                                                                QString deviceName,
                                                                int deviceType) const {
    return forward([=](BiosignalPluginPlatform& p) {
        return p.connectDevice(macAddress, deviceName, deviceType);
    });
}

QCoro::Task<std::optional<bool>> BiosignalPlugin::disconnectDevice(QString macAddress) const {
    return forward([=](BiosignalPluginPlatform& p) { return p.disconnectDevice(macAddress); });
}

QCoro::Task<std::optional<bool>> BiosignalPlugin::startAcquisition(QString macAddress,
                                                                   int samplingRate,
                                                                   framework::Json sources) const {
    return forward([=](BiosignalPluginPlatform& p) {
        return p.startAcquisition(macAddress, samplingRate, sources);
    });
}

QCoro::Task<std::optional<bool>> BiosignalPlugin::stopAcquisition(QString macAddress) const {
    return forward([=](BiosignalPluginPlatform& p) { return p.stopAcquisition(macAddress); });
}

QCoro::Task<std::optional<bool>> BiosignalPlugin::readSensors(QString macAddress) const {
    return forward([=](BiosignalPluginPlatform& p) { return p.readSensors(macAddress); });
}

QCoro::Task<std::optional<bool>> BiosignalPlugin::getProperties(QString macAddress) const {
    return forward([=](BiosignalPluginPlatform& p) { return p.getProperties(macAddress); });
}

QCoro::Task<std::optional<bool>> BiosignalPlugin::getBattery(QString macAddress) const {
    return forward([=](BiosignalPluginPlatform& p) { return p.getBattery(macAddress); });
}

}  // namespace hardware
