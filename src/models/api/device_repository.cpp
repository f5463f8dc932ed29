#include "models/api/device_repository.h"

#include "models/api/device_api.h"

namespace models {

DeviceRepository::DeviceRepository(std::shared_ptr<DeviceApi> api) : _api(std::move(api)) {}

QCoro::Task<QString> DeviceRepository::reportSpo2Record(QString records, qint64 deviceId) {
    return _api->reportSpo2Record(std::move(records), deviceId);
}

QCoro::Task<QString> DeviceRepository::reportStaticHR(QString records, qint64 deviceId) {
    return _api->reportStaticHR(std::move(records), deviceId);
}

QCoro::Task<QString> DeviceRepository::reportHRV(QString records, qint64 deviceId) {
    return _api->reportHRV(std::move(records), deviceId);
}

QCoro::Task<QString> DeviceRepository::reportTemperatureRecord(QString records, qint64 deviceId) {
    return _api->reportTemperatureRecord(std::move(records), deviceId);
}

QCoro::Task<QString> DeviceRepository::reportStepDetail(QString records, qint64 deviceId) {
    return _api->reportStepDetail(std::move(records), deviceId);
}

QCoro::Task<QString> DeviceRepository::reportSleep(QString records, qint64 deviceId) {
    return _api->reportSleep(std::move(records), deviceId);
}

QCoro::Task<QString> DeviceRepository::reportTotalStep(QString records, qint64 deviceId) {
    return _api->reportTotalStep(std::move(records), deviceId);
}

QCoro::Task<QString> DeviceRepository::reportDynamicHR(QString records, qint64 deviceId) {
    return _api->reportDynamicHR(std::move(records), deviceId);
}

}  // namespace models
