#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <memory>

#include "framework/core/event/event_bus.h"
#include "framework/core/event/event_type.h"
#include "hardware/bluetooth/ble_rc_connect_service.h"
#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk.h"
#include "hardware/bluetooth/simulated/simulated_ble_transport.h"
#include "support/manual_schedule_clock.h"

namespace hardware_testing {

// The debug screen's link to the simulated rings: a bus, the connection service over the
// simulated transport, and a manual clock at a fixed local time; toasts are recorded.
class RingLinkFixture {
public:
    static QDateTime start() { return QDateTime(QDate(2026, 3, 31), QTime(9, 30)); }

    RingLinkFixture()
        : clock(std::make_shared<testing_support::ManualScheduleClock>(start())),
          transport(std::make_shared<hardware::SimulatedBleTransport>(start().date())),
          connect(sdk, transport, bus) {
        bus.on(
            framework::EventType::toast,
            [this](const QVariant& text) { toasts.append(text.toString()); }, true);
    }

    hardware::SimulatedRing& ring() {
        return *transport->ring(QLatin1String(hardware::SimulatedBleTransport::kKnownRing));
    }

    // Runs what the simulated link posted, including the answers to requests it caused.
    static void pump() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }

    // Moves the clock in 200 ms steps, running the link between them, until `done` or `limitMs`.
    template <class Done>
    qint64 runUntil(Done done, qint64 limitMs) {
        qint64 elapsed = 0;
        while (!done() && elapsed < limitMs) {
            clock->advance(std::chrono::milliseconds(200));
            elapsed += 200;
            pump();
        }
        return elapsed;
    }

    // The requests the ring received, as hex texts.
    QStringList requestsHex() {
        QStringList out;
        for (const QByteArray& r : ring().requests()) out.append(QString::fromLatin1(r.toHex(' ')));
        return out;
    }

    framework::EventBus bus;
    hardware::BleRcRingSdk sdk;
    std::shared_ptr<testing_support::ManualScheduleClock> clock;
    std::shared_ptr<hardware::SimulatedBleTransport> transport;
    hardware::BleRcConnectService connect;
    QStringList toasts;
};

}  // namespace hardware_testing
