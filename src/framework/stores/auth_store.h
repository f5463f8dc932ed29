#pragma once

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

#include "framework/data/auth_repository.h"
#include "framework/models/auth/init_data.h"
#include "framework/models/auth/verify_sms_resp.h"
#include "framework/models/config/side_bar_tiles.h"
#include "framework/models/lobby/flow_index_node_data.h"
#include "framework/models/user/user_info.h"
#include "framework/models/user/user_permissions.h"
#include "framework/stores/auth_error_store.h"

namespace framework {

// The one signed-in account: its session (id, type, status, tenant, channel, record,
// permissions and sidebar tiles) and every transition of it. Results are announced on the app
// event bus: "loginSuccess", "onAuthFail", "routerGo" (a route text) and "toast" (a text).
//
// Lifecycle:
// - init(route) restores a session at start-up from the app-init reply, or starts the
//   auto-login check, which ends in onAuth or in "onAuthFail".
// - Every login and the registration store the reply's session (awaiting each preference write,
//   so a "loginSuccess" listener finds token and id stored), then run onAuth.
// - onAuth(status): admitted accounts (status 1 or 7) get "loginSuccess", then "routerGo" with
//   "/appSelection" (no edition chosen yet) or homePage; any other status gets a toast with the
//   status label and "routerGo" with "/login/review/<status>".
// - logout() and switchUser() drop everything the store holds of the previous account (id,
//   type, status, phone, tenant, channel, record, permissions, tiles); a refresh or permission
//   answer still under way for it is discarded. logout() does not route: its callers emit
//   "routerGo" with "/login". The store installs logout() as the gateway's handler of a refused
//   verify.
// - refreshToken() renews the token of the signed-in account for the HTTP layer (installed as
//   its token source while the store lives); it never runs without a signed-in account, and a
//   failure routes to "/login".
//
// The password travels as typed; the store neither hashes nor keeps it, and logs no token.
class AuthStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool authSuccess READ authSuccess NOTIFY authSuccessChanged)
    Q_PROPERTY(bool checked READ checked WRITE setChecked NOTIFY checkedChanged)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY phoneChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(QString inviteCode READ inviteCode WRITE setInviteCode NOTIFY inviteCodeChanged)
    Q_PROPERTY(QString merchant READ merchant WRITE setMerchant NOTIFY merchantChanged)
    Q_PROPERTY(bool isDriskTestMerchant READ isDriskTestMerchant NOTIFY merchantChanged)
    Q_PROPERTY(QString channel READ channel NOTIFY channelChanged)
    Q_PROPERTY(qint64 userId READ userId NOTIFY userIdChanged)
    Q_PROPERTY(qint64 time READ time NOTIFY timeChanged)
    Q_PROPERTY(qint64 userStatus READ userStatus NOTIFY userStatusChanged)
    Q_PROPERTY(qint64 userType READ userType NOTIFY userTypeChanged)
    Q_PROPERTY(qint64 productLine READ productLine NOTIFY productLineChanged)
    Q_PROPERTY(std::optional<framework::UserInfo> userInfo READ userInfo NOTIFY userInfoChanged)
    Q_PROPERTY(std::optional<framework::UserPermissions> userPermissions READ userPermissions NOTIFY
                   userPermissionsChanged)
    Q_PROPERTY(
        QList<framework::SideBarTiles> sidebarTiles READ sidebarTiles NOTIFY sidebarTilesChanged)
    // Computed from the observables above; they notify with their inputs.
    Q_PROPERTY(QList<QString> pages READ pages NOTIFY userPermissionsChanged)
    Q_PROPERTY(QMap<QString, qint64> jsons READ jsons NOTIFY userPermissionsChanged)
    Q_PROPERTY(QString homePage READ homePage NOTIFY userPermissionsChanged)
    Q_PROPERTY(QString productName READ productName NOTIFY productLineChanged)
    Q_PROPERTY(QString userTypeStr READ userTypeStr NOTIFY userTypeChanged)
    Q_PROPERTY(QString nickName READ nickName NOTIFY userInfoChanged)
    Q_PROPERTY(QString avatar READ avatar NOTIFY userInfoChanged)
    Q_PROPERTY(bool isAdmin READ isAdmin NOTIFY userTypeChanged)
    Q_PROPERTY(bool isSuper READ isSuper NOTIFY userTypeChanged)
    Q_PROPERTY(bool isAdminOrSuper READ isAdminOrSuper NOTIFY userTypeChanged)
    Q_PROPERTY(bool isAdvanced READ isAdvanced NOTIFY userTypeChanged)
    Q_PROPERTY(bool allowEnter READ allowEnter NOTIFY userStatusChanged)

