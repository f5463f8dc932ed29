#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>

namespace models {

class DeviceApi;

// The health uploads as the DAOs call them: each passes the JSON array text of one kind's
// records and the device id to the DeviceApi operation of the same name and returns its text
// ("Success"); a failure reaches the caller unchanged.
class DeviceRepository {
public:
    explicit DeviceRepository(std::shared_ptr<DeviceApi> api);

    QCoro::Task<QString> reportSpo2Record(QByteArray records, qint64 deviceId);
    QCoro::Task<QString> reportStaticHR(QByteArray records, qint64 deviceId);
    QCoro::Task<QString> reportHRV(QByteArray records, qint64 deviceId);
    QCoro::Task<QString> reportTemperatureRecord(QByteArray records, qint64 deviceId);
    QCoro::Task<QString> reportStepDetail(QByteArray records, qint64 deviceId);
    QCoro::Task<QString> reportSleep(QByteArray records, qint64 deviceId);
    QCoro::Task<QString> reportTotalStep(QByteArray records, qint64 deviceId);
    QCoro::Task<QString> reportDynamicHR(QByteArray records, qint64 deviceId);

private:
    std::shared_ptr<DeviceApi> _api;
};

}  // namespace models
