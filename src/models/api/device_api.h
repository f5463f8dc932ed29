#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

#include "framework/data/network/http/base_api.h"
#include "framework/models/page_result.h"
#include "framework/models/upload/aliyun_oss_credentials.h"
#include "models/api/upload_records_text.h"
#include "models/devices/device_info.h"
#include "models/devices/device_merge_data.h"
#include "models/devices/dwd_device_records.h"

namespace models {

// The backend's device family. Every failure (transport, refused envelope, a reply that does
// not decode) goes through onError and is thrown again; nothing is retried.
//
// The eight uploads take the UTF-8 JSON array text of their records (see encodeRecords; the
// health DAOs build it off the UI thread), post it unchanged to "<path>/<deviceId>" with 120 s send
// and receive time-outs, and complete with "Success" whatever the reply's data.
class DeviceApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // The bytes json::dump gives of the records' toJson list (UploadRecordsText).
    template <class Record>
    static QByteArray encodeRecords(const QList<Record>& records) {
        UploadRecordsText text;
        for (const Record& record : records) text.append(record);
        return text.take();
    }

    QCoro::Task<QString> reportDynamicHR(QByteArray records, qint64 deviceId);
    QCoro::Task<QString> reportTotalStep(QByteArray records, qint64 deviceId);
    QCoro::Task<QString> reportSleep(QByteArray records, qint64 deviceId);
    QCoro::Task<QString> reportStepDetail(QByteArray records, qint64 deviceId);
    QCoro::Task<QString> reportTemperatureRecord(QByteArray records, qint64 deviceId);
    QCoro::Task<QString> reportHRV(QByteArray records, qint64 deviceId);
    QCoro::Task<QString> reportStaticHR(QByteArray records, qint64 deviceId);
    QCoro::Task<QString> reportSpo2Record(QByteArray records, qint64 deviceId);

    // {"userId", "deviceId", "recordTime", "dataType"}; note the argument order.
    QCoro::Task<QString> reportDeviceTransferTime(qint64 deviceId, qint64 userId, qint64 recordTime,
                                                  int dataType);
    // The temporary object-storage credentials, decoded from the text in data; none when the
    // server sends no data. The values are never logged.
    QCoro::Task<std::optional<framework::AliyunOssCredentials>> getOssToken();
    QCoro::Task<DeviceInfo> resetDevice(qint64 id);
    // The caller's JSON object text, sent unchanged.
    QCoro::Task<DeviceInfo> updateDeviceInfo(QString body);
    QCoro::Task<DeviceInfo> addDeviceInfo(QString body);
    QCoro::Task<framework::PageResult<DeviceInfo>> queryDevicePage(qint64 current, qint64 type,
                                                                   QString keyword = {},
                                                                   QString merchant = {},
                                                                   qint64 productLine = 1);
    QCoro::Task<DeviceInfo> queryDeviceInfo(qint64 id);
    QCoro::Task<QList<DeviceHistory>> queryDeviceHistory(qint64 userId);
    // One page of up to 10,000 rows of each kind; an absent device is sent as null, an absent
    // bound as -1. The reply's records are decoded on a pool thread: fifteen full pages would
    // hold the UI thread for tens of milliseconds.
    QCoro::Task<DeviceMergeData> queryDeviceMergeData(
        qint64 userId, qint64 startTime, qint64 endTime, qint64 startTime7, qint64 endTime7,
        qint64 startTime14, qint64 endTime14, std::optional<qint64> deviceId,
        std::optional<qint64> minTime = -1, std::optional<qint64> maxTime = -1);
    // The seven record kinds 1..7 over the span, the binding window left open (-1).
    QCoro::Task<DeviceMergeDetailData> queryMergeDetailData(qint64 userId, qint64 deviceId,
                                                            qint64 startTime, qint64 endTime);

private:
    QCoro::Task<QString> upload(QString path, QByteArray records, qint64 deviceId);
    QCoro::Task<DeviceMergeData> decodeMergedOnPool(QCoro::Task<framework::Json> request);
};

}  // namespace models