public:
    // The channel of a session whose record names none; registrations always carry it.
    static inline const QString kDefaultChannel = QStringLiteral("drisklab");
    static constexpr qint64 kInitialUserType = 2;
    static constexpr qint64 kInitialUserStatus = 1;
    // How long the authSuccess pulse stays up.
    static constexpr int kAuthSuccessPulseMs = 200;
    // Path of the avatar shown for an account without a record, on the "avatar_base_url" host.
    static inline const QString kDefaultAvatarPath = QStringLiteral("/icons/emoji/emoji-84.svg");

    // Starts reading the stored "isLoggedIn" flag into isLoggedIn(), and installs the store as
    // the HTTP layer's token source and the gateway's logout handler.
    explicit AuthStore(std::shared_ptr<AuthRepository> repository, QObject* parent = nullptr);
    ~AuthStore() override;

    AuthErrorStore& errorStore() { return _errorStore; }

    // --- observables
    bool authSuccess() const { return _authSuccess; }
    bool checked() const { return _checked; }
    const QString& phone() const { return _phone; }
    const QString& code() const { return _code; }
    const QString& inviteCode() const { return _inviteCode; }
    const QString& merchant() const { return _merchant; }
    // The tenant is the deployment setting "scholar_test_merchant"; false while it is unset.
    bool isDriskTestMerchant() const;
    const QString& channel() const { return _channel; }
    qint64 userId() const { return _userId; }
    qint64 time() const { return _time; }
    qint64 userStatus() const { return _userStatus; }
    qint64 userType() const { return _userType; }
    qint64 productLine() const { return _productLine; }
    const std::optional<UserInfo>& userInfo() const { return _userInfo; }
    const std::optional<UserPermissions>& userPermissions() const { return _userPermissions; }
    const QList<SideBarTiles>& sidebarTiles() const { return _sidebarTiles; }

    // --- plain state
    // Whether a session is established (false until the stored flag has been read).
    bool isLoggedIn() const { return _isLoggedIn; }
    // Set by init(); the loading screen also sets it so that start-up runs once.
    bool initStarted() const { return _initStarted; }
    void setInitStarted(bool started) { _initStarted = started; }

    // --- session lifecycle
    // Restores the session at start-up from the app-init reply. When the request fails the
    // router goes to `route`, "App init failed" is logged and init fails. A reply asking for the
    // auto-login check starts it without waiting for it: its answer arrives later as onAuth
    // (session confirmed, with the status the check reports) or "onAuthFail" (no session); a
    // failing check routes to "/login".
    QCoro::Task<InitData> init(QString route);
    // The routing decision after a session was set up (see the class comment). Stores "isAuth"
    // true only for an admitted account, false otherwise.
    void onAuth(qint64 status);
    // Signs out: the in-memory session is dropped at once, the gateway connection is closed, and
    // the task completes when the stored session is gone (true when every write succeeded).
    QCoro::Task<bool> logout();
    // Makes a stored account the current one without a request: the previous account's state is
    // dropped, the record's session is stored (awaited), the gateway connection closed, then
    // onAuth runs with the record's status.
    QCoro::Task<> switchUser(UserInfo record);
    // Start-up with the network off: the stored account `accountId` becomes the signed-in one
    // without any request or write, so the pages that need a session accept it.
    void resumeStoredSession(qint64 accountId);
    // A new token for the signed-in account, stored before the task completes. Fails without a
    // request when no account is signed in; a refused refresh routes to "/login" and fails.
    QCoro::Task<QString> refreshToken();
    // userId when it is 1 or more, otherwise the stored id (-1 when none).
    QCoro::Task<qint64> getUserId();
    // productLine when it is 2 or more, otherwise the stored product line (1 when none).
    QCoro::Task<qint64> getProductLine();
    // Sets the record; a record (not none) is then saved under "userInfo".
    QCoro::Task<> setUserInfo(std::optional<UserInfo> info);
    // The accounts stored on this machine, by "<merchant>-<phone>".
    SharedPreferenceHelper::UserList getUserList() const;
    // Stops the store's reactions (the authSuccess pulse and the field validation).
    void dispose();

    // --- login, registration, form
    // The replies of the logins and the registration carry the session token: a screen that
    // prints one prints redactSecrets(reply.toJson()) (framework/core/log_redaction.h).
    //
    // Requests an SMS code for `phone` (with the store's merchant); the reply's text. The login
    // screen passes the number the field shows now, which is also the number of the next route.
    QCoro::Task<QString> sendSms(QString phone, QString inviteCode, bool needRegister);
    // Signs in with the store's phone, code, inviteCode and merchant.
    QCoro::Task<VerifySmsResp> verifySms();
    QCoro::Task<VerifySmsResp> loginByPwd(QString phone, QString password);
    QCoro::Task<VerifySmsResp> loginByAccount(QString account, QString password);
    // Registers and signs the new account in at once.
    QCoro::Task<VerifySmsResp> registerByPwd(QString phone, QString password, QString nickName,
                                             int age, int gender, QString workUnit);
    QCoro::Task<UserInfo> updateNickName(QString nickName);

    void setChecked(bool checked);
    // Each change of phone or code runs its validation.
    void setPhone(const QString& phone);
    void setCode(const QString& code);
    void setInviteCode(const QString& inviteCode);
    void setMerchant(const QString& merchant);
    // The review screen takes over the status the server reports now.
    void setUserStatus(qint64 status);
    // Empty: "请输入账号" (internal environments) or "请输入手机号码"; internal environments accept
    // any account name; otherwise an 11-digit number beginning with 1, else "请输入正确的手机号码".
    void validatePhone(const QString& value);
    // Empty: "请输入验证码"; decimal digits only, else "请输入正确的验证码".
    void validateCode(const QString& value);

    // --- account type, permissions, tiles
    bool isAdmin() const { return _userType == 0; }
    bool isSuper() const { return _userType == 1000; }
    bool isAdminOrSuper() const { return isAdmin() || isSuper(); }
    bool isAdvanced() const { return isAdminOrSuper() || _userType == 100; }
    // The label onAuth toasts for a status that does not admit the account; "未知" for codes
    // without one.
    static QString statusLabel(qint64 status);
    bool allowEnter() const { return _userStatus == 1 || _userStatus == 7; }
    QString userTypeStr() const;
    // The label of an account type ("管理员", "专家", "治疗师", …; "未知" for any other).
    static QString userTypeLabel(qint64 type);
    // The record's nick name; "佚名" without a record.
    QString nickName() const;
    // The record's formatted avatar URL; the default avatar without a record.
    QString avatar() const;
    // The avatar of an account without a record, and of authors without a picture.
    static QString defaultAvatarUrl();
    // The flag the server sent for the key; false when absent or not loaded. Screens ask
    // isAdminOrSuper() first; the server enforces every action regardless.
    bool hasPermission(const QString& key) const;
    // True for the account's own records, and for administrators and super-administrators.
    bool hasCtrlPermission(qint64 ownerId) const;
    // The index list of group 3; empty when not loaded or absent.
    QList<FlowIndexNodeData> getIndexByGroup() const;
    // The json id of "bench-preinquiry-v2"; -1 when absent.
    qint64 getJsonId() const;
    QList<QString> pages() const;
    QMap<QString, qint64> jsons() const;
    // "/" + the first permitted page; Config::homeRoute when none.
    QString homePage() const;
    QString productName() const;
    // Keeps the candidate tiles whose key is a permitted page or always shown, in candidate
    // order; sets sidebarTiles to the result (one notification, with the full list) and
    // returns it.
    QList<SideBarTiles> resetSidebarTileList(const QList<SideBarTiles>& candidates);
    // The held answer unless `forceRefresh` or none is held; otherwise asks the server, keeps
    // the answer and replaces (and saves) the account record with its own. A failure keeps the
    // held answer; an answer arriving after the account changed is not kept and fails the call.
    QCoro::Task<UserPermissions> queryMyPermission(bool forceRefresh = false);

