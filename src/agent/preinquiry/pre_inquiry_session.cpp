#include "agent/preinquiry/pre_inquiry_session.h"

#include <QGuiApplication>
#include <QPointer>
#include <QUuid>
#include <cmath>

#include "chat/manager/chat_mgr.h"
#include "framework/config/application.h"
#include "framework/core/clock.h"
#include "framework/core/event/event_type.h"
#include "framework/core/event/socket_data.h"
#include "framework/data/network/gateway_protocol.h"
#include "framework/data/network/network_module.h"
#include "framework/platform/fire_and_forget.h"
#include "models/messages/advanced_chat_status_message.h"
#include "models/messages/status_messages.h"
#include "models/messages/text_messages.h"

namespace agent {

namespace {

using framework::Json;

const QString kChatTopic =
    framework::EventType::onSocketMsg + QString::number(framework::gateway::kChatNode);
const QString kLobbyTopic =
    framework::EventType::onSocketMsg + QString::number(framework::gateway::kLobbyNode);

bool isBlank(const QString& s) { return s.trimmed().isEmpty(); }

// The session a lobby frame names: a non-empty text; none otherwise (the status record refuses
// any other kind).
std::optional<QString> lobbySessionId(const Json& m) {
    const auto it = m.find("sessionId");
    if (it == m.end() || !it->is_string() || it->get<std::string>().empty()) return std::nullopt;
    return framework::json::utf8Text(it->get<std::string>());
}

// The value when it is a text that is not blank, else the fallback.
QString readString(const Json& m, const char* key, const QString& fallback) {
    const auto it = m.find(key);
    if (it == m.end() || !it->is_string()) return fallback;
    const QString text = framework::json::utf8Text(it->get<std::string>());
    return isBlank(text) ? fallback : text;
}

std::optional<qint64> readNumber(const Json& m, const char* key) {
    const auto it = m.find(key);
    if (it == m.end() || !it->is_number()) return std::nullopt;
    if (it->is_number_integer()) return it->get<qint64>();
    const double d = std::trunc(it->get<double>());
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return std::nullopt;
    return static_cast<qint64>(d);
}

bool readTrue(const Json& m, const char* key) {
    const auto it = m.find(key);
    return it != m.end() && it->is_boolean() && it->get<bool>();
}

// A list's elements as trimmed texts, empty ones dropped; anything else gives none.
QStringList readStringList(const Json& m, const char* key) {
    QStringList out;
    const auto it = m.find(key);
    if (it == m.end() || !it->is_array()) return out;
    for (const Json& element : *it) {
        QString text;
        if (element.is_string()) {
            text = framework::json::utf8Text(element.get<std::string>());
        } else if (!element.is_null()) {
            text = QString::fromStdString(element.dump());
        }
        text = text.trimmed();
        if (!text.isEmpty()) out.append(text);
    }
    return out;
}

bool isNonEmptyObject(const Json& j) { return j.is_object() && !j.empty(); }

}  // namespace

QString statusLabelOf(PreInquiryUiState state) {
    switch (state) {
        case PreInquiryUiState::idle:
            return QStringLiteral("未开始");
        case PreInquiryUiState::joining:
            return QStringLiteral("接入中");
        case PreInquiryUiState::active:
            return QStringLiteral("进行中");
        case PreInquiryUiState::waiting:
            return QStringLiteral("等待处理");
        case PreInquiryUiState::completed:
            return QStringLiteral("已完成");
        case PreInquiryUiState::blocked:
            return QStringLiteral("高风险熔断");
    }
    return QString();
}

PreInquirySession::PreInquirySession(PreInquiryParams params,
                                     std::shared_ptr<chat::ChatMgr> chatMgr, UserIdSource userId,
                                     QObject* parent)
    : QObject(parent),
      _params(std::move(params)),
      _chatMgr(std::move(chatMgr)),
      _userId(std::move(userId)),
      _chatTopic(kChatTopic) {
    auto subscribe = [this](const QString& name, framework::EventBus::Listener listener) {
        _subscriptions.append({name, framework::Application::on(name, std::move(listener), true)});
    };
    subscribe(_chatTopic, [this](const QVariant& v) {
        if (const auto* frame = framework::socketDataIn(v)) onChatMessage(*frame);
    });
    subscribe(kLobbyTopic, [this](const QVariant& v) {
        if (const auto* frame = framework::socketDataIn(v)) onLobbyMessage(*frame);
    });
    subscribe(framework::EventType::onSocketClose, [this](const QVariant&) { onSocketClose(); });
    subscribe(framework::EventType::reconnected, [this](const QVariant&) { onReconnected(); });
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationActive) maybeRecoverSession();
                });
    }
}

