#include "devserver/endpoints/solution_admin_endpoints.h"

#include <QDateTime>

#include "devserver/dev_server.h"
#include "devserver/endpoints/account_json.h"
#include "devserver/endpoints/json_record_store.h"
#include "devserver/endpoints/request_body.h"

namespace devserver {

namespace {

constexpr qint64 kNormPageSize = 20;

[[noreturn]] void refuse(const QString& message) { throw EnvelopeError(406, message); }

QString iso(const QDateTime& time) { return time.toUTC().toString(Qt::ISODateWithMs); }

struct NormState {
    QList<Json> norms;
    int nextId = 46;
    int nextAudit = 1;
};

// Three tools with three metrics each, five versions of every pair over the lifecycles; the
// fifth row says "status" instead of "lifecycleStatus", every seventh lists cut-offs as texts,
// and the first is valid from 20:00 UTC on 31 December.
QList<Json> seededNorms() {
    static const char* const kTools[] = {"tool-cpt", "tool-gng", "tool-nback"};
    static const char* const kMetrics[] = {"rt-mean", "accuracy", "omission"};
    static const char* const kStates[] = {"published", "draft", "disabled", "expired", "published"};
    QList<Json> norms;
    for (int i = 0; i < 45; ++i) {
        Json n = Json::object();
        n["normId"] = QStringLiteral("norm-%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        n["toolId"] = kTools[i / 15];
        n["metricId"] = kMetrics[(i / 5) % 3];
        n["version"] = QStringLiteral("v%1").arg(i % 5 + 1);
        n[i == 4 ? "status" : "lifecycleStatus"] = kStates[i % 5];
        n["ageBand"] = i % 2 == 0 ? "18-35" : "36-60";
        n["sex"] = i % 3 == 0 ? Json(nullptr) : Json(i % 3 == 1 ? "male" : "female");
        n["scene"] = i % 4 == 0 ? "clinical" : "research";
        n["sampleSize"] = 100 + i * 7;
        n["mean"] = 400.0 + i;
        n["standardDeviation"] = 35.5;
        n["percentileCutoffs"] = i % 7 == 0 ? Json{{"5", "320.5"}, {"50", "410"}, {"95", "500"}}
                                            : Json{{"5", 320.5}, {"50", 410}, {"95", 500}};
        n["riskDirection"] = "higher_is_worse";
        n["validFrom"] = i == 0 ? "2024-12-31T20:00:00.000Z"
                                : iso(QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC));
        n["validTo"] = nullptr;
        n["source"] = "多中心常模研究";
        n["sourceDescription"] = nullptr;
        n["changeNote"] = nullptr;
        norms.append(n);
    }
    return norms;
}

QString stringOrEmpty(const Json& value) {
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

QString lifecycleOf(const Json& norm) {
    return stringOrEmpty(norm.contains("lifecycleStatus") ? norm["lifecycleStatus"]
                                                          : norm["status"]);
}

struct Rights {
    bool read = false;
    bool edit = false;
    bool publish = false;
    bool listed = false;
};

// The administrator reads, edits and publishes; the expert has no norms entry; everyone else
// reads only.
Rights rightsOf(DevServer& server, const DevRequest& r) {
    const auto self = server.database().accountById(*r.accountId);
    if (!self) return {};
    if (isAdministrator(self->type)) return {true, true, true, true};
    if (self->phone == server.settings().expertPhone) return {};
    return {true, false, false, true};
}

Json capabilities(const Rights& rights) {
    Json list = Json::array();
    if (rights.listed) {
        Json norms{{"module", "norms"},      {"canRead", rights.read},
                   {"canEdit", rights.edit}, {"canPublish", rights.publish},
                   {"canExport", false},     {"policyVersion", "cfg-2025.1"}};
        if (!rights.edit) norms["reason"] = "需要管理员权限";
        list.push_back(norms);
    }
    list.push_back(Json{{"module", "quality_rules"},
                        {"canRead", true},
                        {"canEdit", false},
                        {"canPublish", false},
                        {"canExport", false},
                        {"reason", "需要管理员权限"}});
    return list;
}

Json* findNorm(NormState& state, const QString& normId) {
    for (Json& n : state.norms)
        if (n["normId"] == Json(normId)) return &n;
    return nullptr;
}

bool matches(const Json& norm, const DevRequest& r) {
    for (const char* key : {"toolId", "metricId", "version", "scene"}) {
        const Json wanted = r.body.value(key, Json());
        if (wanted.is_string() && norm.value(key, Json()) != wanted) return false;
    }
    const Json status = r.body.value("lifecycleStatus", Json());
    if (status.is_string() && lifecycleOf(norm) != stringOrEmpty(status)) return false;
    const QString keyword = stringOrEmpty(r.body.value("keyword", Json())).trimmed();
    if (!keyword.isEmpty()) {
        const QString text = stringOrEmpty(norm["normId"]) + stringOrEmpty(norm["toolId"]) +
                             stringOrEmpty(norm["metricId"]);
        if (!text.contains(keyword, Qt::CaseInsensitive)) return false;
    }
    return true;
}

// The editable keys of a draft body, merged into `norm`.
void mergeFields(Json& norm, const Json& body) {
    for (const char* key :
         {"toolId", "metricId", "version", "ageBand", "grade", "sex", "scene", "riskDirection",
          "source", "sourceDescription", "changeNote", "sampleSize", "mean", "standardDeviation",
          "percentileCutoffs", "validFrom", "validTo"}) {
        if (body.contains(key)) norm[key] = body[key];
    }
}

Json mutation(NormState& state, const Json& norm, const char* operation) {
    return ok(Json{{"norm", norm},
                   {"operation", operation},
                   {"status", lifecycleOf(norm).toStdString()},
                   {"auditId", QStringLiteral("audit-%1").arg(state.nextAudit++).toStdString()}});
}

void setLifecycle(Json& norm, const char* status) {
    norm.erase("status");
    norm["lifecycleStatus"] = status;
}

}  // namespace

void registerSolutionAdminEndpoints(DevServer& server) {
    auto state = std::make_shared<NormState>();
    state->norms = seededNorms();
    DevServer* self = &server;
    server.addEndpoint(
        QStringLiteral("/workbench/queryDigitalSolutionAdminCapabilities"),
        [self](const DevRequest& r) { return ok(capabilities(rightsOf(*self, r))); });
    server.addEndpoint(QStringLiteral("/workbench/queryDigitalSolutionAdminNorms"),
                       [self, state](const DevRequest& r) {
                           if (!rightsOf(*self, r).read) refuse(QStringLiteral("需要管理员权限"));
                           const qint64 current = qMax<qint64>(1, bodyInt(r, "current"));
                           QList<Json> found;
                           for (const Json& n : state->norms)
                               if (matches(n, r)) found.append(n);
                           Json records = Json::array();
                           for (qint64 i = (current - 1) * kNormPageSize;
                                i < qMin<qint64>(found.size(), current * kNormPageSize); ++i)
                               records.push_back(found[i]);
                           return ok(Json{{"records", records},
                                          {"current", current},
                                          {"size", kNormPageSize},
                                          {"total", qint64(found.size())}});
                       });
    server.addEndpoint(QStringLiteral("/workbench/queryDigitalSolutionAdminNormDetail"),
                       [self, state](const DevRequest& r) {
                           if (!rightsOf(*self, r).read) refuse(QStringLiteral("需要管理员权限"));
                           const Json* n = findNorm(*state, bodyString(r, "normId"));
                           if (!n) refuse(QStringLiteral("常模不存在"));
                           return ok(*n);
                       });
    server.addEndpoint(QStringLiteral("/workbench/createDigitalSolutionAdminNorm"),
                       [self, state](const DevRequest& r) {
                           if (!rightsOf(*self, r).edit) refuse(QStringLiteral("需要管理员权限"));
                           for (const char* key : {"toolId", "metricId", "version"})
                               if (bodyString(r, key).trimmed().isEmpty())
                                   refuse(QStringLiteral("参数错误: ") + QLatin1String(key));
                           Json n = Json::object();
                           n["normId"] = QStringLiteral("norm-%1").arg(state->nextId++, 3, 10,
                                                                       QLatin1Char('0'));
                           mergeFields(n, r.body);
                           setLifecycle(n, "draft");
                           if (!n.contains("percentileCutoffs"))
                               n["percentileCutoffs"] = Json::object();
                           state->norms.prepend(n);
                           return mutation(*state, n, "create");
                       });
    server.addEndpoint(QStringLiteral("/workbench/updateDigitalSolutionAdminNorm"),
                       [self, state](const DevRequest& r) {
                           if (!rightsOf(*self, r).edit) refuse(QStringLiteral("需要管理员权限"));
                           Json* n = findNorm(*state, bodyString(r, "normId"));
                           if (!n) refuse(QStringLiteral("常模不存在"));
                           if (lifecycleOf(*n) != QStringLiteral("draft"))
                               refuse(QStringLiteral("仅草稿可编辑"));
                           mergeFields(*n, r.body);
                           return mutation(*state, *n, "update");
                       });
    server.addEndpoint(QStringLiteral("/workbench/publishDigitalSolutionAdminNorm"),
                       [self, state](const DevRequest& r) {
                           if (!rightsOf(*self, r).publish)
                               refuse(QStringLiteral("需要管理员权限"));
                           Json* n = findNorm(*state, bodyString(r, "normId"));
                           if (!n) refuse(QStringLiteral("常模不存在"));
                           if (lifecycleOf(*n) != QStringLiteral("draft"))
                               refuse(QStringLiteral("仅草稿可发布"));
                           setLifecycle(*n, "published");
                           if (r.body.contains("changeNote"))
                               (*n)["changeNote"] = r.body["changeNote"];
                           return mutation(*state, *n, "publish");
                       });
    server.addEndpoint(QStringLiteral("/workbench/disableDigitalSolutionAdminNorm"),
                       [self, state](const DevRequest& r) {
                           if (!rightsOf(*self, r).publish)
                               refuse(QStringLiteral("需要管理员权限"));
                           Json* n = findNorm(*state, bodyString(r, "normId"));
                           if (!n) refuse(QStringLiteral("常模不存在"));
                           if (lifecycleOf(*n) != QStringLiteral("published"))
                               refuse(QStringLiteral("仅已发布常模可停用"));
                           if (bodyString(r, "reason").trimmed().isEmpty())
                               refuse(QStringLiteral("请填写停用原因"));
                           setLifecycle(*n, "disabled");
                           return mutation(*state, *n, "disable");
                       });
}

}  // namespace devserver
