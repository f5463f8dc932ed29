#include "chat/manager/chat_mgr.h"

#include "chat/chat_logging.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/clock.h"
#include "framework/core/event/event_type.h"
#include "framework/data/network/network_module_socket.h"
#include "framework/data/network/wss/chat_net.h"
#include "framework/data/sharedpref/chat_preference_helper.h"
#include "framework/platform/fire_and_forget.h"
#include "models/api/user_api.h"
#include "models/messages/message_body.h"
#include "models/messages/status_messages.h"

namespace chat {

using models::engine::ChatEngine;

ChatMgr::ChatMgr(std::shared_ptr<framework::ChatNet> net,
                 std::shared_ptr<framework::ChatPreferenceHelper> preferences,
                 std::shared_ptr<models::UserApi> userApi, AccountSource accountId, QObject* parent)
    : QObject(parent),
      _net(std::move(net)),
      _preferences(std::move(preferences)),
      _userApi(std::move(userApi)),
      _accountId(std::move(accountId)),
      _messages{std::make_shared<models::EnteringMessage>(models::EnteringMessage::placeholder())} {
    _verifiedHandle = framework::Application::on(
        framework::EventType::onAuthSuccess, [this](const QVariant&) { _onVerified(); }, true);
}

ChatMgr::~ChatMgr() {
    framework::Application::off(framework::EventType::onAuthSuccess, _verifiedHandle);
}

QCoro::Task<> ChatMgr::join(int tableType, int tplId, QString data, int modeType, int chatFlowType,
                            std::optional<QString> taskId) {
    _chatFlowType = chatFlowType;
    _tplId = tplId;
    // A new conversation runs on the server until its own start message hands it to an engine;
    // the engine of an earlier conversation would take its actions and move over its nodes.
    _executeMode = kServerMode;
    _unconfirmed.forget();
    if (_engine) {
        _engine->close();
        _engine.reset();
    }
    _cacheKey = {.accountId = _accountId ? _accountId() : -1,
                 .chatFlowType = chatFlowType,
                 .templateId = tplId,
                 .taskId = taskId};
    joinByProductLine(tableType, tplId, data, modeType, framework::Config::productLine, taskId);
    if (modeType == kLocalMode) {
        const framework::ChatCacheKey key = _cacheKey;
        QMap<QString, QString> loaded = co_await _preferences->getChatData(key);
        // A later join may have replaced the questionnaire meanwhile.
        if (_cacheKey == key) _answerCache = std::move(loaded);
    } else {
        _answerCache.clear();
    }
}

void ChatMgr::joinByProductLine(int tableType, int tplId, QString data, int modeType,
                                int productLine, std::optional<QString> taskId) {
    framework::fireAndForget(
        _net->join(tableType, tplId, std::move(data), modeType, std::move(taskId), productLine),
        QStringLiteral("chat join"));
}

void ChatMgr::leave() {
    _unconfirmed.forget();
    framework::fireAndForget(_net->leave(), QStringLiteral("chat leave"));
}

QCoro::Task<bool> ChatMgr::_switchEngineUserNext(QString type, QString data) {
    if (!_engine) co_return false;
    if (_executeMode == kServerMode) co_return false;
    if (_executeMode != kLocalMode && !framework::NetworkModuleSocket::isClosed()) co_return false;
    // The engine may be replaced while it works; keep this one alive until it answers.
    const std::shared_ptr<ChatEngine> engine = _engine;
    co_return co_await engine->userAction(std::move(type), std::move(data));
}

QCoro::Task<> ChatMgr::userAction(QString type, QString text, QString data, int nodeId,
                                  int chatId) {
    const std::shared_ptr<ChatEngine> engine = _engine;
    if (co_await _switchEngineUserNext(type, data)) {
        const int current = int(engine->flowInfo.currentId().value_or(-1));
        co_await _net->resetCursor(current, chatId);
        co_return;
    }
    // Kept first: a send that fails leaves it kept too.
    _unconfirmed.sent({type, text, data, nodeId, chatId},
                      framework::NetworkModuleSocket::connectionsOpened());
    co_await _net->userAction(std::move(type), std::move(text), std::move(data), nodeId, chatId);
}

bool ChatMgr::resendsLostAnswer(qint64 cardType, qint64 nodeId) {
    const std::optional<UnconfirmedAnswer::Action> again = _unconfirmed.cardArrived(
        {cardType, nodeId}, framework::NetworkModuleSocket::connectionsOpened());
    if (!again) return false;
    qCInfo(lcChat).noquote() << QStringLiteral(
                                    "the answer to node %1 ended with its gateway connection; "
                                    "sent again")
                                    .arg(nodeId);
    framework::fireAndForget(
        _net->userAction(again->type, again->text, again->data, again->nodeId, again->chatId),
        QStringLiteral("lost answer sent again"));
    return true;
}

void ChatMgr::_onVerified() {
    const std::optional<UnconfirmedAnswer::Action> lost =
        _unconfirmed.lostBefore(framework::NetworkModuleSocket::connectionsOpened());
    if (!lost) return;
    framework::fireAndForget(
        _net->userAction(QStringLiteral("trigger_refresh"), QString(), QString(), -1, lost->chatId),
        QStringLiteral("card refresh after reconnect"));
}

QCoro::Task<> ChatMgr::flowAction(QString type, QString text, QString data) {
    co_await _net->flowAction(std::move(type), std::move(text), std::move(data));
}

void ChatMgr::setupEngine(int mode, std::optional<models::engine::ChatFlowInfo> flow,
                          ChatEngine::FinishCallback onFinish) {
    _executeMode = mode;
    if (mode == kServerMode || !flow) return;
    std::weak_ptr<models::UserApi> userApi = _userApi;
    ChatEngine::SettleCallback settle = [userApi](models::QuizResultMap resultMap,
                                                  QList<models::engine::ChatNodeInfo> nodeList)
        -> QCoro::Task<QList<models::QuizExplainItemData>> {
        const std::shared_ptr<models::UserApi> api = userApi.lock();
        if (!api) co_return {};
        co_return co_await api->settle(std::move(resultMap), std::move(nodeList));
    };
    _engine =
        std::make_shared<ChatEngine>(_chatId, models::engine::ChatFlowContext(_tplId),
                                     std::move(*flow), std::move(onFinish), std::move(settle));
    framework::fireAndForget(
        [](std::shared_ptr<ChatEngine> engine) -> QCoro::Task<> {
            co_await engine->startNext();
        }(_engine),
        QStringLiteral("chat engine start"));
}

bool ChatMgr::fixEngineCursorById(qint64 nodeId) {
    return _engine && _engine->fixCursorById(nodeId);
}

void ChatMgr::updateChatId(qint64 chatId) {
    if (chatId <= 0) return;
    _chatId = chatId;
    if (_engine) _engine->chatId = chatId;
}

void ChatMgr::saveLocalCache(qint64 nodeId, const QString& text) {
    if (nodeId <= 0 || text.isEmpty()) return;
    _answerCache.insert(QString::number(nodeId), text);
    framework::fireAndForget(
        [](std::shared_ptr<framework::ChatPreferenceHelper> preferences,
           framework::ChatCacheKey key, QMap<QString, QString> cache) -> QCoro::Task<> {
            co_await preferences->saveChatData(std::move(key), std::move(cache));
        }(_preferences, _cacheKey, _answerCache),
        QStringLiteral("chat answer cache save"));
}

QCoro::Task<QString> ChatMgr::getLocalCache(qint64 nodeId) {
    if (nodeId < 1) co_return QString();
    co_return _answerCache.value(QString::number(nodeId));
}

void ChatMgr::cleanLocalCache() {
    _answerCache.clear();
    framework::fireAndForget(
        [](std::shared_ptr<framework::ChatPreferenceHelper> preferences,
           framework::ChatCacheKey key) -> QCoro::Task<> {
            co_await preferences->cleanCache(std::move(key));
        }(_preferences, _cacheKey),
        QStringLiteral("chat answer cache clean"));
}

QCoro::Task<> ChatMgr::forgetAccount(qint64 accountId) {
    if (_cacheKey.accountId == accountId) _answerCache.clear();
    const std::shared_ptr<framework::ChatPreferenceHelper> preferences = _preferences;
    co_await preferences->cleanAccount(accountId);
}

void ChatMgr::messageReceived(std::shared_ptr<models::MessageBody> message) {
    _messages.prepend(std::move(message));
    Q_EMIT messagesChanged();
}

void ChatMgr::clearMessages() {
    _messages.clear();
    Q_EMIT messagesChanged();
}

void ChatMgr::addLog(const QString& text, qint64 nodeType, std::optional<QString> value) {
    models::MarkItemNodeData mark;
    mark.text = text;
    mark.value = value.value_or(QString()).toStdString();
    mark.timestamp = framework::Clock::nowMs();
    mark.nodeType = nodeType;
    _marks.append(std::move(mark));
}

}  // namespace chat
