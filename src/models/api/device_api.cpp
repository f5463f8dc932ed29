#include "models/api/device_api.h"

#include <QCoroFuture>
#include <QtConcurrent>
#include <chrono>
#include <exception>
#include <variant>

#include "framework/data/network/drisk_dio_exception.h"
#include "framework/data/network/endpoints.h"
#include "models/api/api_paths.h"

namespace models {

using api_paths::listOf;
using api_paths::withId;
using framework::Endpoints;
using framework::Json;

namespace {

framework::Options longTimeouts() {
    framework::Options options;
    options.sendTimeout = std::chrono::seconds(120);
    options.receiveTimeout = std::chrono::seconds(120);
    return options;
}

QString success(const Json&) { return QStringLiteral("Success"); }

DeviceInfo deviceOf(const Json& data) { return DeviceInfo::fromJson(data); }

bool isNullData(const framework::DriskDioException& e) {
    return e.message() == QStringLiteral("data is null");
}

}  // namespace

QCoro::Task<QString> DeviceApi::upload(QString path, QByteArray records, qint64 deviceId) {
    return decodeData<QString>(
        dioClient().post(withId(path, deviceId), std::move(records), longTimeouts()), &success);
}

QCoro::Task<QString> DeviceApi::reportDynamicHR(QByteArray records, qint64 deviceId) {
    return upload(Endpoints::reportDynamicHR(), std::move(records), deviceId);
}
QCoro::Task<QString> DeviceApi::reportTotalStep(QByteArray records, qint64 deviceId) {
    return upload(Endpoints::reportTotalStep(), std::move(records), deviceId);
}
QCoro::Task<QString> DeviceApi::reportSleep(QByteArray records, qint64 deviceId) {
    return upload(Endpoints::reportSleep(), std::move(records), deviceId);
}
QCoro::Task<QString> DeviceApi::reportStepDetail(QByteArray records, qint64 deviceId) {
    return upload(Endpoints::reportStepDetail(), std::move(records), deviceId);
}
QCoro::Task<QString> DeviceApi::reportTemperatureRecord(QByteArray records, qint64 deviceId) {
    return upload(Endpoints::reportTemperatureRecord(), std::move(records), deviceId);
}
QCoro::Task<QString> DeviceApi::reportHRV(QByteArray records, qint64 deviceId) {
    return upload(Endpoints::reportHRV(), std::move(records), deviceId);
}
QCoro::Task<QString> DeviceApi::reportStaticHR(QByteArray records, qint64 deviceId) {
    return upload(Endpoints::reportStaticHR(), std::move(records), deviceId);
}
QCoro::Task<QString> DeviceApi::reportSpo2Record(QByteArray records, qint64 deviceId) {
    return upload(Endpoints::reportSpo2Record(), std::move(records), deviceId);
}

QCoro::Task<QString> DeviceApi::reportDeviceTransferTime(qint64 deviceId, qint64 userId,
                                                         qint64 recordTime, int dataType) {
    Json body = Json::object();
    body["userId"] = userId;
    body["deviceId"] = deviceId;
    body["recordTime"] = recordTime;
    body["dataType"] = dataType;
    return decodeData<QString>(
        dioClient().post(Endpoints::reportDeviceTransferTime(), std::move(body), longTimeouts()),
        &success);
}

QCoro::Task<std::optional<framework::AliyunOssCredentials>> DeviceApi::getOssToken() {
    try {
        const Json reply = co_await dioClient().post(Endpoints::getOssToken(), Json::object());
        const Json& data = dataOf(reply);
        if (data.is_null()) co_return std::nullopt;
        if (!data.is_string()) {
            throw framework::JsonTypeError("data", "expected the credentials as a JSON text");
        }
        co_return framework::AliyunOssCredentials::fromJson(
            framework::json::parse(framework::json::utf8Text(data.get<std::string>())));
    } catch (const framework::DriskDioException& e) {
        if (isNullData(e)) co_return std::nullopt;
        onError(std::current_exception());
        throw;
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<DeviceInfo> DeviceApi::resetDevice(qint64 id) {
    Json body = Json::object();
    body["id"] = id;
    return decodeData<DeviceInfo>(dioClient().post(Endpoints::resetDevice(), std::move(body)),
                                  &deviceOf);
}

QCoro::Task<DeviceInfo> DeviceApi::updateDeviceInfo(QString body) {
    return decodeData<DeviceInfo>(dioClient().post(Endpoints::updateDeviceInfo(), std::move(body)),
                                  &deviceOf);
}

QCoro::Task<DeviceInfo> DeviceApi::addDeviceInfo(QString body) {
    return decodeData<DeviceInfo>(dioClient().post(Endpoints::addDeviceInfo(), std::move(body)),
                                  &deviceOf);
}

QCoro::Task<framework::PageResult<DeviceInfo>> DeviceApi::queryDevicePage(
    qint64 current, qint64 type, QString keyword, QString merchant, qint64 productLine) {
    Json body = Json::object();
    body["current"] = current;
    body["size"] = 16;
    body["productLine"] = productLine;
    body["type"] = type;
    body["merchant"] = merchant.toStdString();
    body["keyword"] = keyword.toStdString();
    return decodeData<framework::PageResult<DeviceInfo>>(
        dioClient().post(Endpoints::queryDevicePage(), std::move(body)), [](const Json& data) {
            return framework::PageResult<DeviceInfo>::fromJson(data, &DeviceInfo::fromJson);
        });
}

QCoro::Task<DeviceInfo> DeviceApi::queryDeviceInfo(qint64 id) {
    return decodeData<DeviceInfo>(dioClient().get(withId(Endpoints::queryDeviceInfo(), id)),
                                  &deviceOf);
}

QCoro::Task<QList<DeviceHistory>> DeviceApi::queryDeviceHistory(qint64 userId) {
    return decodeData<QList<DeviceHistory>>(
        dioClient().get(withId(Endpoints::queryDeviceHistory(), userId)), &listOf<DeviceHistory>);
}

QCoro::Task<DeviceMergeData> DeviceApi::queryDeviceMergeData(
    qint64 userId, qint64 startTime, qint64 endTime, qint64 startTime7, qint64 endTime7,
    qint64 startTime14, qint64 endTime14, std::optional<qint64> deviceId,
    std::optional<qint64> minTime, std::optional<qint64> maxTime) {
    Json body = Json::object();
    body["userId"] = userId;
    body["current"] = 1;
    body["size"] = 10000;
    body["startTime"] = startTime;
    body["endTime"] = endTime;
    body["startTime7"] = startTime7;
    body["endTime7"] = endTime7;
    body["startTime14"] = startTime14;
    body["endTime14"] = endTime14;
    body["deviceId"] = deviceId ? Json(*deviceId) : Json(nullptr);
    body["minTime"] = minTime.value_or(-1);
    body["maxTime"] = maxTime.value_or(-1);
    return decodeMergedOnPool(dioClient().post(Endpoints::queryDeviceMergeData(), std::move(body)));
}

QCoro::Task<DeviceMergeData> DeviceApi::decodeMergedOnPool(QCoro::Task<Json> request) {
    using Decoded = std::variant<std::shared_ptr<DeviceMergeData>, std::exception_ptr>;
    try {
        auto reply = std::make_shared<const Json>(co_await std::move(request));
        // Only the job holds the reply, so the tree is freed on the pool thread too.
        QFuture<Decoded> decoding = QtConcurrent::run([reply = std::move(reply)]() -> Decoded {
            try {
                return std::make_shared<DeviceMergeData>(DeviceMergeData::fromJson(dataOf(*reply)));
            } catch (...) {
                return std::current_exception();
            }
        });
        const Decoded decoded = co_await qCoro(decoding).waitForFinished();
        if (const auto* failure = std::get_if<std::exception_ptr>(&decoded)) {
            std::rethrow_exception(*failure);
        }
        co_return std::move(*std::get<std::shared_ptr<DeviceMergeData>>(decoded));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<DeviceMergeDetailData> DeviceApi::queryMergeDetailData(qint64 userId, qint64 deviceId,
                                                                   qint64 startTime,
                                                                   qint64 endTime) {
    Json body = Json::object();
    body["userId"] = userId;
    body["deviceId"] = deviceId;
    body["startTime"] = startTime;
    body["endTime"] = endTime;
    body["minTime"] = -1;
    body["maxTime"] = -1;
    body["typeList"] = Json::array({1, 2, 3, 4, 5, 6, 7});
    return decodeData<DeviceMergeDetailData>(
        dioClient().post(Endpoints::queryDeviceMergeDataDetail(), std::move(body)),
        &DeviceMergeDetailData::fromJson);
}

}  // namespace models
