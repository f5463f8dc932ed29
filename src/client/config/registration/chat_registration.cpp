#include "client/config/registration/chat_registration.h"

#include <memory>

#include "chat/manager/chat_mgr.h"
#include "chat/stores/chat_store.h"
#include "framework/data/network/wss/chat_net.h"
#include "framework/data/sharedpref/chat_preference_helper.h"
#include "framework/platform/service_locator.h"
#include "models/api/user_api.h"

namespace client {

namespace {

QCoro::Task<> registerChatMgr(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<chat::ChatMgr>(
        locator.get<framework::ChatNet>(), locator.get<framework::ChatPreferenceHelper>(),
        locator.get<models::UserApi>()));
    co_return;
}

QCoro::Task<> registerChatStore(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<chat::ChatStore>());
    co_return;
}

}  // namespace

RegistrationModule chatRegistration() {
    return {.subsystem = QStringLiteral("chat conversation views"),
            .startup = {
                {StartupPhase::appStores, registerChatMgr, QStringLiteral("ChatMgr")},
                {StartupPhase::appStores, registerChatStore, QStringLiteral("ChatStore")},
            }};
}

}  // namespace client