PreInquirySession::~PreInquirySession() {
    for (const auto& [name, handle] : _subscriptions) framework::Application::off(name, handle);
    if (_chatMgr) _chatMgr->clearMessages();
}

bool PreInquirySession::isResultMode() const {
    return _state.uiState == PreInquiryUiState::completed ||
           _state.uiState == PreInquiryUiState::blocked ||
           _state.stage == QLatin1String("CRISIS_ESCALATION");
}

bool PreInquirySession::isInputLocked() const {
    if (_state.uiState == PreInquiryUiState::waiting || isResultMode()) return true;
    return _disconnected;
}

bool PreInquirySession::canSend() const {
    return _state.uiState == PreInquiryUiState::active && !_terminalSent && _state.chatId > 0;
}

void PreInquirySession::setUiState(PreInquiryUiState state) {
    _state.uiState = state;
    _state.statusLabel = statusLabelOf(state);
}

void PreInquirySession::appendNote(const QString& text) {
    if (text.isEmpty() || (!_notes.isEmpty() && _notes.front() == text)) return;
    _notes.prepend(text);
    while (_notes.size() > kMaxNotes) _notes.removeLast();
    Q_EMIT changed();
}

void PreInquirySession::joinSession(bool force, bool preserveState) {
    if (_joinStarted && !force) return;
    if (force) {
        _roomNeedsReopen = false;
        _endDialogShown = false;
        _disconnected = false;
        _recoveryPending = false;
        _recovering = false;
        _terminalSent = false;
        _lastRecoveryAt.reset();
        if (!preserveState) {
            if (_chatMgr) _chatMgr->clearMessages();
            _notes.clear();
            _eventRevisions.clear();
            _eventTimestamps.clear();
            _state = PreInquiryState();
            _state.sessionTitle = _params.title;
            _joined = false;
        }
    }
    _joinStarted = true;
    // The next "SESSION_CREATED" names this join's session.
    _sessionId.reset();
    setUiState(PreInquiryUiState::joining);
    // The room's chat id comes with the table-info frame that answers this join.
    _awaitingTableInfo = true;
    if (_chatMgr) {
        framework::fireAndForget(
            _chatMgr->join(_params.tableType, _params.tplId, buildJoinPayload(), _params.modeType),
            QStringLiteral("pre-inquiry join"));
    }
    _joined = true;
    setUiState(PreInquiryUiState::active);
    appendNote(preserveState ? QStringLiteral("连接已恢复，正在重新接入当前会话。")
                             : QStringLiteral("已进入工作台，等待服务端接续会话。"));
    Q_EMIT changed();
}

QString PreInquirySession::buildJoinPayload() const {
    Json payload = Json::object();
    payload["workbenchContext"] = "pre_inquiry";
    if (_params.twinId) payload["twinId"] = *_params.twinId;
    if (_params.doctorId) payload["doctorId"] = *_params.doctorId;
    if (_params.extra.is_object()) {
        for (const auto& [key, value] : _params.extra.items()) payload[key] = value;
    }
    return framework::json::dump(payload);
}

void PreInquirySession::maybeRecoverSession() {
    if (_roomNeedsReopen || isResultMode() || !(_disconnected || _recoveryPending) || _recovering)
        return;
    const QDateTime now = framework::Clock::now();
    if (_lastRecoveryAt && _lastRecoveryAt->msecsTo(now) < kRecoveryGapMs) return;
    _recovering = true;
    _lastRecoveryAt = now;
    if (framework::NetworkModule::isClosed()) {
        QPointer<PreInquirySession> self(this);
        framework::fireAndForget(framework::NetworkModule::reconnect([self] {
                                     if (!self) return;
                                     self->joinSession(true, true);
                                     self->_recovering = false;
                                 }),
                                 QStringLiteral("pre-inquiry reconnect"));
        return;
    }
    joinSession(true, true);
    _recovering = false;
}

void PreInquirySession::sendTextAction(const QString& type, const QString& text, const Json& data) {
    if (!canSend()) return;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return;
    const QString dataText = data.is_string() ? framework::json::utf8Text(data.get<std::string>())
                                              : framework::json::dump(data);
    if (_chatMgr) {
        framework::fireAndForget(
            _chatMgr->userAction(type, trimmed, dataText, -1, static_cast<int>(_state.chatId)),
            QStringLiteral("pre-inquiry text"));
    }
    echoLocalUserText(trimmed);
    appendNote(QStringLiteral("已发送文本输入：") + trimmed);
}

