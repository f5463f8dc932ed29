#include "devserver/endpoints/clinical_endpoints.h"

#include <QDateTime>

#include "devserver/dev_server.h"
#include "devserver/endpoints/request_body.h"

namespace devserver {

namespace {

constexpr qint64 kPatientDayMs = 24 * 60 * 60 * 1000;

Json patientProfile(qint64 id, qint64 doctorId, const char* name, qint64 gender, qint64 age,
                    qint64 now) {
    Json p = Json::object();
    p["id"] = id;
    p["doctorId"] = doctorId;
    p["userId"] = id == 101 ? Json(5) : Json(nullptr);
    p["groupId"] = id == 101 ? Json(7) : Json(nullptr);
    p["projectId"] = id == 101 ? Json(1) : Json(nullptr);
    p["guardianId"] = Json(nullptr);
    p["clinicalNum"] = "C" + std::to_string(id);
    p["clinicalIndex"] = "IDX" + std::to_string(id);
    p["visitNo"] = "V" + std::to_string(id);
    p["name"] = name;
    p["remark"] = Json(nullptr);
    p["content"] = Json(nullptr);
    p["code"] = Json(nullptr);
    p["phone"] = Json(nullptr);
    p["bindStatus"] = id == 101 ? 1 : 0;
    p["type"] = 1;
    p["status"] = 1;
    p["stars"] = id == 102 ? 4.5 : 0.0;
    p["gender"] = gender;
    p["age"] = age;
    p["createTime"] = now - 20 * kPatientDayMs;
    p["updateTime"] = now - kPatientDayMs;
    p["nickName"] = Json(nullptr);
    p["avatarUrl"] = Json(nullptr);
    p["phoneNumber"] = Json(nullptr);
    p["doctorName"] = "演示医生";
    return p;
}

}  // namespace

void registerClinicalEndpoints(DevServer& server) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 demo = server.database().demoAccountId();
    const std::optional<qint64> admin = [&server]() -> std::optional<qint64> {
        const auto account = server.database().accountByPhone(server.settings().adminPhone);
        return account ? std::optional(account->id) : std::nullopt;
    }();
    QList<Json> patients = {patientProfile(101, demo, "张晓明", 1, 34, now),
                            patientProfile(102, demo, "赵敏", 2, 52, now),
                            patientProfile(103, demo, "孙浩", 1, 67, now)};
    if (admin) patients.append(patientProfile(201, *admin, "周杰", 1, 40, now));

    server.addEndpoint("/workbench/queryMyPatient", [patients](const DevRequest& r) {
        const qint64 current = std::max<qint64>(1, bodyInt(r, "current"));
        const qint64 size = std::max<qint64>(1, bodyInt(r, "size"));
        const qint64 clinicalId = bodyInt(r, "clinicalId");
        // Own patients come by the token: another doctor's list is refused.
        const qint64 doctorId = bodyInt(r, "doctorId");
        if (doctorId > 0 && doctorId != *r.accountId) {
            throw EnvelopeError(406, QStringLiteral("无权查看"));
        }
        bodyInt(r, "groupId");
        bodyInt(r, "projectId");
        bodyString(r, "token");
        bodyInt(r, "stars");
        bodyString(r, "keyword");
        QList<Json> own;
        bool known = clinicalId < 1;
        for (const Json& p : patients) {
            const bool mine = p["doctorId"] == *r.accountId;
            if (p["id"] == clinicalId) {
                if (!mine) throw EnvelopeError(406, QStringLiteral("患者不存在"));
                known = true;
            }
            if (mine && (clinicalId < 1 || p["id"] == clinicalId)) own.append(p);
        }
        if (!known) throw EnvelopeError(406, QStringLiteral("患者不存在"));
        Json items = Json::array();
        for (qint64 i = (current - 1) * size; i < own.size() && i < current * size; ++i) {
            items.push_back(own[i]);
        }
        Json data;
        data["result"] = std::move(items);
        data["page"] = Json{{"size", size}, {"total", own.size()}, {"current", current}};
        return ok(data);
    });
}

}  // namespace devserver
