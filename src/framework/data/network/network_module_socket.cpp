#include "framework/data/network/network_module_socket.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <exception>

#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/errors.h"
#include "framework/core/event/event_type.h"
#include "framework/core/event/socket_data.h"
#include "framework/core/log_redaction.h"
#include "framework/data/network/gateway_protocol.h"
#include "framework/data/network/in_app_log.h"
#include "framework/data/network/socket_frame.h"
#include "framework/data/network/wss/gate_net.h"
#include "framework/data/network/wss/wss_logging.h"
#include "framework/models/app/log_info.h"
#include "framework/models/app/toast_action.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/owner_bound.h"

namespace framework {

namespace {

// Payloads longer than this are printed cut to kLongPayloadPrintChars.
constexpr qsizetype kLongPayloadBytes = 10000;
constexpr qsizetype kLongPayloadPrintChars = 800;

struct SocketState {
    QPointer<QWebSocket> channel;
    // The channel has reached the connected state.
    bool channelOpened = false;
    // The listener on the channel; cancelled by disconnecting it.
    QList<QMetaObject::Connection> subscription;
    // Messages added while the channel was still opening.
    QList<QByteArray> pending;
    // The gateway accepted this channel's verify: node commands may go out.
    bool verified = false;
    // Node commands added before the verify succeeded, in order.
    QList<QByteArray> awaitingVerify;
    bool socketStarted = false;
    // Messages received since the process started: a gateway that says nothing stays still.
    quint64 framesReceived = 0;
    quint64 connectionsOpened = 0;
    bool isClosed = true;
    bool isCrowded = false;
    NetworkModuleSocket::Callback reconnectCallback;
    // The delays of the reconnects still waiting; close() deletes them, which ends the waits.
    QList<QPointer<QTimer>> reconnectDelays;
    std::optional<int> chatNodeIP;
    NetworkModuleSocket::Callback logout;
};

SocketState& socketState() {
    static SocketState state;
    return state;
}

void debugBanner(const QString& text) {
    const QString row(60, QLatin1Char('*'));
    qCDebug(lcWss).noquote() << row;
    qCDebug(lcWss).noquote() << text;
    qCDebug(lcWss).noquote() << row;
}

void sendWssLog(SlsLevel level, const QString& content) {
    Application::emit(EventType::sendLog,
                      QVariant::fromValue(LogInfo{level, SlsEvent::wss, content}));
}

// One failing listener must not keep the frame's other events from theirs, nor escape into
// the event loop.
void emitSafely(const QString& name, const QVariant& argument = {}) {
    try {
        Application::emit(name, argument);
    } catch (const std::exception& e) {
        qCWarning(lcWss).noquote() << QStringLiteral("listener of %1 failed (non-fatal): %2")
                                          .arg(name, QString::fromUtf8(e.what()));
    }
}

void appendInAppLog(const QString& line) {
    ServiceLocator& locator = Application::getIt();
    if (locator.isRegistered<InAppLog>()) locator.get<InAppLog>()->appendLog(line);
}

void cancelSubscription(SocketState& state) {
    for (const QMetaObject::Connection& c : std::as_const(state.subscription)) {
        QObject::disconnect(c);
    }
    state.subscription.clear();
    state.pending.clear();
    state.verified = false;
    if (!state.awaitingVerify.isEmpty()) {
        qCWarning(lcWss).noquote()
            << QStringLiteral("dropped %1 node commands: the connection ended before its verify")
                   .arg(state.awaitingVerify.size());
    }
    state.awaitingVerify.clear();
}

void closeChannel(SocketState& state) {
    if (QWebSocket* channel = state.channel) {
        channel->close(QWebSocketProtocol::CloseCode(NetworkModuleSocket::kNormalClose));
        channel->deleteLater();
    }
    state.channel = nullptr;
}

void connectAndListen(SocketState& state) {
    cancelSubscription(state);
    closeChannel(state);
    auto* channel = new QWebSocket();
    state.channel = channel;
    ++state.connectionsOpened;
    state.channelOpened = false;
    state.subscription = {
        QObject::connect(channel, &QWebSocket::binaryMessageReceived, channel,
                         &NetworkModuleSocket::onMessage),
        QObject::connect(channel, &QWebSocket::textMessageReceived, channel,
                         [](const QString& text) {
                             qCWarning(lcWss).noquote()
                                 << QStringLiteral(
                                        "dropped a text message of %1 characters: the "
                                        "gateway speaks binary frames")
                                        .arg(text.size());
                         }),
        QObject::connect(channel, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error),
                         channel,
                         [channel](QAbstractSocket::SocketError) {
                             NetworkModuleSocket::onError(channel->errorString());
                         }),
        // Qt reports a failed open as a disconnect (before the error): that one is an error.
        QObject::connect(channel, &QWebSocket::disconnected, channel,
                         [channel] {
                             if (socketState().channelOpened) {
                                 NetworkModuleSocket::onDone();
                             } else {
                                 NetworkModuleSocket::onError(channel->errorString());
                             }
                         }),
        QObject::connect(channel, &QWebSocket::connected, channel,
                         [channel] {
                             SocketState& s = socketState();
                             s.channelOpened = true;
                             const QList<QByteArray> waiting = std::exchange(s.pending, {});
                             for (const QByteArray& bytes : waiting) {
                                 channel->sendBinaryMessage(bytes);
                             }
                         }),
    };
    channel->open(QUrl(Config::wssUrl));
}

// The decoded payload: the JSON value, or the text itself when it is not JSON.
Json decodePayload(const ServerFrame& frame) {
    if (std::optional<Json> value = json::tryParse(frame.payload)) return *std::move(value);
    qCInfo(lcWss).noquote() << QStringLiteral(
                                   "payload of node %1 cmd %2 is not JSON; passed on "
                                   "as text")
                                   .arg(frame.node)
                                   .arg(frame.cmd);
    return Json(QString::fromUtf8(frame.payload));
}

QString textForm(const Json& value) {
    return value.is_string() ? framework::json::utf8Text(value.get<std::string>())
                             : json::dump(value);
}

void sendAwaitingVerify(SocketState& state) {
    state.verified = true;
    for (const QByteArray& bytes : std::exchange(state.awaitingVerify, {})) {
        try {
            NetworkModuleSocket::add(bytes);
        } catch (const std::exception& e) {
            qCWarning(lcWss).noquote() << QStringLiteral("held node command (non-fatal): %1")
                                              .arg(QString::fromUtf8(e.what()));
        }
    }
}

void greet() {
    qCDebug(lcWss).noquote() << QStringLiteral(
        "---------------------websocket connected---------------------");
    ServiceLocator& locator = Application::getIt();
    if (!locator.isRegistered<GateNet>()) {
        qCWarning(lcWss) << "gateway greeting left unanswered: no gate node registered";
        return;
    }
    const std::shared_ptr<GateNet> gate = locator.get<GateNet>();
    fireAndForget(gate->verify(), QStringLiteral("gate verify"));
    gate->startHeartbeat();
}

void onErrorFrame(const ServerFrame& frame) {
    appendInAppLog(QStringLiteral("node:%1, cmd:%2, nodeIP:%3, error:%4")
                       .arg(frame.node)
                       .arg(frame.cmd)
                       .arg(frame.nodeIp)
                       .arg(frame.error));
    qCDebug(lcWss).noquote()
        << QStringLiteral("websocket server return error, %1").arg(frame.error);
    if (frame.cmd == gateway::kVerifyCmd) {
        qCWarning(lcWss) << "the gateway refused the verify; logging out";
        if (const NetworkModuleSocket::Callback& logout = socketState().logout) {
            logout();
        } else {
            qCWarning(lcWss) << "no logout handler installed";
        }
        emitSafely(EventType::routerGo, QStringLiteral("/login"));
        return;
    }
    emitSafely(EventType::onNodeError);
    sendWssLog(SlsLevel::error, QStringLiteral("节点异常，error: %1").arg(frame.error));
}

void dispatchPayload(const ServerFrame& frame) {
    if (frame.payloadType != gateway::kPayloadJson || frame.payload.isEmpty()) return;
    // The payload is decoded into the event's argument itself: a copy would copy the whole frame.
    QVariant data = QVariant::fromValue(SocketData{frame.cmd, frame.payloadType, Json()});
    Json& value = static_cast<SocketData*>(data.data())->data;
    value = decodePayload(frame);
    // Writing out a frame costs as much as reading it: only for a debug line that shows.
    if (lcWss().isDebugEnabled()) {
        const QString printed = redactSecrets(textForm(value));
        if (frame.payload.size() > kLongPayloadBytes) {
            qCDebug(lcWss).noquote() << QStringLiteral("[%1][%2]receive json str: len=%3 json=%4")
                                            .arg(frame.node)
                                            .arg(frame.cmd)
                                            .arg(frame.payload.size())
                                            .arg(printed.left(kLongPayloadPrintChars));
        } else {
            qCDebug(lcWss).noquote() << QStringLiteral("receive json str: json=") + printed;
        }
    }

    const QString nodeEvent = EventType::onSocketMsg + QString::number(frame.node);
    if ((frame.node == gateway::kPushNode || frame.node == gateway::kChatNode) &&
        frame.cmd != gateway::kNoPerChatEventCmd && value.is_object()) {
        const auto chatId = value.find("chatId");
        if (chatId != value.end() && chatId->is_number()) {
            const qint64 id = json::toInt(*chatId, "chatId");
            if (id > 0) emitSafely(nodeEvent + QLatin1Char('_') + QString::number(id), data);
        }
    }
    emitSafely(nodeEvent, data);
}

void handleMessage(const QByteArray& message) {
    ServerFrame frame;
    try {
        frame = decodeServerFrame(message);
    } catch (const SocketFrameError& e) {
        qCWarning(lcWss).noquote()
            << QStringLiteral("dropped a gateway message: %1").arg(QString::fromUtf8(e.what()));
        return;
    }
    SocketState& state = socketState();
    // A client pushed out stays closed until it reconnects: a reply still in flight on the old
    // connection must not make it look usable again.
    if (!state.isCrowded) state.isClosed = false;
    if (frame.hasError()) {
        onErrorFrame(frame);
        return;
    }
    if (frame.cmd == gateway::kOfflineCmd) {
        emitSafely(EventType::onOffline);
        qCDebug(lcWss).noquote() << QStringLiteral("--------offline by server--------");
    } else if (frame.cmd == gateway::kCrowdedCmd) {
        state.isClosed = true;
        state.isCrowded = true;
        emitSafely(EventType::onCrowded);
        debugBanner(QStringLiteral("----------------------crowded by server---------------------"));
        sendWssLog(SlsLevel::error, QStringLiteral("被踢下线"));
        return;
    }
    if (frame.cmd != gateway::kGateHeartbeatCmd && frame.cmd != gateway::kChatHeartbeatCmd &&
        frame.cmd != gateway::kFrequentReplyCmd) {
        qCDebug(lcWss).noquote() << QStringLiteral(
                                        "<<<<<<<<<<<<<node:%1, cmd:%2, nodeIP:%3, "
                                        "error:%4, len:%5")
                                        .arg(frame.node)
                                        .arg(frame.cmd)
                                        .arg(frame.nodeIp)
                                        .arg(frame.error)
                                        .arg(frame.payload.size());
    }
    switch (frame.cmd) {
        case gateway::kGreetingCmd:
            greet();
            return;
        case gateway::kVerifyCmd:
            state.isCrowded = false;
            qCDebug(lcWss).noquote() << QStringLiteral(
                "---------------------websocket auth success---------------------");
            sendAwaitingVerify(state);
            if (state.reconnectCallback) state.reconnectCallback();
            emitSafely(EventType::onAuthSuccess);
            break;
        case gateway::kToastCmd: {
            const ToastAction toast = ToastAction::fromJson(json::parse(frame.payload));
            emitSafely(EventType::toast, toast.title);
            appendInAppLog(QStringLiteral("toast: ") + toast.title);
            return;
        }
        case gateway::kNodeAssignedCmd:
            state.chatNodeIP = frame.nodeIp;
            break;
        default:
            break;
    }
    dispatchPayload(frame);
}

}  // namespace

