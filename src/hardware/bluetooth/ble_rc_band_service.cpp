#include "hardware/bluetooth/ble_rc_band_service.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <optional>

#include "framework/config/config.h"
#include "framework/core/clock.h"
#include "framework/platform/keyed_throttle.h"
#include "framework/platform/owner_bound.h"
#include "framework/utils/date_utils.h"
#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk.h"
#include "hardware/device_config.h"
#include "hardware/hardware_logging.h"
#include "hardware/sqlite/dao/dwd_2318_data_dao.h"

namespace hardware {

namespace {

// A pass holds what it uses, so one still waiting when the service goes (a reply, the worker)
// finishes without it.
QCoro::Task<> exportBandRows(std::shared_ptr<Dwd2318DataDao> exporter,
                             std::optional<models::DeviceInfo> device,
                             std::function<qint64()> projectIdOf, bool force) {
    try {
        qCDebug(lcHardwareBand) << "上报服务器开始";
        if (!device || device->id < 1) co_return;
        if (framework::Config::connectivityResult == framework::ConnectivityKind::none) co_return;
        if (device->userId < 1 || device->merchant.isEmpty()) {
            qCDebug(lcHardwareBand).noquote()
                << QStringLiteral("暂未连接设备,不需要上报, %1 , %2, %3")
                       .arg(device->userId)
                       .arg(device->id)
                       .arg(device->merchant);
            co_return;
        }
        const qint64 projectId = projectIdOf ? projectIdOf() : 0;
        qCDebug(lcHardwareBand).noquote() << QStringLiteral("开始上报,现在时间:") +
                                                 framework::formatTime(framework::Clock::nowMs());
        static const std::pair<BleRcRingSdkCode, const char*> kKinds[] = {
            {BleRcRingSdkCode::getPPGRecordCode, "上报PPG数据成功,花费时间:"},
            {BleRcRingSdkCode::getEDARecordCode, "上报EDA数据成功,花费时间:"},
            {BleRcRingSdkCode::getACCRecodeCode, "上报ACC数据成功,花费时间:"},
            {BleRcRingSdkCode::getActivityIntensityRecordCode, "上报活动强度数据成功,花费时间:"},
        };
        for (const auto& [code, done] : kKinds) {
            QElapsedTimer took;
            took.start();
            co_await exporter->queryAndWriteToFile(code, device->userId, device->id,
                                                   device->merchant, projectId, force);
            qCDebug(lcHardwareBand).noquote()
                << QString::fromUtf8(done) + QString::number(took.elapsed()) + QStringLiteral("ms");
        }
        qCDebug(lcHardwareBand) << "上报服务器结束";
    } catch (const std::exception& e) {
        qCWarning(lcHardwareBand).noquote()
            << QStringLiteral("❌ ******************** ----------------上报数据到服务器执行错误 ") +
                   QString::fromUtf8(e.what()) +
                   QStringLiteral(" ---------------- ********************");
    }
}

}  // namespace

BleRcBandService::BleRcBandService(BleRcRingSdk& sdk, std::shared_ptr<Dwd2318DataDao> exporter,
                                   std::function<qint64()> projectId,
                                   std::shared_ptr<framework::BleTransport> transport,
                                   framework::EventBus& bus,
                                   std::shared_ptr<framework::ScheduleClock> clock)
    : BleDeviceService(sdk, std::move(transport), bus, std::move(clock), 5,
                       QStringLiteral("消息发送发生错误 ")),
      _exporter(std::move(exporter)),
      _projectId(std::move(projectId)) {
    initDataReportTimer(DeviceConfig::ignoreReport(), [this] { _report(); });
}

void BleRcBandService::_report(bool force, std::function<void()> finished) {
    if (released()) {
        if (finished) finished();
        return;
    }
    const bool ran = framework::KeyedThrottle::run(
        QLatin1String(kReportThrottleKey), kReportThrottleMs, [this, force, finished] {
            framework::bindTo(
                this, exportBandRows(_exporter, connectedDevice(), _projectId, force),
                [finished] {
                    if (finished) finished();
                },
                QStringLiteral("band export"));
        });
    if (!ran && finished) finished();
}

}  // namespace hardware
