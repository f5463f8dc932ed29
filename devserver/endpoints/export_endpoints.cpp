#include "devserver/endpoints/export_endpoints.h"

#include <QDateTime>
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "devserver/dev_server.h"
#include "devserver/endpoints/account_json.h"
#include "devserver/endpoints/export_demo_seed.h"
#include "devserver/endpoints/request_body.h"
#include "devserver/endpoints/subject_endpoints.h"
#include "devserver/endpoints/user_endpoints.h"

namespace devserver {

namespace {

QList<qint64> bodyIds(const DevRequest& r, const char* key) {
    const Json& ids = bodyValue(r, key);
    if (!ids.is_array()) throw EnvelopeError(400, QStringLiteral("参数错误: ") + key);
    QList<qint64> out;
    for (const Json& id : ids) {
        if (!id.is_number_integer()) throw EnvelopeError(400, QStringLiteral("参数错误: ") + key);
        out.append(id.get<qint64>());
    }
    return out;
}

Json headers(std::initializer_list<std::pair<const char*, const char*>> columns) {
    Json out = Json::array();
    for (const auto& [label, prop] : columns) out.push_back({{"label", label}, {"prop", prop}});
    return out;
}

// The seven device health types the export reads, by their codes, with their value columns.
struct DeviceType {
    qint64 code;
    const char* name;
    std::vector<std::pair<const char*, const char*>> values;  // label, prop
    qint64 base;                                              // the first row's first value
};
const DeviceType kDeviceTypes[] = {
    {1, "静态心率", {{"心率", "heartRate"}}, 70},
    {3, "HRV", {{"HRV", "hrv"}, {"压力", "stress"}}, 40},
    {5, "温度", {{"体温", "temperature"}}, 36},
    {6, "运动详情", {{"步数", "steps"}, {"距离", "distance"}, {"卡路里", "calories"}}, 120},
    {8, "睡眠", {{"深睡", "deepSleep"}, {"浅睡", "lightSleep"}}, 90},
    {9, "血氧", {{"血氧", "spo2"}}, 97},
    {10, "血压", {{"收缩压", "highBloodPressure"}, {"舒张压", "lowBloodPressure"}}, 118},
};

// The four clinical record types the export offers besides the profile (99).
struct ClinicalType {
    qint64 code;
    const char* name;
};
constexpr ClinicalType kClinicalTypes[] = {
    {1, "门诊记录"}, {2, "住院记录"}, {3, "出院小结"}, {4, "病程记录"}};

// The record times of a held patient's rows of each asked type: an hour apart from the range's
// start, closer in a shorter range, so that every row lies inside it, as the backend's do.
constexpr qint64 kClinicalRows = 60;
qint64 clinicalRecordTime(qint64 start, qint64 end, qint64 row) {
    const quint64 span = end > start ? quint64(end) - quint64(start) : 0;  // cannot overflow
    const auto step = qint64(std::min<quint64>(span / kClinicalRows, 3'600'000));
    return start + row * step;
}

constexpr const char* kLongItemText =
    "过去一个月内您是否曾因夜间反复醒来、早醒后无法再次入睡或白天明显困倦而影响到日常的工作学习与家"
    "庭生活的情况";

Json tableRow(qint64 id, std::initializer_list<std::pair<const char*, Json>> cells) {
    Json grids = Json::array();
    for (const auto& [prop, value] : cells) grids.push_back({{"prop", prop}, {"value", value}});
    return {{"id", id}, {"grids", std::move(grids)}};
}

// The subject keys every result carries: its id, name and number (null when it has none).
void setTwin(Json& record, qint64 twinId, const Json& subject) {
    record["twinId"] = twinId;
    record["twinName"] = twinId > 0 ? subject.value("name", Json()) : Json();
    record["twinNum"] = twinId > 0 ? subject.value("subjectNum", Json()) : Json();
}

// How long before its end a result or a summary was begun.
constexpr qint64 kRecordDurationMs = 10 * 60'000;

Json formRecord(qint64 id, qint64 jsonId, qint64 userId, qint64 twinId, const Json& subject,
                qint64 time) {
    Json s = Json::object();
    s["id"] = id;
    s["text"] = "基线信息表";
    s["startTime"] = time - kRecordDurationMs;
    s["createTime"] = time;
    s["tableName"] = "user_summary";
    s["jsonId"] = jsonId;
    s["flowType"] = 8;
    s["userId"] = userId;
    setTwin(s, twinId, subject);
    s["summary"] = R"([{"nodeId":1,"icon":"","text":"身高","key":"height","value":172},)"
                   R"({"nodeId":2,"icon":"","text":"体重","key":"weight","value":65}])";
    if (jsonId == kLongItemFormId) {
        Json items =
            framework::json::parse(QByteArray::fromStdString(s["summary"].get<std::string>()));
        items.push_back({{"nodeId", 3},
                         {"icon", ""},
                         {"text", kLongItemText},
                         {"key", "sleepImpact"},
                         {"value", "是"}});
        s["summary"] = items.dump();
    }
    return s;
}

Json quizRecord(qint64 id, qint64 jsonId, qint64 userId, qint64 twinId, const Json& subject,
                qint64 time) {
    Json q = Json::object();
    q["id"] = id;
    q["userId"] = userId;
    q["text"] = "广泛性焦虑量表 GAD-7";
    q["startTime"] = time - kRecordDurationMs;
    q["createTime"] = time;
    q["jsonId"] = jsonId;
    q["flowType"] = 7;
    setTwin(q, twinId, subject);
    q["scores"] = R"({"11":{"nodeId":11,"dimId":"1","score":2}})";
    // Dimension ids are texts, as the questionnaire's dimension list names them.
    q["results"] = R"([{"text":"焦虑","score":12,"original":12,"originalTotal":21,"dimId":"1"}])";
    return q;
}

// The form and questionnaire lists of one user or a group, one record per asked jsonId. Every
// subject must be the caller's and every account (-1: the subject has none) known to it.
Json userRecords(DevServer& server, const DevRequest& r, bool forms, bool group) {
    QList<std::pair<qint64, qint64>> subjects;  // user, twin
    if (group) {
        const QList<qint64> users = bodyIds(r, "userIds");
        const QList<qint64> twins = bodyIds(r, "twinIds");
        for (qsizetype i = 0; i < std::max(users.size(), twins.size()); ++i) {
            subjects.append({users.value(i, -1), twins.value(i, -1)});
        }
    } else {
        subjects.append({bodyInt(r, "userId"), bodyInt(r, "twinId")});
    }
    QList<Json> docs;
    for (const auto& [user, twin] : subjects) {
        docs.append(ownedSubject(server.database(), r, twin));
        if (user >= 1) requireKnownUser(server, r, user);
    }
    bodyInt(r, "product");
    const QList<qint64> jsonIds = bodyIds(r, "jsonIds");
    const qint64 start = bodyInt(r, "startTime");
    const qint64 end = bodyInt(r, "endTime");
    Json out = Json::array();
    qint64 id = 1;
    for (qsizetype i = 0; i < subjects.size(); ++i) {
        const auto& [user, twin] = subjects.at(i);
        const bool demo = isExportDemoSubject(twin);
        // The demo's first subject answered its first questionnaire twice; in a group's lists
        // the forms of its fifth carry no subject (twinId 0).
        const qint64 twinOut =
            demo && group && forms && twin == kExportDemoFirstSubjectId + 4 ? 0 : twin;
        for (qint64 jsonId : jsonIds) {
            const qint64 time = start + (end - start) / 2;
            out.push_back(forms ? formRecord(id, jsonId, user, twinOut, docs.at(i), time)
                                : quizRecord(id, jsonId, user, twin, docs.at(i), time));
            ++id;
            if (demo && !forms && twin == kExportDemoFirstSubjectId && jsonId == jsonIds.first()) {
                out.push_back(
                    quizRecord(id, jsonId, user, twin, docs.at(i), start + (end - start) / 4));
                ++id;
            }
        }
    }
    return ok(out);
}

}  // namespace

void registerExportEndpoints(DevServer& server) {
    // Every export endpoint answers only accounts that hold the export key.
    const auto addExportEndpoint = [&server](const char* path, EndpointHandler handler) {
        server.addEndpoint(path, [&server, handler = std::move(handler)](const DevRequest& r) {
            const auto account = server.database().accountById(*r.accountId);
            if (!account || !holdsExportKey(*account, server.settings())) {
                throw EnvelopeError(406, QStringLiteral("没有导出权限"));
            }
            return handler(r);
        });
    };

    addExportEndpoint("/user/queryFormMetadataList", [](const DevRequest& r) {
        Json out = Json::array();
        for (qint64 id : bodyIds(r, "ids")) {
            Json categories = Json::parse(R"([{"nodeId":1,"icon":"","text":"身高",)"
                                          R"("key":"height"},{"nodeId":2,"icon":"",)"
                                          R"("text":"体重","key":"weight"}])");
            if (id == kLongItemFormId) {
                categories.push_back(
                    {{"nodeId", 3}, {"icon", ""}, {"text", kLongItemText}, {"key", "sleepImpact"}});
            }
            out.push_back({{"jsonId", id}, {"text", "基线信息表"}, {"categories", categories}});
        }
        return ok(out);
    });

    addExportEndpoint("/user/queryQuizMetadataList", [](const DevRequest& r) {
        Json out = Json::array();
        for (qint64 id : bodyIds(r, "ids")) {
            out.push_back({{"jsonId", id},
                           {"text", "广泛性焦虑量表 GAD-7"},
                           {"quizList", Json::parse(R"([{"nodeId":11,"text":"感到紧张"},)"
                                                    R"({"nodeId":12,"text":"无法停止担忧"}])")},
                           {"dimList", Json::parse(R"([{"dimId":"1","text":"焦虑"}])")}});
        }
        return ok(out);
    });

    addExportEndpoint("/user/queryDeviceHealthMetadata", [](const DevRequest&) {
        Json out = Json::array();
        for (const DeviceType& type : kDeviceTypes) {
            Json columns = headers({{"时间", "recordTime"}});
            for (const auto& [label, prop] : type.values) {
                columns.push_back({{"label", label}, {"prop", prop}});
            }
            out.push_back({{"type", type.code}, {"name", type.name}, {"headers", columns}});
        }
        return ok(out);
    });

    addExportEndpoint("/workbench/queryOraPatientMetadata", [](const DevRequest&) {
        Json out = Json::array();
        for (const ClinicalType& type : kClinicalTypes) {
            out.push_back(
                {{"type", type.code},
                 {"name", type.name},
                 {"headers", headers({{"就诊时间", "visitTime"}, {"诊断", "diagnosis"}})}});
        }
        return ok(out);
    });

    addExportEndpoint("/user/queryMultiDeviceHealthTableRows", [&server](const DevRequest& r) {
        const QList<qint64> users = bodyIds(r, "userIds");
        for (qint64 user : users) requireKnownUser(server, r, user);
        const qint64 start = bodyInt(r, "startTime");
        bodyInt(r, "endTime");
        const QList<qint64> types = bodyIds(r, "dataTypes");
        const qint64 demo = server.database().demoAccountId();
        Json out = Json::array();
        for (qint64 user : users) {
            Json tables = Json::array();
            for (qint64 code : types) {
                const auto type =
                    std::find_if(std::begin(kDeviceTypes), std::end(kDeviceTypes),
                                 [code](const DeviceType& t) { return t.code == code; });
                Json rows = Json::array();
                // Every seventh account other than the demo one wore no device.
                const bool wore = user == demo || user % 7 != 0;
                for (qint64 i = 0; wore && type != std::end(kDeviceTypes) && i < 3; ++i) {
                    Json grids =
                        Json::array({{{"prop", "recordTime"}, {"value", start + i * 60000}}});
                    qint64 value = type->base + i;
                    for (const auto& column : type->values) {
                        grids.push_back({{"prop", column.second}, {"value", value++}});
                    }
                    rows.push_back({{"id", i + 1}, {"grids", std::move(grids)}});
                }
                tables.push_back({{"type", code},
                                  {"name", type != std::end(kDeviceTypes) ? type->name : "未知"},
                                  {"rows", std::move(rows)}});
            }
            out.push_back({{"userId", user}, {"dataRows", std::move(tables)}});
        }
        return ok(out);
    });

    // Long enough that a reply's text passes 10,000 characters.
    addExportEndpoint("/workbench/queryOraPatientsTableRows", [](const DevRequest& r) {
        const Json& pairs = bodyValue(r, "pair");
        if (!pairs.is_array()) throw EnvelopeError(400, QStringLiteral("参数错误: pair"));
        const qint64 start = bodyInt(r, "startTime");
        const qint64 end = bodyInt(r, "endTime");
        const QList<qint64> types = bodyIds(r, "dataTypes");
        if (!bodyValue(r, "format").is_null()) {
            throw EnvelopeError(400, QStringLiteral("参数错误: format"));
        }
        Json out = Json::array();
        for (const Json& pair : pairs) {
            if (!pair.is_object() || !pair.contains("patIndex") || !pair.contains("patIdNo")) {
                throw EnvelopeError(400, QStringLiteral("参数错误: pair"));
            }
            Json tables = Json::array();
            const bool held = patientHasRecords(QString::fromStdString(
                pair["patIdNo"].is_string() ? pair["patIdNo"].get<std::string>() : ""));
            for (qint64 type : types) {
                Json rows = Json::array();
                for (qint64 i = 0; held && i < kClinicalRows; ++i) {
                    const qint64 time = clinicalRecordTime(start, end, i);
                    rows.push_back(tableRow(
                        i + 1,
                        {{"recordTime", time},
                         {"visitTime", QDateTime::fromMSecsSinceEpoch(time)
                                           .toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                                           .toStdString()},
                         {"diagnosis", "失眠障碍，伴焦虑状态，建议随访复诊并完善睡眠监测"}}));
                }
                const auto known =
                    std::find_if(std::begin(kClinicalTypes), std::end(kClinicalTypes),
                                 [type](const ClinicalType& t) { return t.code == type; });
                tables.push_back(
                    {{"type", type},
                     {"name", known != std::end(kClinicalTypes) ? known->name : "未知"},
                     {"rows", std::move(rows)}});
            }
            Json patient = Json::object();
            if (!pair["patIndex"].get<std::string>().empty())
                patient["patIndex"] = pair["patIndex"];
            patient["patIdNo"] = pair["patIdNo"];
            patient["dataRows"] = std::move(tables);
            out.push_back(std::move(patient));
        }
        return ok(out);
    });

    addExportEndpoint("/user/queryUserFormList", [&server](const DevRequest& r) {
        return userRecords(server, r, true, false);
    });
    addExportEndpoint("/user/queryUserQuizList", [&server](const DevRequest& r) {
        return userRecords(server, r, false, false);
    });
    addExportEndpoint("/user/queryGroupFormList", [&server](const DevRequest& r) {
        return userRecords(server, r, true, true);
    });
    addExportEndpoint("/user/queryGroupQuizList", [&server](const DevRequest& r) {
        return userRecords(server, r, false, true);
    });
}

}  // namespace devserver
