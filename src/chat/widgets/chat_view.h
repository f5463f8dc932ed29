#pragma once

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "chat/widgets/chat_view_events.h"
#include "framework/core/event/event_bus.h"
#include "framework/platform/stream_frame_clock.h"
#include "models/messages/message_user.h"
#include "models/messages/upload_stream_data.h"
#include "models/nodes/message_node_data.h"

namespace framework {
class AudioRecorderBackend;
class FilePicker;
class LobbyNet;
class LocalChatHistoryProvider;
class TextEditingController;
struct SocketData;
}  // namespace framework

namespace models {
class AgentReadyMessage;
class MessageBody;
class OptionsMessage;
class StreamAsrMessage;
class StreamReasonMessage;
class StreamTextMessage;
struct OptionItem;
}  // namespace models

namespace chat {

class Chat;
class ChatMgr;
class ChatVoiceInputBackend;
class EmbeddingStore;

// What the embedding screen sets (dialogue bench / model chat / pre-consultation).
struct ChatViewSettings {
    int tableType = 25;
    qint64 tplId = -1;
    qint64 keyId = -1;
    int modeType = 1;
    bool acceptAnyStreamCommand = false;
    bool keepHistory = true;
    double bottomGap = 60;
    qint64 chatId = -1;
};

// The message-list conversation of the review benches and the pre-consultation screen. It
// listens on "onSocketMsg_11" until a join answer (11152) names its chat, then on that chat's
// topic; each frame becomes a list entry, a bottom panel, a dialog, a sound or a bus event by
// its type, and the user's answers go through the chat manager. A frame is handled at once; one
// that waits (an alert dialog) finishes in a task bound to the view; a frame that fails is logged
// and dropped. With `keepHistory` the visible conversation is kept in the history file per
// signed-in account: the newest 200 rows of the key, template and table type come back oldest
// first, and a streamed reply keeps its reasoning (under the id with ":146") and its answer. With
// a vector loader a sent text carries the ids of the matching items instead of showing a
// message. Streamed pieces are shown at most once per frame of a framework::StreamFrameClock: a
// new streamed message or a stream's end in the next short frame, a message's growth at most ten
// times a second, the pieces that arrive before the frame ends joining it; each grown message is
// drawn once at its end. Disposing removes exactly the listeners the view registered. UI thread
// only.
class ChatView : public QWidget {
    Q_OBJECT
public:
    // Collaborators: `chatMgr` must not be null; without a history, embeddings or user id the
    // view keeps no history, caches no loaded vectors and shows every message as another's.
    struct Deps {
        std::shared_ptr<ChatMgr> chatMgr;
        std::shared_ptr<framework::LocalChatHistoryProvider> history;
        std::shared_ptr<EmbeddingStore> embeddings;
        std::optional<qint64> userId;
        // Pops the current page; the router of the view's window when absent.
        std::function<void()> navigateBack;
        // The input bar's voice recognition, with the platform's recorder unless `voiceBackend`
        // makes the backend.
        std::shared_ptr<framework::LobbyNet> lobby;
        // For the input bar's voice and the recorder panel; the platform's when absent.
        std::function<std::unique_ptr<ChatVoiceInputBackend>()> voiceBackend;
        std::function<std::unique_ptr<framework::AudioRecorderBackend>()> recorder;
        // Where the layout cards of an agent answer save their captures; they say they cannot
        // when absent.
        std::shared_ptr<framework::FilePicker> picker;
    };
    using SendData = std::variant<QString, models::UploadStreamData>;

    explicit ChatView(ChatViewSettings settings, Deps deps = {}, QWidget* parent = nullptr);
    ~ChatView() override;

    // The embedding screen set another chat id (> 0): the view follows that chat.
    void setChatId(qint64 chatId);

    // Empties the shown conversation (its history rows are the embedding screen's to delete);
    // an open bottom panel stays.
    void clearMessages();

    // The send step of the input panel and the composer. Fails with the embedding query's error
    // (then nothing is sent and no typing placeholder is added).
    QCoro::Task<> sendTextMessage(QString type, QString text, SendData data);

    Chat* chat() const { return _chat; }
    QWidget* panel() const { return _panel; }
    const QList<std::shared_ptr<models::MessageBody>>& messages() const { return _messages; }
    qint64 chatId() const { return _chatId; }
    qint64 keyId() const { return _keyId; }
    const QString& topic() const { return _topic; }
    const models::MessageUser& currentUser() const { return _user; }
    framework::TextEditingController* textController() const { return _text; }
    const std::optional<models::VectorLoaderData>& vectorLoader() const { return _vectorLoader; }

Q_SIGNALS:
    // A frame's effects ran to their end, or it was dropped.
    void frameHandled(int type);
    void frameDropped(int type, const QString& error);
    // A speech reply was queued for playing.
    void speechQueued(const QString& path);

private:
    // Lifecycle.
    void subscribe(qint64 chatId);
    void onChatMsgInit(const framework::SocketData& data);
    void onChatMessageReceived(const framework::SocketData& data);
    void detach();
    // Effects. Each runs at once and gives what is left to wait for (an alert dialog open), or
    // none; a frame it cannot handle throws.
    void frameFinished(int type, const std::optional<QString>& error);
    std::optional<QCoro::Task<>> runChatEffect(ChatEffect effect);
    std::optional<QCoro::Task<>> handleChatMessageSocketData(int command, qint64 type,
                                                             framework::Json data);
    void onStream(int command, qint64 type, const framework::Json& data);
    void onSpeech(const framework::Json& data);
    // History.
    void addMessage(std::shared_ptr<models::MessageBody> message, std::optional<int> historyType);
    void addUserTextMessage(const QString& text);
    void insertHistoryData(const models::MessageBody& message, int historyType);
    void loadMessages();
    // Removes the typing placeholder; true when there was one.
    bool clearEntering();
    void addEntering();
    // Panels.
    void setPanel(QWidget* panel);
    void removePanel();
    QWidget* buildOptions(QList<framework::OptionItem> options);
    void showSpeech(const QString& base64);
    QCoro::Task<> showAlertDialog(framework::Json data);
    void userAction(QString type, QString text, QString data, int nodeId = -1);
    void onDoubleTap(const std::shared_ptr<models::MessageBody>& message);
    void redraw();
    // A streamed message grew (`grown`: its id; `ended` when that was its last piece) or came:
    // shown at the end of the frame.
    void streamed(const QString& grown = {}, bool ended = false);
    void showStreamed();

    ChatViewSettings _settings;
    Deps _deps;
    models::MessageUser _user;
    qint64 _accountId = -1;
    Chat* _chat;
    QPointer<QWidget> _panel;
    framework::TextEditingController* _text;
    QList<std::shared_ptr<models::MessageBody>> _messages;
    std::optional<models::VectorLoaderData> _vectorLoader;
    std::shared_ptr<models::OptionsMessage> _lastOptions;
    std::shared_ptr<models::StreamAsrMessage> _activeSpeech;
    QHash<QString, std::shared_ptr<models::AgentReadyMessage>> _agents;
    QHash<QString, std::shared_ptr<models::StreamReasonMessage>> _reasons;
    QHash<QString, std::shared_ptr<models::StreamTextMessage>> _texts;
    qint64 _keyId;
    qint64 _chatId = -1;
    QString _topic;
    framework::EventBus::Handle _initHandle = 0;
    framework::EventBus::Handle _topicHandle = 0;
    QStringList _speechFiles;
    // The frame of streamed pieces, the messages that grew in it and whether one came.
    framework::StreamFrameClock _streamFrame;
    QSet<QString> _grown;
    bool _streamCame = false;
};

}  // namespace chat
