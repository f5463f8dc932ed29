#include "devserver/endpoints/solution_endpoints.h"

#include <SQLiteCpp/Statement.h>

#include <QDateTime>

#include "devserver/dev_server.h"
#include "devserver/endpoints/account_json.h"
#include "devserver/endpoints/json_record_store.h"
#include "devserver/endpoints/project_directory.h"
#include "devserver/endpoints/request_body.h"
#include "framework/core/json/json.h"

namespace devserver {

namespace {

constexpr qint64 kSolutionProjectId = 1;
constexpr qint64 kSolutionGroupId = 7;
constexpr qint64 kSolutionHourMs = 3'600'000;
constexpr qint64 kMaxSolutionPageSize = 100;

QString isoAt(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
}

[[noreturn]] void refuse(const char* message) {
    throw EnvelopeError(406, QString::fromUtf8(message));
}

struct SolutionMember {
    qint64 id = 0;
    std::string name;
    std::string code;
    qint64 age = 0;
    qint64 gender = 0;
};

struct SolutionState {
    ProjectDirectory directory;
    QList<Json> solutions;
    QList<Json> versions;
    QList<Json> snapshots;
    QList<Json> bindings;
    QList<Json> sessions;
    QList<Json> quality;
    QList<Json> reports;
    Json longitudinal;
    DevDatabase* database = nullptr;
    std::optional<qint64> expertId;
    int nextId = 1;
};

QString nextSolutionId(SolutionState& state, const char* prefix) {
    return QStringLiteral("%1-%2")
        .arg(QLatin1String(prefix))
        .arg(state.nextId++, 4, 10, QLatin1Char('0'));
}

Json step(const char* stepId, const char* toolId, const char* name, const char* type, bool required,
          qint64 minutes) {
    return Json{{"stepId", stepId},
                {"toolId", toolId},
                {"name", name},
                {"type", type},
                {"required", required},
                {"estimatedMinutes", minutes},
                {"executionTarget", "tablet"}};
}

Json version(const QString& solutionId, const QString& number, Json steps, qint64 publishedAt) {
    Json v = Json::object();
    v["solutionVersionId"] = solutionId + QStringLiteral("@") + number;
    v["solutionId"] = solutionId;
    v["version"] = number;
    v["steps"] = std::move(steps);
    v["executionRules"] = Json{{"allowPause", true},
                               {"allowResume", true},
                               {"segmented", false},
                               {"requiresAllRequiredTools", true}};
    v["reportTemplateId"] = "rt-1";
    v["availableNormProfileIds"] = Json::array({"np-adult", "np-teen"});
    v["supportedTimepoints"] = Json::array({"T0", "T1", "T2"});
    v["deviceRequirements"] = Json{{"orientation", "landscape"},
                                   {"requiresAudio", true},
                                   {"allowedDeviceProfiles", Json::array({"tablet-10"})},
                                   {"minimumRefreshRate", 60}};
    v["releaseNote"] = "首个发布版本";
    v["publishedAt"] = isoAt(publishedAt);
    return v;
}

// 25 solutions over the three scenes and an unlisted one, every status, one published without
// a version and one with an empty version; their versions, some without optional parts.
void seedSolutions(SolutionState& state, qint64 now) {
    static const char* const kScenes[] = {"clinical", "research", "school", "lab"};
    static const char* const kTypes[] = {"questionnaire", "assessment", "training", "vr"};
    static const char* const kStatuses[] = {"published", "published", "offline", "unauthorized",
                                            "draft"};
    Json attention = Json::object();
    attention["solutionId"] = "sol-att";
    attention["solutionCode"] = "ATT-001";
    attention["name"] = "注意力评估方案";
    attention["description"] = "持续注意与反应抑制的综合评估";
    attention["scenes"] = Json::array({"research", "school"});
    attention["toolTypes"] = Json::array({"assessment", "questionnaire", "training"});
    attention["latestPublishedVersion"] = "1.2.0";
    attention["status"] = "published";
    attention["permissionScope"] = Json::array({"project"});
    attention["updatedAt"] = isoAt(now - kSolutionHourMs);
    state.solutions.append(attention);
    Json attentionVersion =
        version("sol-att", "1.2.0",
                Json::array({step("st-1", "rt-1", "反应时测验", "assessment", true, 30),
                             step("st-2", "q-1", "注意力问卷", "questionnaire", false, 0),
                             step("st-3", "tr-1", "专注训练", "training", true, 45)}),
                now - 24 * kSolutionHourMs);
    attentionVersion["supportedTimepoints"] = Json::array({"T0", "T1", "T2"});
    state.versions.append(attentionVersion);

    for (int i = 2; i <= 25; ++i) {
        const QString id = QStringLiteral("sol-%1").arg(i, 2, 10, QLatin1Char('0'));
        Json s = Json::object();
        s["solutionId"] = id;
        s["solutionCode"] = QStringLiteral("SOL-%1").arg(i, 3, 10, QLatin1Char('0'));
        s["name"] = QStringLiteral("数字方案 %1").arg(i);
        s["description"] = i % 3 == 0 ? Json(nullptr) : Json("用于演示的评估方案");
        s["scenes"] = Json::array({kScenes[i % 4]});
        s["toolTypes"] = i % 7 == 0 ? Json::array() : Json::array({kTypes[i % 4]});
        const char* status = kStatuses[i % 5];
        s["status"] = status;
        s["latestPublishedVersion"] = "1.0.0";
        if (i == 6) s.erase("latestPublishedVersion");
        if (i == 11) s["latestPublishedVersion"] = "";
        s["permissionScope"] = Json::array();
        s["updatedAt"] = isoAt(now - i * kSolutionHourMs);
        state.solutions.append(s);
        if (i == 6 || i == 11) continue;
        Json v = version(id, QStringLiteral("1.0.0"),
                         Json::array({step("st-1", "q-2", "情绪问卷", "questionnaire", true, 10)}),
                         now - i * 24 * kSolutionHourMs);
        if (i == 2) {
            v.erase("executionRules");
            v.erase("deviceRequirements");
        }
        if (i == 3) v["availableNormProfileIds"] = Json::array();
        if (i == 4) v["supportedTimepoints"] = Json::array();
        state.versions.append(v);
    }
}

Json toolExecution(const QString& sessionId, int index, const char* status) {
    return Json{{"executionId", sessionId + QStringLiteral("-t%1").arg(index)},
                {"sessionId", sessionId},
                {"stepId", QStringLiteral("st-%1").arg(index)},
                {"toolId", QStringLiteral("tool-%1").arg(index)},
                {"status", status},
                {"sourceRecordId", QStringLiteral("rec-%1").arg(index)},
                {"metricsAvailable", index % 2 == 0}};
}

// A group's members are its research subjects, as the subject page lists them.
QList<SolutionMember> groupMembers(DevDatabase& database, qint64 groupId) {
    SQLite::Statement q(database.db(),
                        "SELECT doc FROM research_subjects WHERE group_id = ? ORDER BY id");
    q.bind(1, static_cast<int64_t>(groupId));
    QList<SolutionMember> out;
    while (q.executeStep()) {
        const Json doc =
            framework::json::parse(QByteArray::fromStdString(q.getColumn(0).getString()));
        const Json& number = doc["subjectNum"];
        out.append({doc["id"].get<qint64>(), doc.value("name", std::string()),
                    number.is_string() ? number.get<std::string>() : std::string(),
                    doc.value("age", qint64(0)), doc.value("gender", qint64(0))});
    }
    return out;
}

// 30 sessions of the first group over two snapshots, with every session, tool, quality and
// report status and a timepoint "X1"; each member's first three hold T0, T1 and T2.
void seedSessions(SolutionState& state, qint64 now) {
    static const char* const kSession[] = {"pending", "in_progress", "interrupted", "completed",
                                           "cancelled"};
    static const char* const kTool[] = {"pending", "in_progress", "completed", "interrupted",
                                        "skipped", "failed",      "completed"};
    static const char* const kQuality[] = {
        "pending", "passed", "caution", "retest_recommended", "uninterpretable", "passed"};
    static const char* const kReport[] = {
        "pending_quality",    "draft",           "interpretable", "caution",
        "retest_recommended", "uninterpretable", "reviewed",      "interpretable"};
    static const char* const kTimepoints[] = {"T0", "T1", "T2"};
    const QList<SolutionMember> people = groupMembers(*state.database, kSolutionGroupId);
    for (const char* id : {"snap-seed-1", "snap-seed-2"}) {
        state.snapshots.append(Json{{"snapshotId", id},
                                    {"solutionId", "sol-att"},
                                    {"solutionVersionId", "sol-att@1.2.0"},
                                    {"version", "1.2.0"},
                                    {"projectId", kSolutionProjectId},
                                    {"groupId", kSolutionGroupId},
                                    {"timepoint", "T0"},
                                    {"normProfileIds", Json::array({"np-adult", "np-teen"})}});
    }
    for (int i = 0; i < 30; ++i) {
        const QString id = QStringLiteral("ses-%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        const SolutionMember& member = people[(i / 3) % people.size()];
        Json s = Json::object();
        s["sessionId"] = id;
        s["bindingId"] = i < 15 ? "bind-seed-1" : "bind-seed-2";
        s["snapshotId"] = i < 15 ? "snap-seed-1" : "snap-seed-2";
        s["projectId"] = kSolutionProjectId;
        s["groupId"] = kSolutionGroupId;
        s["memberId"] = member.id;
        s["memberName"] = member.name;
        s["memberCode"] = member.code;
        s["memberAge"] = member.age;
        s["memberGender"] = member.gender;
        s["groupName"] = "干预组";
        s["solutionId"] = "sol-att";
        s["solutionName"] = "注意力评估方案";
        s["solutionVersion"] = "1.2.0";
        s["timepoint"] = i == 29 ? "X1" : kTimepoints[i % 3];
        s["deviceProfile"] = "tablet-10";
        s["executionClient"] = "pad";
        s["status"] = kSession[i % 5];
        s["qualityStatus"] = kQuality[i % 6];
        s["reportStatus"] = kReport[i % 8];
        Json tools = Json::array();
        for (int t = 1; t <= 3; ++t) tools.push_back(toolExecution(id, t, kTool[(i + t) % 7]));
        s["toolExecutions"] = tools;
        s["startedAt"] = i % 5 == 0 ? Json(nullptr) : Json(now - (40 - i) * kSolutionHourMs);
        s["finishedAt"] = i % 5 == 3 ? Json(isoAt(now - (30 - i) * kSolutionHourMs)) : Json();
        s["dispatchedAt"] = isoAt(now - 48 * kSolutionHourMs);
        state.sessions.append(s);
    }
}

// Quality assessments of every status and severity over the first sessions.
void seedQuality(SolutionState& state, qint64 now) {
    static const char* const kStatus[] = {"pending", "passed", "caution", "retest_recommended",
                                          "uninterpretable"};
    static const char* const kSeverity[] = {"info", "warning", "blocking"};
    for (int i = 0; i < 10; ++i) {
        const Json& session = state.sessions[i];
        Json q = Json::object();
        q["qualityId"] = QStringLiteral("qc-%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        q["scope"] = i % 4 == 0 ? "tool" : "session";
        q["targetId"] = session["sessionId"];
        q["status"] = kStatus[i % 5];
        q["ruleVersion"] = "qc-2025.1";
        q["calculatedAt"] = isoAt(now - (10 - i) * kSolutionHourMs);
        Json issues = Json::array();
        if (i % 5 != 1) {
            // Blocking: a listed rule over its threshold; warning: under it; info: an unlisted
            // code with an empty message.
            const int kind = i % 3;
            issues.push_back(Json{{"ruleCode", kind == 2   ? "QC-ALL-TOOFAST-01"
                                               : kind == 1 ? "QC-ALL-VALIDRATE-01"
                                                           : "QC-LOCAL-CUSTOM-01"},
                                  {"severity", kSeverity[kind]},
                                  {"message", kind == 0 ? "" : "反应时过短的试次比例偏高"},
                                  {"observedValue", kind == 2 ? 18.25 : 12.34},
                                  {"threshold", 15}});
        }
        q["issues"] = issues;
        Json summary = i % 2 == 0 ? Json{{"validTrials", 96}, {"totalTrials", 120}}
                                  : Json{{"accuracy", 0.91}, {"meanRtMs", 412.5}};
        // Every device shape the detail reads.
        switch (i % 5) {
            case 0:
                summary["device"] = Json{{"name", "iPad Pro"}, {"version", "17.2"}};
                break;
            case 1:
                summary["device"] = "Surface Go";
                summary["toolId"] = "tool-cpt";
                break;
            case 2:
                summary["toolId"] = "tool-gng";
                break;
            case 3:
                summary["deviceProfile"] = Json{{"model", "MatePad"}, {"firmwareVersion", 4}};
                break;
            default:
                break;
        }
        // Every source-record shape: a list, null beside "records" (one with a numeric id, which
        // is skipped), and a text that hides "records".
        const Json record{{"recordType", "trial_log"},
                          {"recordId", QStringLiteral("rec-%1").arg(i).toStdString()},
                          {"available", true}};
        if (i % 3 == 0) {
            summary["sourceRecords"] =
                Json::array({record, Json{{"recordType", "raw_events"},
                                          {"recordId", "raw-1"},
                                          {"route", "/records/raw-1"},
                                          {"available", false},
                                          {"unavailableReason", "原始数据已归档"}}});
        } else if (i % 3 == 1) {
            summary["sourceRecords"] = nullptr;
            summary["records"] = Json::array({record, Json{{"recordId", 7}}});
        } else {
            summary["sourceRecords"] = "not-a-list";
            summary["records"] = Json::array({record});
        }
        q["inputSummary"] = summary;
        for (const char* key :
             {"sessionId", "snapshotId", "timepoint", "memberId", "memberName", "memberCode",
              "memberAge", "memberGender", "solutionId", "solutionName", "solutionVersion"}) {
            q[key] = session[key];
        }
        state.quality.append(q);
    }
}

Json dimension(const char* id, const char* name, double standard, double percentile) {
    return Json{{"dimensionId", id},
                {"name", name},
                {"rawMetrics", Json{{"hits", 12.0}, {"errorRate", 0.456}}},
                {"standardScore", standard},
                {"percentile", percentile},
                {"riskDirection", "higher"},
                {"evidenceLevel", "moderate"},
                {"interpretation", "处于同龄常模的中等偏上水平"},
                {"limitations", Json::array({"单次施测"})}};
}

// 41 reports of the first group with every status, an empty one, an uninterpretable one with
// reasons and a draft with a review comment.
void seedReports(SolutionState& state, qint64 now) {
    static const char* const kStatus[] = {
        "pending_quality",    "draft",           "interpretable", "caution",
        "retest_recommended", "uninterpretable", "reviewed"};
    for (int i = 0; i < 41; ++i) {
        const Json& session = state.sessions[i % 30];
        Json r = Json::object();
        r["reportId"] = QStringLiteral("rep-%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        if (i == 40) {  // the empty report: an id and nothing else
            state.reports.append(r);
            continue;
        }
        r["sessionId"] = session["sessionId"];
        r["snapshotId"] = session["snapshotId"];
        r["timepoint"] = session["timepoint"];
        r["reportVersion"] = i == 0 ? "v1.2.0" : "1.0.0";
        r["status"] = kStatus[i % 7];
        r["generatedAt"] = isoAt(now - (41 - i) * kSolutionHourMs);
        r["qualityAssessmentId"] = QStringLiteral("qc-%1").arg(i % 10 + 1, 3, 10, QLatin1Char('0'));
        r["normVersions"] = Json::array({"np-adult@2024"});
        r["dimensions"] = Json::array(
            {dimension("att", "持续注意", 52.34, 84.6), dimension("inh", "反应抑制", 47.0, 38.2)});
        if (i % 7 == 1) r["reviewComment"] = "请补充第二次施测后再审核";
        if (i % 7 == 5) {
            r["unmatchedNormReasons"] = Json::array({"缺少年龄信息", "常模版本不兼容"});
            r["dimensions"] = Json::array();
        }
        r["qualityRuleVersion"] = "qc-2025.1";
        r["pdfExportStatus"] = "idle";
        for (const char* key : {"memberId", "memberName", "memberCode", "memberAge", "memberGender",
                                "solutionId", "solutionName"}) {
            r[key] = session[key];
        }
        r["solutionVersion"] = "1.2.0";
        state.reports.append(r);
    }
}

Json seededLongitudinal(qint64 now) {
    Json point0{{"timepoint", "T0"},
                {"sessionId", "ses-001"},
                {"solutionVersionId", "sol-att@1.2.0"},
                {"deviceProfile", "tablet-10"},
                {"normVersion", "np-adult@2024"},
                {"qualityStatus", "passed"},
                {"reportStatus", "interpretable"},
                {"executedAt", isoAt(now - 60 * 24 * kSolutionHourMs)}};
    Json point2 = point0;
    point2["timepoint"] = "T2";
    point2["sessionId"] = "ses-003";
    point2["executedAt"] = isoAt(now - 2 * 24 * kSolutionHourMs);
    return Json{{"analysisId", "lon-001"},
                {"memberId", 5},
                {"snapshotId", "snap-seed-1"},
                {"comparability", "comparable"},
                {"comparabilityReasons", Json::array()},
                {"points", Json::array({point0, point2})},
                {"measures", Json::array({Json{{"metricId", "att"},
                                               {"name", "持续注意"},
                                               {"values", Json{{"T0", 48.0}, {"T2", 55.5}}},
                                               {"absoluteChange", 7.5},
                                               {"reliableChangeIndex", 1.2}},
                                          Json{{"metricId", "inh"},
                                               {"name", "反应抑制"},
                                               {"values", Json{{"T0", 51.0}, {"T2", 49.0}}},
                                               {"absoluteChange", -2.0},
                                               {"reliableChangeIndex", -0.3}}})},
                {"generatedAt", isoAt(now - kSolutionHourMs)}};
}

std::shared_ptr<SolutionState> seededSolutionState(DevServer& server) {
    DevDatabase& db = server.database();
    const auto clinic = db.accountByPhone(server.settings().clinicPhone);
    auto state = std::make_shared<SolutionState>();
    state->directory = seededProjectDirectory(db, clinic ? clinic->id : -1);
    if (const auto expert = db.accountByPhone(server.settings().expertPhone)) {
        state->expertId = expert->id;
    }
    state->database = &db;
    const qint64 now = nowMs();
    seedSolutions(*state, now);
    seedSessions(*state, now);
    seedQuality(*state, now);
    seedReports(*state, now);
    state->longitudinal = seededLongitudinal(now);
    return state;
}

std::optional<qint64> optionalInt(const DevRequest& r, const char* key) {
    if (!r.body.is_object() || !r.body.contains(key)) return std::nullopt;
    return bodyInt(r, key);
}

std::optional<QString> optionalText(const DevRequest& r, const char* key) {
    if (!r.body.is_object() || !r.body.contains(key)) return std::nullopt;
    return bodyString(r, key);
}

// The project and group a request names, each checked against the caller's projects.
struct SolutionScope {
    std::optional<qint64> projectId;
    std::optional<qint64> groupId;
};

SolutionScope checkedScope(SolutionState& state, DevDatabase& db, const DevRequest& r) {
    SolutionScope scope{optionalInt(r, "projectId"), optionalInt(r, "groupId")};
    if (scope.projectId) state.directory.workableProject(db, *r.accountId, *scope.projectId);
    if (scope.groupId) {
        const Json& group = state.directory.workableGroup(db, *r.accountId, *scope.groupId);
        if (scope.projectId && group["projectId"] != *scope.projectId) refuse("分组不属于该项目");
    }
    return scope;
}

void checkIssueRight(const SolutionState& state, const DevRequest& r) {
    if (state.expertId && *state.expertId == *r.accountId) refuse("没有下发方案的权限");
}

bool inScope(const Json& record, const SolutionScope& scope) {
    if (scope.projectId && record.value("projectId", Json()) != *scope.projectId) return false;
    if (scope.groupId && record.value("groupId", Json()) != *scope.groupId) return false;
    return true;
}

// Runtime records are only answered inside a named project or group the caller may work on.
void requireScope(const SolutionScope& scope) {
    if (!scope.projectId && !scope.groupId) refuse("请选择项目");
}

Json* findBy(QList<Json>& records, const char* key, const QString& value) {
    for (Json& r : records) {
        if (r.value(key, Json()) == Json(value)) return &r;
    }
    return nullptr;
}

QList<Json> pageSlice(const QList<Json>& records, qint64 current, qint64 size) {
    QList<Json> out;
    if (current < 1 || size < 1) return out;
    const qint64 first = (current - 1) * size;
    for (qint64 i = first; i < qint64(records.size()) && i < first + size; ++i) {
        out.append(records[i]);
    }
    return out;
}

Json listOf(const QList<Json>& records) {
    Json out = Json::array();
    for (const Json& r : records) out.push_back(r);
    return out;
}

bool containsText(const Json& record, const char* key, const QString& needle) {
    const Json& value = record.value(key, Json());
    return value.is_string() &&
           QString::fromStdString(value.get<std::string>()).contains(needle, Qt::CaseInsensitive);
}

qint64 pageSizeOf(const DevRequest& r) {
    return std::min(bodyInt(r, "size"), kMaxSolutionPageSize);
}

Json versionFor(SolutionState& state, const QString& solutionId, const std::optional<QString>& v) {
    Json* solution = findBy(state.solutions, "solutionId", solutionId);
    if (!solution) refuse("方案不存在");
    QString wanted = v.value_or(QString()).trimmed();
    if (wanted.isEmpty()) {
        const Json latest = solution->value("latestPublishedVersion", Json());
        if (!latest.is_string() || latest.get<std::string>().empty()) refuse("方案暂无发布版本");
        wanted = QString::fromStdString(latest.get<std::string>());
    }
    for (const Json& candidate : state.versions) {
        if (candidate["solutionId"] == Json(solutionId) && candidate["version"] == Json(wanted)) {
            return candidate;
        }
    }
    refuse("方案版本不存在");
}

bool offers(const Json& list, const QString& value) {
    for (const Json& entry : list) {
        if (entry == Json(value)) return true;
    }
    return false;
}

// The members a binding reaches: its group's, or those of every enabled group of the project.
QList<std::pair<qint64, SolutionMember>> targetMembers(const SolutionState& state,
                                                       const Json& binding) {
    QList<std::pair<qint64, SolutionMember>> out;
    const Json& groupId = binding["groupId"];
    for (const Json& group : state.directory.groups) {
        const qint64 id = group["id"].get<qint64>();
        const bool chosen =
            groupId.is_number_integer()
                ? groupId == id
                : group["projectId"] == binding["projectId"] && group["status"] == 1;
        if (!chosen) continue;
        for (const SolutionMember& m : groupMembers(*state.database, id)) out.append({id, m});
    }
    return out;
}

void issueSessions(SolutionState& state, const Json& binding, const Json& snapshot) {
    const qint64 now = nowMs();
    for (const auto& [groupId, member] : targetMembers(state, binding)) {
        const QString id = nextSolutionId(state, "ses");
        Json s = Json::object();
        s["sessionId"] = id;
        s["bindingId"] = binding["bindingId"];
        s["snapshotId"] = binding["snapshotId"];
        s["projectId"] = binding["projectId"];
        s["groupId"] = groupId;
        s["memberId"] = member.id;
        s["memberName"] = member.name;
        s["memberCode"] = member.code;
        s["memberAge"] = member.age;
        s["memberGender"] = member.gender;
        const Json* group = state.directory.group(groupId);
        s["groupName"] = group ? (*group)["name"] : Json("");
        s["solutionId"] = snapshot["solutionId"];
        const Json* solution =
            findBy(state.solutions, "solutionId",
                   QString::fromStdString(snapshot["solutionId"].get<std::string>()));
        s["solutionName"] = solution ? (*solution)["name"] : Json("");
        s["solutionVersion"] = snapshot["version"];
        s["timepoint"] = binding["timepoint"];
        s["deviceProfile"] = "";
        s["executionClient"] = "";
        s["status"] = "pending";
        s["qualityStatus"] = "pending";
        s["reportStatus"] = "pending_quality";
        Json tools = Json::array();
        int index = 1;
        for (const Json& st : snapshot["steps"]) {
            tools.push_back(Json{{"executionId", id + QStringLiteral("-t%1").arg(index++)},
                                 {"sessionId", id},
                                 {"stepId", st["stepId"]},
                                 {"toolId", st["toolId"]},
                                 {"status", "pending"},
                                 {"metricsAvailable", false}});
        }
        s["toolExecutions"] = tools;
        s["dispatchedAt"] = isoAt(now);
        state.sessions.append(s);
    }
}

void registerLibrary(DevServer& server, const std::shared_ptr<SolutionState>& state) {
    server.addEndpoint(
        QStringLiteral("/workbench/queryDigitalSolutionPage"), [state](const DevRequest& r) {
            const qint64 current = bodyInt(r, "current");
            const qint64 size = pageSizeOf(r);
            const QString keyword = optionalText(r, "keyword").value_or(QString());
            const QString scene = optionalText(r, "scene").value_or(QString());
            QList<Json> found;
            for (const Json& s : state->solutions) {
                if (!keyword.isEmpty() && !containsText(s, "name", keyword) &&
                    !containsText(s, "solutionCode", keyword)) {
                    continue;
                }
                if (!scene.isEmpty() && !offers(s["scenes"], scene)) continue;
                found.append(s);
            }
            Json page{{"current", current}, {"size", size}, {"total", qint64(found.size())}};
            return ok(Json{{"result", listOf(pageSlice(found, current, size))}, {"page", page}});
        });
    server.addEndpoint(
        QStringLiteral("/workbench/queryDigitalSolutionDetail"), [state](const DevRequest& r) {
            return ok(versionFor(*state, bodyString(r, "solutionId"), optionalText(r, "version")));
        });
}

void registerIssuing(DevServer& server, const std::shared_ptr<SolutionState>& state) {
    DevDatabase& db = server.database();
    server.addEndpoint(QStringLiteral("/workbench/createDigitalSolutionSnapshot"),
                       [state, &db](const DevRequest& r) {
                           checkIssueRight(*state, r);
                           const SolutionScope scope = checkedScope(*state, db, r);
                           if (!scope.projectId) refuse("请选择项目");
                           const QString versionId = bodyString(r, "solutionVersionId");
                           Json* v = findBy(state->versions, "solutionVersionId", versionId);
                           if (!v) refuse("方案版本不存在");
                           const QString timepoint = bodyString(r, "timepoint");
                           if (!offers((*v)["supportedTimepoints"], timepoint))
                               refuse("该版本不支持此时间点");
                           Json snap = Json::object();
                           snap["snapshotId"] = nextSolutionId(*state, "snap");
                           snap["solutionId"] = (*v)["solutionId"];
                           snap["solutionVersionId"] = versionId;
                           snap["version"] = (*v)["version"];
                           snap["projectId"] = *scope.projectId;
                           snap["groupId"] = scope.groupId ? Json(*scope.groupId) : Json(nullptr);
                           snap["memberId"] = nullptr;
                           snap["scope"] = bodyString(r, "scope");
                           snap["timepoint"] = timepoint;
                           snap["normStrategy"] = bodyString(r, "normStrategy");
                           snap["reportTemplateVersion"] = "rt-1@3";
                           snap["qualityRuleVersion"] = "qc-2025.1";
                           snap["createdBy"] = *r.accountId;
                           snap["createdAt"] = isoAt(nowMs());
                           snap["steps"] = (*v)["steps"];
                           snap["normProfileIds"] = (*v)["availableNormProfileIds"];
                           snap["status"] = "active";
                           state->snapshots.append(snap);
                           return ok(snap);
                       });
    server.addEndpoint(
        QStringLiteral("/workbench/bindDigitalSolution"), [state, &db](const DevRequest& r) {
            checkIssueRight(*state, r);
            const SolutionScope scope = checkedScope(*state, db, r);
            Json* snap = findBy(state->snapshots, "snapshotId", bodyString(r, "snapshotId"));
            if (!snap) refuse("快照不存在");
            state->directory.workableProject(db, *r.accountId, (*snap)["projectId"].get<qint64>());
            if (!scope.projectId || (*snap)["projectId"] != *scope.projectId) {
                refuse("快照不属于该项目");
            }
            bodyValue(r, "memberIds");
            if (bodyString(r, "auditReason").trimmed().isEmpty()) refuse("请填写下发原因");
            const QString timepoint = bodyString(r, "timepoint");
            if (timepoint != QString::fromStdString((*snap)["timepoint"].get<std::string>())) {
                refuse("时间点与快照不一致");
            }
            const std::optional<QString> profile = optionalText(r, "normProfileId");
            if (profile && !offers((*snap)["normProfileIds"], *profile))
                refuse("该版本不提供此常模");
            const Json target = scope.groupId ? Json(*scope.groupId) : Json(nullptr);
            for (const Json& b : state->bindings) {
                if (b["snapshotId"] == (*snap)["snapshotId"] && b["groupId"] == target &&
                    b["projectId"] == *scope.projectId) {
                    refuse("该快照已下发到此对象");
                }
            }
            const QString now = isoAt(nowMs());
            Json binding = Json::object();
            binding["bindingId"] = nextSolutionId(*state, "bind");
            binding["snapshotId"] = (*snap)["snapshotId"];
            binding["scope"] = scope.groupId ? "group" : "project";
            binding["projectId"] = *scope.projectId;
            binding["groupId"] = target;
            binding["memberId"] = nullptr;
            binding["timepoint"] = timepoint;
            binding["normStrategy"] = bodyString(r, "normStrategy");
            binding["status"] = "assigned";
            binding["assignedBy"] = *r.accountId;
            binding["assignedAt"] = now;
            binding["validFrom"] = now;
            binding["validTo"] = nullptr;
            state->bindings.append(binding);
            issueSessions(*state, binding, *snap);
            return ok(binding);
        });
}

void registerRuntime(DevServer& server, const std::shared_ptr<SolutionState>& state) {
    DevDatabase& db = server.database();
    server.addEndpoint(QStringLiteral("/workbench/queryDigitalSolutionExecutions"),
                       [state, &db](const DevRequest& r) {
                           const SolutionScope scope = checkedScope(*state, db, r);
                           requireScope(scope);
                           const std::optional<QString> snapshotId = optionalText(r, "snapshotId");
                           if (snapshotId) {
                               const Json* snap =
                                   findBy(state->snapshots, "snapshotId", *snapshotId);
                               if (!snap || !inScope(*snap, {scope.projectId, std::nullopt}))
                                   refuse("快照不存在");
                           }
                           QList<Json> found;
                           for (const Json& s : state->sessions) {
                               if (!inScope(s, scope)) continue;
                               if (snapshotId && s["snapshotId"] != Json(*snapshotId)) continue;
                               found.append(s);
                           }
                           const qint64 current = bodyInt(r, "current");
                           const qint64 size = pageSizeOf(r);
                           return ok(Json{{"records", listOf(pageSlice(found, current, size))},
                                          {"current", current},
                                          {"size", size},
                                          {"total", qint64(found.size())}});
                       });
    server.addEndpoint(QStringLiteral("/workbench/queryDigitalSolutionQuality"),
                       [state, &db](const DevRequest& r) {
                           bodyString(r, "scope");
                           const SolutionScope scope = checkedScope(*state, db, r);
                           requireScope(scope);
                           const std::optional<QString> sessionId = optionalText(r, "sessionId");
                           Json records = Json::array();
                           for (const Json& q : state->quality) {
                               const Json* session = findBy(
                                   state->sessions, "sessionId",
                                   QString::fromStdString(q["sessionId"].get<std::string>()));
                               if (!session || !inScope(*session, scope)) continue;
                               if (sessionId && q["sessionId"] != Json(*sessionId)) continue;
                               records.push_back(q);
                           }
                           return ok(Json{{"records", records}});
                       });
    server.addEndpoint(
        QStringLiteral("/workbench/queryDigitalSolutionReports"),
        [state, &db](const DevRequest& r) {
            const SolutionScope scope = checkedScope(*state, db, r);
            requireScope(scope);
            const std::optional<QString> snapshotId = optionalText(r, "snapshotId");
            const std::optional<QString> sessionId = optionalText(r, "sessionId");
            const std::optional<QString> status = optionalText(r, "status");
            const QString keyword = optionalText(r, "keyword").value_or(QString());
            QList<Json> found;
            for (const Json& report : state->reports) {
                // Reports carry no scope of their own: their session's decides.
                const Json sessionKey = report.value("sessionId", Json());
                const Json* session =
                    sessionKey.is_string()
                        ? findBy(state->sessions, "sessionId",
                                 QString::fromStdString(sessionKey.get<std::string>()))
                        : nullptr;
                if (session ? !inScope(*session, scope) : scope.groupId != kSolutionGroupId) {
                    continue;
                }
                if (snapshotId && report.value("snapshotId", Json()) != Json(*snapshotId)) continue;
                if (sessionId && sessionKey != Json(*sessionId)) continue;
                if (status && report.value("status", Json()) != Json(*status)) continue;
                if (!keyword.isEmpty() && !containsText(report, "memberName", keyword) &&
                    !containsText(report, "solutionName", keyword) &&
                    !containsText(report, "reportId", keyword)) {
                    continue;
                }
                found.append(report);
            }
            const qint64 current = bodyInt(r, "current");
            const qint64 size = pageSizeOf(r);
            Json page{{"current", current}, {"size", size}, {"total", qint64(found.size())}};
            return ok(Json{{"result", listOf(pageSlice(found, current, size))}, {"page", page}});
        });
    server.addEndpoint(QStringLiteral("/workbench/queryDigitalSolutionLongitudinal"),
                       [state, &db](const DevRequest& r) {
                           const SolutionScope scope = checkedScope(*state, db, r);
                           requireScope(scope);
                           const std::optional<QString> solutionId = optionalText(r, "solutionId");
                           if (scope.groupId && *scope.groupId != kSolutionGroupId) {
                               refuse("暂无纵向分析");
                           }
                           if (solutionId && *solutionId != QStringLiteral("sol-att")) {
                               refuse("暂无纵向分析");
                           }
                           return ok(state->longitudinal);
                       });
}

QString nestedText(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        throw EnvelopeError(400, QStringLiteral("参数错误: ") + QLatin1String(key));
    }
    return QString::fromStdString(it->get<std::string>());
}

const Json& nestedObject(const DevRequest& r, const char* key) {
    const Json& value = bodyValue(r, key);
    if (!value.is_object()) throw EnvelopeError(400, QStringLiteral("参数错误: ") + key);
    return value;
}

// Only an administrator publishes. A code names one solution; each of its versions is published
// once, and the newest publish leads the library.
void registerComposer(DevServer& server, const std::shared_ptr<SolutionState>& state) {
    DevDatabase& db = server.database();
    server.addEndpoint(
        QStringLiteral("/workbench/publishDigitalSolutionVersion"),
        [state, &db](const DevRequest& r) {
            const auto self = db.accountById(*r.accountId);
            if (!self || !isAdministrator(self->type)) refuse("无发布权限");
            const Json& body = nestedObject(r, "solution");
            const Json& release = nestedObject(r, "version");
            if (bodyString(r, "publishScope") != QStringLiteral("tenant")) refuse("发布范围无效");
            const QString name = nestedText(body, "name").trimmed();
            const QString code = nestedText(body, "solutionCode").trimmed();
            if (name.isEmpty()) refuse("方案名称不能为空");
            if (code.isEmpty()) refuse("方案编号不能为空");
            const Json scenes = body.value("scenes", Json());
            if (!scenes.is_array() || scenes.empty()) refuse("至少选择一个适用场景");
            const QString number = nestedText(release, "version").trimmed();
            if (number.isEmpty()) refuse("版本号不能为空");

            Json* solution = findBy(state->solutions, "solutionCode", code);
            if (solution) {
                const Json id = (*solution)["solutionId"];
                for (const Json& v : state->versions) {
                    if (v["solutionId"] == id && v["version"] == Json(number))
                        refuse("方案编号与版本已存在");
                }
            }
            const qint64 now = nowMs();
            Json s = solution ? *solution : Json::object();
            if (!solution) s["solutionId"] = nextSolutionId(*state, "sol");
            s["solutionCode"] = code;
            s["name"] = name;
            s["description"] = body.contains("description") ? body["description"] : Json(nullptr);
            s["scenes"] = scenes;
            s["toolTypes"] = body.value("toolTypes", Json::array());
            s["latestPublishedVersion"] = number;
            s["status"] = "published";
            s["permissionScope"] = body.value("permissionScope", Json::array());
            s["updatedAt"] = isoAt(now);
            if (solution) state->solutions.removeAt(solution - state->solutions.data());
            state->solutions.prepend(s);

            const QString solutionId = QString::fromStdString(s["solutionId"].get<std::string>());
            Json v = version(solutionId, number, release.value("steps", Json::array()), now);
            for (const char* key : {"executionRules", "reportTemplateId", "availableNormProfileIds",
                                    "supportedTimepoints", "deviceRequirements", "releaseNote"}) {
                if (release.contains(key)) v[key] = release[key];
            }
            state->versions.append(v);
            return ok(Json{{"solution", s}, {"versionDetail", v}, {"status", "published"}});
        });
}

}  // namespace

void registerSolutionEndpoints(DevServer& server) {
    const std::shared_ptr<SolutionState> state = seededSolutionState(server);
    registerLibrary(server, state);
    registerIssuing(server, state);
    registerRuntime(server, state);
    registerComposer(server, state);
}

}  // namespace devserver
