#include "client/app/app_events.h"

#include <QDebug>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLoggingCategory>
#include <QNetworkInformation>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "client/app/composition_root.h"
#include "client/app/environment.h"
#include "client/app/navigation_events.h"
#include "client/data/stores/project_store.h"
#include "client/features/common/global.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/data/network/http/app_api.h"
#include "framework/data/network/network_module.h"
#include "framework/data/network/socket_client.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/url_launcher.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "hardware/device_sync_times.h"

Q_LOGGING_CATEGORY(lcAppEvents, "client.events")

namespace client {

namespace {

using framework::Application;
using framework::ConnectivityKind;
using framework::NetworkModule;

QString connectivityName(ConnectivityKind kind) {
    switch (kind) {
        case ConnectivityKind::none:
            return QStringLiteral("none");
        case ConnectivityKind::wifi:
            return QStringLiteral("wifi");
        case ConnectivityKind::ethernet:
            return QStringLiteral("ethernet");
        case ConnectivityKind::mobile:
            return QStringLiteral("mobile");
        case ConnectivityKind::vpn:
            return QStringLiteral("vpn");
        case ConnectivityKind::bluetooth:
            return QStringLiteral("bluetooth");
        case ConnectivityKind::other:
            break;
    }
    return QStringLiteral("other");
}

ConnectivityKind currentConnectivity(const QNetworkInformation& info) {
    if (info.reachability() == QNetworkInformation::Reachability::Disconnected) {
        return ConnectivityKind::none;
    }
    switch (info.transportMedium()) {
        case QNetworkInformation::TransportMedium::Ethernet:
            return ConnectivityKind::ethernet;
        case QNetworkInformation::TransportMedium::WiFi:
            return ConnectivityKind::wifi;
        case QNetworkInformation::TransportMedium::Cellular:
            return ConnectivityKind::mobile;
        case QNetworkInformation::TransportMedium::Bluetooth:
            return ConnectivityKind::bluetooth;
        case QNetworkInformation::TransportMedium::Unknown:
            break;
    }
    return ConnectivityKind::other;
}

std::shared_ptr<framework::AppStore> appStore() {
    return Application::getIt().getIfRegistered<framework::AppStore>();
}

}  // namespace

AppEvents::AppEvents(Delay delay, QObject* parent) : QObject(parent), _delay(std::move(delay)) {
    if (!_delay) {
        _delay = [this](std::chrono::milliseconds after, std::function<void()> callback) {
            QTimer::singleShot(after, this, std::move(callback));
        };
    }
}

AppEvents::~AppEvents() {
    for (const auto& [name, handle] : _handles) Application::off(name, handle);
}

void AppEvents::on(const QString& name, framework::EventBus::Listener listener, bool multi) {
    if (const auto handle = Application::on(name, std::move(listener), multi)) {
        _handles.emplace_back(name, handle);
    }
}

void AppEvents::initEvent() {
    startNetworkMonitor();
    on(framework::EventType::refreshNetwork, [](const QVariant&) { refreshNetwork(); });
    on(framework::EventType::onAuthFail, [](const QVariant&) {
        framework::fireAndForget(teardownAndLogin(), framework::EventType::onAuthFail);
    });
    on(framework::EventType::tokenExpired, [this](const QVariant&) { onTokenExpired(); });
    on(framework::EventType::loginSuccess, [](const QVariant&) {
        framework::fireAndForget(onLoginSuccess(), framework::EventType::loginSuccess);
    });
    on(framework::EventType::onAuthSuccess, [this](const QVariant&) {
        qDebug().noquote() << "--------authSuccess--------";
        _reconnectWait = kFirstReconnectWait;
        reloadProjectsAndGroups();
    });
    on(framework::EventType::versionUpdate, [](const QVariant& url) {
        framework::fireAndForget(onVersionUpdate(url.toString()),
                                 framework::EventType::versionUpdate);
    });
    registerNavigationEvents([this](const QString& name, framework::EventBus::Listener listener) {
        on(name, std::move(listener));
    });
    on(framework::EventType::onNodeError,
       [](const QVariant&) { Global::showSnackBar(QStringLiteral("服务已下线")); });
    on(framework::EventType::networkError,
       [this](const QVariant& message) { onNetworkError(message); });
    on(framework::EventType::onSocketError, [this](const QVariant&) {
        qDebug().noquote() << "--------socket error--------";
        _scheduleReconnect();
    });
    on(framework::EventType::onSocketClose, [this](const QVariant&) {
        qDebug().noquote() << "--------socket close--------";
        _scheduleReconnect();
    });
    on(framework::EventType::onCrowded, [this](const QVariant&) {
        qDebug().noquote() << "--------crowded--------";
        _pushAndShow();
    });
    on(framework::EventType::onOffline,
       [](const QVariant&) { qDebug().noquote() << "--------offline--------"; });
    on(framework::EventType::reconnected, [this](const QVariant&) {
        framework::fireAndForget(_wssReconnect(), framework::EventType::reconnected);
    });
    on(framework::EventType::checkConnection, [this](const QVariant&) {
        if (NetworkModule::isClosed()) {
            framework::fireAndForget(_wssReconnect(), framework::EventType::checkConnection);
        }
    });
    on(
        framework::EventType::bleSyncCompleteEnd,
        [](const QVariant&) {
            try {
                hardware::DeviceSyncTimes().recordCurrentDevice();
            } catch (const std::exception& e) {
                qCWarning(lcAppEvents).noquote() << "device sync time (non-fatal):" << e.what();
            }
        },
        true);
    watchKeyboard();
    watchAccount();
}

void AppEvents::startNetworkMonitor() {
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        qCInfo(lcAppEvents) << "no connectivity monitor on this platform";
        return;
    }
    QNetworkInformation* info = QNetworkInformation::instance();
    const auto report = [this, info] { onConnectivityChanged({currentConnectivity(*info)}); };
    connect(info, &QNetworkInformation::reachabilityChanged, this, report);
    connect(info, &QNetworkInformation::transportMediumChanged, this, report);
}