void NetworkModuleSocket::provideWebSocket() {
    debugBanner(QStringLiteral("------------------init and connect websocket----------------"));
    SocketState& state = socketState();
    state.socketStarted = true;
    state.isClosed = false;
    connectAndListen(state);
}

void NetworkModuleSocket::add(const QByteArray& bytes) {
    SocketState& state = socketState();
    QWebSocket* channel = state.channel;
    const QAbstractSocket::SocketState channelState =
        channel ? channel->state() : QAbstractSocket::UnconnectedState;
    if (channelState == QAbstractSocket::ConnectedState) {
        if (channel->sendBinaryMessage(bytes) != bytes.size()) {
            throw StateError(QStringLiteral("the gateway connection did not take the frame"));
        }
        return;
    }
    if (channel && (channelState == QAbstractSocket::HostLookupState ||
                    channelState == QAbstractSocket::ConnectingState)) {
        state.pending.append(bytes);
        return;
    }
    qCWarning(lcWss).noquote()
        << QStringLiteral("dropped a frame of %1 bytes: the gateway connection is not open")
               .arg(bytes.size());
}

void NetworkModuleSocket::addAfterVerify(const QByteArray& bytes) {
    SocketState& state = socketState();
    if (state.verified) {
        add(bytes);
        return;
    }
    const QAbstractSocket::SocketState channelState =
        state.channel ? state.channel->state() : QAbstractSocket::UnconnectedState;
    if (channelState == QAbstractSocket::HostLookupState ||
        channelState == QAbstractSocket::ConnectingState ||
        channelState == QAbstractSocket::ConnectedState) {
        state.awaitingVerify.append(bytes);
        return;
    }
    add(bytes);
}

