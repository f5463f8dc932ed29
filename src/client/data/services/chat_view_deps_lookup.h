#pragma once

#include "chat/widgets/chat_view.h"

namespace framework {
class ServiceLocator;
}

namespace client {

// A chat view's collaborators as the application registers them, for the routes that build
// one: the chat manager (which must be registered), the history, embeddings, lobby connection
// and file picker when they are registered, and the signed-in user's id when the auth store is.
chat::ChatView::Deps chatViewDepsOf(framework::ServiceLocator& locator);

}  // namespace client