void PreInquirySession::echoLocalUserText(const QString& text) {
    Json message = Json::object();
    message["author"] = {{"id", _userId ? _userId() : -1}};
    message["id"] = QUuid::createUuid().toString(QUuid::WithoutBraces);
    message["timestamp"] = framework::Clock::nowMs();
    message["content"] = text;
    message["type"] = 100;
    message["returnable"] = false;
    message["chatId"] = _state.chatId;
    QStringList names = {_chatTopic};
    if (_state.chatId > 0) {
        const QString perChat = framework::EventType::buildSubMsg(_state.chatId);
        if (!names.contains(perChat)) names.append(perChat);
    }
    const framework::SocketData frame{framework::gateway::kCardMessageCmd, 100, message};
    for (const QString& name : names)
        framework::Application::emit(name, QVariant::fromValue(frame));
}

void PreInquirySession::sendTerminalAction(const QString& action) {
    if (_terminalSent || _state.uiState != PreInquiryUiState::active || _state.chatId <= 0) return;
    _terminalSent = true;
    Q_EMIT changed();
    appendNote(action == QLatin1String("save") ? QStringLiteral("已发送保存动作")
                                               : QStringLiteral("已发送生成报告动作"));
    Json snapshot = Json::object();
    snapshot["workbenchContext"] = "pre_inquiry";
    snapshot["sessionTitle"] = _state.sessionTitle;
    snapshot["stage"] = _state.stage;
    snapshot["status"] = _state.statusLabel;
    snapshot["riskLevel"] = _state.riskLevel;
    snapshot["source"] = _state.source;
    snapshot["summary"] = _state.summary;
    snapshot["currentQuestion"] = _state.currentQuestion;
    snapshot["triage"] = {
        {"department", _state.department},     {"timeframe", _state.timeframe},
        {"reason", _state.triageReason},       {"qualityStatus", _state.qualityStatus},
        {"reviewStatus", _state.reviewStatus}, {"reportId", _state.reportId}};
    snapshot["safety"] = {{"type", _state.safetyType},         {"status", _state.safetyStatus},
                          {"actionTaken", _state.actionTaken}, {"reason", _state.safetyReason},
                          {"waitReason", _state.waitReason},   {"blocked", _state.blocked}};
    Json missing = Json::array();
    for (const QString& slot : _state.missingSlots) missing.push_back(slot);
    snapshot["missingSlots"] = missing;
    if (_chatMgr) {
        framework::fireAndForget(
            _chatMgr->userAction(action, QString(), framework::json::dump(snapshot), -1,
                                 static_cast<int>(_state.chatId)),
            QStringLiteral("pre-inquiry closing action"));
    }
}

void PreInquirySession::answerRestart(bool restart) {
    _endDialogShown = false;
    if (restart) joinSession(true);
}

void PreInquirySession::onSocketClose() {
    _disconnected = true;
    _recoveryPending = _joined && !_roomNeedsReopen && !isResultMode();
    _terminalSent = false;
    // A reconnect that never authenticated never ran its callback; this close ends it.
    _recovering = false;
    Q_EMIT changed();
    appendNote(QStringLiteral("连接已断开，等待恢复后重新接入。"));
}

void PreInquirySession::onLobbyMessage(const framework::SocketData& frame) {
    if (frame.cmd != framework::gateway::kAdvancedChatStatusCmd || !isNonEmptyObject(frame.data))
        return;
    // The lobby speaks for every session of the account: once this room's session is known,
    // another session's status (its "BLOCKED" above all) is not ours.
    const std::optional<QString> sessionId = lobbySessionId(frame.data);
    if (sessionId && _sessionId && *sessionId != *_sessionId) return;
    try {
        const auto status = models::AdvancedChatStatusMessage::fromJson(frame.data);
        if (status.statusType == QLatin1String("SESSION_CREATED") && sessionId && !_sessionId) {
            _sessionId = sessionId;
        }
        handleAdvancedChatStatus(status);
    } catch (const framework::JsonDecodeError&) {
        // A malformed status frame changes nothing.
    }
}