QCoro::Task<> NetworkModuleSocket::reconnect(Callback callback) {
    SocketState& state = socketState();
    if (!state.socketStarted) {
        qCWarning(lcWss) << "reconnect ignored: the gateway connection was closed for good";
        co_return;
    }
    qCDebug(lcWss).noquote() << QStringLiteral(
        "---------------------websocket reconnect---------------------");
    sendWssLog(SlsLevel::warning, QStringLiteral("wss重新连接"));
    state.reconnectCallback = std::move(callback);
    cancelSubscription(state);
    closeChannel(state);
    auto* delay = new QTimer;
    delay->setSingleShot(true);
    state.reconnectDelays.append(delay);
    delay->start(kReconnectDelay);
    auto elapsed = signalOrGone(delay, &QTimer::timeout);
    if (co_await std::move(elapsed)) {
        state.reconnectDelays.removeAll(delay);
        // Later: resumed inside an event the timer itself receives.
        delay->deleteLater();
    }
    // A close during the wait ended the service; it stays ended.
    if (!state.socketStarted) co_return;
    state.isClosed = false;
    connectAndListen(state);
}

void NetworkModuleSocket::close() {
    SocketState& state = socketState();
    if (!state.socketStarted) return;
    state.isClosed = true;
    state.socketStarted = false;
    // What belonged to this session's connection does not carry over to the next login.
    state.reconnectCallback = nullptr;
    state.chatNodeIP.reset();
    cancelSubscription(state);
    closeChannel(state);
    // A reconnect waiting for its delay ends now, not when a timer fires after the process.
    for (const QPointer<QTimer>& delay : std::exchange(state.reconnectDelays, {}))
        delete delay.data();
}

