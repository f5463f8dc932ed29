#include "client/data/services/chat_view_deps_lookup.h"

#include "chat/manager/chat_mgr.h"
#include "chat/stores/embedding_store.h"
#include "framework/data/network/wss/lobby_net.h"
#include "framework/data/sqlite/local_chat_history_provider.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/auth_store.h"

namespace client {

chat::ChatView::Deps chatViewDepsOf(framework::ServiceLocator& locator) {
    chat::ChatView::Deps deps;
    deps.chatMgr = locator.get<chat::ChatMgr>();
    deps.history = locator.getIfRegistered<framework::LocalChatHistoryProvider>();
    deps.embeddings = locator.getIfRegistered<chat::EmbeddingStore>();
    if (const auto auth = locator.getIfRegistered<framework::AuthStore>())
        deps.userId = auth->userId();
    deps.lobby = locator.getIfRegistered<framework::LobbyNet>();
    deps.picker = locator.getIfRegistered<framework::FilePicker>();
    return deps;
}

}  // namespace client
