#pragma once

#include <QWidget>
#include <memory>

#include "framework/core/event/event_bus.h"

class QPushButton;

namespace chat {
class ChatMgr;
class ChatView;
class EmbeddingStore;
}  // namespace chat
namespace framework {
class AuthStore;
class FilePicker;
class LobbyNet;
class LocalChatHistoryProvider;
struct SocketData;
}  // namespace framework
namespace models {
class MessageBody;
}

namespace client {

class DialogPromptsEditor;

// "/model", "模型": a plain chat with the account's "model" flow (table 14, mode 4, joined
// 500 ms after opening) beside its prompts editor. "清空上下文和历史对话" clears the flow's
// context, the kept history of the room and the chat manager's messages; "拷贝历史对话" copies
// the conversation the view shows ("[用户]：", "[系统]：", "[模型]：" turns), or shows
// "没有历史对话" and copies nothing when it shows none. Only the room's own frames reach the
// editor once its join answer named the chat. The history stays in clear in the local chat
// history. UI thread.
class ModelScreen : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<framework::AuthStore> auth;
        std::shared_ptr<chat::ChatMgr> chat;
        std::shared_ptr<framework::LocalChatHistoryProvider> history;
        std::shared_ptr<chat::EmbeddingStore> embeddings;
        std::shared_ptr<framework::LobbyNet> lobby;
        std::shared_ptr<framework::FilePicker> picker;  // for the chat's agent answer cards
    };

    explicit ModelScreen(Services services, QWidget* parent = nullptr);
    ~ModelScreen() override;

    void onChatMessageReceived(const framework::SocketData& frame);
    void clear();
    void copy();

    // The transcript of `messages` (newest first), oldest turn first.
    static QString transcript(const QList<std::shared_ptr<models::MessageBody>>& messages,
                              qint64 userId);
    // The account's "model" flow, -1 without one.
    qint64 modelTplId() const;

    DialogPromptsEditor* editor() const { return _editor; }
    chat::ChatView* view() const { return _view; }
    qint64 roomChatId() const { return _roomChatId; }

private:
    Services _services;
    DialogPromptsEditor* _editor;
    chat::ChatView* _view;
    qint64 _roomChatId = -1;
    framework::EventBus::Handle _listener = 0;
};

}  // namespace client
