#include "client/data/models/biosignal_device_info.h"

namespace client {

using hardware::BiosignalConnState;
namespace conn_state = hardware::biosignal_conn_state;

BiosignalDeviceInfo::BiosignalDeviceInfo(QString deviceName, QString macAddress, int pluginValue,
                                         int deviceType, std::optional<QString> connStateStr)
    : deviceName(std::move(deviceName)),
      macAddress(std::move(macAddress)),
      pluginValue(pluginValue),
      deviceType(deviceType),
      connStateStr(std::move(connStateStr)) {
    if (this->connStateStr) connState = conn_state::getEnum(*this->connStateStr);
}

void BiosignalDeviceInfo::setBusy(bool busy) {
    _busy = busy;
    if (!busy) Q_EMIT busyCleared();
}

QString BiosignalDeviceInfo::familyName() const {
    if (!properties || !properties->is_object()) return {};
    const auto it = properties->find("description");
    if (it == properties->end() || !it->is_string()) return {};
    return framework::json::utf8Text(it->get<std::string>());
}

QString BiosignalDeviceInfo::toString() const {
    return QStringLiteral(
               "DeviceScanResult{deviceName: %1, macAddress: %2, deviceType: %3, connStateStr: "
               "%4, connState: %5}")
        .arg(deviceName, macAddress, QString::number(deviceType),
             connStateStr.value_or(QStringLiteral("null")), conn_state::toString(connState));
}

std::shared_ptr<BiosignalDeviceInfo> BiosignalDeviceInfo::clone() const {
    auto copy = std::make_shared<BiosignalDeviceInfo>(deviceName, macAddress, pluginValue,
                                                      deviceType, conn_state::name(connState));
    copy->rawData.copyRowsFrom(rawData);
    copy->sensors = sensors;
    copy->samplingRate = samplingRate;
    copy->properties = properties;
    copy->pluginObject = pluginObject;
    copy->pluginCounter = pluginCounter;
    copy->startTime = startTime;
    copy->startTimeText = startTimeText;
    copy->battery = battery;
    return copy;
}

void BiosignalDeviceInfo::stopAcquisition() {
    startTime = 0;
    rawData.clearRawData();
    startTimeText.clear();
}

}  // namespace client
