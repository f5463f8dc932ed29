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

    QCoro::Task<QString> reportSpo2Record(QString records, qint64 deviceId);
    QCoro::Task<QString> reportStaticHR(QString records, qint64 deviceId);
    QCoro::Task<QString> reportHRV(QString records, qint64 deviceId);
    QCoro::Task<QString> reportTemperatureRecord(QString records, qint64 deviceId);
    QCoro::Task<QString> reportStepDetail(QString records, qint64 deviceId);
    QCoro::Task<QString> reportSleep(QString records, qint64 deviceId);
    QCoro::Task<QString> reportTotalStep(QString records, qint64 deviceId);
    QCoro::Task<QString> reportDynamicHR(QString records, qint64 deviceId);

private:
    std::shared_ptr<DeviceApi> _api;
};

}  // namespace models