void PreInquirySession::handleAdvancedChatStatus(const models::AdvancedChatStatusMessage& status) {
    const QString& type = status.statusType;
    _state.source = type;
    if (!status.message.isEmpty()) appendNote(QStringLiteral("对话状态：") + status.message);
    if (type == QLatin1String("SESSION_CREATED")) {
        _joined = true;
        setUiState(PreInquiryUiState::active);
        _terminalSent = false;
    } else if (type == QLatin1String("LOOP_CONTINUE")) {
        setUiState(PreInquiryUiState::active);
        _terminalSent = false;
        _state.statusLabel = QStringLiteral("进行中");
    } else if (type == QLatin1String("CONTEXT_SWITCHED")) {
        appendNote(QStringLiteral("上下文已切换：") + status.message);
    } else if (type == QLatin1String("ERROR")) {
        appendNote(QStringLiteral("对话状态错误：") + status.message);
        setUiState(PreInquiryUiState::active);
    } else if (type == QLatin1String("BLOCKED")) {
        _state.blocked = true;
        setUiState(PreInquiryUiState::blocked);
        _terminalSent = false;
        const QString reason =
            status.message.isEmpty() ? QStringLiteral("当前会话已熔断") : status.message;
        _state.lockHint = reason;
        _state.safetyReason = reason;
        _state.safetyStatus = QStringLiteral("熔断");
        setProgressFromCurrentState();
    }
    Q_EMIT changed();
}

void PreInquirySession::setProgressFromCurrentState() {
    if (_state.uiState == PreInquiryUiState::blocked) _state.progress = 95;
}

