#include "client/app/registration/core_registration.h"

#include <memory>

#include "framework/data/app_repository.h"
#include "framework/data/auth_repository.h"
#include "framework/data/embedding_repository.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/http/app_api.h"
#include "framework/data/network/http/auth_api.h"
#include "framework/data/network/http/chat_api.h"
#include "framework/data/network/http/embedding_api.h"
#include "framework/data/network/http/rest_client.h"
#include "framework/data/network/http_client.h"
#include "framework/data/network/network_module.h"
#include "framework/data/network/socket_client.h"
#include "framework/data/network/wss/chat_net.h"
#include "framework/data/network/wss/gate_net.h"
#include "framework/data/network/wss/lobby_net.h"
#include "framework/data/network/wss/train_net.h"
#include "framework/data/sharedpref/chat_preference_helper.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/data/sharedpref/preferences.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/data/sqlite/embedding_provider.h"
#include "framework/data/sqlite/local_audio_provider.h"
#include "framework/data/sqlite/local_biosignal_provider.h"
#include "framework/data/sqlite/local_chat_history_provider.h"
#include "framework/data/sqlite/local_check_history_provider.h"
#include "framework/data/sqlite/local_res_provider.h"
#include "framework/data/wss_repository.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/service_locator.h"
#include "framework/platform/vibration.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/error_store.h"

namespace client {

namespace {

QCoro::Task<> registerCoreServices(framework::ServiceLocator& locator, StartupOptions options) {
    locator.registerFactory<framework::ErrorStore>(
        [] { return std::make_shared<framework::ErrorStore>(); });
    auto appStore = std::make_shared<framework::AppStore>();
    locator.registerSingleton(appStore);
    // The network layer writes its log lines to the app store's log.
    locator.registerSingleton<framework::InAppLog>(appStore);
    // The folder dialog of the result cards' image capture.
    locator.registerSingleton<framework::FilePicker>(
        std::make_shared<framework::NativeFilePicker>());
    locator.registerSingleton(std::make_shared<framework::Vibration>());
    locator.registerSingletonAsync<framework::PreferenceStore>(
        [folder = options.preferencesFolder,
         keyring =
             options.keyring ? options.keyring : framework::systemKeyring(options.keyringService)] {
            return framework::PreferenceStore::open(
                folder, framework::Preferences::credentialKeys(), keyring);
        });
    co_return;
}

QCoro::Task<> registerAppDatabases(framework::ServiceLocator& locator, QString directory) {
    locator.registerSingleton(std::make_shared<framework::EmbeddingProvider>(directory));
    locator.registerSingleton(std::make_shared<framework::LocalAudioProvider>(directory));
    locator.registerSingleton(std::make_shared<framework::LocalResProvider>(directory));
    locator.registerSingleton(std::make_shared<framework::LocalChatHistoryProvider>(directory));
    locator.registerSingleton(std::make_shared<framework::LocalCheckHistoryProvider>(directory));
    locator.registerSingleton(std::make_shared<framework::LocalBiosignalProvider>(directory));
    co_return;
}

QCoro::Task<> registerPreferencesAndNetwork(framework::ServiceLocator& locator) {
    auto store = co_await locator.getAsync<framework::PreferenceStore>();
    auto prefs = std::make_shared<framework::SharedPreferenceHelper>(store);
    locator.registerSingleton(prefs);
    locator.registerSingleton(std::make_shared<framework::ChatPreferenceHelper>(store));
    auto http = framework::NetworkModule::provideDio(prefs, locator.get<framework::AppStore>());
    locator.registerSingleton(http);
    auto dio = std::make_shared<framework::DioClient>(http);
    locator.registerSingleton(dio);
    locator.registerSingleton(std::make_shared<framework::RestClient>(dio));
    auto socket = std::make_shared<framework::SocketClient>();
    locator.registerSingleton(socket);
    locator.registerSingleton(std::make_shared<framework::GateNet>(socket, prefs));
    locator.registerSingleton(std::make_shared<framework::ChatNet>(socket, prefs));
    locator.registerSingleton(std::make_shared<framework::TrainNet>(socket, prefs));
    locator.registerSingleton(std::make_shared<framework::LobbyNet>(socket, prefs));
}

QCoro::Task<> registerRestClients(framework::ServiceLocator& locator) {
    auto dio = locator.get<framework::DioClient>();
    locator.registerSingleton(std::make_shared<framework::AuthApi>(dio));
    locator.registerSingleton(std::make_shared<framework::AppApi>(dio));
    locator.registerSingleton(std::make_shared<framework::ChatApi>(dio));
    locator.registerSingleton(std::make_shared<framework::EmbeddingApi>(dio));
    co_return;
}

QCoro::Task<> registerRepositories(framework::ServiceLocator& locator) {
    auto prefs = locator.get<framework::SharedPreferenceHelper>();
    locator.registerSingleton(
        std::make_shared<framework::AuthRepository>(locator.get<framework::AuthApi>(), prefs));
    locator.registerSingleton(std::make_shared<framework::AppRepository>(prefs));
    locator.registerSingleton(
        std::make_shared<framework::EmbeddingRepository>(locator.get<framework::EmbeddingApi>()));
    locator.registerSingleton(std::make_shared<framework::WssRepository>());
    co_return;
}

QCoro::Task<> registerAuthStore(framework::ServiceLocator& locator) {
    locator.registerSingleton(
        std::make_shared<framework::AuthStore>(locator.get<framework::AuthRepository>()));
    co_return;
}

}  // namespace

RegistrationModule coreRegistration(StartupOptions options) {
    return {
        .subsystem = QStringLiteral("network, storage and account core"),
        .startup =
            {
                {StartupPhase::coreServices,
                 [options](framework::ServiceLocator& l) {
                     return registerCoreServices(l, options);
                 },
                 QStringLiteral("ErrorStore")},
                {StartupPhase::appDatabases,
                 [directory = options.databaseDirectory](framework::ServiceLocator& l) {
                     return registerAppDatabases(l, directory);
                 },
                 QStringLiteral("EmbeddingProvider")},
                {StartupPhase::preferencesAndNetwork, registerPreferencesAndNetwork,
                 QStringLiteral("SharedPreferenceHelper")},
                {StartupPhase::restClients, registerRestClients, QStringLiteral("AuthApi")},
                {StartupPhase::repositories, registerRepositories,
                 QStringLiteral("AuthRepository")},
                {StartupPhase::appStores, registerAuthStore, QStringLiteral("AuthStore")},
            },
    };
}

}  // namespace client