void AppEvents::onConnectivityChanged(const QList<ConnectivityKind>& results) {
    const auto store = appStore();
    for (const ConnectivityKind result : results) {
        qDebug().noquote() << "网络发生变化 " + connectivityName(result);
        framework::Config::connectivityResult = result;
        if (store) store->setNetWorkEnabled(result != ConnectivityKind::none);
    }
}

void AppEvents::watchKeyboard() {
    QInputMethod* input = QGuiApplication::inputMethod();
    if (!input) return;
    connect(input, &QInputMethod::visibleChanged, this, [input] {
        const auto store = appStore();
        if (store && store->keyboardVisible() != input->isVisible()) {
            store->setKeyboardVisible(input->isVisible());
        }
    });
}

void AppEvents::watchAccount() {
    auto& locator = Application::getIt();
    if (!locator.isRegistered<framework::AuthStore>()) {
        qCWarning(lcAppEvents) << "no auth store registered: logouts run no account teardown";
        return;
    }
    auto store = locator.get<framework::AuthStore>();
    connect(store.get(), &framework::AuthStore::userIdChanged, this,
            [weak = std::weak_ptr<framework::AuthStore>(store)] {
                const auto current = weak.lock();
                const auto& account = CompositionRoot::currentAccountId();
                if (!current || !CompositionRoot::isPostLoginDone() || !account) return;
                if (*account == QString::number(current->userId())) return;
                framework::fireAndForget(CompositionRoot::teardownAccount(),
                                         QStringLiteral("account teardown"));
            });
}

QCoro::Task<> AppEvents::teardownAndLogin() {
    try {
        co_await CompositionRoot::teardownAccount();
    } catch (const std::exception& e) {
        qCWarning(lcAppEvents).noquote()
            << QStringLiteral("account teardown failed: ") + QString::fromUtf8(e.what());
    }
    // A refused session must not outlive its teardown: no heartbeat for it, no token of it left
    // for the next requests.
    auto& locator = Application::getIt();
    if (locator.isRegistered<framework::AuthStore>()) {
        QCoro::Task<bool> loggingOut = locator.get<framework::AuthStore>()->logout();
        if (!co_await std::move(loggingOut)) {
            qCWarning(lcAppEvents) << "the refused session was not fully removed";
        }
    } else {
        NetworkModule::close();
    }
    Global::go(QStringLiteral("/login"));
}

void AppEvents::onTokenExpired() {
    if (_tokenExpiryGuard) return;
    _tokenExpiryGuard = true;
    qDebug().noquote() << "Token 已过期，跳转登录页";
    Global::showSnackBar(QStringLiteral("登录已过期，请重新登录"));
    // The session may end after the wiring is gone (the keyring answers when it can): the guard
    // is lifted only while the wiring exists.
    framework::bindTo(
        this,
        []() -> QCoro::Task<> {
            try {
                co_await teardownAndLogin();
            } catch (const std::exception& e) {
                qCWarning(lcAppEvents).noquote()
                    << QStringLiteral("ending the expired session failed: ") +
                           QString::fromUtf8(e.what());
            }
        }(),
        [this] { _delay(kTokenExpiryGuard, [this] { _tokenExpiryGuard = false; }); },
        framework::EventType::tokenExpired);
}

QCoro::Task<> AppEvents::onLoginSuccess() {
    qDebug().noquote() << "-------------------------------------------------------------";
    qDebug().noquote() << "------------------------login success------------------------";
    qDebug().noquote() << "-------------------------------------------------------------";
    auto& locator = Application::getIt();
    if (locator.isRegistered<framework::SocketClient>()) {
        locator.get<framework::SocketClient>()->connect();
    }
    const qint64 userId = locator.isRegistered<framework::AuthStore>()
                              ? locator.get<framework::AuthStore>()->userId()
                              : -1;
    if (userId > 0) {
        const QString account = QString::number(userId);
        co_await CompositionRoot::postLogin(account);
        // An account torn down while it was being set up sends nothing more.
        if (!CompositionRoot::isPostLoginDone() || CompositionRoot::currentAccountId() != account)
            co_return;
    }
    framework::fireAndForget(checkUpdate(), QStringLiteral("update check"));
}