bool NetworkModuleSocket::isClosed() { return socketState().isClosed; }

bool NetworkModuleSocket::isCrowded() { return socketState().isCrowded; }

bool NetworkModuleSocket::isStarted() { return socketState().socketStarted; }

quint64 NetworkModuleSocket::framesReceived() { return socketState().framesReceived; }

quint64 NetworkModuleSocket::connectionsOpened() { return socketState().connectionsOpened; }

void NetworkModuleSocket::onSilent() {
    SocketState& state = socketState();
    if (!state.socketStarted || state.isClosed || !state.channel) return;
    qCWarning(lcWss) << "gateway heartbeats unanswered for two periods: the connection counts as "
                        "closed";
    if (state.channelOpened) {
        onDone();
        return;
    }
    onError(QStringLiteral("the gateway never answered the connection"));
    closeChannel(state);
}

std::optional<int> NetworkModuleSocket::chatNodeIP() { return socketState().chatNodeIP; }

void NetworkModuleSocket::setLogoutHandler(Callback logout) {
    socketState().logout = std::move(logout);
}

void NetworkModuleSocket::onMessage(const QByteArray& message) {
    ++socketState().framesReceived;
    try {
        handleMessage(message);
    } catch (const std::exception& e) {
        qCWarning(lcWss).noquote()
            << QStringLiteral("gateway frame handling failed (non-fatal): %1")
                   .arg(QString::fromUtf8(e.what()));
    }
}

void NetworkModuleSocket::onError(const QString& message) {
    debugBanner(QStringLiteral("---------------------websocket on error---------------------"));
    qCDebug(lcWss).noquote() << QStringLiteral("error ") + message;
    SocketState& state = socketState();
    state.isClosed = true;
    state.reconnectCallback = nullptr;
    // The listener ends at the first error.
    cancelSubscription(state);
    emitSafely(EventType::onSocketError);
    sendWssLog(SlsLevel::error, QStringLiteral("wss错误，error: ") + message);
}

void NetworkModuleSocket::onDone() {
    debugBanner(QStringLiteral("---------------------websocket on close---------------------"));
    SocketState& state = socketState();
    state.isClosed = true;
    state.reconnectCallback = nullptr;
    cancelSubscription(state);
    closeChannel(state);
    emitSafely(EventType::onSocketClose);
    sendWssLog(SlsLevel::error, QStringLiteral("wss关闭，code: 1001"));
}

}  // namespace framework
