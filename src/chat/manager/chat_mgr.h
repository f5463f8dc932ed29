#pragma once

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "chat/manager/screen_mgr.h"
#include "chat/manager/unconfirmed_answer.h"
#include "framework/core/event/event_bus.h"
#include "framework/data/sharedpref/chat_preference_helper.h"
#include "models/chat_engine/chat_engine.h"
#include "models/nodes/mark_item_node_data.h"

namespace framework {
class ChatNet;
}  // namespace framework

namespace models {
class MessageBody;
class UserApi;
}  // namespace models

namespace chat {

// The one way screens, cards and panels talk to a chat conversation: joins and leaves the room,
// sends the user's actions to the server or hands them to the local questionnaire engine, keeps
// the typed answers of the joined questionnaire and the card conversation's message list
// (newest first). The typed answers are kept per signed-in account (`accountId` is asked at each
// join) and per task. The last answer sent to the server is kept until the next card shows that
// the server has it: after a gateway reconnect the manager asks the server for its current card
// ("trigger_refresh"), and when that is still the card answered the answer goes again (the
// answer had ended with the connection before). A locator singleton for the life of the process;
// UI thread only.
class ChatMgr : public QObject, public ScreenMgr {
    Q_OBJECT

public:
    // Where user actions run: the server, the local engine, or (any other mode) the local
    // engine only while the gateway connection is closed.
    static constexpr int kServerMode = 1;
    static constexpr int kLocalMode = 2;

    using AccountSource = std::function<qint64()>;

    ChatMgr(std::shared_ptr<framework::ChatNet> net,
            std::shared_ptr<framework::ChatPreferenceHelper> preferences,
            std::shared_ptr<models::UserApi> userApi, AccountSource accountId,
            QObject* parent = nullptr);
    ~ChatMgr() override;

    // Ends the engine of the conversation before (the execute mode goes back to the server),
    // starts the join without waiting for it to be sent, then loads the answer cache of the
    // signed-in account, the questionnaire and the task for mode type 2 (empty otherwise).
    QCoro::Task<> join(int tableType, int tplId, QString data, int modeType, int chatFlowType = 7,
                       std::optional<QString> taskId = std::nullopt);
    // Sends the join with the given product line in the background; a failure is logged.
    void joinByProductLine(int tableType, int tplId, QString data, int modeType, int productLine,
                           std::optional<QString> taskId);
    // Leaves the room in the background and stops its heartbeat.
    void leave();

    // Runs the action on the local engine when the execute mode allows it and the engine takes
    // it (then only a reset cursor goes out); otherwise sends it as a user action.
    QCoro::Task<> userAction(QString type, QString text, QString data, int nodeId, int chatId = -1);
    QCoro::Task<> flowAction(QString type, QString text, QString data);
    // A card of the conversation arrived (its message type and node, -1 without one). True when
    // it is the card answered last, come back over a newer gateway connection than its answer
    // went out on: the answer has been sent again and the card is not to be shown, as its answer
    // is on the way. False otherwise: the card is the conversation's current one.
    bool resendsLostAnswer(qint64 cardType, qint64 nodeId);

    // Records the mode; with a flow and a mode other than 1 starts a fresh local engine over it.
    void setupEngine(int mode, std::optional<models::engine::ChatFlowInfo> flow,
                     models::engine::ChatEngine::FinishCallback onFinish);
    // False without an engine or when its flow lacks the node.
    bool fixEngineCursorById(qint64 nodeId);
    // Ignored unless above 0.
    void updateChatId(qint64 chatId);

    // Only for a node id above 0 and a non-empty text; writes the whole cache through.
    void saveLocalCache(qint64 nodeId, const QString& text);
    QCoro::Task<QString> getLocalCache(qint64 nodeId);
    void cleanLocalCache();
    // Drops every stored answer cache of the account (its logout), and the loaded one when it is
    // that account's.
    QCoro::Task<> forgetAccount(qint64 accountId);

    void messageReceived(std::shared_ptr<models::MessageBody> message);
    void clearMessages();
    void addLog(const QString& text, qint64 nodeType, std::optional<QString> value = std::nullopt);
    // Empties the log list addLog fills (a new biosignal session starts without logs).
    void clearLogs() { _marks.clear(); }

    const QList<std::shared_ptr<models::MessageBody>>& messages() const { return _messages; }
    const QList<models::MarkItemNodeData>& marks() const { return _marks; }
    const QMap<QString, QString>& answerCache() const { return _answerCache; }
    const framework::ChatCacheKey& cacheKey() const { return _cacheKey; }
    qint64 chatId() const { return _chatId; }
    int chatFlowType() const { return _chatFlowType; }
    int tplId() const { return _tplId; }
    int executeMode() const { return _executeMode; }
    const std::shared_ptr<models::engine::ChatEngine>& engine() const { return _engine; }

Q_SIGNALS:
    void messagesChanged();

private:
    QCoro::Task<bool> _switchEngineUserNext(QString type, QString data);
    // After a verify: a kept answer whose connection has ended asks where the server stands.
    void _onVerified();

    std::shared_ptr<framework::ChatNet> _net;
    std::shared_ptr<framework::ChatPreferenceHelper> _preferences;
    std::shared_ptr<models::UserApi> _userApi;
    AccountSource _accountId;
    framework::ChatCacheKey _cacheKey;
    qint64 _chatId = -1;
    int _chatFlowType = -1;
    int _tplId = -1;
    int _executeMode = kServerMode;
    std::shared_ptr<models::engine::ChatEngine> _engine;
    QMap<QString, QString> _answerCache;
    QList<models::MarkItemNodeData> _marks;
    QList<std::shared_ptr<models::MessageBody>> _messages;
    UnconfirmedAnswer _unconfirmed;
    framework::EventBus::Handle _verifiedHandle = 0;
};

}  // namespace chat