QCoro::Task<> AppEvents::checkUpdate() {
    auto& locator = Application::getIt();
    if (!locator.isRegistered<framework::AppApi>()) co_return;
    framework::CheckUpdate answer;
    try {
        answer = co_await locator.get<framework::AppApi>()->checkUpgrade();
    } catch (const std::exception&) {
        co_return;  // the API layer has reported it
    }
    using framework::Config;
    Config::inReview = answer.updateStatus == 1 && answer.versionCode == Config::versionCode;
    if (const auto store = appStore()) {
        store->appendLog(QStringLiteral("检查更新: %1(%2) %3")
                             .arg(answer.versionName)
                             .arg(answer.versionCode)
                             .arg(answer.msg));
    }
    if (Config::versionCode < answer.versionCode && !answer.downloadUrl.isEmpty()) {
        Application::emit(framework::EventType::versionUpdate, answer.downloadUrl);
    }
}

QCoro::Task<> AppEvents::onVersionUpdate(QString url) {
    if (!framework::UrlLauncher::canLaunch(QUrl(url))) {
        qCWarning(lcAppEvents) << "update offered without an http(s) address; no prompt";
        co_return;
    }
    // The dialog task is made before it is awaited: g++ 12 mishandles temporaries inside a
    // co_await expression.
    auto prompt = Global::showConfirm(
        QStringLiteral("发现新版本，是否更新？"),
        [url] {
            if (!framework::UrlLauncher::launch(QUrl(url))) {
                qCWarning(lcAppEvents) << "the update page could not be opened";
            }
        },
        [] { Global::showSnackBar(QStringLiteral("已取消更新")); }, QStringLiteral("更新"));
    co_await std::move(prompt);
}

void AppEvents::onNetworkError(const QVariant& message) {
    const QString text = message.isValid() ? message.toString() : QString();
    if (text.isEmpty()) {
        Global::showSnackBar(QStringLiteral("服务异常"));
        return;
    }
    for (const char* quiet : {"暂未登录", "鉴权失败", "登录已过期"}) {
        if (text.contains(QString::fromUtf8(quiet))) return;
    }
    Global::showSnackBar(text);
}

QCoro::Task<> AppEvents::_wssReconnect(bool force) {
    if (!NetworkModule::isClosed()) {
        Global::showSnackBar(QStringLiteral("服务已连接"));
    } else if (!NetworkModule::isCrowded() || force) {
        co_await NetworkModule::reconnect();
    } else {
        qDebug().noquote() << "---------------------websocket crowded---------------------";
    }
}

void AppEvents::_scheduleReconnect() {
    if (_reconnectScheduled || !NetworkModule::isStarted() || NetworkModule::isCrowded()) return;
    _reconnectScheduled = true;
    const std::chrono::milliseconds wait = _reconnectWait;
    _reconnectWait = std::min(wait * 2, kLongestReconnectWait);
    _delay(wait, [this] {
        _reconnectScheduled = false;
        if (NetworkModule::isStarted() && NetworkModule::isClosed() &&
            !NetworkModule::isCrowded()) {
            framework::fireAndForget(_wssReconnect(), QStringLiteral("gateway reconnect"));
        }
    });
}

void AppEvents::_pushAndShow() {
    if (!_dialogWaitings.empty()) return;
    _dialogWaitings.push_back({framework::EventType::onCrowded, kCrowdedMessage});
    _switchShowNext();
}

void AppEvents::_switchShowNext() {
    if (_dialogShowing || _dialogWaitings.empty()) return;
    _dialogShowing = true;
    if (NetworkModule::isClosed()) {
        _reconnect(true);
        return;
    }
    // Connected again meanwhile: the prompt is stale.
    _dialogShowing = false;
    _dialogWaitings.erase(_dialogWaitings.begin());
    _switchShowNext();
}

void AppEvents::_reconnect(bool force) {
    framework::bindTo(
        this, Global::showConfirm(_dialogWaitings.front().message, {}),
        [this, force](std::optional<bool> answer) {
            // Dismissing the dialog counts as "取消", so the queue never sticks.
            if (answer != true) {
                _showNextAfterPrompt();
                return;
            }
            framework::bindTo(
                this, _reconnectLogged(force), [this] { _showNextAfterPrompt(); },
                QStringLiteral("crowded dialog"));
        },
        QStringLiteral("crowded dialog"));
}

QCoro::Task<> AppEvents::_reconnectLogged(bool force) {
    try {
        co_await _wssReconnect(force);
    } catch (const std::exception& e) {
        qCWarning(lcAppEvents).noquote()
            << QStringLiteral("reconnect failed: ") + QString::fromUtf8(e.what());
    }
}

void AppEvents::_showNextAfterPrompt() {
    _dialogShowing = false;
    if (!_dialogWaitings.empty()) _dialogWaitings.erase(_dialogWaitings.begin());
    _switchShowNext();
}

}  // namespace client
