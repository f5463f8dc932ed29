#include "models/api/device_repository.h"

#include "models/api/device_api.h"

namespace models {

DeviceRepository::DeviceRepository(std::shared_ptr<DeviceApi> api) : _api(std::move(api)) {}

QCoro::Task<QString> DeviceRepository::reportSpo2Record(QByteArray records, qint64 deviceId) {
    return _api->reportSpo2Record(std::move(records), deviceId);
}

QCoro::Task<QString> DeviceRepository::reportStaticHR(QByteArray records, qint64 deviceId) {
    return _api->reportStaticHR(std::move(records), deviceId);
}

QCoro::Task<QString> DeviceRepository::reportHRV(QByteArray records, qint64 deviceId) {
    return _api->reportHRV(std::move(records), deviceId);
}

QCoro::Task<QString> DeviceRepository::reportTemperatureRecord(QByteArray records,
                                                               qint64 deviceId) {
    return _api->reportTemperatureRecord(std::move(records), deviceId);
}

QCoro::Task<QString> DeviceRepository::reportStepDetail(QByteArray records, qint64 deviceId) {
    return _api->reportStepDetail(std::move(records), deviceId);
}

QCoro::Task<QString> DeviceRepository::reportSleep(QByteArray records, qint64 deviceId) {
    return _api->reportSleep(std::move(records), deviceId);
}

QCoro::Task<QString> DeviceRepository::reportTotalStep(QByteArray records, qint64 deviceId) {
    return _api->reportTotalStep(std::move(records), deviceId);
}

QCoro::Task<QString> DeviceRepository::reportDynamicHR(QByteArray records, qint64 deviceId) {
    return _api->reportDynamicHR(std::move(records), deviceId);
}

}  // namespace models
