#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/platform/async_mutex.h"
#include "models/engine/chat_flow_context.h"
#include "models/engine/info/chat_flow_info.h"
#include "models/messages/message_user.h"
#include "models/nodes/quiz_explain_item_data.h"
#include "models/nodes/quiz_result_map.h"
#include "models/nodes/quiz_result_save_item.h"

namespace models {
class BaseNodeData;
class MessageBody;
}  // namespace models

namespace models::engine {

// Runs a questionnaire flow on the client: walks the graph, publishes each node's chat message
// on "onSocketMsg_11" (and "onSocketMsg_11_<chatId>" for chat ids above 0) as a SocketData of
// the message's command and payload type -1, exactly as a gateway frame arrives, records the
// answers, has them settled at the settle node and hands the answer sheet to `onFinish` at the
// finish node.
//
// Make it with std::make_shared: every action keeps the engine alive until it ends. Actions run
// one at a time, in the order they were called. An action that fails (a settle or finish
// callback, an answer that is not an answer record) restores the cursor and the context it
// started from and rethrows, so a retry runs the step again; an answer recorded before the
// failing step is kept, so a retry ("trigger_next") settles with it, and an answer sent again for
// that question replaces it. After a failure "trigger_refresh" shows the current node again.
// After close() every pending and later action ends with false and publishes nothing. UI thread
// only.
class ChatEngine : public QObject, public std::enable_shared_from_this<ChatEngine> {
public:
    using FinishCallback = std::function<QCoro::Task<>(QuizResultSaveItem)>;
    using SettleCallback = std::function<QCoro::Task<QList<QuizExplainItemData>>(
        QuizResultMap resultMap, QList<ChatNodeInfo> nodeList)>;

    // Sets the context's `total` to the flow's question count.
    ChatEngine(qint64 chatId, ChatFlowContext context, ChatFlowInfo flowInfo,
               FinishCallback onFinish, SettleCallback onSettle);

    qint64 chatId = -1;
    ChatFlowContext context;
    ChatFlowInfo flowInfo;
    const MessageUser robot = MessageUser::robot();

    // Shows the next node (or `goNode` without moving the cursor); true when a message was
    // published.
    QCoro::Task<bool> startNext(std::optional<ChatNodeInfo> goNode = std::nullopt);
    // "bye", "trigger_back" (value: the question's node id), "next_ques" (value: the answer
    // record as JSON text), "trigger_next", "trigger_refresh"; true when the engine handled it.
    QCoro::Task<bool> userAction(QString type, std::optional<QString> value = std::nullopt);

    static bool isJson(const QString& text);
    // Makes the node with that id current; false (cursor unchanged) when the flow has none.
    bool fixCursorById(qint64 nodeId);

    // Ends the run: pending and later actions publish nothing and answer false.
    void close() { _closed = true; }
    bool isClosed() const { return _closed; }

private:
    struct Snapshot {
        ChatFlowContext context;
        std::optional<qint64> cursor;
    };

    QCoro::Task<bool> startNextLocked(std::optional<ChatNodeInfo> goNode);
    // `restorePoint` is what a failure restores; an answer recorded before the failing step
    // moves it past the answer.
    QCoro::Task<bool> userActionLocked(QString type, std::optional<QString> value,
                                       Snapshot* restorePoint);
    // Moves the cursor on and records the new node's entry mark; none at the end of a chain.
    std::optional<ChatNodeInfo> skipNext();
    // The message of the node, passing through guide and settle nodes.
    QCoro::Task<std::unique_ptr<MessageBody>> toMessage(const ChatNodeInfo& start);
    // The message of a node that shows one (none for the nodes that show nothing).
    QCoro::Task<std::unique_ptr<MessageBody>> messageOf(const ChatNodeInfo& node,
                                                        BaseNodeData* record);
    void stampMark(const ChatNodeInfo& node, qint64 markType);
    void publish(const MessageBody& message);
    void _sendMessage(int cmd, const framework::Json& message);
    Snapshot snapshot() const { return {context, flowInfo.currentId()}; }
    void restore(Snapshot snapshot);

    FinishCallback _onFinish;
    SettleCallback _onSettle;
    framework::AsyncMutex _mutex;
    bool _closed = false;
    // The last action or step failed and was undone.
    bool _stepFailed = false;
};

}  // namespace models::engine
