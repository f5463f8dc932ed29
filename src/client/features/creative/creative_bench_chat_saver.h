#pragma once

#include <QObject>
#include <QTimer>
#include <memory>

namespace velmora {
class MessageStore;
class SessionStorage;
struct Session;
}  // namespace velmora

namespace client {

// Writes the bench's chat into its stored session as each turn finishes, so a process that dies
// while the bench is open keeps every finished message: a message appended or changed once it no
// longer streams, and messages removed or replaced, start a write on the next pass of the event
// loop (one write however many changes that pass brought). Streamed pieces write nothing, and a
// message still streaming stays out of what is stored. Only the chat is written: the session's
// workspace, agent and model and its session-saved listeners wait for the sandbox's save when
// the bench is left. A failed write is logged and the next turn writes again. UI thread; the
// storage must outlive the saver.
class CreativeBenchChatSaver : public QObject {
public:
    CreativeBenchChatSaver(const std::shared_ptr<velmora::MessageStore>& messages,
                           std::shared_ptr<velmora::Session> session,
                           velmora::SessionStorage& storage);

    // Writes the chat now, in place of a pending write. Nothing once the message store is gone;
    // the storage's failure reaches the caller.
    void save();

private:
    void schedule();

    std::weak_ptr<velmora::MessageStore> _messages;
    std::shared_ptr<velmora::Session> _session;
    velmora::SessionStorage& _storage;
    QTimer _pending;
};

}  // namespace client
