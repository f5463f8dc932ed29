#include "hardware/bluetooth/ring_sync_driver.h"

#include <array>

#include "framework/core/event/event_type.h"
#include "framework/platform/schedule_clock.h"
#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk.h"
#include "hardware/hardware_logging.h"

namespace hardware {

using Code = BleRcRingSdkCode;

namespace {

constexpr int kTickMs = 200;
constexpr int kGraceMs = 1000;
constexpr int kStepSilenceMs = 10 * 1000;
constexpr int kSyncLimitMs = 120 * 1000;
constexpr int kFramesBeforeContinuation = 50;
constexpr int kContinueMode = 2;

struct SyncStep {
    Code code;
    const char* status;
    QByteArray (*request)(BleRcRingSdk&, const QDateTime&);
    const char* continuationLog;  // null: no continuation
    QByteArray (*continuation)(BleRcRingSdk&);
};

// The steps in order; the temperature step is the service sync's tenth.
constexpr std::array<SyncStep, 10> kSteps = {{
    {Code::getBatteryCode, "加载电量中",
     [](BleRcRingSdk& s, const QDateTime&) { return s.getDeviceBatteryLevelReq(); }, nullptr,
     nullptr},
    {Code::getTotalStepCode, "加载活动数据中",
     [](BleRcRingSdk& s, const QDateTime& now) {
         return s.getTotalActivityDataWithModeReq(0, now.date());
     },
     "继续请求总步数数据",
     [](BleRcRingSdk& s) { return s.getTotalActivityDataWithModeReq(kContinueMode); }},
    {Code::getActivityDetailCode, "加载活动数据中",
     [](BleRcRingSdk& s, const QDateTime& now) {
         return s.getDetailActivityDataWithModeReq(0, now);
     },
     "继续请求步数详情数据",
     [](BleRcRingSdk& s) { return s.getDetailActivityDataWithModeReq(kContinueMode); }},
    {Code::getSleepRecordCode, "加载睡眠数据中",
     [](BleRcRingSdk& s, const QDateTime& now) { return s.getDetailSleepDataWithModeReq(0, now); },
     "继续请求睡眠数据",
     [](BleRcRingSdk& s) { return s.getDetailSleepDataWithModeReq(kContinueMode); }},
    {Code::getStaticHRRecordCode, "加载静态心率数据中",
     [](BleRcRingSdk& s, const QDateTime& now) { return s.getStaticHRWithModeReq(0, now); },
     "继续请求静态心率数据",
     [](BleRcRingSdk& s) { return s.getStaticHRWithModeReq(kContinueMode); }},
    {Code::getHRVTestRecordCode, "加载HRV数据中",
     [](BleRcRingSdk& s, const QDateTime& now) { return s.getHRVDataWithModeReq(0, now); },
     "继续请求HRV数据", [](BleRcRingSdk& s) { return s.getHRVDataWithModeReq(kContinueMode); }},
    {Code::getDynamicHRRecordCode, "加载动态心率数据中",
     [](BleRcRingSdk& s, const QDateTime& now) { return s.getDynamicHRWithModeReq(0, now); },
     "继续请求动态心率数据",
     [](BleRcRingSdk& s) { return s.getDynamicHRWithModeReq(kContinueMode); }},
    {Code::getSpo2RecordCode, "加载血氧数据中",
     [](BleRcRingSdk& s, const QDateTime&) { return s.getSpo2DataReq(0); }, "继续请求血氧数据",
     [](BleRcRingSdk& s) { return s.getSpo2DataReq(kContinueMode); }},
    {Code::getDeviceTimeCode, "加载设备时间",
     [](BleRcRingSdk& s, const QDateTime&) { return s.getDeviceTimeReq(); }, nullptr, nullptr},
    {Code::getTemperatureRecordCode, "加载温度数据中",
     [](BleRcRingSdk& s, const QDateTime& now) { return s.getTemperatureHistoryDataReq(0, now); },
     "继续请求温度数据",
     [](BleRcRingSdk& s) { return s.getTemperatureHistoryDataReq(kContinueMode); }},
}};

}  // namespace

RingSyncDriver::RingSyncDriver(BleRcRingSdk& sdk, framework::EventBus& bus,
                               std::shared_ptr<framework::ScheduleClock> clock, qint64 deviceId,
                               Sender send, bool withTemperature)
    : _sdk(sdk),
      _bus(bus),
      _clock(std::move(clock)),
      _send(std::move(send)),
      _withTemperature(withTemperature),
      _dispatcher(sdk, bus, _state, deviceId,
                  {.send = [this](const QByteArray& frame) { _send(frame); },
                   .rebuild = [this] { Q_EMIT changed(); },
                   .deviceTimeSet = [this] { startDeviceClock(); }}) {}

RingSyncDriver::~RingSyncDriver() { cancelListenBleNotify(); }

int RingSyncDriver::stepCount() const { return _withTemperature ? 10 : 9; }

void RingSyncDriver::initListenBleNotify() {
    _notifyHandle = _bus.on(framework::EventType::bleDeviceNotifyDataDebug,
                            [this](const QVariant& payload) { _dispatcher.bleNotify(payload); });
    if (_notifyHandle == 0) {
        qCWarning(lcHardwareLink) << "bleDeviceNotifyDataDebug already has a listener; this "
                                     "sync receives no frames";
    }
    _stateHandle = _bus.on(framework::EventType::bleDeviceConnStateChangeDebug,
                           [this](const QVariant& payload) {
                               if (payload.metaType() == QMetaType::fromType<BleConnState>()) {
                                   onBleConnStateChange(payload.value<BleConnState>());
                               }
                           });
    if (_stateHandle == 0) {
        qCWarning(lcHardwareLink) << "bleDeviceConnStateChangeDebug already has a listener; "
                                     "this sync does not follow the link";
    }
}

void RingSyncDriver::cancelListenBleNotify() {
    if (_notifyHandle) _bus.off(framework::EventType::bleDeviceNotifyDataDebug, _notifyHandle);
    if (_stateHandle) _bus.off(framework::EventType::bleDeviceConnStateChangeDebug, _stateHandle);
    _notifyHandle = 0;
    _stateHandle = 0;
    _syncTimer.reset();
    _deviceClockTimer.reset();
}

void RingSyncDriver::onBleConnStateChange(BleConnState state) {
    qCDebug(lcHardwareLink).noquote() << QStringLiteral("刷新状态变化 ") + toString(state);
    _state.connState = state;
    switch (state) {
        case BleConnState::connecting:
            _state.statusText = QStringLiteral("设备连接中");
            break;
        case BleConnState::connected:
            if (!_syncTimer) {
                _state.statusText = QStringLiteral("连接成功");
                startSyncTimer();
            }
            break;
        case BleConnState::disconnect:
            _state.statusText = QStringLiteral("等待连接");
            break;
    }
    Q_EMIT changed();
}

void RingSyncDriver::startSyncTimer() {
    if (_state.syncCode != Code::unKnown) return;
    _syncTimer.reset();
    _state.syncStartTime = _clock->now();
    _syncTimer = _clock->periodic(std::chrono::milliseconds(kTickMs), [this] { tick(); });
}

void RingSyncDriver::tick() {
    const QDateTime now = _clock->now();
    if (_state.syncStartTime && now < _state.syncStartTime->addMSecs(kGraceMs)) {
        qCDebug(lcHardwareLink) << "等待蓝牙监听消息";
        return;
    }
    if (_state.stepSuccessCount > 0 || _state.syncCode == Code::unKnown) {
        _state.recordFrameCount = 0;
        advance(now);
        _state.stepSuccessCount = 0;
        _state.stepStartTime = now;
    } else {
        if (_state.stepStartTime && now > _state.stepStartTime->addMSecs(kStepSilenceMs)) {
            ++_state.stepSuccessCount;
        }
        if (_state.recordFrameCount >= kFramesBeforeContinuation) {
            _state.recordFrameCount = 0;
            continueTransfer();
        }
    }
    qCDebug(lcHardwareLink).noquote()
        << QStringLiteral("现在成功次数 %1 总成功次数 %2 现在的请求 %3")
               .arg(_state.stepSuccessCount)
               .arg(_state.totalSuccessCount)
               .arg(bleRcRingSdkCodeName(_state.syncCode));
    if ((_state.syncStartTime && now > _state.syncStartTime->addMSecs(kSyncLimitMs)) ||
        _state.totalSuccessCount >= stepCount()) {
        _state.statusText = QStringLiteral("加载完毕");
        _state.loading = false;
        // The clocks keep a firing timer alive until its tick returns.
        _syncTimer.reset();
        Q_EMIT changed();
        Q_EMIT syncEnded();
    }
}

void RingSyncDriver::advance(const QDateTime& now) {
    QList<const SyncStep*> steps;
    for (const SyncStep& step : kSteps) {
        if (step.code != Code::getTemperatureRecordCode || _withTemperature) steps.append(&step);
    }
    qsizetype next = 0;
    if (_state.syncCode != Code::unKnown) {
        const auto current = std::find_if(steps.begin(), steps.end(), [this](const SyncStep* s) {
            return s->code == _state.syncCode;
        });
        if (current == steps.end()) return;
        next = (current - steps.begin()) + 1;
    }
    if (next > 0) Q_EMIT stepFinished(static_cast<int>(next));
    if (next == steps.size()) {
        _state.totalSuccessCount = stepCount();
        _state.statusText = QStringLiteral("加载完毕");
        Q_EMIT changed();
        return;
    }
    const SyncStep& step = *steps[next];
    _state.syncCode = step.code;
    _state.statusText = QString::fromUtf8(step.status);
    Q_EMIT changed();
    _send(step.request(_sdk, now));
}

void RingSyncDriver::continueTransfer() {
    for (const SyncStep& step : kSteps) {
        if (step.code != _state.syncCode || !step.continuation) continue;
        qCDebug(lcHardwareLink) << step.continuationLog;
        _send(step.continuation(_sdk));
        return;
    }
}

void RingSyncDriver::startDeviceClock() {
    _deviceClockTimer.reset();
    _deviceClockTimer = _clock->periodic(std::chrono::seconds(1), [this] {
        if (_state.deviceTime) _state.deviceTime = _state.deviceTime->addSecs(1);
        Q_EMIT changed();
    });
}

}  // namespace hardware
