#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "framework/config/config.h"
#include "framework/core/event/event_bus.h"

namespace client {

// One queued prompt of the crowded dialog.
struct DialogWaiting {
    QString eventName;
    QString message;
};

// The app shell's side of the app event bus: toasts, navigation, the logout on an expired
// token, the post-login start-up with the update check, the version-update prompt and the
// crowded dialog with its reconnect, the reopening of a gateway connection that dropped; plus the
// connectivity and keyboard monitors. The root widget builds one at start-up and keeps it for the
// process; destroying it removes its listeners.
//
// Every way a session ends runs the account teardown: "tokenExpired" and "onAuthFail" await it
// before going to "/login", and an account leaving the auth store (logout, account switch, a
// refused gateway verify) starts it at once, ahead of the navigation that follows.
class AppEvents : public QObject {
    Q_OBJECT
public:
    // Runs `callback` once after `delay`; tests replace it to control time.
    using Delay = std::function<void(std::chrono::milliseconds delay, std::function<void()>)>;

    static constexpr std::chrono::milliseconds kTokenExpiryGuard{5000};
    // The wait before reopening a gateway connection that closed or failed; it doubles after
    // each attempt that fails again, up to the longest, and starts over after a verify.
    static constexpr std::chrono::milliseconds kFirstReconnectWait{1000};
    static constexpr std::chrono::milliseconds kLongestReconnectWait{30000};
    static inline const QString kCrowdedMessage = QStringLiteral("异地登录，重新连接？");

    explicit AppEvents(Delay delay = {}, QObject* parent = nullptr);
    ~AppEvents() override;

    // Registers the handlers, in the shell's order and without "multi" (so they are the only
    // handlers of their names), and starts the monitors. Call once.
    void initEvent();

    // A list of connectivity results as the platform reports it; the last one decides whether
    // the network counts as enabled.
    void onConnectivityChanged(const QList<framework::ConnectivityKind>& results);

    bool tokenExpiryGuarded() const { return _tokenExpiryGuard; }
    const std::vector<DialogWaiting>& dialogWaitings() const { return _dialogWaitings; }

private:
    void on(const QString& name, framework::EventBus::Listener listener, bool multi = false);
    void startNetworkMonitor();
    void watchKeyboard();
    void watchAccount();

    void onTokenExpired();
    // These touch no member either: they may outlive the wiring.
    static QCoro::Task<> onLoginSuccess();
    static QCoro::Task<> checkUpdate();
    static QCoro::Task<> onVersionUpdate(QString url);
    void onNetworkError(const QVariant& message);
    // Account teardown, then the session itself (its gateway connection and stored token),
    // then "/login", whatever the teardown did. Touches no member: it may outlive the wiring.
    static QCoro::Task<> teardownAndLogin();

    QCoro::Task<> _wssReconnect(bool force = false);
    // After a close or an error: reopens the connection after the current wait, as
    // "checkConnection" does, unless it was pushed out, ended or reopened meanwhile.
    void _scheduleReconnect();
    void _pushAndShow();
    void _switchShowNext();
    // Asks to reconnect; a confirmed answer reconnects, then the next waiting prompt shows.
    void _reconnect(bool force);
    // Never fails: a failed reconnect is logged.
    QCoro::Task<> _reconnectLogged(bool force);
    void _showNextAfterPrompt();

    Delay _delay;
    std::vector<std::pair<QString, framework::EventBus::Handle>> _handles;
    bool _tokenExpiryGuard = false;
    std::vector<DialogWaiting> _dialogWaitings;
    bool _dialogShowing = false;
    std::chrono::milliseconds _reconnectWait = kFirstReconnectWait;
    bool _reconnectScheduled = false;
};

}  // namespace client
