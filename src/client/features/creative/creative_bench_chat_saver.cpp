#include "client/features/creative/creative_bench_chat_saver.h"

#include "client/features/creative/creative_bench_logging.h"
#include "velmora/core/session/session.h"
#include "velmora/core/session/session_storage.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/message_store.h"

namespace client {

CreativeBenchChatSaver::CreativeBenchChatSaver(
    const std::shared_ptr<velmora::MessageStore>& messages,
    std::shared_ptr<velmora::Session> session, velmora::SessionStorage& storage)
    : _messages(messages), _session(std::move(session)), _storage(storage) {
    _pending.setSingleShot(true);
    _pending.setInterval(0);
    connect(&_pending, &QTimer::timeout, this, [this] {
        try {
            save();
        } catch (const std::exception& e) {
            qCWarning(lcCreativeBench).noquote()
                << "Saving the bench chat failed (non-fatal):" << e.what();
        }
    });
    velmora::ChatStore* chat = &messages->chatStore();
    const auto finished = [this, chat](int row) {
        if (!chat->messages().at(row).isStreaming) schedule();
    };
    connect(chat, &velmora::ChatStore::messageAppended, this, finished);
    connect(chat, &velmora::ChatStore::messageChanged, this, finished);
    connect(chat, &velmora::ChatStore::messagesRemoved, this, [this] { schedule(); });
    connect(chat, &velmora::ChatStore::messagesReset, this, [this] { schedule(); });
}

void CreativeBenchChatSaver::save() {
    _pending.stop();
    const std::shared_ptr<velmora::MessageStore> messages = _messages.lock();
    if (!messages) return;
    messages->syncToSession(*_session);
    // A streaming answer is stored once it is finished, not as the pieces that came so far.
    _session->messages.removeIf([](const velmora::SessionMessage& m) { return m.isStreaming; });
    _storage.saveSession(*_session);
}

void CreativeBenchChatSaver::schedule() {
    if (!_pending.isActive()) _pending.start();
}

}  // namespace client
