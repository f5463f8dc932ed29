#include "devserver/endpoints/admin_endpoints.h"

#include <QMutex>
#include <algorithm>
#include <memory>

#include "devserver/dev_server.h"
#include "devserver/endpoints/account_json.h"
#include "devserver/endpoints/json_record_store.h"
#include "devserver/endpoints/request_body.h"

namespace devserver {

namespace {

constexpr qint64 kDayMs = 86'400'000;

struct AdminState {
    explicit AdminState(DevDatabase& database) : grants(database, QStringLiteral("app_grant")) {}
    QMutex mutex;
    JsonRecordStore grants;  // {userId, appCode, permission, createTime, updateTime}
};

QString seedPhone(int i) { return QStringLiteral("136000000%1").arg(i, 2, 10, QLatin1Char('0')); }

void seedAccounts(DevDatabase& db) {
    static const int kTypes[] = {0, 1, 2, 100, 101, 500};
    static const int kStatuses[] = {1, 2, 3, 8};
    for (int i = 1; i <= 30; ++i) {
        int type = kTypes[i % 6];
        if (i == 29) type = 1000;
        if (i == 30) type = 300;
        QString name = QStringLiteral("专家%1").arg(i);
        if (i == 1) name = QStringLiteral("授权为空");
        if (i == 2) name = QStringLiteral("旧模块");
        if (i == 3) name = QStringLiteral("数组授权");
        if (i == 4) name = QStringLiteral("保存失败");
        if (i == 29) name = QStringLiteral("超级管理员");
        if (!db.accountByPhone(seedPhone(i))) {
            db.addAccount(seedPhone(i), QStringLiteral("pw%1").arg(i), kStatuses[i % 4], type,
                          name);
        }
    }
}

// Creation, update and login times derived from the id, so that each sort has an order.
Json listedAccount(const DevAccount& a, const DevSettings& settings) {
    Json info = accountJson(a, settings);
    const qint64 base = 1'700'000'000'000LL;
    info["createTime"] = base + a.id * kDayMs;
    info["updateTime"] = base + (a.id % 7) * kDayMs;
    info["loginTime"] = base + ((a.id * 5) % 11) * kDayMs;
    return info;
}

DevAccount requireAdmin(DevDatabase& db, const DevRequest& r) {
    const auto self = db.accountById(*r.accountId);
    if (!self || !isAdministrator(self->type)) {
        throw EnvelopeError(406, QStringLiteral("无权管理账号"));
    }
    return *self;
}

Json function(const char* text, const char* code, qint64 nodeId) {
    return Json{{"text", text}, {"nodeId", nodeId},       {"nodeType", 302},
                {"code", code}, {"description", nullptr}, {"funType", 1}};
}

Json module(const char* text, const char* code, qint64 nodeId, Json functions) {
    return Json{{"text", text},
                {"nodeId", nodeId},
                {"nodeType", 301},
                {"code", code},
                {"description", std::string(text) + "模块"},
                {"jsonId", nodeId * 10},
                {"funType", 0},
                {"functions", std::move(functions)}};
}

// The modules an app offers to a user type; administrators see the account module too.
Json modulesFor(const QString& appCode, qint64 userType) {
    Json modules = Json::array();
    if (appCode == kResearchAppCode) {
        modules.push_back(module("科研项目", "project", 1,
                                 Json::array({function("新建项目", "project.create", 11),
                                              function("导出数据", "project.export", 12)})));
        modules.push_back(module("受试者", "subject", 2,
                                 Json::array({function("查看", "subject.view", 21),
                                              function("编辑", "subject.edit", 22)})));
        modules.push_back(module("数据看板", "dashboard", 3, nullptr));
    } else if (appCode == kClinicalAppCode) {
        modules.push_back(module("患者管理", "patient", 4,
                                 Json::array({function("查看病历", "patient.record", 41),
                                              function("AI 预问诊", "patient.inquiry", 42)})));
        modules.push_back(module("报告中心", "report", 5, nullptr));
    } else {
        throw EnvelopeError(406, QStringLiteral("应用不存在"));
    }
    if (userType == kTypeAdministrator || userType == kTypeSuperAdministrator) {
        modules.push_back(module("账号管理", "account", 6,
                                 Json::array({function("导入", "account.import", 61)})));
    }
    return modules;
}

std::optional<Json> storedGrant(AdminState& state, qint64 userId, const QString& appCode) {
    for (const Json& g : state.grants.all()) {
        if (g["userId"] == userId && g["appCode"] == appCode.toStdString()) return g;
    }
    return std::nullopt;
}

void seedGrants(AdminState& state, DevDatabase& db) {
    if (!state.grants.all().isEmpty()) return;
    const qint64 now = nowMs();
    const auto grant = [&](int seed, const QString& text) {
        if (const auto a = db.accountByPhone(seedPhone(seed))) {
            state.grants.insert(Json{{"userId", a->id},
                                     {"appCode", kResearchAppCode},
                                     {"permission", text},
                                     {"createTime", now},
                                     {"updateTime", now}});
        }
    };
    grant(1, QString());
    grant(2,
          QStringLiteral(R"([{"isModule":true,"text":"旧版报表","code":"legacy","funType":0,)"
                         R"("description":null,"children":[],"checked":true},)"
                         R"({"isModule":true,"text":"科研项目","code":"project","funType":0,)"
                         R"("description":null,"children":[{"isModule":false,"text":"新建项目",)"
                         R"("code":"project.create","funType":1,"description":null,"children":[],)"
                         R"("checked":true}],"checked":false}])"));
}

}  // namespace

void registerAdminEndpoints(DevServer& server) {
    DevDatabase& db = server.database();
    const DevSettings& settings = server.settings();
    seedAccounts(db);
    auto state = std::make_shared<AdminState>(db);
    seedGrants(*state, db);

    server.addEndpoint("/workbench/queryAllUserPage", [&db, &settings](const DevRequest& r) {
        requireAdmin(db, r);
        const QString keyword = bodyString(r, "keyword");
        if (bodyString(r, "merchant") != settings.demoTenantCode) {
            throw EnvelopeError(406, QStringLiteral("机构不存在"));
        }
        bodyInt(r, "userType");
        const bool ascending = bodyString(r, "order") == QLatin1String("ASC");
        const std::string sort = bodyString(r, "sort").toStdString();
        const qint64 current = bodyInt(r, "current");
        const qint64 size = bodyInt(r, "size");
        QList<qint64> types;
        for (const Json& t : bodyValue(r, "userTypes")) types.append(t.get<qint64>());
        QList<Json> rows;
        for (const DevAccount& a : db.accountsOfTenant(db.demoTenantId())) {
            // 0 stands for the administrators, 100 for every other account type.
            const bool listed = types.contains(a.type) ||
                                (types.contains(0) && isAdministrator(a.type)) ||
                                (types.contains(100) && !isAdministrator(a.type));
            if (!listed) continue;
            if (!keyword.isEmpty() && !a.nickname.contains(keyword) && !a.phone.contains(keyword)) {
                continue;
            }
            rows.append(listedAccount(a, settings));
        }
        std::stable_sort(rows.begin(), rows.end(), [&](const Json& x, const Json& y) {
            const Json& a = x.value(sort, Json(0));
            const Json& b = y.value(sort, Json(0));
            return ascending ? a < b : b < a;
        });
        Json result = Json::array();
        for (qint64 i = (current - 1) * size; i >= 0 && i < rows.size() && i < current * size;
             ++i) {
            result.push_back(rows[i]);
        }
        return ok(
            Json{{"result", result},
                 {"page", Json{{"current", current}, {"size", size}, {"total", rows.size()}}}});
    });

    server.addEndpoint("/user/queryExpertInfo/{id}", [&db, &settings](const DevRequest& r) {
        requireAdmin(db, r);
        const auto account = db.accountById(r.pathId.toLongLong());
        if (!account) throw EnvelopeError(406, QStringLiteral("账号不存在"));
        return ok(listedAccount(*account, settings));
    });

    server.addEndpoint("/workbench/queryUserAppPermissions", [&db, state](const DevRequest& r) {
        requireAdmin(db, r);
        const qint64 userId = bodyInt(r, "id");
        const QString appCode = bodyString(r, "appCode");
        const auto account = db.accountById(userId);
        if (!account) throw EnvelopeError(406, QStringLiteral("账号不存在"));
        if (account->phone == seedPhone(3)) return ok(Json::array());
        QMutexLocker lock(&state->mutex);
        const auto grant = storedGrant(*state, userId, appCode);
        return ok(grant ? *grant : Json(nullptr));
    });

    server.addEndpoint("/workbench/queryAppPermission/{path}", [&db](const DevRequest& r) {
        requireAdmin(db, r);
        if (r.pathSegments.size() != 2) throw EnvelopeError(400, QStringLiteral("参数错误: 路径"));
        return ok(modulesFor(r.pathSegments[0], r.pathSegments[1].toLongLong()));
    });

    server.addEndpoint(
        "/workbench/queryAppPermissions/{path}", [&db, &settings](const DevRequest& r) {
            requireAdmin(db, r);
            if (r.pathSegments.size() != 2 || r.pathSegments[0] != settings.demoTenantCode) {
                throw EnvelopeError(406, QStringLiteral("机构不存在"));
            }
            const qint64 userType = r.pathSegments[1].toLongLong();
            Json apps = Json::object();
            apps[kResearchAppCode.toStdString()] = modulesFor(kResearchAppCode, userType);
            apps[kClinicalAppCode.toStdString()] = modulesFor(kClinicalAppCode, userType);
            return ok(apps);
        });

    server.addEndpoint("/workbench/updateUserPermission", [&db, state](const DevRequest& r) {
        requireAdmin(db, r);
        const qint64 userId = bodyInt(r, "userId");
        const QString appCode = bodyString(r, "appCode");
        const QString permission = bodyString(r, "permission");
        const auto account = db.accountById(userId);
        if (!account) throw EnvelopeError(406, QStringLiteral("账号不存在"));
        if (account->phone == seedPhone(4)) throw EnvelopeError(500, QStringLiteral("保存失败"));
        QMutexLocker lock(&state->mutex);
        Json grant =
            storedGrant(*state, userId, appCode)
                .value_or(Json{{"userId", userId}, {"appCode", appCode}, {"createTime", nowMs()}});
        grant["permission"] = permission;
        grant["updateTime"] = nowMs();
        if (grant.contains("id")) {
            state->grants.update(grant);
        } else {
            grant = state->grants.insert(grant);
        }
        return ok(grant);
    });

    server.addEndpoint("/workbench/importUser", [&db](const DevRequest& r) {
        const DevAccount self = requireAdmin(db, r);
        const QString phone = bodyString(r, "phone");
        const QString password = bodyString(r, "pwd");
        const QString nickName = bodyString(r, "nickName");
        const Json& age = bodyValue(r, "age");
        if (!age.is_null() && !age.is_number_integer()) throw EnvelopeError(400, "参数错误: age");
        bodyInt(r, "gender");
        bodyString(r, "workUnit");
        const qint64 userType = bodyInt(r, "userType");
        if (bodyString(r, "channel") != QLatin1String("default")) {
            throw EnvelopeError(400, QStringLiteral("参数错误: channel"));
        }
        bodyString(r, "unionId");
        if (userType == kTypeSuperAdministrator && self.type != kTypeSuperAdministrator) {
            throw EnvelopeError(406, QStringLiteral("无权创建超级管理员"));
        }
        if (db.accountByPhone(phone)) {
            return ok(Json{{"importStatus", 0}, {"userId", nullptr}, {"msg", "手机号已存在"}});
        }
        const qint64 id = db.addAccount(phone, password, kStatusAdmitted, int(userType), nickName);
        return ok(Json{{"importStatus", 1}, {"userId", id}, {"msg", "导入成功"}});
    });
}

}  // namespace devserver
