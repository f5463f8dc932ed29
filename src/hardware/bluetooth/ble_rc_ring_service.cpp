#include "hardware/bluetooth/ble_rc_ring_service.h"

#include "framework/config/config.h"
#include "framework/core/event/event_bus.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/keyed_throttle.h"
#include "framework/platform/owner_bound.h"
#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk.h"
#include "hardware/bluetooth/ring_sync_driver.h"
#include "hardware/device_config.h"
#include "hardware/hardware_logging.h"
#include "hardware/sqlite/dao/health_record_writer.h"
#include "hardware/sqlite/dao/health_upload_daos.h"
#include "hardware/sqlite/db/health_rows.h"

namespace hardware {

namespace {

template <class Dao>
QCoro::Task<> runUpload(std::shared_ptr<Dao> dao, qint64 deviceId, qint64 userId, bool force) {
    co_await dao->report(deviceId, userId, force);
}

QCoro::Task<> storeRecords(std::shared_ptr<HealthRecordWriter> writer, qint64 userId,
                           RingSyncRecords r) {
    co_await writer->write<DwdBloodOxygen>(userId, r.spo2List);
    co_await writer->write<DwdStaticHRData>(userId, r.staticHeartList);
    co_await writer->write<DwdHrvData>(userId, r.hrvList);
    co_await writer->write<DwdTemperatureData>(userId, r.temperatureList);
    co_await writer->write<DwdDetailStepData>(userId, r.detailStepList);
    co_await writer->write<DwdSleepData>(userId, r.sleepList);
    co_await writer->write<DwdTotalStepData>(userId, r.totalStepList);
    co_await writer->write<DwdDynamicHRData>(userId, r.dynamicHeartList);
}

}  // namespace

BleRcRingService::BleRcRingService(BleRcRingSdk& sdk, Daos daos,
                                   std::shared_ptr<models::UserApi> userApi,
                                   std::shared_ptr<framework::BleTransport> transport,
                                   framework::EventBus& bus,
                                   std::shared_ptr<HealthRecordWriter> writer,
                                   std::shared_ptr<framework::ScheduleClock> clock)
    : BleDeviceService(sdk, std::move(transport), bus, std::move(clock), 10,
                       QStringLiteral("消息发送发生错误sendBleReq ")),
      _sdk(sdk),
      _daos(std::move(daos)),
      _userApi(std::move(userApi)),
      _writer(std::move(writer)) {
    initDataReportTimer(
        DeviceConfig::daoMode == DaoMode::none || DeviceConfig::daoMode == DaoMode::writeOnly,
        [this] { report(); });
}

BleRcRingService::~BleRcRingService() = default;

void BleRcRingService::report(bool force) {
    if (released() || (DeviceConfig::ignoreReport() && !force)) return;
    framework::KeyedThrottle::run(
        QLatin1String(kReportThrottleKey), kReportThrottleMs, [this, force] {
            qCDebug(lcHardwareUpload) << "上报服务器开始";
            const auto& device = connectedDevice();
            if (!device || device->id < 1) return;
            if (framework::Config::connectivityResult == framework::ConnectivityKind::none) return;
            try {
                const qint64 id = device->id;
                const qint64 user = device->userId;
                framework::fireAndForget(runUpload(_daos.bloodOxygen, id, user, force),
                                         QStringLiteral("DwdBloodOxygenDao"));
                framework::fireAndForget(runUpload(_daos.staticHR, id, user, force),
                                         QStringLiteral("DwdStaticHRDao"));
                framework::fireAndForget(runUpload(_daos.hrv, id, user, force),
                                         QStringLiteral("DwdHrvDao"));
                framework::fireAndForget(runUpload(_daos.temperature, id, user, force),
                                         QStringLiteral("DwdTemperatureDao"));
                framework::fireAndForget(runUpload(_daos.detailStep, id, user, force),
                                         QStringLiteral("DwdDetailStepDao"));
                framework::fireAndForget(runUpload(_daos.sleep, id, user, force),
                                         QStringLiteral("DwdSleepDao"));
                framework::fireAndForget(runUpload(_daos.totalStep, id, user, force),
                                         QStringLiteral("DwdTotalStepDao"));
                framework::fireAndForget(runUpload(_daos.dynamicHr, id, user, force),
                                         QStringLiteral("DwdDynamicHrDao"));
                qCDebug(lcHardwareUpload) << "上报服务器结束";
            } catch (const std::exception& e) {
                qCDebug(lcHardwareUpload).noquote()
                    << QStringLiteral("上报数据到服务器执行错误 ") + QString::fromUtf8(e.what());
            }
        });
}

void BleRcRingService::onLinkReady() {
    const qint64 deviceId = connectedDevice() ? connectedDevice()->id : -1;
    _sync = std::make_unique<RingSyncDriver>(
        _sdk, _bus, _clock, deviceId, [this](const QByteArray& frame) { sendBleReq(frame); }, true);
    connect(_sync.get(), &RingSyncDriver::stepFinished, this,
            [this](int finished) { setSyncedCount(finished); });
    connect(_sync.get(), &RingSyncDriver::syncEnded, this, &BleRcRingService::finishSync);
    resetSyncedCount();
    _sync->onBleConnStateChange(BleConnState::connected);
}

void BleRcRingService::onFrame(const QByteArray& frame) {
    if (_sync) _sync->dispatcher().dispatch(frame);
}

void BleRcRingService::finishSync() {
    const auto& device = connectedDevice();
    auto end = [this] { _bus.emit(framework::EventType::bleSyncCompleteEnd); };
    if (!device || DeviceConfig::ignoreDao()) {
        end();
        return;
    }
    qCDebug(lcHardwareLink).noquote() << QStringLiteral("同步完成 ") + device->macAddress;
    framework::bindTo(this, storeRecords(_writer, device->userId, _sync->state().records), end,
                      QStringLiteral("storing the ring sync"));
}

}  // namespace hardware
