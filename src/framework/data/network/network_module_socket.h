#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace framework {

// The gateway half of NetworkModule: the one WebSocket connection of the process, its state,
// and the listener that decodes server frames and dispatches them to the app event bus.
// NetworkModule inherits these statics, so callers write NetworkModule::isClosed().
// UI thread only.
class NetworkModuleSocket {
public:
    using Callback = std::function<void()>;

    static constexpr std::chrono::milliseconds kReconnectDelay{500};
    static constexpr int kNormalClose = 1000;

    // Opens the connection to Config::wssUrl (through SocketClient::connect).
    static void provideWebSocket();
    // Writes one message. While the connection is being opened the bytes wait for it; with no
    // usable connection they are dropped with a warning. Throws StateError when the open
    // connection does not take them.
    static void add(const QByteArray& bytes);
    // Writes one node command: until the gateway has accepted this connection's verify it waits
    // (the gateway refuses node commands before), then goes out in order; an end of the
    // connection before that drops it with a warning. Otherwise as add().
    static void addAfterVerify(const QByteArray& bytes);
    // Closes and reopens the connection; `callback` runs after the next verify success. Does
    // nothing unless the socket service runs (after provideWebSocket and before close).
    static QCoro::Task<> reconnect(Callback callback = {});
    // Ends the connection for good (logout, account switch, exit).
    static void close();

    // No usable connection.
    static bool isClosed();
    // The server pushed this client out; no automatic reconnect until a verify succeeds.
    static bool isCrowded();
    // Between provideWebSocket and close: a closed connection is to be reopened.
    static bool isStarted();
    // Messages received from the gateway so far, for telling a silent gateway from a live one.
    static quint64 framesReceived();
    // Connections opened so far: a message added now goes out, if at all, on connection number
    // connectionsOpened(), and a message received came on it. A larger number later means the
    // connection of a message sent before has ended.
    static quint64 connectionsOpened();
    // The gateway left the heartbeats unanswered: the open (or opening) connection is ended and
    // reported like a peer close (or, never opened, like a channel error). Nothing while closed
    // or between a reconnect's close and its reopening.
    static void onSilent();

    // Node IP of chat-node frames, from the server's chat node assignment.
    static std::optional<int> chatNodeIP();

    // What a refused gate verify runs before routing to "/login": the auth store's logout.
    static void setLogoutHandler(Callback logout);

    // Listener callbacks of the connection.
    static void onMessage(const QByteArray& message);
    static void onError(const QString& message);
    static void onDone();
};

}  // namespace framework
