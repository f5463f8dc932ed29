#include "framework/stores/auth_store.h"

#include <QDateTime>
#include <QPointer>
#include <functional>

#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/errors.h"
#include "framework/core/event/event_type.h"
#include "framework/data/network/network_module.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/owner_bound.h"
#include "framework/stores/auth_store_logging.h"

Q_LOGGING_CATEGORY(lcAuthStore, "framework.stores.auth")

namespace framework {

namespace {

const QString kLoginRoute = QStringLiteral("/login");
const QString kResearchDesktopAppCode = QStringLiteral("morvanet_research_desktop");

QString accountStatusLabel(qint64 status) {
    switch (status) {
        case 0:
            return QStringLiteral("审核中");
        case 2:
            return QStringLiteral("禁用");
        case 3:
            return QStringLiteral("下线");
        case 4:
            return QStringLiteral("未激活");
        case 5:
            return QStringLiteral("待审核");
        case 6:
            return QStringLiteral("拒绝");
        case 10:
            return QStringLiteral("已注销");
        default:
            return QStringLiteral("未知");
    }
}

// The HTTP layer's token source; fails once the store is gone.
QCoro::Task<std::optional<QString>> refreshThroughStore(QPointer<AuthStore> store) {
    if (!store) throw StateError(QStringLiteral("no auth store to refresh the token"));
    co_return co_await store->refreshToken();
}

QCoro::Task<> awaitLogout(QCoro::Task<bool> logout) {
    if (!co_await std::move(logout)) {
        qCWarning(lcAuthStore) << "logout: the stored session was not fully removed";
    }
}

QCoro::Task<> readStoredLogin(QPointer<AuthStore> store, std::shared_ptr<AuthRepository> repo,
                              std::function<void(bool)> apply) {
    const bool loggedIn = co_await repo->isLoggedIn();
    if (store) apply(loggedIn);
}

// Logs a write that did not reach the preferences.
QCoro::Task<> storeSessionValue(QCoro::Task<bool> write, const char* key) {
    if (!co_await std::move(write)) {
        qCWarning(lcAuthStore) << "the session value" << key << "was not stored";
    }
}

// One preference write of a session change, started when its turn comes.
struct SessionWrite {
    QString key;
    std::function<QCoro::Task<bool>()> start;
    // false is an answer here, not a failure (the expert token, the account list).
    bool mayDecline = false;
};

// Runs the writes one after another; stops with false as soon as `stillCurrent` says another
// sign-in or sign-out took over, so the later one's values are not overwritten, or once `store`
// is gone: `stillCurrent` and the next write are reached only while it stands.
QCoro::Task<bool> storeSessionWrites(AuthStore* store, std::vector<SessionWrite> writes,
                                     std::function<bool()> stillCurrent) {
    for (const SessionWrite& write : writes) {
        bool current = false;
        QCoro::Task<> storing = bindAwait(store, write.start(), [&](bool stored) {
            if (!stored && !write.mayDecline) {
                qCWarning(lcAuthStore) << "the session value" << write.key << "was not stored";
            }
            current = stillCurrent();
        });
        co_await std::move(storing);
        if (!current) co_return false;
    }
    co_return true;
}

// Starts a write nobody waits for.
void startSessionWrite(QCoro::Task<bool> write, const char* key) {
    fireAndForget(storeSessionValue(std::move(write), key),
                  QStringLiteral("storing %1").arg(QLatin1String(key)));
}

}  // namespace

QString AuthStore::statusLabel(qint64 status) { return accountStatusLabel(status); }

AuthStore::AuthStore(std::shared_ptr<AuthRepository> repository, QObject* parent)
    : QObject(parent),
      _repository(std::move(repository)),
      _merchant(Config::defaultMerchant),
      _time(QDateTime::currentMSecsSinceEpoch()),
      _productLine(Config::productLine) {
    _authSuccessReset.setSingleShot(true);
    _authSuccessReset.setInterval(kAuthSuccessPulseMs);
    connect(&_authSuccessReset, &QTimer::timeout, this, [this] { setAuthSuccess(false); });
    _reactions << connect(this, &AuthStore::authSuccessChanged, this, [this] {
        if (!_authSuccessReset.isActive()) _authSuccessReset.start();
    });
    _reactions << connect(this, &AuthStore::phoneChanged, this, [this] { validatePhone(_phone); });
    _reactions << connect(this, &AuthStore::codeChanged, this, [this] { validateCode(_code); });

    const quint64 session = _session;
    readStoredLogin(QPointer<AuthStore>(this), _repository, [this, session](bool loggedIn) {
        // A sign-in or sign-out that came first decides.
        if (_session == session) _isLoggedIn = loggedIn;
    });
    NetworkModule::setTokenRefresher(
        [store = QPointer<AuthStore>(this)] { return refreshThroughStore(store); });
    // The gateway refusing this session's verify signs the account out (it routes itself).
    NetworkModule::setLogoutHandler([store = QPointer<AuthStore>(this)] {
        if (store) fireAndForget(awaitLogout(store->logout()), QStringLiteral("logout"));
    });
}

AuthStore::~AuthStore() = default;

QCoro::Task<InitData> AuthStore::init(QString route) {
    _initStarted = true;
    setProductLine(co_await getProductLine());
    InitData data;
    try {
        data = co_await _repository->appInit(route);
    } catch (const std::exception& error) {
        qCWarning(lcAuthStore).noquote() << "App init failed" << error.what();
        throw;
    }
    setTime(data.time);
    if (data.wechat.autologin) {
        startSessionWrite(_repository->saveIsLoggedIn(false), "isLoggedIn");
        fireAndForget(runAuthCheck(_session), QStringLiteral("auth check"));
        co_return data;
    }
    beginSession();
    startSessionWrite(_repository->saveIsLoggedIn(true), "isLoggedIn");
    startSessionWrite(_repository->saveUserId(data.wechat.userId), "userId");
    setUserId(data.wechat.userId);
    setUserType(data.type);
    setUserStatus(data.status);
    if (data.userInfo) {
        const UserInfo info = *data.userInfo;
        fireAndForget(setUserInfo(info), QStringLiteral("storing userInfo"));
        setPhone(info.phoneNumber.value_or(QString()));
        setMerchant(info.merchant.value_or(Config::defaultMerchant));
        setChannel(info.channel.value_or(kDefaultChannel));
        startSessionWrite(_repository->saveUserType(_userType), "userType");
        startSessionWrite(_repository->saveMerchant(_merchant), "merchant");
        startSessionWrite(_repository->saveChannel(_channel), "channel");
        startSessionWrite(_repository->addUserInfo(info), "userList");
    }
    _isLoggedIn = true;
    onAuth(_userStatus);
    co_return data;
}

QCoro::Task<> AuthStore::runAuthCheck(quint64 session) {
    // Nobody awaits the check, so the store may be gone when its reply arrives.
    const QPointer<AuthStore> self(this);
    const std::shared_ptr<AuthRepository> repository = _repository;
    AuthCheckResp reply;
    try {
        reply = co_await repository->authCheck();
    } catch (const std::exception& error) {
        qCWarning(lcAuthStore).noquote() << "Auth check failed" << error.what();
        if (!self || _session != session) co_return;
        // Start-up cannot confirm a session: it ends on the login page.
        _isLoggedIn = false;
        Application::emit(EventType::routerGo, kLoginRoute);
        co_return;
    }
    // A sign-in or sign-out while the check ran decides instead.
    if (!self || _session != session) co_return;
    const auto current = [self, session] { return self && self->_session == session; };
    if (reply.guide) {
        std::vector<SessionWrite> writes{
            {QStringLiteral("isLoggedIn"), [&] { return _repository->saveIsLoggedIn(false); }},
            {QStringLiteral("authToken"), [&] { return _repository->saveAuthToken(QString()); }},
            {QStringLiteral("userId"), [&] { return _repository->saveUserId(-1); }},
            {QStringLiteral("userType"),
             [&] { return _repository->saveUserType(kInitialUserType); }},
            {QStringLiteral("isAuth"), [&] { return _repository->saveIsAuth(false); }}};
        // Named, not a temporary of the co_await expression: g++ 12 can destroy those twice,
        // and this callback owns a guarded pointer.
        QCoro::Task<bool> storing = storeSessionWrites(this, std::move(writes), current);
        const bool stored = co_await std::move(storing);
        if (!stored) co_return;
        _isLoggedIn = false;
        setUserId(-1);
        setAuthSuccess(false);
        Application::emit(EventType::onAuthFail);
        co_return;
    }
    beginSession();
    const quint64 confirmed = _session;
    std::vector<SessionWrite> writes{
        {QStringLiteral("isLoggedIn"), [&] { return _repository->saveIsLoggedIn(true); }},
        {QStringLiteral("authToken"), [&] { return _repository->saveAuthToken(reply.token); }},
        {QStringLiteral("userId"), [&] { return _repository->saveUserId(reply.userId); }}};
    QCoro::Task<bool> storing = storeSessionWrites(
        this, std::move(writes), [self, confirmed] { return self && self->_session == confirmed; });
    const bool stored = co_await std::move(storing);
    if (!stored) co_return;
    _isLoggedIn = true;
    setUserId(reply.userId);
    // A status the server reports for the confirmed account decides where it may go; without
    // one the status the store holds does.
    if (reply.status) setUserStatus(*reply.status);
    onAuth(_userStatus);
}

QCoro::Task<> AuthStore::_onLoginSuccess(VerifySmsResp reply) {
    beginSession();
    const quint64 session = _session;
    const UserInfo info = reply.userInfo;
    const qint64 type = info.type;
    const QString merchant = info.merchant.value_or(Config::defaultMerchant);
    const QString channel = info.channel.value_or(kDefaultChannel);
    // The account is kept for switching back to it later, which signs it in with this token.
    UserInfo saved = info;
    saved.token = reply.token;
    std::vector<SessionWrite> writes{
        {QStringLiteral("isLoggedIn"), [&] { return _repository->saveIsLoggedIn(true); }},
        {QStringLiteral("authToken"), [&] { return _repository->saveAuthToken(reply.token); }},
        {QStringLiteral("userId"), [&] { return _repository->saveUserId(reply.userId); }},
        {QStringLiteral("userType"), [&] { return _repository->saveUserType(type); }},
        {QStringLiteral("expertToken"),
         [&] { return _repository->saveExpertLogged(type, reply.token); }, true},
        {QStringLiteral("merchant"), [&] { return _repository->saveMerchant(merchant); }},
        {QStringLiteral("channel"), [&] { return _repository->saveChannel(channel); }},
        {QStringLiteral("userList"), [&] { return _repository->addUserInfo(saved); }, true}};
    const bool stored = co_await storeSessionWrites(
        this, std::move(writes), [this, session] { return _session == session; });
    if (!stored) {
        // A later sign-in or a sign-out came while this one was being stored (it decides), or
        // the store went.
        qCInfo(lcAuthStore) << "a login was superseded before it was stored";
        co_return;
    }
    _isLoggedIn = true;
    setUserId(reply.userId);
    fireAndForget(setUserInfo(info), QStringLiteral("storing userInfo"));
    setUserType(type);
    setUserStatus(reply.status);
    setPhone(info.phoneNumber.value_or(QString()));
    setMerchant(merchant);
    setChannel(channel);
    onAuth(_userStatus);
}

void AuthStore::onAuth(qint64 status) {
    setAuthSuccess(true);
    const bool admitted = status == 1 || status == 7;
    // A held account must not pass the start-up's admitted-session check.
    startSessionWrite(_repository->saveIsAuth(admitted), "isAuth");
    if (!admitted) {
        Application::toast(accountStatusLabel(status));
        Application::emit(EventType::routerGo,
                          QStringLiteral("/login/review/") + QString::number(status));
        return;
    }
    Application::emit(EventType::loginSuccess);
    if (Config::appCode == kResearchDesktopAppCode && !_repository->initSelectedLanguage()) {
        Application::emit(EventType::routerGo, QStringLiteral("/appSelection"));
        return;
    }
    Application::emit(EventType::routerGo, homePage());
}

QCoro::Task<bool> AuthStore::logout() {
    clearSession();
    QCoro::Task<bool> written = _repository->logout();
    closeGateway();
    co_return co_await std::move(written);
}

QCoro::Task<> AuthStore::switchUser(UserInfo record) {
    beginSession();
    const quint64 session = _session;
    setUserId(record.userId);
    setUserType(record.type);
    setUserStatus(record.status);
    setMerchant(record.merchant.value_or(Config::defaultMerchant));
    setChannel(record.channel.value_or(kDefaultChannel));
    setPhone(record.phoneNumber.value_or(QString()));
    fireAndForget(setUserInfo(record), QStringLiteral("storing userInfo"));
    // The previous account's connection goes before anything is sent for the new one.
    closeGateway();
    const QString token = record.token.value_or(QString());
    std::vector<SessionWrite> writes{
        {QStringLiteral("isLoggedIn"), [&] { return _repository->saveIsLoggedIn(true); }},
        {QStringLiteral("authToken"), [&] { return _repository->saveAuthToken(token); }},
        {QStringLiteral("userId"), [&] { return _repository->saveUserId(record.userId); }},
        {QStringLiteral("userType"), [&] { return _repository->saveUserType(record.type); }},
        {QStringLiteral("expertToken"),
         [&] { return _repository->saveExpertLogged(record.type, token); }, true},
        {QStringLiteral("merchant"),
         [&, merchant = _merchant] { return _repository->saveMerchant(merchant); }},
        {QStringLiteral("channel"),
         [&, channel = _channel] { return _repository->saveChannel(channel); }}};
    const bool stored = co_await storeSessionWrites(
        this, std::move(writes), [this, session] { return _session == session; });
    if (!stored) co_return;
    onAuth(_userStatus);
}

void AuthStore::resumeStoredSession(qint64 accountId) {
    beginSession();
    _isLoggedIn = true;
    setUserId(accountId);
}

QCoro::Task<QString> AuthStore::refreshToken() {
    const quint64 session = _session;
    const qint64 accountId = co_await getUserId();
    const bool loggedIn = co_await _repository->isLoggedIn();
    if (accountId < 1 || !loggedIn || _session != session) {
        Application::emit(EventType::routerGo, kLoginRoute);
        throw StateError(QStringLiteral("no signed-in account to refresh the token for"));
    }
    const QString token = co_await _repository->refreshToken(accountId);
    // The account signed out or changed meanwhile: its token must not become the current one.
    if (_session != session) {
        throw StateError(QStringLiteral("the session ended while its token was refreshed"));
    }
    co_await storeSessionValue(_repository->saveAuthToken(token), "authToken");
    co_return token;
}

QCoro::Task<qint64> AuthStore::getUserId() {
    if (_userId >= 1) co_return _userId;
    co_return co_await _repository->getUserId();
}

QCoro::Task<qint64> AuthStore::getProductLine() {
    if (_productLine >= 2) co_return _productLine;
    co_return co_await _repository->getProductLine();
}

QCoro::Task<> AuthStore::setUserInfo(std::optional<UserInfo> info) {
    setUserInfoValue(info);
    if (info) co_await storeSessionValue(_repository->saveUserInfo(*info), "userInfo");
}

SharedPreferenceHelper::UserList AuthStore::getUserList() const {
    return _repository->getUserInfoList();
}

void AuthStore::dispose() {
    for (const auto& reaction : std::as_const(_reactions)) disconnect(reaction);
    _reactions.clear();
    _authSuccessReset.stop();
}

void AuthStore::beginSession() {
    ++_session;
    setUserPermissions(std::nullopt);
    setSidebarTiles({});
}

void AuthStore::clearSession() {
    beginSession();
    setUserInfoValue(std::nullopt);
    _isLoggedIn = false;
    setUserId(-1);
    setUserType(kInitialUserType);
    setUserStatus(kInitialUserStatus);
    setPhone(QString());
    setMerchant(Config::defaultMerchant);
    setChannel(kDefaultChannel);
    _authSuccessReset.stop();
    setAuthSuccess(false);
}

void AuthStore::closeGateway() { NetworkModule::close(); }

void AuthStore::setAuthSuccess(bool value) {
    if (_authSuccess == value) return;
    _authSuccess = value;
    Q_EMIT authSuccessChanged();
}

void AuthStore::setChannel(const QString& channel) {
    if (_channel == channel) return;
    _channel = channel;
    Q_EMIT channelChanged();
}

void AuthStore::setUserId(qint64 userId) {
    if (_userId == userId) return;
    _userId = userId;
    Q_EMIT userIdChanged();
}

void AuthStore::setTime(qint64 time) {
    if (_time == time) return;
    _time = time;
    Q_EMIT timeChanged();
}

void AuthStore::setUserStatus(qint64 status) {
    if (_userStatus == status) return;
    _userStatus = status;
    Q_EMIT userStatusChanged();
}

void AuthStore::setUserType(qint64 type) {
    if (_userType == type) return;
    _userType = type;
    Q_EMIT userTypeChanged();
}

void AuthStore::setProductLine(qint64 productLine) {
    if (_productLine == productLine) return;
    _productLine = productLine;
    Q_EMIT productLineChanged();
}

void AuthStore::setUserInfoValue(const std::optional<UserInfo>& info) {
    if (_userInfo == info) return;
    _userInfo = info;
    Q_EMIT userInfoChanged();
}

void AuthStore::setUserPermissions(const std::optional<UserPermissions>& permissions) {
    if (_userPermissions == permissions) return;
    _userPermissions = permissions;
    Q_EMIT userPermissionsChanged();
}

void AuthStore::setSidebarTiles(const QList<SideBarTiles>& tiles) {
    if (_sidebarTiles == tiles) return;
    _sidebarTiles = tiles;
    Q_EMIT sidebarTilesChanged();
}

}  // namespace framework