Q_SIGNALS:
    void authSuccessChanged();
    void checkedChanged();
    void phoneChanged();
    void codeChanged();
    void inviteCodeChanged();
    void merchantChanged();
    void channelChanged();
    void userIdChanged();
    void timeChanged();
    void userStatusChanged();
    void userTypeChanged();
    void productLineChanged();
    void userInfoChanged();
    void userPermissionsChanged();
    void sidebarTilesChanged();

private:
    QCoro::Task<> _onLoginSuccess(VerifySmsResp reply);
    QCoro::Task<> runAuthCheck(quint64 session);
    // A new session replaces whatever the store held of the previous one.
    void beginSession();
    void clearSession();
    void closeGateway();

    void setAuthSuccess(bool value);
    void setChannel(const QString& channel);
    void setUserId(qint64 userId);
    void setTime(qint64 time);
    void setUserType(qint64 type);
    void setProductLine(qint64 productLine);
    void setUserInfoValue(const std::optional<UserInfo>& info);
    void setUserPermissions(const std::optional<UserPermissions>& permissions);
    void setSidebarTiles(const QList<SideBarTiles>& tiles);

    std::shared_ptr<AuthRepository> _repository;
    AuthErrorStore _errorStore;
    QTimer _authSuccessReset;
    QList<QMetaObject::Connection> _reactions;

    bool _authSuccess = false;
    bool _checked = false;
    QString _phone;
    QString _code;
    QString _inviteCode;
    QString _merchant;
    QString _channel = kDefaultChannel;
    qint64 _userId = -1;
    qint64 _time = 0;
    qint64 _userStatus = kInitialUserStatus;
    qint64 _userType = kInitialUserType;
    qint64 _productLine = 1;
    std::optional<UserInfo> _userInfo;
    std::optional<UserPermissions> _userPermissions;
    QList<SideBarTiles> _sidebarTiles;

    bool _isLoggedIn = false;
    bool _initStarted = false;
    // Counts sessions; an answer that arrives for an earlier one is dropped.
    quint64 _session = 0;
};

}  // namespace framework
