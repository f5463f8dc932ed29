#include "client/data/services/card_services_lookup.h"

#include "chat/manager/chat_mgr.h"
#include "framework/data/network/http/app_api.h"
#include "framework/data/network/wss/chat_net.h"
#include "framework/platform/document_scanner.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/service_locator.h"
#include "framework/platform/vibration.h"
#include "models/api/user_api.h"

namespace client {

chat::CardServices cardServicesOf(framework::ServiceLocator& locator) {
    return {.chatMgr = locator.get<chat::ChatMgr>(),
            .userApi = locator.getIfRegistered<models::UserApi>(),
            .appApi = locator.getIfRegistered<framework::AppApi>(),
            .chatNet = locator.getIfRegistered<framework::ChatNet>(),
            .vibration = locator.getIfRegistered<framework::Vibration>(),
            .scanner = locator.getIfRegistered<framework::DocumentScanner>(),
            .picker = locator.getIfRegistered<framework::FilePicker>()};
}

}  // namespace client
