#include "models/chat_engine/chat_engine.h"

#include <QSet>
#include <QUuid>

#include "framework/config/application.h"
#include "framework/core/clock.h"
#include "framework/core/event/event_type.h"
#include "framework/core/event/socket_data.h"
#include "framework/core/log_redaction.h"
#include "framework/data/network/gateway_protocol.h"
#include "models/messages/exercise_messages.h"
#include "models/messages/quiz_messages.h"
#include "models/messages/report_messages.h"
#include "models/messages/text_card_message.h"
#include "models/models_logging.h"
#include "models/nodes/arithmetic_node_data.h"
#include "models/nodes/exercise_node_data.h"
#include "models/nodes/flow_step_node_data.h"
#include "models/nodes/quiz_node_data.h"
#include "models/nodes/settle_node_data.h"

namespace models::engine {

namespace {

constexpr qint64 kEnterMark = 1;
constexpr qint64 kLeaveMark = 2;

// No message; a plain nullptr would be ambiguous inside a task's result.
std::unique_ptr<MessageBody> noMessage() { return nullptr; }

QString newMessageId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

framework::OptionItem actionOption(const QString& text, const QString& type) {
    framework::OptionItem option(text);
    option.type = type;
    return option;
}

// A text entry of the graph node's own data ("confirm", "img" of an end node).
std::optional<QString> dataText(const ChatNodeInfo& node, const char* key) {
    const auto it = node.data.find(key);
    if (it == node.data.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return framework::json::utf8Text(it->get<std::string>());
    return QString::fromStdString(it->dump());
}

}  // namespace

ChatEngine::ChatEngine(qint64 chatId, ChatFlowContext context, ChatFlowInfo flowInfo,
                       FinishCallback onFinish, SettleCallback onSettle)
    : chatId(chatId),
      context(std::move(context)),
      flowInfo(std::move(flowInfo)),
      _onFinish(std::move(onFinish)),
      _onSettle(std::move(onSettle)) {
    qCInfo(lcFlow) << "ChatEngine created";
    this->context.total = this->flowInfo.currentBranchNodesCount();
}

bool ChatEngine::isJson(const QString& text) {
    return framework::json::tryParse(text.toUtf8()).has_value();
}

bool ChatEngine::fixCursorById(qint64 nodeId) { return flowInfo.setCurrent(nodeId); }

QCoro::Task<bool> ChatEngine::startNext(std::optional<ChatNodeInfo> goNode) {
    const std::shared_ptr<ChatEngine> self = shared_from_this();
    const framework::AsyncMutex::Guard guard = co_await _mutex.lock();
    if (_closed) co_return false;
    Snapshot before = snapshot();
    try {
        QCoro::Task<bool> step = startNextLocked(std::move(goNode));
        const bool shown = co_await std::move(step);
        _stepFailed = false;
        co_return shown;
    } catch (...) {
        if (!_closed) {
            restore(std::move(before));
            _stepFailed = true;
        }
        throw;
    }
}

QCoro::Task<bool> ChatEngine::userAction(QString type, std::optional<QString> value) {
    const std::shared_ptr<ChatEngine> self = shared_from_this();
    const framework::AsyncMutex::Guard guard = co_await _mutex.lock();
    if (_closed) co_return false;
    Snapshot before = snapshot();
    // Showing the node again after a failure leaves the failure to be retried.
    const bool refresh = type == u"trigger_refresh";
    try {
        QCoro::Task<bool> action = userActionLocked(std::move(type), std::move(value), &before);
        const bool handled = co_await std::move(action);
        if (!refresh) _stepFailed = false;
        co_return handled;
    } catch (...) {
        if (!_closed) {
            restore(std::move(before));
            _stepFailed = true;
        }
        throw;
    }
}

void ChatEngine::restore(Snapshot snapshot) {
    context = std::move(snapshot.context);
    if (snapshot.cursor) {
        flowInfo.setCurrent(*snapshot.cursor);
    } else {
        flowInfo.clearCurrent();
    }
}

void ChatEngine::stampMark(const ChatNodeInfo& node, qint64 markType) {
    const std::unique_ptr<BaseNodeData> record = node.getInfo();
    if (!record || !record->hasMark(markType)) return;
    MarkItemNodeData mark = record->getMark(markType);
    mark.timestamp = framework::Clock::nowMs();
    context.marks.append(std::move(mark));
}

QCoro::Task<bool> ChatEngine::startNextLocked(std::optional<ChatNodeInfo> goNode) {
    std::optional<ChatNodeInfo> node = std::move(goNode);
    if (!node) {
        if (const ChatNodeInfo* current = flowInfo.current()) stampMark(*current, kLeaveMark);
        if (const ChatNodeInfo* next = flowInfo.nextChatNode()) node = *next;
    }
    if (!node) {
        qCInfo(lcFlow) << "Node is null";
        co_return false;
    }
    stampMark(*node, kEnterMark);
    QCoro::Task<std::unique_ptr<MessageBody>> build = toMessage(*node);
    const std::unique_ptr<MessageBody> message = co_await std::move(build);
    if (!message || _closed) co_return false;
    publish(*message);
    co_return true;
}

QCoro::Task<std::unique_ptr<MessageBody>> ChatEngine::toMessage(const ChatNodeInfo& start) {
    // Guide and settle nodes show nothing and pass on to the next node; the walk is a loop, not
    // a recursion, and stops at a node it met before, so a cycle or a long chain from the server
    // neither hangs nor overflows the stack.
    ChatNodeInfo node = start;
    QSet<qint64> passed;
    for (;;) {
        const std::unique_ptr<BaseNodeData> info = node.getInfo();
        BaseNodeData* record = info.get();
        if (!record) co_return noMessage();
        if (dynamic_cast<QuizSettleNodeData*>(record)) {
            QCoro::Task<QList<QuizExplainItemData>> settle =
                _onSettle(context.resultMap, flowInfo.nodes.values());
            QList<QuizExplainItemData> results = co_await std::move(settle);
            if (_closed) co_return noMessage();
            context.results = std::move(results);
        } else if (dynamic_cast<QuizGuideNodeData*>(record)) {
            context.guidelines = record->text;
        } else {
            QCoro::Task<std::unique_ptr<MessageBody>> build = messageOf(node, record);
            co_return co_await std::move(build);
        }
        passed.insert(node.id);
        const std::optional<ChatNodeInfo> next = skipNext();
        if (!next) co_return noMessage();
        if (passed.contains(next->id)) {
            qCWarning(lcFlow) << "Flow node" << next->id << "is met again in one step; stopped";
            co_return noMessage();
        }
        node = *next;
    }
}

std::optional<ChatNodeInfo> ChatEngine::skipNext() {
    const ChatNodeInfo* next = flowInfo.nextChatNode();
    if (!next) {
        qCInfo(lcFlow) << "Node is null";
        return std::nullopt;
    }
    stampMark(*next, kEnterMark);
    return *next;
}

QCoro::Task<std::unique_ptr<MessageBody>> ChatEngine::messageOf(const ChatNodeInfo& node,
                                                                BaseNodeData* record) {
    if (auto* text = dynamic_cast<TextNodeData*>(record)) {
        co_return std::make_unique<TextCardMessage>(TextCardMessage::fromEngine(
            text->text, newMessageId(), text->nodeId,
            {actionOption(QStringLiteral("继续"), QStringLiteral("trigger_next"))}, QString()));
    }
    if (dynamic_cast<StartNodeData*>(record)) {
        context.guidelines = QString();
        co_return noMessage();
    }
    if (auto* resting = dynamic_cast<RestingNodeData*>(record)) {
        auto m = std::make_unique<RestingMessage>();
        m->author = robot;
        m->id = newMessageId();
        m->info = *resting;
        m->timestamp = framework::Clock::nowMs();
        m->nodeId = resting->nodeId;
        m->chatId = chatId;
        m->tplId = context.tplId;
        co_return m;
    }
    if (auto* radio = dynamic_cast<QuizRadioNodeData*>(record)) {
        if (!context.guidelines.isEmpty()) radio->guidelines = context.guidelines;
        auto m = std::make_unique<QuizRadioMessage>();
        m->author = robot;
        m->id = newMessageId();
        m->info = *radio;
        m->cur = context.index;
        m->total = context.total;
        m->label = QStringLiteral("下一步");
        m->value = QString();
        m->nextAction = 1;
        m->returnable = flowInfo.isReturnable(radio->nodeId);
        m->nodeId = radio->nodeId;
        co_return m;
    }
    if (auto* fill = dynamic_cast<QuizFillNodeData*>(record)) {
        if (!context.guidelines.isEmpty()) fill->guidelines = context.guidelines;
        auto m = std::make_unique<QuizFillMessage>();
        m->author = robot;
        m->id = newMessageId();
        m->info = *fill;
        m->cur = context.index;
        m->total = context.total;
        m->label = QStringLiteral("下一步");
        m->value = QString();
        m->nextAction = 1;
        m->returnable = flowInfo.isReturnable(fill->nodeId);
        m->nodeId = fill->nodeId;
        co_return m;
    }
    if (auto* psy = dynamic_cast<PsyReportNodeData*>(record)) {
        auto m = std::make_unique<PsyReportMessage>();
        m->author = robot;
        m->id = newMessageId();
        m->info = *psy;
        m->marks = context.marks;
        m->nodeId = psy->nodeId;
        m->tplId = context.tplId;
        co_return m;
    }
    if (dynamic_cast<FinishNodeData*>(record)) {
        QuizResultSaveItem sheet{context.scores, context.resultMap, context.results};
        QCoro::Task<> finish = _onFinish(std::move(sheet));
        co_await std::move(finish);
        co_return noMessage();
    }
    if (auto* end = dynamic_cast<EndNodeData*>(record)) {
        const std::optional<QString> confirm = dataText(node, "confirm");
        const std::optional<QString> img = dataText(node, "img");
        co_return std::make_unique<TextCardMessage>(TextCardMessage::fromEngine(
            end->text, newMessageId(), end->nodeId,
            {actionOption(confirm.value_or(QStringLiteral("结束")), QStringLiteral("bye"))},
            QStringLiteral("恭喜完成🎉"), img, img.has_value()));
    }
    if (auto* report = dynamic_cast<DimsReportNodeData*>(record)) {
        auto m = std::make_unique<QuizExplainMessage>();
        m->author = robot;
        m->id = newMessageId();
        m->dims = context.results;
        m->jsonId = report->jsonId;
        m->mode = 2;
        m->options = {actionOption(QStringLiteral("继续"), QStringLiteral("trigger_next"))};
        m->showScoreBar = true;
        m->img = QString();
        m->nodeId = report->nodeId;
        co_return m;
    }
    if (auto* breath = dynamic_cast<BreathNodeData*>(record)) {
        auto m = std::make_unique<BreathMessage>();
        m->author = robot;
        m->id = newMessageId();
        m->info = *breath;
        m->tplId = context.tplId;
        co_return m;
    }
    if (auto* arithmetic = dynamic_cast<ArithmeticNodeData*>(record)) {
        auto m = std::make_unique<ArithmeticMessage>();
        m->author = robot;
        m->id = newMessageId();
        m->info = *arithmetic;
        m->tplId = context.tplId;
        co_return m;
    }
    co_return noMessage();
}

QCoro::Task<bool> ChatEngine::userActionLocked(QString type, std::optional<QString> value,
                                               Snapshot* restorePoint) {
    if (type == u"bye") {
        qCInfo(lcFlow) << "回到首页";
        context.clear();
        RedirectActionMessage redirect;
        redirect.author = robot;
        redirect.id = QString();
        redirect.type = 0;
        redirect.page = QString();
        redirect.navigateTo = false;
        redirect.navigateBack = true;
        publish(redirect);
        co_return true;
    }
    if (type == u"trigger_back") {
        qCInfo(lcFlow).noquote() << "上一步" << value.value_or(QString());
        bool isNumber = false;
        const qint64 id = value ? value->toLongLong(&isNumber) : 0;
        if (!isNumber || !flowInfo.current()) co_return false;
        const ChatNodeInfo* back = flowInfo.getBackExecutedNode(id);
        if (!back) co_return false;
        const ChatNodeInfo target = *back;
        flowInfo.setCurrent(target.id);
        context.progressBack(target.id);
        QCoro::Task<bool> step = startNextLocked(target);
        co_await std::move(step);
        co_return true;
    }
    if (type == u"next_ques") {
        const QString text = value.value_or(QString());
        if (!text.isEmpty() && isJson(text)) {
            qCInfo(lcFlow) << "用户的数据:" << text.size() << "characters";
            qCDebug(lcFlow).noquote() << "用户的数据" << framework::redactSecrets(text);
            const NextQuizData answer =
                NextQuizData::fromJson(framework::json::parse(text.toUtf8()));
            if (_stepFailed && flowInfo.currentId() == answer.nodeId &&
                context.scores.contains(answer.nodeId)) {
                // The answer a failed step kept gives way to the one sent again.
                context.progressBack(answer.nodeId);
            }
            if (context.addScoreItem(answer)) {
                // A failure of the step after the answer keeps the answer: a retry settles with
                // it.
                *restorePoint = snapshot();
            } else {
                qCWarning(lcFlow) << "发生错误..";
                framework::Application::toast(QStringLiteral("发生未知错误,请退出重试~"));
                co_return false;
            }
        }
        qCInfo(lcFlow) << "添加index" << context.index << context.total;
        QCoro::Task<bool> step = startNextLocked(std::nullopt);
        co_return co_await std::move(step);
    }
    if (type == u"trigger_next") {
        QCoro::Task<bool> step = startNextLocked(std::nullopt);
        co_return co_await std::move(step);
    }
    if (type == u"trigger_refresh") {
        // After a failed step the card view's "刷新" shows the node the run stopped at again, so
        // the user can try once more; otherwise there is nothing to do.
        if (_stepFailed && flowInfo.current()) {
            const ChatNodeInfo node = *flowInfo.current();
            QCoro::Task<bool> step = startNextLocked(node);
            co_await std::move(step);
        }
        co_return true;
    }
    co_return false;
}

void ChatEngine::publish(const MessageBody& message) {
    _sendMessage(message.cmd(), message.toJson());
}

void ChatEngine::_sendMessage(int cmd, const framework::Json& message) {
    if (_closed) return;
    // The receivers get plain values, exactly as a gateway frame decodes.
    const QByteArray text = framework::json::dumpUtf8(message);
    const framework::Json data = framework::json::parse(text);
    const qint64 type = data.value("type", qint64(-1));
    const qint64 nodeId = data.value("nodeId", qint64(-1));
    qCInfo(lcFlow) << "Sending message: cmd" << cmd << "type" << type << "node" << nodeId << "size"
                   << text.size();
    qCDebug(lcFlow).noquote() << "Sending message:"
                              << framework::redactSecrets(QString::fromUtf8(text));
    const framework::SocketData payload{cmd, framework::gateway::kLocalPayloadType, data};
    framework::Application::emit(framework::EventType::onSocketMsg + QStringLiteral("11"),
                                 QVariant::fromValue(payload));
    if (chatId > 0) {
        framework::Application::emit(framework::EventType::buildSubMsg(chatId),
                                     QVariant::fromValue(payload));
    }
}

}  // namespace models::engine
