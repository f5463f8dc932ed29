// Ring and band reply frames as a peripheral sends them: every parser reads the same bytes. A
// parser may refuse a frame only with FrameError; what it returns must print as JSON, and its
// records must carry the caller's device id. The sync's dispatcher then takes the frame under
// mode flags drawn from its last byte, and no exception may leave it.

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <variant>

#include "framework/core/event/event_bus.h"
#include "fuzz_check.h"
#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk.h"
#include "hardware/bluetooth/rc_ring/sdk/frame_reader.h"
#include "hardware/bluetooth/ring_notify_dispatcher.h"

namespace {

using hardware::BleRcRingSdk;
using hardware::RingReply;

constexpr qint64 kDeviceId = 42;

void checkReply(const RingReply& reply) {
    (void)reply.toJson().dump();
    std::visit(
        [](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (requires { value.first().deviceId; }) {
                for (const auto& record : value) {
                    fuzzing::check(record.deviceId == kDeviceId, "record keeps the device id");
                    fuzzing::check(!record.update, "decoded record is no update");
                }
            } else if constexpr (std::is_same_v<T, models::DwdDeviceRealtimeActivityData>) {
                fuzzing::check(value.deviceId == kDeviceId, "live record keeps the device id");
            }
        },
        reply.dicData);
}

template <class Parse>
void run(Parse parse) {
    try {
        checkReply(parse());
    } catch (const hardware::FrameError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray frame(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    using S = BleRcRingSdk;
    run([&] { return S::convertTimeSuccessfulRes(frame); });
    run([&] { return S::convertDeviceInfoRes(frame); });
    run([&] { return S::convertDeviceBatteryRes(frame); });
    run([&] { return S::convertSensorDataResNew(frame); });
    run([&] { return S::convertDeviceAddressRes(frame); });
    run([&] { return S::convertDeviceVersionRes(frame); });
    run([&] { return S::convertRealTimeHealthyDataReqRes(frame); });
    run([&] { return S::getAutoHeart(frame); });
    run([&] { return S::convertDeviceNameRes(frame); });
    run([&] { return S::convertDeviceTimeRes(frame); });
    run([&] { return S::convertUserInfoRes(frame); });
    run([&] { return S::convertActivityDataBean(frame, kDeviceId); });
    run([&] { return S::convertTotalStepDataBean(frame, kDeviceId); });
    run([&] { return S::convertActivityDetailDataBean(frame, kDeviceId); });
    run([&] { return S::convertSleepDataBean(frame, kDeviceId); });
    run([&] { return S::convertHeartDataBean(frame, kDeviceId); });
    run([&] { return S::convertOnceHeartDataBean(frame, kDeviceId); });
    run([&] { return S::convertHrvTestDataBean(frame, kDeviceId); });
    run([&] { return S::convertTempDataBean(frame, kDeviceId); });
    run([&] { return S::convertSpo2DataBean(frame, kDeviceId); });

    BleRcRingSdk sdk;
    const quint8 flags = size > 0 ? data[size - 1] : 0;
    sdk.isDeleteTotalStep = flags & 1;
    sdk.isDeleteActivityDetail = flags & 2;
    sdk.isDeleteStaticHR = flags & 4;
    sdk.isDeleteDynamicHR = flags & 8;
    sdk.isDeleteTemperature = flags & 16;
    sdk.isReadHrv = flags & 32;
    framework::EventBus bus;
    hardware::RingSyncState state;
    state.measureType = flags & 64 ? 3 : 2;
    state.measureRefresh = [] {};
    int sent = 0;
    hardware::RingNotifyDispatcher dispatcher(
        sdk, bus, state, kDeviceId,
        {.send = [&sent](const QByteArray&) { ++sent; }, .rebuild = [] {}, .deviceTimeSet = [] {}});
    dispatcher.dispatch(frame);
    fuzzing::check(sent <= 1, "one frame sends at most one stop request");
    for (const auto& r : state.records.staticHeartList)
        fuzzing::check(r.deviceId == kDeviceId, "listed record keeps the device id");
    return 0;
}
