#include "devserver/endpoints/schedule_endpoints.h"

#include <QDateTime>
#include <algorithm>
#include <iterator>

#include "devserver/dev_server.h"
#include "devserver/endpoints/json_record_store.h"
#include "devserver/endpoints/project_directory.h"
#include "devserver/endpoints/request_body.h"

namespace devserver {

namespace {

constexpr qint64 kScheduleHourMs = 60 * 60 * 1000;
constexpr qint64 kScheduleDayMs = 24 * kScheduleHourMs;
constexpr qint64 kFailingTestRun = 3;
constexpr qint64 kParentPlan = 8;

struct Plans {
    QList<Json> all;
    qint64 nextId = 100;

    Json* find(qint64 id) {
        for (Json& p : all) {
            if (p["id"] == id) return &p;
        }
        return nullptr;
    }
};

Json plan(qint64 id, qint64 nodeId, qint64 status, const char* ruleConfig, qint64 now) {
    Json p = Json::object();
    p["id"] = id;
    p["userId"] = 1;
    p["projectId"] = 1;
    p["groupId"] = 7;
    p["jsonId"] = 101;
    p["flowType"] = 7;
    p["nodeId"] = nodeId;
    p["ruleConfig"] = ruleConfig;
    p["type"] = 1;
    p["productLine"] = 1;
    p["status"] = status;
    p["timeType"] = 1;
    p["executeType"] = 1;
    p["activeStartTime"] = 9 * kScheduleHourMs;
    p["activeEndTime"] = 12 * kScheduleHourMs;
    p["intervalTime"] = 60 * 60000;
    p["planStartDay"] = 0;
    p["planEndDay"] = 0;
    p["total"] = 3;
    p["startTime"] = now - kScheduleDayMs;
    p["endTime"] = now + 30 * kScheduleDayMs;
    p["pushEnable"] = 1;
    p["resetTime"] = now - 6 * kScheduleHourMs;
    p["createTime"] = now - 2 * kScheduleDayMs;
    p["updateTime"] = now - kScheduleDayMs;
    p["resetIntervalTime"] = 1;
    p["resetIntervalUnit"] = 1;
    p["parentId"] = -1;
    p["navType"] = 11;
    return p;
}

Plans seededPlans(qint64 owner) {
    const qint64 now = nowMs();
    const char* rule =
        R"({"timeType":1,"executeType":1,"aliveTime":1800000,"total":3,"staticTimes":[]})";
    Plans plans;
    plans.all = {plan(1, 201, 0, rule, now),       plan(2, 202, 1, "", now),
                 plan(3, 203, 2, "not json", now), plan(4, 204, 3, rule, now),
                 plan(5, 205, 4, rule, now),       plan(6, 206, 7, rule, now),
                 plan(7, 207, -1, rule, now),      plan(kParentPlan, 208, 1, rule, now)};
    for (Json& p : plans.all) p["userId"] = owner;
    plans.find(4)->operator[]("intervalTime") = 2 * 60000;  // the two-minute legacy plan
    Json& daily = *plans.find(5);
    daily["executeType"] = 2;
    daily["resetIntervalTime"] = kScheduleDayMs;
    daily["resetIntervalUnit"] = 0;
    Json& fixed = *plans.find(6);
    fixed["timeType"] = 2;
    fixed["ruleConfig"] =
        R"({"timeType":2,"executeType":1,"aliveTime":0,"total":2,"staticTimes":[0,32400000]})";
    plans.find(7)->operator[]("valid") = false;
    Json& parent = *plans.find(kParentPlan);
    parent["type"] = 3;
    parent["executeType"] = 2;
    parent["planStartDay"] = 1;
    parent["planEndDay"] = 28;
    for (qint64 i = 0; i < 14; ++i) {
        Json child = plan(20 + i, 208, i % 2, rule, now);
        child["userId"] = owner;
        child["type"] = 3;
        child["parentId"] = kParentPlan;
        if (i % 3 != 0) {
            child["userSubject"] = Json{{"id", 5 + i % 3},
                                        {"name", "被试" + std::to_string(i + 1)},
                                        {"gender", i % 2},
                                        {"age", 30 + i},
                                        {"groupId", 7},
                                        {"status", 1},
                                        {"baseTime", now - (i + 1) * kScheduleDayMs},
                                        {"createTime", now - 20 * kScheduleDayMs},
                                        {"updateTime", now - kScheduleDayMs}};
        }
        plans.all.append(child);
    }
    return plans;
}

Json testRunLogs() {
    Json logs = Json::array();
    const QDate today = QDate::currentDate();
    for (int day = 0; day < 3; ++day) {
        const std::string date =
            today.addDays(day).toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        for (int slot = 0; slot < 2; ++slot) {
            logs.push_back(
                Json{{"anotherDay", slot == 0},
                     {"dateLog", date + (slot == 0 ? " 09:30" : " 11:10")},
                     {"logs", Json::array({"**已下发** 广泛性焦虑量表 GAD-7",
                                           "说明见 [随访手册](https://example.invalid/manual)",
                                           "![示意图](https://example.invalid/plan.png)"})}});
        }
    }
    return logs;
}

qint64 pathInt(const DevRequest& r, const QString& text) {
    bool isNumber = false;
    const qint64 value = text.toLongLong(&isNumber);
    if (!isNumber) throw EnvelopeError(400, QStringLiteral("参数错误: ") + r.path);
    return value;
}

constexpr const char* kTextNumberKeys[] = {"resetIntervalTime", "planStartDay", "planEndDay"};

bool isTextNumberKey(const std::string& key) {
    return std::find(std::begin(kTextNumberKeys), std::end(kTextNumberKeys), key) !=
           std::end(kTextNumberKeys);
}

// The three fields the editors send as texts, read as the integers the plan keeps; an empty
// text is a field left empty and sets nothing. Read whole before anything is written, so that a
// refused write leaves the plan as it was.
Json readTextNumbers(const Json& body) {
    Json out = Json::object();
    for (const char* key : kTextNumberKeys) {
        if (!body.contains(key)) continue;
        const Json& v = body[key];
        if (v.is_string()) {
            const QString text = QString::fromStdString(v.get<std::string>()).trimmed();
            if (text.isEmpty()) continue;
            bool isNumber = false;
            const qint64 n = text.toLongLong(&isNumber);
            if (!isNumber) throw EnvelopeError(400, QStringLiteral("参数错误: ") + key);
            out[key] = n;
        } else if (v.is_number_integer()) {
            out[key] = v;
        } else {
            throw EnvelopeError(400, QStringLiteral("参数错误: ") + key);
        }
    }
    return out;
}

// A plan write's plan: the "taskConfig" object of {"taskConfig", "pushConfig", …}, read as the
// request's body.
DevRequest planWrite(const DevRequest& r) {
    DevRequest plan = r;
    plan.body = bodyValue(r, "taskConfig");
    const Json& push = bodyValue(r, "pushConfig");
    if (!plan.body.is_object() || !(push.is_null() || push.is_object())) {
        throw EnvelopeError(400, QStringLiteral("参数错误: taskConfig"));
    }
    return plan;
}

}  // namespace

void registerScheduleEndpoints(DevServer& server, std::shared_ptr<ProjectDirectory> directory) {
    DevDatabase& db = server.database();
    auto plans = std::make_shared<Plans>(seededPlans(db.demoAccountId()));
    auto dir = std::move(directory);
    // The plan the caller may work on; any other id answers 406.
    const auto workablePlan = [&db, dir, plans](const DevRequest& r, qint64 id) -> Json& {
        Json* p = plans->find(id);
        if (!p || !dir->mayWork(db, *r.accountId, (*p)["projectId"].get<qint64>())) {
            throw EnvelopeError(406, QStringLiteral("计划不存在"));
        }
        return *p;
    };

    server.addEndpoint("/workbench/queryTaskSchedulePage", [&db, dir, plans](const DevRequest& r) {
        const qint64 groupId = bodyInt(r, "groupId");
        const qint64 parentId = bodyInt(r, "parentId");
        const qint64 navType = bodyInt(r, "navType");
        bodyInt(r, "productLine");
        dir->workableGroup(db, *r.accountId, groupId);
        QList<Json> rows;
        for (const Json& p : plans->all) {
            if (p["groupId"] == groupId && p["parentId"] == parentId && p["navType"] == navType) {
                rows.append(p);
            }
        }
        const qint64 size = std::max<qint64>(1, bodyInt(r, "size"));
        const qint64 current = std::max<qint64>(1, bodyInt(r, "current"));
        Json items = Json::array();
        for (qint64 i = (current - 1) * size; i < rows.size() && i < current * size; ++i) {
            items.push_back(rows[i]);
        }
        return ok(
            Json{{"result", items},
                 {"page", Json{{"size", size}, {"total", rows.size()}, {"current", current}}}});
    });

    server.addEndpoint("/workbench/queryTaskSchedule", [&db, dir, plans](const DevRequest& r) {
        bodyInt(r, "productLine");
        const qint64 groupId = bodyInt(r, "groupId");
        const qint64 jsonId = bodyInt(r, "jsonId");
        const qint64 nodeId = bodyInt(r, "nodeId");
        dir->workableGroup(db, *r.accountId, groupId);
        Json found = nullptr;
        for (const Json& p : plans->all) {
            if (p["groupId"] == groupId && p["jsonId"] == jsonId && p["nodeId"] == nodeId &&
                p["parentId"] == -1) {
                found = p;
            }
        }
        return ok(Json{{"taskConfig", found}, {"pushConfig", nullptr}});
    });

    server.addEndpoint("/workbench/getTaskSchedule/{path}", [workablePlan](const DevRequest& r) {
        if (r.pathSegments.size() != 2 || r.pathSegments[0] != QLatin1String("1")) {
            throw EnvelopeError(400, QStringLiteral("参数错误"));
        }
        if (!r.body.is_object()) throw EnvelopeError(400, QStringLiteral("参数错误: body"));
        return ok(workablePlan(r, pathInt(r, r.pathSegments[1])));
    });

    server.addEndpoint("/workbench/taskScheduleCreate", [&db, dir, plans](const DevRequest& write) {
        const DevRequest r = planWrite(write);
        const Json& group = dir->workableGroup(db, *r.accountId, bodyInt(r, "groupId"));
        const Json numbers = readTextNumbers(r.body);
        bodyString(r, "ruleConfig");
        Json p = plan(plans->nextId++, bodyInt(r, "nodeId"), 0, "", nowMs());
        for (const auto& [key, value] : r.body.items()) {
            if (key != "id" && key != "status" && key != "userId" && !isTextNumberKey(key)) {
                p[key] = value;
            }
        }
        p.update(numbers);
        p["userId"] = *r.accountId;
        p["projectId"] = group["projectId"];
        p["parentId"] = -1;
        p["navType"] = 11;
        plans->all.append(p);
        return ok(write.body);
    });

    server.addEndpoint("/workbench/taskScheduleUpdate", [workablePlan](const DevRequest& write) {
        const DevRequest r = planWrite(write);
        Json& p = workablePlan(r, bodyInt(r, "id"));
        const Json numbers = readTextNumbers(r.body);
        for (const auto& [key, value] : r.body.items()) {
            if (key != "id" && key != "status" && key != "userId" && key != "projectId" &&
                !isTextNumberKey(key)) {
                p[key] = value;
            }
        }
        p.update(numbers);
        p["updateTime"] = nowMs();
        return ok(write.body);
    });

    server.addEndpoint(
        "/workbench/taskScheduleStatusChange/{id}", [workablePlan](const DevRequest& r) {
            Json& p = workablePlan(r, pathInt(r, r.pathId));
            const qint64 to = bodyInt(r, "status");
            const qint64 from = p["status"].get<qint64>();
            const bool allowed = (to == 1 && from == 0) || (to == 0 && from >= 1 && from <= 3);
            if (!allowed) throw EnvelopeError(400, QStringLiteral("当前状态不能变更"));
            p["status"] = to;
            return ok(1);
        });

    // A navigation entry to every member of a group: only for those who work on its project.
    server.addEndpoint("/workbench/distributeUserGroupTask", [&db, dir](const DevRequest& r) {
        for (const char* key : {"jsonId", "flowType", "parentId", "nodeId", "taskExecuteType",
                                "aliveTime", "pushWithMsg"}) {
            bodyInt(r, key);
        }
        if (bodyInt(r, "productLine") != 1 || bodyInt(r, "taskCanRepeat") != 1) {
            throw EnvelopeError(400, QStringLiteral("参数错误"));
        }
        dir->workableGroup(db, *r.accountId, bodyInt(r, "groupId"));
        return ok("3");
    });

    server.addEndpoint("/workbench/runTaskScheduleTest/{id}", [workablePlan](const DevRequest& r) {
        const qint64 id = pathInt(r, r.pathId);
        workablePlan(r, id);
        if (!r.body.is_object()) throw EnvelopeError(400, QStringLiteral("参数错误: body"));
        if (id == kFailingTestRun) throw EnvelopeError(500, QStringLiteral("试运行失败"));
        return ok(testRunLogs());
    });
}

}  // namespace devserver
