#include "devserver/endpoints/account_endpoints.h"

#include <QDateTime>

#include "devserver/dev_server.h"
#include "devserver/endpoints/account_json.h"
#include "devserver/endpoints/app_endpoints.h"
#include "devserver/endpoints/compare_endpoints.h"
#include "devserver/endpoints/request_body.h"
#include "devserver/logging.h"
#include "framework/core/phone_masking.h"

namespace devserver {

namespace {

const QString kLanguageTypes[] = {QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11")};

void requireAccountAppCode(const DevRequest& request) {
    if (!isAccountAppCode(bodyString(request, "appCode"))) {
        throw EnvelopeError(406, QStringLiteral("应用不存在"));
    }
}

DevAccount requireAccount(DevDatabase& database, qint64 id) {
    if (auto account = database.accountById(id)) return *account;
    throw EnvelopeError(406, QStringLiteral("账号不存在"));
}

// The shared end of the password logins: a wrong name or password is a quiet refusal.
Json passwordLoginReply(DevDatabase& database, const DevSettings& settings, const QString& phone,
                        const QString& password) {
    const std::optional<DevAccount> account = database.accountByPhone(phone);
    if (!account || !database.passwordMatches(account->id, password)) {
        throw EnvelopeError(406, QStringLiteral("账号或密码错误"));
    }
    return loginReply(database, *account, settings);
}

void seedAccount(DevDatabase& database, const QString& phone, const QString& password, int status,
                 int type, const QString& nickname) {
    if (!database.accountByPhone(phone))
        database.addAccount(phone, password, status, type, nickname);
}

// New accounts follow the stand-in tenant's own policy (admitted researcher); the account
// type, review flag and status a client proposes are not trusted.
DevAccount createAccount(DevDatabase& database, const QString& phone, const QString& password,
                         const QString& nickname) {
    const qint64 id = database.addAccount(
        phone, password, kStatusAdmitted, kTypeResearcher,
        nickname.isEmpty() ? QStringLiteral("用户") + phone.right(4) : nickname);
    return *database.accountById(id);
}

// Pages per edition: research ("9") has the project, schedule and resource library pages,
// screening ("10") and quiz ("11") subject work and the evaluator; administrators add the
// permission pages. A permission an account lacks is sent as false, as the backend does.
Json permissionsJson(const DevAccount& account, const DevSettings& settings,
                     const QString& languageType) {
    const bool admin = isAdministrator(account.type);
    Json pages = Json::array();
    if (languageType == QLatin1String("9")) {
        pages = Json::array({"dashboard", "resource", "project", "subject", "data", "device",
                             "scholar", "schedule"});
    } else if (languageType == QLatin1String("10")) {
        pages = Json::array({"subject", "data", "device", "evaluator"});
    } else {
        pages = Json::array({"subject", "data", "evaluator"});
    }
    if (account.phone == settings.studioPhone) pages.insert(pages.begin(), "agent");
    if (account.phone == settings.advancedPhone) pages.push_back("nearby");
    const bool clinic = account.phone == settings.clinicPhone;
    if (clinic) {
        pages = Json::array();
        for (const QString& key : settings.clinicPages.split(u',', Qt::SkipEmptyParts)) {
            pages.push_back(key.trimmed().toStdString());
        }
    }
    if (admin) {
        pages.push_back("permission");
        if (languageType == QLatin1String("9")) pages.push_back("harness");
    }
    Json permissions = Json::object();
    const bool keys = holdsResearchKeys(account, settings);
    permissions["project:create"] = keys;
    permissions["project:edit"] = keys;
    permissions["group:create"] = keys;
    permissions["group:edit"] = keys;
    permissions["data:export"] = !clinic && holdsExportKey(account, settings);
    permissions["permission:edit"] = admin;
    Json data;
    data["userInfo"] = accountJson(account, settings);
    data["pages"] = pages;
    data["permissions"] = permissions;
    data["jsons"] = Json{{"bench-preinquiry-v2", 1}};
    if (account.phone == settings.demoPhone || clinic) {
        data["jsons"]["model"] = compare::kModelFlowId;
        data["jsons"]["records"] = compare::kRecordsFlowId;
    }
    data["indexes"] = Json{{"3", Json::array()}};
    data["functions"] = Json::object();
    return data;
}

void registerLogins(DevServer& server) {
    DevDatabase& db = server.database();
    const DevSettings& settings = server.settings();

    server.addEndpoint(
        "/auth/sendSms",
        [&db, &settings](const DevRequest& r) {
            requireAccountAppCode(r);
            const QString phone = bodyString(r, "phone");
            bodyString(r, "inviteCode");
            bodyString(r, "merchant");
            if (!bodyBool(r, "needRegister") && !db.accountByPhone(phone)) {
                throw EnvelopeError(406, QStringLiteral("该手机号未注册"));
            }
            // The code goes to the stand-in's console, never into the reply; the number masked.
            qCInfo(lcDevServer).noquote()
                << "SMS code for" << framework::maskPhoneNumbers(phone) << ":" << settings.smsCode;
            return ok("验证码已发送");
        },
        Access::Public);

    server.addEndpoint(
        "/auth/verifySms",
        [&db, &settings](const DevRequest& r) {
            requireAccountAppCode(r);
            const QString phone = bodyString(r, "phone");
            const QString code = bodyString(r, "code");
            bodyInt(r, "userType");
            bodyBool(r, "needReview");
            bodyInt(r, "defaultStatus");
            bodyString(r, "inviteCode");
            bodyString(r, "merchant");
            if (code != settings.smsCode) throw EnvelopeError(406, QStringLiteral("验证码错误"));
            std::optional<DevAccount> account = db.accountByPhone(phone);
            if (!account) account = createAccount(db, phone, QString(), QString());
            return loginReply(db, *account, settings);
        },
        Access::Public);

    server.addEndpoint(
        "/auth/loginByPwd",
        [&db, &settings](const DevRequest& r) {
            requireAccountAppCode(r);
            const QString phone = bodyString(r, "phone");
            const QString pwd = bodyString(r, "pwd");
            bodyInt(r, "userType");
            bodyBool(r, "needReview");
            bodyString(r, "inviteCode");
            bodyString(r, "merchant");
            return passwordLoginReply(db, settings, phone, pwd);
        },
        Access::Public);

    // Hospital accounts log in with their account name, which is the phone number here.
    server.addEndpoint(
        "/workbench/hospital/loginByAccount",
        [&db, &settings](const DevRequest& r) {
            requireAccountAppCode(r);
            const QString name = bodyString(r, "account");
            const QString pwd = bodyString(r, "pwd");
            bodyInt(r, "userType");
            bodyBool(r, "needReview");
            bodyString(r, "inviteCode");
            bodyString(r, "merchant");
            if (bodyInt(r, "loginType") != 1)
                throw EnvelopeError(406, QStringLiteral("登录方式错误"));
            return passwordLoginReply(db, settings, name, pwd);
        },
        Access::Public);

    server.addEndpoint(
        "/auth/registerByPwd",
        [&db, &settings](const DevRequest& r) {
            requireAccountAppCode(r);
            const QString phone = bodyString(r, "phone");
            const QString pwd = bodyString(r, "pwd");
            bodyInt(r, "userType");
            bodyBool(r, "needReview");
            bodyString(r, "merchant");
            bodyString(r, "channel");
            const QString nickName = bodyString(r, "nickName");
            bodyInt(r, "age");
            bodyInt(r, "gender");
            bodyString(r, "workUnit");
            bodyInt(r, "productLine");
            if (phone.isEmpty() || pwd.isEmpty()) {
                throw EnvelopeError(406, QStringLiteral("手机号和密码不能为空"));
            }
            if (db.accountByPhone(phone))
                throw EnvelopeError(406, QStringLiteral("该手机号已注册"));
            return loginReply(db, createAccount(db, phone, pwd, nickName), settings);
        },
        Access::Public);

    // Signed with the shared text; a signature that does not verify is refused like a bad token.
    server.addEndpoint(
        "/auth/refreshToken",
        [&db, &settings](const DevRequest& r) {
            const QString appCode = bodyString(r, "appCode");
            const qint64 userId = bodyInt(r, "userId");
            const qint64 timestamp = bodyInt(r, "timestamp");
            const QString sign = bodyString(r, "sign");
            if (!isAccountAppCode(appCode) ||
                sign != framework::refreshSignature(appCode, userId, timestamp,
                                                    settings.refreshSignature)) {
                throw EnvelopeError(401, QStringLiteral("签名校验失败"));
            }
            if (!db.accountById(userId)) throw EnvelopeError(401, QStringLiteral("账号不存在"));
            return ok(db.issueToken(userId));
        },
        Access::Public);
}

void registerAccountQueries(DevServer& server) {
    DevDatabase& db = server.database();
    const DevSettings& settings = server.settings();

    server.addEndpoint("/auth/queryUserStatus", [&db](const DevRequest& r) {
        requireAccountAppCode(r);
        if (bodyInt(r, "userId") != *r.accountId) {
            throw EnvelopeError(406, QStringLiteral("无权查询其他账号"));
        }
        return ok(requireAccount(db, *r.accountId).status);
    });

    for (const QString& languageType : kLanguageTypes) {
        server.addEndpoint("/auth/queryMyPermission/" + languageType,
                           [&db, &settings, languageType](const DevRequest& r) {
                               requireAccountAppCode(r);
                               bodyInt(r, "version");
                               bodyInt(r, "product");
                               return ok(permissionsJson(requireAccount(db, *r.accountId), settings,
                                                         languageType));
                           });
    }

    // Without a valid token the client must confirm the login itself (autologin).
    server.addEndpoint(
        "/index/init",
        [&db, &settings](const DevRequest& r) {
            const std::optional<DevAccount> account =
                r.accountId ? db.accountById(*r.accountId) : std::nullopt;
            Json data;
            data["status"] = account ? account->status : 0;
            data["type"] = account ? account->type : 0;
            data["userId"] = account ? account->id : -1;
            data["time"] = QDateTime::currentMSecsSinceEpoch();
            if (account) data["userInfo"] = accountJson(*account, settings);
            data["wechat"] = Json{
                {"autologin", !account}, {"userId", account ? account->id : -1}, {"openId", ""}};
            return ok(data);
        },
        Access::Public);

    server.addEndpoint(
        "/auth/checkH5Auth",
        [&db, &settings](const DevRequest& r) {
            requireAccountAppCode(r);
            bodyString(r, "unionId");
            bodyString(r, "openId");
            bodyString(r, "phone");
            const std::optional<DevAccount> account =
                r.accountId ? db.accountById(*r.accountId) : std::nullopt;
            if (!account) return ok(Json{{"guide", true}});
            Json data;
            data["guide"] = false;
            data["openId"] = "";
            data["userId"] = account->id;
            data["status"] = account->status;
            data["token"] = r.token;
            data["userInfo"] = accountJson(*account, settings);
            return ok(data);
        },
        Access::Public);

    server.addEndpoint("/auth/verifyPassword", [&db, &settings](const DevRequest& r) {
        if (bodyInt(r, "userId") != *r.accountId) {
            throw EnvelopeError(406, QStringLiteral("无权校验其他账号"));
        }
        const bool matches = db.passwordMatches(*r.accountId, bodyString(r, "password"));
        // The clinic researcher's match comes as the text "true", which must not verify.
        const auto caller = db.accountById(*r.accountId);
        if (matches && caller && caller->phone == settings.clinicPhone) return ok(Json("true"));
        return ok(matches);
    });
}

void registerProfileUpdates(DevServer& server) {
    DevDatabase& db = server.database();
    const DevSettings& settings = server.settings();

    server.addEndpoint("/user/updateNickName", [&db, &settings](const DevRequest& r) {
        const QString nickName = bodyString(r, "nickName").trimmed();
        if (nickName.isEmpty()) throw EnvelopeError(406, QStringLiteral("昵称不能为空"));
        db.setNickname(*r.accountId, nickName);
        return ok(accountJson(requireAccount(db, *r.accountId), settings));
    });

    // The password sheet: an account changes its own password (old one required); only an
    // administrator (type 0 or 1000) changes another account, its status or its type, and only a
    // super administrator changes a super administrator. The user detail sheet sends no
    // password, or "" for an unchanged one, and no confirmation.
    server.addEndpoint("/workbench/updateUserInfo", [&db, &settings](const DevRequest& r) {
        const DevAccount self = requireAccount(db, *r.accountId);
        const bool admin = isAdministrator(self.type);
        const DevAccount target = requireAccount(db, bodyInt(r, "userId"));
        if (target.id != self.id && !admin) {
            throw EnvelopeError(406, QStringLiteral("无权修改其他账号"));
        }
        if (target.type == kTypeSuperAdministrator && self.type != kTypeSuperAdministrator) {
            throw EnvelopeError(406, QStringLiteral("无权修改超级管理员"));
        }
        const QString password =
            r.body.contains("password") ? bodyString(r, "password") : QString();
        if (!password.isEmpty()) {
            if (r.body.contains("confirmPassword") &&
                password != bodyString(r, "confirmPassword")) {
                throw EnvelopeError(406, QStringLiteral("两次输入的密码不一致"));
            }
            if (!admin && !db.passwordMatches(target.id, bodyString(r, "oldPassword"))) {
                throw EnvelopeError(406, QStringLiteral("原密码错误"));
            }
            db.setPassword(target.id, password);
        }
        const QString nickName = bodyString(r, "nickName").trimmed();
        if (!nickName.isEmpty()) db.setNickname(target.id, nickName);
        bodyString(r, "merchant");
        const qint64 status = bodyInt(r, "status");
        const qint64 type = bodyInt(r, "type");
        if (admin) db.setStatusAndType(target.id, int(status), int(type));
        return ok(accountJson(requireAccount(db, target.id), settings));
    });
}

}  // namespace

void registerAccountEndpoints(DevServer& server) {
    const DevSettings& settings = server.settings();
    DevDatabase& db = server.database();
    seedAccount(db, settings.reviewPhone, settings.reviewPassword, kStatusInReview, kTypeResearcher,
                QStringLiteral("待审核用户"));
    seedAccount(db, settings.adminPhone, settings.adminPassword, kStatusAdmitted,
                kTypeAdministrator, QStringLiteral("管理员"));
    seedAccount(db, settings.superPhone, settings.superPassword, kStatusAdmitted,
                kTypeSuperAdministrator, QStringLiteral("超级管理员"));
    seedAccount(db, settings.studioPhone, settings.studioPassword, kStatusAdmitted, kTypeResearcher,
                QStringLiteral("智能体平台"));
    seedAccount(db, settings.advancedPhone, settings.advancedPassword, kStatusAdmitted, kTypeExpert,
                QStringLiteral("高级演示用户"));
    seedAccount(db, settings.expertPhone, settings.expertPassword, kStatusAdmitted, kTypeExpert,
                QStringLiteral("专家"));
    seedAccount(db, settings.clinicPhone, settings.clinicPassword, kStatusAdmitted, kTypeResearcher,
                QStringLiteral("门诊医生"));
    registerLogins(server);
    registerAccountQueries(server);
    registerProfileUpdates(server);
    registerAppEndpoints(server);
}

}  // namespace devserver