void PreInquirySession::onChatMessage(const framework::SocketData& frame) {
    const Json& data = frame.data;
    if (!isNonEmptyObject(data) && frame.cmd != framework::gateway::kRoomDestroyedCmd &&
        frame.cmd != framework::gateway::kChatHeartbeatCmd) {
        return;
    }
    // Once this room's chat id is known, another room's frames are not ours.
    if (_state.chatId > 0 && data.is_object()) {
        if (const std::optional<qint64> chatId = readNumber(data, "chatId");
            chatId && *chatId > 0 && *chatId != _state.chatId) {
            return;
        }
    }
    if (frame.cmd == framework::gateway::kNoPerChatEventCmd) {
        if (!_awaitingTableInfo) return;
        // The room's title and chat id; the rest of the table info is the chat view's.
        const std::optional<qint64> chatId = readNumber(data, "chatId");
        if (!chatId) return;
        _awaitingTableInfo = false;
        _state.sessionTitle = readString(data, "title", _params.title);
        _state.chatId = *chatId;
        if (_chatMgr) _chatMgr->updateChatId(*chatId);
        Q_EMIT changed();
        return;
    }
    if (frame.cmd == framework::gateway::kRoomDestroyedCmd) {
        _roomNeedsReopen = true;
        _state.uiState = PreInquiryUiState::idle;
        _state.statusLabel = statusLabelOf(PreInquiryUiState::idle);
        if (!_endDialogShown) {
            _endDialogShown = true;
            appendNote(QStringLiteral("当前会话已销毁，需要重新开始。"));
            Q_EMIT restartAsked();
        }
        Q_EMIT changed();
        return;
    }
    if (frame.cmd == framework::gateway::kChatHeartbeatCmd) {
        _roomNeedsReopen = false;
        if (_state.uiState == PreInquiryUiState::idle) setUiState(PreInquiryUiState::active);
        Q_EMIT changed();
        return;
    }
    Json message = data;
    const auto id = message.find("id");
    if (id == message.end() || !id->is_string() ||
        isBlank(framework::json::utf8Text(id->get<std::string>()))) {
        message["id"] = QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
    if (!message.contains("author")) message["author"] = {{"id", -1}};
    if (handleNormalizedPayload(message)) return;
    const auto type = message.find("type");
    if (type == message.end() || !type->is_number_integer()) return;
    try {
        switch (type->get<qint64>()) {
            case 100: {
                const models::TextMessage text = models::TextMessage::fromJson(message);
                const qint64 self = _userId ? _userId() : -1;
                if (text.content.isEmpty()) break;
                if (text.author.id != self) {
                    _state.currentQuestion = text.content;
                    appendNote(QStringLiteral("收到服务端文本：") + text.content);
                }
                break;
            }
            case 512:
                handleSummary(models::InquirySummaryMessage::fromJson(message));
                break;
            case 543: {
                const models::RecommendsMessage recommends =
                    models::RecommendsMessage::fromJson(message);
                appendNote(QStringLiteral("推荐信息已更新：") +
                           QString::number(recommends.resources.size()) +
                           QStringLiteral(" 条资源"));
                break;
            }
            default:
                break;
        }
    } catch (const framework::JsonDecodeError&) {
        // A malformed frame changes nothing.
    }
}

bool PreInquirySession::handleNormalizedPayload(const Json& message) {
    const QString eventType = readString(message, "eventType", QString());
    using Handler = void (PreInquirySession::*)(const Json&);
    const std::pair<const char*, Handler> events[] = {
        {"PRE_INQUIRY_STAGE", &PreInquirySession::handleStageEvent},
        {"PRE_INQUIRY_QUESTION", &PreInquirySession::handleQuestionEvent},
        {"PRE_INQUIRY_SAFETY", &PreInquirySession::handleSafetyEvent},
        {"PRE_INQUIRY_TRIAGE", &PreInquirySession::handleTriageEvent},
    };
    for (const auto& [name, handler] : events) {
        if (eventType == QLatin1String(name)) {
            if (acceptEventSnapshot(eventType, message)) (this->*handler)(message);
            return true;
        }
    }
    if (!readString(message, "statusType", QString()).isEmpty()) {
        if (acceptEventSnapshot(QStringLiteral("advanced_chat_status"), message)) {
            try {
                handleAdvancedChatStatus(models::AdvancedChatStatusMessage::fromJson(message));
            } catch (const framework::JsonDecodeError&) {
            }
        }
        return true;
    }
    if (readNumber(message, "type") == 552) {
        if (acceptEventSnapshot(QStringLiteral("table_status"), message)) {
            try {
                handleTableStatus(models::StatusChangeMessage::fromJson(message));
            } catch (const framework::JsonDecodeError&) {
            }
        }
        return true;
    }
    return false;
}

bool PreInquirySession::acceptEventSnapshot(const QString& name, const Json& message) {
    if (const std::optional<qint64> revision = readNumber(message, "revision")) {
        if (_eventRevisions.contains(name) && _eventRevisions.value(name) >= *revision)
            return false;
        _eventRevisions.insert(name, *revision);
        return true;
    }
    if (const std::optional<qint64> timestamp = readNumber(message, "timestamp")) {
        if (_eventTimestamps.contains(name) && _eventTimestamps.value(name) >= *timestamp)
            return false;
        _eventTimestamps.insert(name, *timestamp);
    }
    return true;
}

void PreInquirySession::handleSummary(const models::InquirySummaryMessage& summary) {
    const QString key = QStringLiteral("summary");
    if (summary.timestamp) {
        if (_eventRevisions.contains(key) && *summary.timestamp <= _eventRevisions.value(key))
            return;
        _eventRevisions.insert(key, *summary.timestamp);
    }
    if (!summary.content.isEmpty()) _state.summary = summary.content;
    _terminalSent = false;
    Q_EMIT changed();
    appendNote(QStringLiteral("摘要已生成"));
}

void PreInquirySession::handleTableStatus(const models::StatusChangeMessage& status) {
    switch (status.status) {
        case 0:
            _state.uiState = PreInquiryUiState::idle;
            _state.statusLabel = QStringLiteral("未开始");
            _state.progress = 0;
            break;
        case 1:
            _state.uiState = PreInquiryUiState::active;
            _state.statusLabel = QStringLiteral("进行中");
            _state.progress = 35;
            break;
        case 2:
            _state.uiState = PreInquiryUiState::waiting;
            _state.statusLabel = QStringLiteral("等待处理");
            _state.progress = 80;
            _state.lockHint = QStringLiteral("服务端正在等待处理。");
            _state.source = QStringLiteral("WAITING");
            break;
        case 3:
            _state.uiState = PreInquiryUiState::completed;
            _state.statusLabel = QStringLiteral("已完成");
            _state.progress = 100;
            _state.lockHint = QStringLiteral("会话已完成，可查看导诊结果。");
            break;
        default:
            _state.uiState = PreInquiryUiState::active;
            _state.statusLabel = QStringLiteral("状态更新");
            break;
    }
    Q_EMIT changed();
}

void PreInquirySession::handleStageEvent(const Json& m) {
    _state.stage = readString(m, "stage", _state.stage);
    _state.statusLabel = normalizeStatusLabel(readString(m, "status", QString()));
    _state.riskLevel = readString(m, "riskLevel", _state.riskLevel);
    _state.source = readString(m, "source", _state.source);
    _state.progress = static_cast<int>(readNumber(m, "progress").value_or(_state.progress));
    _state.missingSlots = readStringList(m, "missingSlots");
    syncUiStateFromSnapshot(readTrue(m, "completed"));
    Q_EMIT changed();
    if (!_state.missingSlots.isEmpty())
        appendNote(QStringLiteral("缺失槽位：") + _state.missingSlots.join(QStringLiteral("、")));
}

void PreInquirySession::handleQuestionEvent(const Json& m) {
    _state.currentQuestion = readString(m, "question", _state.currentQuestion);
    _state.stage = readString(m, "stage", _state.stage);
    _state.source = readString(m, "source", _state.source);
    const QStringList missing = readStringList(m, "missingSlots");
    if (!missing.isEmpty()) _state.missingSlots = missing;
    _terminalSent = false;
    syncUiStateFromSnapshot();
    Q_EMIT changed();
    appendNote(QStringLiteral("当前问题已更新"));
}

void PreInquirySession::handleSafetyEvent(const Json& m) {
    _state.riskLevel = readString(m, "riskLevel", _state.riskLevel);
    _state.safetyType = readString(m, "riskType", _state.safetyType);
    _state.actionTaken = readString(m, "actionTaken", _state.actionTaken);
    _state.safetyReason = readString(m, "reason", _state.safetyReason);
    _state.source = readString(m, "source", _state.source);
    _state.blocked = readTrue(m, "blocked");
    _state.safetyStatus = _state.blocked ? QStringLiteral("熔断") : QStringLiteral("关注");
    _state.lockHint = _state.safetyReason;
    if (!_state.blocked) _terminalSent = false;
    if (_state.blocked) {
        _state.uiState = PreInquiryUiState::blocked;
        _state.statusLabel = QStringLiteral("高风险熔断");
        _state.progress = 95;
    }
    syncUiStateFromSnapshot();
    Q_EMIT changed();
    appendNote(QStringLiteral("风险提示：") + _state.safetyReason);
}

void PreInquirySession::handleTriageEvent(const Json& m) {
    _state.department = readString(m, "recommendedDepartment", _state.department);
    _state.timeframe = readString(m, "recommendedTimeframe", _state.timeframe);
    _state.triageReason = readString(m, "recommendationReason", _state.triageReason);
    _state.qualityStatus = readString(m, "qualityStatus", _state.qualityStatus);
    _state.reviewStatus = readString(m, "reviewStatus", _state.reviewStatus);
    _state.source = readString(m, "source", _state.source);
    if (const auto it = m.find("reportId"); it != m.end() && !it->is_null()) {
        _state.reportId = it->is_string() ? framework::json::utf8Text(it->get<std::string>())
                                          : QString::fromStdString(it->dump());
    }
    _state.summary = _state.triageReason;
    _terminalSent = false;
    syncUiStateFromSnapshot(true);
    Q_EMIT changed();
    appendNote(QStringLiteral("导诊结果：") + _state.department + QStringLiteral(" / ") +
               _state.timeframe);
}

void PreInquirySession::syncUiStateFromSnapshot(bool completed) {
    _terminalSent = false;
    const QString& label = _state.statusLabel;
    if (_state.stage == QLatin1String("CRISIS_ESCALATION") || _state.blocked) {
        setUiState(PreInquiryUiState::blocked);
    } else if (completed || label == QStringLiteral("已完成")) {
        setUiState(PreInquiryUiState::completed);
    } else if (label == QStringLiteral("等待处理")) {
        setUiState(PreInquiryUiState::waiting);
    } else if (label == QStringLiteral("高风险熔断")) {
        setUiState(PreInquiryUiState::blocked);
    } else if (label == QStringLiteral("接入中")) {
        setUiState(PreInquiryUiState::joining);
    } else if (label == QStringLiteral("未开始")) {
        setUiState(PreInquiryUiState::idle);
    } else {
        setUiState(PreInquiryUiState::active);
    }
}

QString PreInquirySession::normalizeStatusLabel(const QString& status) const {
    if (status == QLatin1String("READY")) return QStringLiteral("可继续输入");
    if (status == QLatin1String("WAITING")) return QStringLiteral("等待处理");
    if (status == QLatin1String("DONE")) return QStringLiteral("已完成");
    if (status == QLatin1String("BLOCKED")) return QStringLiteral("高风险熔断");
    if (status.isEmpty()) return _state.statusLabel;
    return status;
}

}  // namespace agent
