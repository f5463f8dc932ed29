// The client's path for a gateway message: frame decoding, payload decoding, the toast record,
// log lines with secrets redacted, and the events on the app bus. Whatever the gateway sends,
// the listener neither crashes nor lets an exception out.
#include <QByteArray>
#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/core/event/socket_data.h"
#include "framework/data/network/network_module_socket.h"
#include "framework/stores/app_store.h"
#include "ignore_messages.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(fuzzing::ignoreMessages);
    auto appStore = std::make_shared<framework::AppStore>();
    framework::Application::getIt().registerSingleton(appStore);
    framework::Application::getIt().registerSingleton<framework::InAppLog>(appStore);
    // Listeners of the gate, push and chat nodes read what they are given, as the screens do.
    for (const char* node : {"1", "2", "11"}) {
        framework::Application::on(
            framework::EventType::onSocketMsg + QLatin1String(node),
            [](const QVariant& argument) { argument.value<framework::SocketData>().data.dump(); },
            true);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    framework::NetworkModuleSocket::onMessage(
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
