#include "devserver/endpoints/project_endpoints.h"

#include <algorithm>
#include <memory>

#include "devserver/dev_server.h"
#include "devserver/endpoints/account_json.h"
#include "devserver/endpoints/biosignal_report_fixtures.h"
#include "devserver/endpoints/json_record_store.h"
#include "devserver/endpoints/project_directory.h"
#include "devserver/endpoints/request_body.h"
#include "devserver/endpoints/research_endpoints.h"
#include "devserver/endpoints/review_fixtures.h"
#include "devserver/endpoints/schedule_endpoints.h"
#include "devserver/endpoints/subject_endpoints.h"
#include "devserver/endpoints/subject_workspace_seed.h"
#include "devserver/endpoints/user_endpoints.h"

namespace devserver {

namespace {

qint64 segmentInt(const DevRequest& r, const QString& text) {
    bool isNumber = false;
    const qint64 value = text.toLongLong(&isNumber);
    if (!isNumber) throw EnvelopeError(400, QStringLiteral("参数错误: ") + r.path);
    return value;
}

// A body the client sends as its own JSON text: any object.
const Json& objectBody(const DevRequest& r) {
    if (!r.body.is_object()) throw EnvelopeError(400, QStringLiteral("参数错误: body"));
    return r.body;
}

Json entry(qint64 fixedNodeId, std::optional<qint64> jsonId, const char* text, qint64 tableType,
           const QString& img) {
    Json e = Json::object();
    e["nodeId"] = fixedNodeId;
    e["fixedNodeId"] = fixedNodeId;
    e["nodeType"] = 2;
    if (jsonId) e["jsonId"] = *jsonId;
    e["tableType"] = tableType;
    e["text"] = text;
    e["img"] = img.toStdString();
    e["contentType"] = 5;
    e["minutes"] = "5";
    e["navType"] = 11;
    e["modeType"] = 1;
    e["stars"] = 0;
    return e;
}

Json category(qint64 nodeId, const char* text, Json list) {
    return Json{{"nodeId", nodeId},          {"text", text},
                {"index", nodeId},           {"nodeType", 1},
                {"showList", Json::array()}, {"list", std::move(list)},
                {"options", Json::array()}};
}

// Navigation 101: three categories, the last without entries; one entry has no JSON id.
Json navigation101(const QString& siteUrl) {
    const QString img = siteUrl + QStringLiteral("/img/demo.png");
    return Json::array(
        {category(201, "每日量表",
                  Json::array({entry(301, 401, "广泛性焦虑量表 GAD-7", 7, img),
                               entry(302, 402, "抑郁自评量表 PHQ-9", 7, img)})),
         category(202, "随访任务", Json::array({entry(303, std::nullopt, "随访说明", 3, img)})),
         category(203, "暂无内容", Json::array())});
}

// Navigation 102, the examiner tree of group 7: a questionnaire the demo subject answered and
// a breathing entry.
Json navigation102(const QString& siteUrl) {
    const QString img = siteUrl + QStringLiteral("/img/demo.png");
    Json breathing = entry(312, 502, "呼吸放松训练", 4, img);
    breathing["contentType"] = 10;
    return Json::array(
        {category(204, "主试评估",
                  Json::array({entry(311, 301, "焦虑自评量表", 10, img), std::move(breathing)}))});
}

// Navigation 103, the export demo groups' subject tree: two of the tenant's questionnaires and
// two of its forms.
Json navigation103(const QString& siteUrl) {
    const QString img = siteUrl + QStringLiteral("/img/demo.png");
    return Json::array({category(
        205, "演示量表",
        Json::array({entry(321, 701, "问卷类型 1", 10, img), entry(322, 702, "问卷类型 2", 10, img),
                     entry(323, 801, "表单类型 1", 7, img),
                     entry(324, 803, "表单类型 3", 7, img)}))});
}

Json researchNavigation(qint64 navId, const QString& siteUrl) {
    if (navId == 101) return navigation101(siteUrl);
    if (navId == 102) return navigation102(siteUrl);
    if (navId == 103) return navigation103(siteUrl);
    if (navId == kEveryFlowTypeNavId) return everyFlowTypeNavigation(siteUrl);
    return Json::array();
}

void requireResearchKeys(DevDatabase& db, const DevSettings& settings, qint64 accountId) {
    const auto account = db.accountById(accountId);
    if (!account || !holdsResearchKeys(*account, settings)) {
        throw EnvelopeError(406, QStringLiteral("没有权限"));
    }
}

// Memberships change only by the project's owner or an administrator, not by a member.
void requireOwnerOrAdmin(DevDatabase& db, const Json& project, qint64 accountId) {
    if (project["userId"] == accountId) return;
    const auto account = db.accountById(accountId);
    if (!account || !isAdministrator(account->type)) {
        throw EnvelopeError(406, QStringLiteral("没有权限"));
    }
}

// A group as the server keeps it: tag lists are stored comma-joined, so a tag holding ","
// comes back as two.
Json storedGroup(Json g) {
    for (const char* key : {"subjectTags", "researchTags"}) {
        if (!g.contains(key) || !g[key].is_array()) continue;
        std::string joined;
        for (const Json& tag : g[key]) {
            if (!joined.empty()) joined += ',';
            joined += tag.is_string() ? tag.get<std::string>() : tag.dump();
        }
        g[key] = joined;
    }
    return g;
}

// Five task entries of the first group, of each kind.
QList<Json> seededTaskBoards(qint64 groupId) {
    static const char* const kNames[] = {"睡眠评分", "情绪访谈", "每日量表", "随访评分",
                                         "入组访谈"};
    static const qint64 kTypes[] = {1, 2, 3, 1, 2};
    const qint64 now = nowMs();
    QList<Json> out;
    for (int i = 0; i < 5; ++i) {
        out.append(Json{{"id", 900 + i},
                        {"groupId", groupId},
                        {"name", kNames[i]},
                        {"description", i == 0 ? Json(nullptr) : Json("任务说明")},
                        {"empi", ""},
                        {"code", "T" + std::to_string(i + 1)},
                        {"serialNumber", std::to_string(i + 1)},
                        {"tableId", 400 + i},
                        {"tableType", 7},
                        {"type", kTypes[i]},
                        {"status", 1},
                        {"sort", i},
                        {"createTime", now - (5 - i) * 3'600'000},
                        {"updateTime", now}});
    }
    return out;
}

}  // namespace

std::optional<Json> navigationEntry(qint64 navId, qint64 nodeId, const QString& siteUrl) {
    for (const Json& category : researchNavigation(navId, siteUrl)) {
        for (const Json& e : category["list"]) {
            if (e["nodeId"] == nodeId) return e;
        }
    }
    return std::nullopt;
}

void registerProjectEndpoints(DevServer& server) {
    DevDatabase& db = server.database();
    const DevSettings& settings = server.settings();
    const auto clinic = db.accountByPhone(settings.clinicPhone);
    auto dir =
        std::make_shared<ProjectDirectory>(seededProjectDirectory(db, clinic ? clinic->id : -1));

    server.addEndpoint("/workbench/queryResearchProjectList/{id}", [&db, dir](const DevRequest& r) {
        Json out = Json::array();
        for (const Json& p : dir->listedProjects(db, *r.accountId, segmentInt(r, r.pathId))) {
            out.push_back(p);
        }
        return ok(out);
    });
    registerResearchStatistic(server, dir);

    // One source for a project's groups: the directory's, which the subject pages list too.
    const qint64 demo = db.demoAccountId();
    server.addEndpoint("/workbench/queryResearchGroups/{id}",
                       [&db, dir, demo](const DevRequest& r) {
                           const qint64 projectId = r.pathId.toLongLong();
                           if (*r.accountId != demo) {
                               throw EnvelopeError(406, QStringLiteral("项目不存在"));
                           }
                           if (dir->project(projectId)) {
                               dir->workableProject(db, *r.accountId, projectId);
                               Json groups = Json::array();
                               for (const Json& g : dir->groups) {
                                   if (g["projectId"] == projectId) groups.push_back(g);
                               }
                               return ok(groups);
                           }
                           const std::optional<Json> demoGroups = exportDemoGroups(projectId, demo);
                           if (!demoGroups) {
                               throw EnvelopeError(406, QStringLiteral("项目不存在"));
                           }
                           return ok(*demoGroups);
                       });

    server.addEndpoint("/workbench/queryResearchProjectDetail", [&db, dir](const DevRequest& r) {
        Json detail = dir->workableProject(db, *r.accountId, bodyInt(r, "projectId"));
        Json groups = Json::array();
        for (const Json& g : dir->groups) {
            if (g["projectId"] == detail["id"]) groups.push_back(g);
        }
        detail["researchGroup"] = groups;
        return ok(detail);
    });

    server.addEndpoint("/workbench/createResearchProject",
                       [&db, &settings, dir](const DevRequest& r) {
                           requireResearchKeys(db, settings, *r.accountId);
                           Json p = objectBody(r);
                           bodyString(r, "name");
                           bodyInt(r, "startTime");
                           bodyInt(r, "endTime");
                           p["id"] = dir->nextId++;
                           p["userId"] = *r.accountId;
                           p["status"] = 1;
                           p["createTime"] = nowMs();
                           dir->projects.append(p);
                           return ok(p["id"]);
                       });

    server.addEndpoint("/workbench/updateResearchProject",
                       [&db, &settings, dir](const DevRequest& r) {
                           requireResearchKeys(db, settings, *r.accountId);
                           Json& p = dir->workableProject(db, *r.accountId, bodyInt(r, "id"));
                           for (const auto& [key, value] : objectBody(r).items()) {
                               if (key != "userId") p[key] = value;
                           }
                           return ok(1);
                       });

    server.addEndpoint("/workbench/queryResearchMembers/{id}", [&db, dir](const DevRequest& r) {
        const qint64 projectId = segmentInt(r, r.pathId);
        dir->workableProject(db, *r.accountId, projectId);
        Json out = Json::array();
        for (const Json& m : dir->members) {
            if (m["projectId"] == projectId) out.push_back(m);
        }
        return ok(out);
    });

    server.addEndpoint("/workbench/addResearchMember/{path}", [&db, dir](const DevRequest& r) {
        if (r.pathSegments.size() != 2) throw EnvelopeError(400, QStringLiteral("参数错误"));
        const qint64 projectId = segmentInt(r, r.pathSegments[0]);
        const qint64 userId = segmentInt(r, r.pathSegments[1]);
        requireOwnerOrAdmin(db, dir->workableProject(db, *r.accountId, projectId), *r.accountId);
        const auto caller = db.accountById(*r.accountId);
        const auto account = db.accountById(userId);
        if (!account || !caller || account->tenantId != caller->tenantId) {
            throw EnvelopeError(406, QStringLiteral("用户不存在"));
        }
        for (const Json& m : dir->members) {
            if (m["projectId"] == projectId && m["userId"] == userId) {
                throw EnvelopeError(406, QStringLiteral("成员已存在"));
            }
        }
        Json m{{"id", dir->nextId++},
               {"userId", userId},
               {"projectId", projectId},
               {"userName", account->nickname.toStdString()},
               {"phone", account->phone.toStdString()},
               {"createTime", nowMs()}};
        dir->members.append(m);
        return ok(m);
    });

    server.addEndpoint("/workbench/deleteResearchMember/{id}", [&db, dir](const DevRequest& r) {
        const qint64 id = segmentInt(r, r.pathId);
        for (qsizetype i = 0; i < dir->members.size(); ++i) {
            const Json& m = dir->members[i];
            if (m["id"] != id) continue;
            requireOwnerOrAdmin(
                db, dir->workableProject(db, *r.accountId, m["projectId"].get<qint64>()),
                *r.accountId);
            dir->members.removeAt(i);
            return ok(1);
        }
        throw EnvelopeError(406, QStringLiteral("成员不存在"));
    });

    server.addEndpoint("/workbench/queryResearchTaskGroup", [&db, dir](const DevRequest& r) {
        bodyBool(r, "scoringTask");
        bodyBool(r, "dialogTask");
        const qint64 status = bodyInt(r, "status");
        Json out = Json::array();
        for (const Json& g : dir->groups) {
            if (status >= 0 && g["status"] != status) continue;
            if (!dir->mayWorkOnGroup(db, *r.accountId, g)) continue;
            out.push_back(g);
        }
        return ok(out);
    });

    server.addEndpoint(
        "/workbench/createResearchGroup", [&db, &settings, dir](const DevRequest& r) {
            requireResearchKeys(db, settings, *r.accountId);
            Json g = storedGroup(objectBody(r));
            // A task group of the groups page belongs to no project.
            if (g.contains("projectId")) {
                dir->workableProject(db, *r.accountId, bodyInt(r, "projectId"));
            } else {
                g["projectId"] = -1;
            }
            g["id"] = dir->nextId++;
            g["userId"] = *r.accountId;
            for (const char* key : {"scope", "type", "status", "subjectNavId", "researchNavId"}) {
                if (!g.contains(key)) g[key] = 0;
            }
            if (!g.contains("selected")) g["selected"] = false;
            g["createTime"] = nowMs();
            dir->groups.append(g);
            return ok(g);
        });

    server.addEndpoint("/workbench/updateResearchGroup",
                       [&db, &settings, dir](const DevRequest& r) {
                           requireResearchKeys(db, settings, *r.accountId);
                           Json& g = dir->workableGroup(db, *r.accountId, bodyInt(r, "id"));
                           const Json changes = storedGroup(objectBody(r));
                           for (const auto& [key, value] : changes.items()) {
                               if (key != "userId" && key != "projectId") g[key] = value;
                           }
                           g["updateTime"] = nowMs();
                           return ok(g);
                       });

    server.addEndpoint("/workbench/changeGroupName", [&db, dir](const DevRequest& r) {
        Json& g = dir->workableGroup(db, *r.accountId, bodyInt(r, "id"));
        g["name"] = bodyString(r, "content").toStdString();
        return ok(g);
    });

    server.addEndpoint("/workbench/changeTaskGroupStatus", [&db, dir](const DevRequest& r) {
        Json& g = dir->workableGroup(db, *r.accountId, bodyInt(r, "id"));
        const qint64 status = bodyInt(r, "status");
        if (status != 0 && status != 1)
            throw EnvelopeError(400, QStringLiteral("参数错误: status"));
        g["status"] = status;
        return ok(g);
    });

    server.addEndpoint("/workbench/changeTaskGroupDefault", [&db, dir](const DevRequest& r) {
        Json& chosen = dir->workableGroup(db, *r.accountId, bodyInt(r, "id"));
        for (Json& g : dir->groups) {
            if (g["projectId"] == chosen["projectId"]) g["selected"] = false;
        }
        chosen["selected"] = true;
        return ok(chosen);
    });

    // A group's entries: the task group's own, then the clinical review's tasks made on the
    // group's admissions, which live in the review's record store.
    auto boards = std::make_shared<QList<Json>>(seededTaskBoards(7));
    auto reviewBoards = std::make_shared<JsonRecordStore>(db, QStringLiteral("review_task_board"));
    const auto projectGroup = [dir](qint64 groupId) {
        return std::any_of(dir->groups.begin(), dir->groups.end(),
                           [groupId](const Json& g) { return g["id"] == groupId; });
    };
    server.addEndpoint("/workbench/queryGroupTaskBoard",
                       [&db, dir, boards, reviewBoards, projectGroup](const DevRequest& r) {
                           const qint64 groupId = bodyInt(r, "groupId");
                           if (projectGroup(groupId)) dir->workableGroup(db, *r.accountId, groupId);
                           Json out = Json::array();
                           for (const Json& b : *boards) {
                               if (b["groupId"] == groupId) out.push_back(b);
                           }
                           for (const Json& b : reviewBoards->all()) {
                               if (b["groupId"] == groupId) out.push_back(b);
                           }
                           return ok(out);
                       });

    server.addEndpoint("/workbench/deleteTaskBoard", [&db, dir, boards,
                                                      reviewBoards](const DevRequest& r) {
        const qint64 id = bodyInt(r, "id");
        for (qsizetype i = 0; i < boards->size(); ++i) {
            if ((*boards)[i]["id"] != id) continue;
            dir->workableGroup(db, *r.accountId, (*boards)[i]["groupId"].get<qint64>());
            boards->removeAt(i);
            return ok(1);
        }
        const auto board = reviewBoards->find(id);
        if (!board) throw EnvelopeError(406, QStringLiteral("任务不存在"));
        review::requirePatientOwner(r, QString::fromStdString((*board)["empi"].get<std::string>()));
        reviewBoards->remove((*board)["id"].get<qint64>());
        return ok(1);
    });

    server.addEndpoint("/workbench/queryResearchSchedule/{id}", [&server](const DevRequest& r) {
        const qint64 navId = segmentInt(r, r.pathId);
        if (bodyInt(r, "id") != navId) throw EnvelopeError(400, QStringLiteral("参数错误: id"));
        return ok(researchNavigation(navId, server.siteUrl()));
    });

    server.addEndpoint("/workbench/querySubjectDataSimple", [](const DevRequest& r) {
        for (const char* key : {"userId", "twinId", "groupId", "jsonId"}) bodyInt(r, key);
        return ok(Json{{"quizList", Json::array()}, {"summaryList", Json::array()}});
    });

    server.addEndpoint("/workbench/querySubjectDataDetail", [](const DevRequest& r) {
        for (const char* key : {"userId", "twinId", "groupId"}) bodyInt(r, key);
        const qint64 now = nowMs();
        const qint64 userId = bodyInt(r, "userId");
        // The result the details endpoint answers for, so that opening it shows its answers.
        Json quiz{{"id", kDemoQuizId},
                  {"jsonId", kDemoQuizJsonId},
                  {"userId", userId},
                  {"text", "广泛性焦虑量表 GAD-7"},
                  {"createTime", now}};
        Json report{{"id", 2},
                    {"userId", userId},
                    {"text", "随访报告"},
                    {"createTime", now - 86400000},
                    {"jsonId", 401},
                    {"flowType", 4}};
        Json reports = Json::array({report});
        for (Json& psy : biosignalReportFixtures(userId, bodyInt(r, "twinId"), now)) {
            reports.push_back(std::move(psy));
        }
        for (Json& day : subjectDayReports(userId, now)) reports.push_back(std::move(day));
        return ok(Json{{"quizList", Json::array({quiz})},
                       {"summaryList", subjectDaySummaries(userId, bodyInt(r, "twinId"),
                                                           bodyInt(r, "groupId"), now)},
                       {"reportList", reports}});
    });

    registerScheduleEndpoints(server, dir);
}

}  // namespace devserver
