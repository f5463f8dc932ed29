#include "devserver/endpoints/harness_endpoints.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <utility>

#include "devserver/dev_server.h"
#include "devserver/endpoints/account_json.h"
#include "devserver/endpoints/json_record_store.h"
#include "devserver/endpoints/request_body.h"
#include "devserver/fixtures/demo_scenario_package.h"
#include "framework/core/json/value_text.h"

namespace devserver {

namespace {

using framework::json::valueText;

const char* const kPackageKinds[] = {"plugin", "skill", "scenario", "kb"};

struct HarnessStores {
    explicit HarnessStores(DevDatabase& db)
        : plugin(db, QStringLiteral("harness_plugin")),
          skill(db, QStringLiteral("harness_skill")),
          scenario(db, QStringLiteral("harness_scenario")),
          kb(db, QStringLiteral("harness_kb")),
          agentResource(db, QStringLiteral("harness_agent_resource")),
          agentPolicy(db, QStringLiteral("harness_agent_policy")),
          globalPolicy(db, QStringLiteral("harness_global_policy")),
          routingRule(db, QStringLiteral("harness_routing_rule")),
          ns(db, QStringLiteral("harness_namespace")),
          release(db, QStringLiteral("harness_release")),
          audit(db, QStringLiteral("harness_audit")),
          syncReport(db, QStringLiteral("harness_sync_report")) {}

    JsonRecordStore& package(const char* kind) {
        const QLatin1String k(kind);
        if (k == QLatin1String("plugin")) return plugin;
        if (k == QLatin1String("skill")) return skill;
        if (k == QLatin1String("scenario")) return scenario;
        return kb;
    }

    JsonRecordStore plugin, skill, scenario, kb, agentResource, agentPolicy, globalPolicy,
        routingRule, ns, release, audit, syncReport;
};

const char* packageIdKey(const char* kind) {
    const QLatin1String k(kind);
    if (k == QLatin1String("plugin")) return "pluginId";
    if (k == QLatin1String("skill")) return "skillId";
    if (k == QLatin1String("scenario")) return "scenarioId";
    return "kbId";
}

Json harnessObjectBody(const DevRequest& r) {
    if (!r.body.is_object()) throw EnvelopeError(400, QStringLiteral("参数错误: body"));
    return r.body;
}

Json jsonText(const Json& value) { return value.is_null() ? Json(nullptr) : Json(value.dump()); }

Json decodedList(const Json& value) {
    if (value.is_array()) return value;
    if (value.is_string()) {
        auto decoded =
            framework::json::tryParse(QByteArray::fromStdString(value.get<std::string>()));
        if (decoded && decoded->is_array()) return *decoded;
    }
    return Json::array();
}

Json decodedObject(const Json& value) {
    if (value.is_object()) return value;
    if (value.is_string()) {
        auto decoded =
            framework::json::tryParse(QByteArray::fromStdString(value.get<std::string>()));
        if (decoded && decoded->is_object()) return *decoded;
    }
    return Json::object();
}

// A release's status: 0 disabled, 1 draft, 2 published, 3 rolled back, 4 scheduled.
bool isPublished(const Json& release) { return bodyIntOr(release, "status", -1) == 2; }

class Harness {
public:
    explicit Harness(DevServer& server) : _server(server), _stores(server.database()) {}

    HarnessStores& stores() { return _stores; }

    // Harness writes are the administrators', the super administrator's among them: the console
    // is offered to the super administrator alone.
    DevAccount requireAdmin(const DevRequest& r) {
        const std::optional<DevAccount> account =
            r.accountId ? _server.database().accountById(*r.accountId) : std::nullopt;
        if (!account || !isAdministrator(account->type)) {
            throw EnvelopeError(403, QStringLiteral("无权修改 Harness 配置"));
        }
        return *account;
    }

    void audit(const DevAccount& operatorAccount, const char* module, const char* action,
               const Json& before, const Json& after) {
        _stores.audit.insert(Json{{"module", module},
                                  {"action", action},
                                  {"operatorId", operatorAccount.id},
                                  {"operatorName", operatorAccount.nickname},
                                  {"createdAt", nowMs()},
                                  {"before", before},
                                  {"after", after},
                                  {"remark", nullptr}});
    }

    // Creates the record, or replaces the one the body's "id" names (406 when unknown).
    Json save(JsonRecordStore& store, Json record, const DevAccount& admin, const char* module) {
        const qint64 now = nowMs();
        const Json id = record.value("id", Json());
        if (id.is_null()) {
            record.erase("id");
            record["createdAt"] = now;
            record["updatedAt"] = now;
            Json stored = store.insert(std::move(record));
            audit(admin, module, "create", nullptr, stored);
            return stored;
        }
        const std::optional<Json> before =
            id.is_number_integer() ? store.find(id.get<qint64>()) : std::nullopt;
        if (!before) throw EnvelopeError(406, QStringLiteral("记录不存在"));
        record["createdAt"] = before->value("createdAt", Json(now));
        record["updatedAt"] = now;
        store.update(record);
        audit(admin, module, "update", *before, record);
        return record;
    }

    bool remove(JsonRecordStore& store, const DevRequest& r, const char* module) {
        const DevAccount admin = requireAdmin(r);
        const qint64 id = bodyInt(r, "id");
        const std::optional<Json> before = store.find(id);
        if (!before || !store.remove(id)) return false;
        audit(admin, module, "delete", *before, nullptr);
        return true;
    }

    // The newest published release of the body's context, if any.
    std::optional<Json> publishedRelease(const Json& context, qint64 languageType) {
        Json filter = context;
        filter["languageType"] = languageType;
        const QList<Json> releases =
            matching(_stores.release.all(), filter,
                     {"product", "layer", "clientPlatform", "executionProfile", "languageType"});
        for (auto it = releases.rbegin(); it != releases.rend(); ++it) {
            if (!isPublished(*it)) continue;
            const Json merchant = it->value("merchant", Json());
            if (merchant.is_null() || context.value("merchant", Json()).is_null() ||
                merchant == context["merchant"]) {
                return *it;
            }
        }
        return std::nullopt;
    }

    Json runtimeManifest(const Json& body, qint64 languageType) {
        Json manifest = Json::object();
        const std::optional<Json> release = publishedRelease(body, languageType);
        if (release && !body.value("currentManifestVersion", Json()).is_null() &&
            body["currentManifestVersion"] == release->value("manifestVersion", Json())) {
            return Json{{"notModified", true},
                        {"manifestVersion", (*release)["manifestVersion"]},
                        {"languageType", languageType}};
        }
        const Json stored = release ? decodedObject(release->value("manifest", Json())) : Json();
        manifest["notModified"] = false;
        manifest["manifestVersion"] = release ? (*release)["manifestVersion"] : Json(nullptr);
        manifest["product"] = body.value("product", Json());
        manifest["layer"] = body.value("layer", Json());
        manifest["clientPlatform"] = body.value("clientPlatform", Json());
        manifest["executionProfile"] = body.value("executionProfile", Json());
        manifest["languageType"] = languageType;
        for (const char* list : {"plugins", "skills", "scenarios", "agentPolicies", "kbs"}) {
            manifest[list] =
                stored.is_object() ? decodedList(stored.value(list, Json())) : Json::array();
            for (Json& item : manifest[list]) {
                // A package the stand-in hosts itself, at its current address.
                if (!item.is_object() || !item.contains("packageUrl")) continue;
                const QString url = valueText(item["packageUrl"]);
                if (url.startsWith(u'/')) item["packageUrl"] = _server.siteUrl() + url;
            }
        }
        manifest["skippedItems"] = Json::array();
        return manifest;
    }

    // What each platform receives of the registry's packages; a delta also compares with the
    // versions of a baseline release.
    Json simulation(const Json& body, const std::optional<Json>& baseline) {
        Json platforms = Json::object();
        for (const Json& platformName : decodedList(body.value("platforms", Json()))) {
            const QString platform = valueText(platformName);
            Json packages = Json::array();
            for (const char* kind : kPackageKinds) {
                for (const Json& record : _stores.package(kind).all()) {
                    packages.push_back(simulatedPackage(kind, record, platform, baseline));
                }
            }
            platforms[platform.toStdString()] = Json{{"packages", packages}};
        }
        return Json{{"platforms", platforms}};
    }

private:
    Json simulatedPackage(const char* kind, const Json& record, const QString& platform,
                          const std::optional<Json>& baseline) {
        const Json allowed = decodedList(
            record.value("allowedPlatformsJson", record.value("allowedPlatforms", Json())));
        const bool enabled = valueText(record.value("status", Json(1))) == u"1";
        bool fits = allowed.empty();
        for (const Json& p : allowed) fits = fits || valueText(p) == platform;
        Json item{
            {"type", kind},
            {"id", record.value(packageIdKey(kind), Json())},
            {"version", record.value("version", Json())},
            {"enabled", enabled},
            {"requiredCapabilities", decodedList(record.value("requiredCapabilitiesJson", Json()))},
            {"allowedPlatforms", allowed}};
        QString action;
        if (!enabled) {
            action = QStringLiteral("disabled");
        } else if (!fits) {
            action = QStringLiteral("skipped");
            item["skipReason"] = "platform_mismatch";
        } else if (!baseline) {
            action = QStringLiteral("will_install");
        } else {
            const Json before =
                baselineVersion(*baseline, kind, record.value(packageIdKey(kind), Json()));
            item["baselineVersion"] = before;
            if (before.is_null()) {
                action = QStringLiteral("new_install");
            } else {
                action = before == item["version"] ? QStringLiteral("no_change")
                                                   : QStringLiteral("upgrade");
            }
        }
        item["action"] = action;
        return item;
    }

    static Json baselineVersion(const Json& release, const char* kind, const Json& id) {
        const Json manifest = decodedObject(release.value("manifest", Json()));
        const std::string list = std::string(kind) + "s";
        for (const Json& item : decodedList(manifest.value(list, Json()))) {
            if (item.is_object() && item.value(packageIdKey(kind), Json()) == id) {
                return item.value("version", Json());
            }
        }
        return nullptr;
    }

    DevServer& _server;
    HarnessStores _stores;
};

// A seeded scenario package, which the package sync installs after login. Its address is stored
// as a path: the port is known only once the stand-in listens.
template <class Package>
Json scenarioItem(DevServer& server, const char* name) {
    const QString& file = Package::fileName;
    return Json{{"scenarioId", Package::id},
                {"version", Package::version},
                {"scenarioName", name},
                {"packageUrl", PackageHost::pathOf(file)},
                {"sha256", server.packages().sha256(file)},
                {"enabled", true}};
}

void seedHarness(DevServer& server, HarnessStores& stores) {
    if (!stores.release.all().isEmpty()) return;
    const qint64 now = nowMs();
    const Json manifest{
        {"plugins",
         Json::array(
             {Json{{"pluginId", "clinical-tools"},
                   {"version", "1.0.0"},
                   {"packageUrl", "https://packages.invalid/harness/clinical-tools.zip"},
                   {"sha256", "0000000000000000000000000000000000000000000000000000000000000000"},
                   {"enabled", "1"}}})},
        // Beside the installable entries, one switched off and one for another platform, so
        // the install panel shows more than "installed".
        {"skills",
         Json::array({Json{{"skillId", "pdf-reader"}, {"version", "1.2.0"}},
                      Json{{"skillId", "retired-notes"},
                           {"version", "0.9.0"},
                           {"packageUrl", "https://packages.invalid/harness/retired-notes.zip"},
                           {"enabled", false}},
                      Json{{"skillId", "ward-rounds"},
                           {"version", "1.0.0"},
                           {"packageUrl", "https://packages.invalid/harness/ward-rounds.zip"},
                           {"allowedPlatforms", Json::array({"mobile"})}}})},
        {"scenarios",
         Json::array({scenarioItem<DemoScenarioPackage>(server, "随访看板"),
                      scenarioItem<ZareveBenchScenarioPackage>(server, "知识库资料生产"),
                      scenarioItem<CreativeBenchScenarioPackage>(server, "创作工作台"),
                      scenarioItem<ScholarBenchScenarioPackage>(server, "科研数据分析")})},
        {"kbs", Json::array()},
        {"agentPolicies", Json::array()}};
    stores.release.insert(Json{{"manifestVersion", "2026.01.1"},
                               {"product", 1},
                               {"merchant", server.settings().demoTenantCode},
                               {"layer", "velmora"},
                               {"clientPlatform", "desktop"},
                               {"executionProfile", "full"},
                               {"languageType", 9},
                               {"releaseChannel", "stable"},
                               {"rolloutRule", nullptr},
                               {"manifest", manifest.dump()},
                               {"status", 2},
                               {"createdBy", server.database().demoAccountId()},
                               {"createdAt", now},
                               {"updatedAt", now}});
    stores.skill.insert(Json{{"skillId", "pdf-reader"},
                             {"version", "1.2.0"},
                             {"skillName", "PDF 阅读"},
                             {"requiredCapabilitiesJson", R"(["local_fs"])"},
                             {"allowedPlatformsJson", R"(["desktop"])"},
                             {"sizeBytes", "2048"},
                             {"status", "1"},
                             {"createdAt", std::to_string(now)},
                             {"updatedAt", now}});
    stores.plugin.insert(Json{{"pluginId", "clinical-tools"},
                              {"version", "1.0.0"},
                              {"pluginName", "临床工具"},
                              {"requiredCapabilitiesJson", "[]"},
                              {"allowedPlatformsJson", R"(["desktop","mobile"])"},
                              {"sizeBytes", "4096"},
                              {"status", "1"},
                              {"createdAt", now},
                              {"updatedAt", now}});
}

struct QueryRoute {
    const char* name;
    JsonRecordStore HarnessStores::*store;
    std::initializer_list<const char*> filters;
};

}  // namespace

void registerHarnessEndpoints(DevServer& server) {
    auto harness = std::make_shared<Harness>(server);
    HarnessStores& stores = harness->stores();
    server.packages().put(DemoScenarioPackage::fileName, DemoScenarioPackage::zip());
    server.packages().put(ZareveBenchScenarioPackage::fileName, ZareveBenchScenarioPackage::zip());
    server.packages().put(CreativeBenchScenarioPackage::fileName,
                          CreativeBenchScenarioPackage::zip());
    server.packages().put(ScholarBenchScenarioPackage::fileName,
                          ScholarBenchScenarioPackage::zip());
    seedHarness(server, stores);
    const auto add = [&server, harness](const char* name, auto handler) {
        server.addEndpoint(
            QStringLiteral("/workbench/") + QLatin1String(name),
            [harness, handler](const DevRequest& r) { return ok(handler(*harness, r)); });
    };

    for (const char* kind : {"skill", "plugin", "scenario"}) {
        const QString upper = QString::fromLatin1(kind).left(1).toUpper() + QLatin1String(kind + 1);
        server.addEndpoint(QStringLiteral("/workbench/saveHarness%1Package").arg(upper),
                           [harness, kind](const DevRequest& r) {
                               const DevAccount admin = harness->requireAdmin(r);
                               return ok(harness->save(harness->stores().package(kind),
                                                       harnessObjectBody(r), admin, "package"));
                           });
        server.addEndpoint(
            QStringLiteral("/workbench/deleteHarness%1Package").arg(upper),
            [harness, kind](const DevRequest& r) {
                return ok(harness->remove(harness->stores().package(kind), r, "package"));
            });
    }
    add("deleteHarnessGlobalPolicy", [](Harness& h, const DevRequest& r) {
        return Json(h.remove(h.stores().globalPolicy, r, "policy"));
    });

    const QueryRoute queries[] = {
        {"queryHarnessSkillPackages", &HarnessStores::skill, {"skillId", "groupId", "status"}},
        {"queryHarnessPluginPackages", &HarnessStores::plugin, {"pluginId", "groupId", "status"}},
        {"queryHarnessScenarioPackages",
         &HarnessStores::scenario,
         {"scenarioId", "groupId", "status"}},
        {"queryHarnessKbPackages", &HarnessStores::kb, {"suiteId", "merchant"}},
        {"queryHarnessAgentResources", &HarnessStores::agentResource, {"suiteId", "merchant"}},
        {"queryHarnessAgentPolicies",
         &HarnessStores::agentPolicy,
         {"product", "layer", "clientPlatform", "executionProfile", "languageType", "scene",
          "agentId", "status"}},
        {"queryHarnessGlobalPolicies",
         &HarnessStores::globalPolicy,
         {"policyKey", "product", "layer", "policyType", "languageType", "status"}},
        {"queryHarnessGlobalRoutingRules",
         &HarnessStores::routingRule,
         {"product", "layer", "routeKey", "status"}},
        {"queryHarnessGlobalNamespaces", &HarnessStores::ns, {"product", "layer", "status"}},
        {"queryHarnessGlobalReleases",
         &HarnessStores::release,
         {"product", "merchant", "layer", "clientPlatform", "executionProfile", "languageType",
          "status"}},
        {"queryHarnessGlobalAuditLogs", &HarnessStores::audit, {"module", "action", "operatorId"}},
        {"queryHarnessGlobalOperations",
         &HarnessStores::syncReport,
         {"product", "layer", "deviceId", "operationId", "result"}},
    };
    for (const QueryRoute& q : queries) {
        const std::vector<const char*> filters(q.filters);
        server.addEndpoint(QStringLiteral("/workbench/") + QLatin1String(q.name),
                           [harness, store = q.store, filters](const DevRequest& r) {
                               QList<Json> records = (harness->stores().*store).all();
                               for (const char* key : filters) {
                                   records = matching(std::move(records), r.body, {key});
                               }
                               return ok(pageOf(records, r.body));
                           });
    }
    add("queryHarnessManifestReleases", [](Harness& h, const DevRequest& r) {
        Json filter = r.body.is_object() ? r.body : Json::object();
        filter["status"] = 2;
        return pageOf(matching(h.stores().release.all(), filter,
                               {"product", "merchant", "layer", "clientPlatform",
                                "executionProfile", "languageType", "status"}),
                      r.body);
    });

    add("saveHarnessAgentPolicy", [](Harness& h, const DevRequest& r) {
        const DevAccount admin = h.requireAdmin(r);
        Json record = harnessObjectBody(r);
        for (const char* list : {"tools", "skills", "deniedTools", "requiredCapabilities"}) {
            record[std::string(list) + "Json"] = jsonText(record.value(list, Json::array()));
            record.erase(list);
        }
        const QList<Json> existing =
            matching(h.stores().agentPolicy.all(), record,
                     {"policyKey", "product", "layer", "languageType", "agentId"});
        if (!existing.isEmpty()) {
            record["id"] = existing.first()["id"];
            record["version"] = bodyIntOr(existing.first(), "version", 1) + 1;
        } else {
            record["version"] = 1;
        }
        return h.save(h.stores().agentPolicy, record, admin, "agentPolicy");
    });
    add("saveHarnessGlobalPolicy", [](Harness& h, const DevRequest& r) {
        const DevAccount admin = h.requireAdmin(r);
        return h.save(h.stores().globalPolicy, harnessObjectBody(r), admin, "policy");
    });
    add("saveHarnessGlobalRoutingRule", [](Harness& h, const DevRequest& r) {
        const DevAccount admin = h.requireAdmin(r);
        return h.save(h.stores().routingRule, harnessObjectBody(r), admin, "routingRule");
    });
    add("saveHarnessGlobalNamespace", [](Harness& h, const DevRequest& r) {
        const DevAccount admin = h.requireAdmin(r);
        return h.save(h.stores().ns, harnessObjectBody(r), admin, "namespace");
    });
    add("saveHarnessGlobalRelease", [](Harness& h, const DevRequest& r) {
        const DevAccount admin = h.requireAdmin(r);
        Json record = harnessObjectBody(r);
        record.erase("channel");
        record.erase("operatorId");
        record["rolloutRule"] = nullptr;
        record["status"] = 1;
        record["createdBy"] = admin.id;
        return h.save(h.stores().release, record, admin, "release");
    });
    // The detail page's save publishes its compiled manifest: a new release, or a draft saved
    // again with its id, is stored as published; a release that is no draft is refused.
    add("saveHarnessManifestRelease", [](Harness& h, const DevRequest& r) {
        const DevAccount admin = h.requireAdmin(r);
        Json record = harnessObjectBody(r);
        record.erase("channel");
        record.erase("operatorId");
        record["rolloutRule"] = nullptr;
        record["status"] = 2;
        const Json id = record.value("id", Json());
        if (id.is_null()) {
            record["createdBy"] = admin.id;
            return h.save(h.stores().release, record, admin, "release");
        }
        const std::optional<Json> stored =
            id.is_number_integer() ? h.stores().release.find(id.get<qint64>()) : std::nullopt;
        if (!stored) throw EnvelopeError(406, QStringLiteral("HARNESS_RELEASE_NOT_FOUND"));
        if (bodyIntOr(*stored, "status", -1) != 1) {
            throw EnvelopeError(406, QStringLiteral("HARNESS_RELEASE_NOT_DRAFT"));
        }
        record["createdBy"] = stored->value("createdBy", Json(admin.id));
        return h.save(h.stores().release, record, admin, "release");
    });
    add("publishHarnessGlobalRelease", [](Harness& h, const DevRequest& r) {
        const DevAccount admin = h.requireAdmin(r);
        std::optional<Json> release = h.stores().release.find(bodyInt(r, "id"));
        // The failure messages are the server's release codes, which the console translates.
        if (!release) throw EnvelopeError(406, QStringLiteral("HARNESS_RELEASE_NOT_FOUND"));
        if (bodyIntOr(*release, "status", 0) != 1) {
            throw EnvelopeError(406, QStringLiteral("HARNESS_RELEASE_NOT_DRAFT"));
        }
        Json published = *release;
        published["status"] = 2;
        if (r.body.value("publishMode", Json()) == "gray") {
            published["rolloutRule"] =
                Json{{"publishMode", "gray"},
                     {"grayPercent", r.body.value("grayPercent", Json())},
                     {"grayDeviceTagExpr", r.body.value("grayDeviceTagExpr", Json())}};
        }
        return h.save(h.stores().release, published, admin, "release");
    });
    add("rollbackHarnessGlobalRelease", [](Harness& h, const DevRequest& r) {
        const DevAccount admin = h.requireAdmin(r);
        std::optional<Json> release = h.stores().release.find(bodyInt(r, "releaseId"));
        if (!release) throw EnvelopeError(406, QStringLiteral("HARNESS_RELEASE_NOT_FOUND"));
        if (!isPublished(*release)) {
            throw EnvelopeError(406, QStringLiteral("HARNESS_RELEASE_NOT_PUBLISHED"));
        }
        const Json target = r.body.value("targetReleaseId", Json());
        if (!target.is_null()) {
            std::optional<Json> again = target.is_number_integer()
                                            ? h.stores().release.find(target.get<qint64>())
                                            : std::nullopt;
            if (!again) throw EnvelopeError(406, QStringLiteral("目标发布记录不存在"));
            (*again)["status"] = 2;
            h.save(h.stores().release, *again, admin, "release");
        }
        Json rolledBack = *release;
        rolledBack["status"] = 3;
        return h.save(h.stores().release, rolledBack, admin, "release");
    });

    add("queryHarnessGlobalMetrics", [](Harness& h, const DevRequest& r) {
        QMap<QString, std::pair<int, int>> days;
        for (const Json& report :
             matching(h.stores().syncReport.all(), r.body, {"product", "layer"})) {
            const QString day =
                QDateTime::fromMSecsSinceEpoch(bodyIntOr(report, "createdAt", 0), QTimeZone::utc())
                    .date()
                    .toString(Qt::ISODate);
            auto& [succeeded, total] = days[day];
            succeeded += report.value("result", Json()) == "SUCCESS" ? 1 : 0;
            total += 1;
        }
        Json points = Json::array();
        for (auto it = days.begin(); it != days.end(); ++it) {
            const QDateTime start(QDate::fromString(it.key(), Qt::ISODate), QTime(0, 0),
                                  QTimeZone::utc());
            points.push_back(Json{{"timestamp", start.toMSecsSinceEpoch()},
                                  {"bucket", it.key()},
                                  {"successRate", double(it->first) / double(it->second)}});
        }
        return Json{{"points", points}};
    });
    add("queryHarnessRuntimeManifest", [](Harness& h, const DevRequest& r) {
        return h.runtimeManifest(harnessObjectBody(r), bodyInt(r, "languageType"));
    });
    add("queryHarnessManifestByLanguages", [](Harness& h, const DevRequest& r) {
        const Json body = harnessObjectBody(r);
        Json manifests = Json::array();
        for (const Json& language : decodedList(body.value("languageTypes", Json()))) {
            if (!language.is_number_integer()) continue;
            if (h.publishedRelease(body, language.get<qint64>())) {
                manifests.push_back(h.runtimeManifest(body, language.get<qint64>()));
            }
        }
        return Json{{"manifests", manifests}};
    });
    add("saveHarnessRuntimeSyncReport", [](Harness& h, const DevRequest& r) {
        Json record = harnessObjectBody(r);
        record["userId"] = *r.accountId;
        record["capabilities"] = jsonText(record.value("capabilities", Json::array()));
        record["detail"] = jsonText(record.value("detail", Json()));
        record["createdAt"] = nowMs();
        record.erase("id");
        return h.stores().syncReport.insert(record);
    });
    add("importHarnessManifest", [](Harness& h, const DevRequest& r) {
        const bool dryRun = r.body.value("dryRun", Json(false)) == true;
        std::optional<DevAccount> admin;
        if (!dryRun) admin = h.requireAdmin(r);
        const Json manifest = bodyValue(r, "manifest");
        if (!manifest.is_object()) throw EnvelopeError(406, QStringLiteral("manifest 必须是对象"));
        const Json suite = manifest.value("suite", Json::object());
        if (!suite.is_object()) throw EnvelopeError(406, QStringLiteral("suite 必须是对象"));
        struct Kind {
            const char* list;
            const char* flag;
            const char* idKey;
            JsonRecordStore* store;
            bool package;
        };
        const Kind kinds[] = {
            {"skills", "importSkills", "skillId", &h.stores().skill, true},
            {"plugins", "importPlugins", "pluginId", &h.stores().plugin, true},
            {"scenarios", "importScenarios", "scenarioId", &h.stores().scenario, true},
            {"agents", "importAgents", "agentId", &h.stores().agentResource, false},
            {"kbs", "importKbs", "kbId", &h.stores().kb, false},
        };
        Json result = Json::object();
        for (const Kind& kind : kinds) {
            Json summary{
                {"inserted", 0}, {"updated", 0}, {"skipped", 0}, {"errors", Json::array()}};
            if (r.body.value(kind.flag, Json(true)) != false) {
                for (const Json& entry : decodedList(manifest.value(kind.list, Json()))) {
                    const QString id = entry.is_object()
                                           ? valueText(entry.value(kind.idKey, Json("")))
                                           : QString();
                    if (id.isEmpty() || id == u"null") {
                        summary["errors"].push_back(std::string(kind.list) + " entry without " +
                                                    kind.idKey);
                        continue;
                    }
                    Json record = entry;
                    record[kind.idKey] = id;
                    record["suiteId"] = suite.value("id", Json());
                    record["merchant"] = suite.value("merchant", Json());
                    if (kind.package) {
                        record["requiredCapabilitiesJson"] =
                            jsonText(entry.value("requiredCapabilities", Json::array()));
                        record["allowedPlatformsJson"] =
                            jsonText(entry.value("allowedPlatforms", Json::array()));
                        record.erase("requiredCapabilities");
                        record.erase("allowedPlatforms");
                    }
                    // One record per stored version: a version the registry holds is
                    // skipped, a new one is stored beside the others.
                    const QList<Json> existing =
                        matching(kind.store->all(), Json{{kind.idKey, id}}, {kind.idKey});
                    const Json version = entry.value("version", Json());
                    if (std::any_of(existing.begin(), existing.end(), [&](const Json& stored) {
                            return stored.value("version", Json()) == version;
                        })) {
                        summary["skipped"] = summary["skipped"].get<int>() + 1;
                        continue;
                    }
                    const char* counter = existing.isEmpty() ? "inserted" : "updated";
                    summary[counter] = summary[counter].get<int>() + 1;
                    if (dryRun) continue;
                    record.erase("id");
                    h.save(*kind.store, record, *admin, "import");
                }
            }
            result[kind.list] = summary;
        }
        return result;
    });
    add("queryHarnessManifestPreview", [](Harness& h, const DevRequest& r) {
        return h.simulation(harnessObjectBody(r), std::nullopt);
    });
    add("queryHarnessManifestDelta", [](Harness& h, const DevRequest& r) {
        const Json body = harnessObjectBody(r);
        std::optional<Json> baseline = Json::object();
        const QList<Json> releases =
            matching(h.stores().release.all(),
                     Json{{"manifestVersion", body.value("baselineManifestVersion", Json())}},
                     {"manifestVersion"});
        if (!releases.isEmpty() && !body.value("baselineManifestVersion", Json()).is_null()) {
            baseline = releases.last();
        }
        return h.simulation(body, baseline);
    });
}

void seedHarnessConsole(DevServer& server) {
    HarnessStores stores(server.database());
    const char* const marker = "console-demo";
    if (!matching(stores.ns.all(), Json{{"namespaceKey", marker}}, {"namespaceKey"}).isEmpty()) {
        return;
    }
    const qint64 now = nowMs();
    const qint64 day = 24LL * 3600 * 1000;
    const QString tenant = server.settings().demoTenantCode;
    const qint64 author = server.database().demoAccountId();
    const auto release = [&](qint64 product, const char* layer, const char* platform,
                             const char* profile, qint64 language, qint64 status,
                             const QString& version, qint64 updatedAt) {
        stores.release.insert(Json{{"manifestVersion", version.toStdString()},
                                   {"product", product},
                                   {"merchant", tenant.toStdString()},
                                   {"layer", layer},
                                   {"clientPlatform", platform},
                                   {"executionProfile", profile},
                                   {"languageType", language},
                                   {"releaseChannel", "stable"},
                                   {"rolloutRule", nullptr},
                                   {"manifest", nullptr},
                                   {"status", status},
                                   {"createdBy", author},
                                   {"createdAt", updatedAt},
                                   {"updatedAt", updatedAt}});
    };
    // A draft beside the published release of the console's first context.
    release(1, "velmora", "desktop", "full", 9, 1, QStringLiteral("2026.02.1-draft"), now);
    // Two published releases and one of another status per context and language: over 250
    // published, so the published table pages.
    const char* const platforms[] = {"desktop", "mobile"};
    const char* const profiles[] = {"full", "lite"};
    const qint64 languages[] = {1, 2, 4, 23, 25, 10};
    const qint64 others[] = {1, 3, 4, 0};
    int serial = 0;
    for (qint64 product : {1, 2, 3}) {
        for (const char* layer : {"velmora", "dravonis"}) {
            for (const char* platform : platforms) {
                for (const char* profile : profiles) {
                    for (qint64 language : languages) {
                        for (int n = 0; n < 3; ++n) {
                            ++serial;
                            const qint64 status = n < 2 ? 2 : others[serial % 4];
                            release(product, layer, platform, profile, language, status,
                                    QStringLiteral("2026.01.%1").arg(serial),
                                    now - (serial % 40) * day);
                        }
                    }
                }
            }
        }
    }
    // Audit entries of several modules and actions; one "before" arrives as JSON text.
    const struct {
        const char* module;
        const char* action;
        Json before;
        Json after;
        const char* remark;
    } audits[] = {
        {"policy", "update", Json{{"priority", 0}, {"contentJson", R"({"allow":["fs"]})"}},
         Json{{"priority", 5}, {"contentJson", R"({"allow":["fs","bash"]})"}}, "放开脚本能力"},
        {"release", "publish", Json{{"status", 1}},
         Json{{"status", 2}, {"rolloutRule", {{"publishMode", "gray"}, {"grayPercent", 20}}}},
         nullptr},
        {"release", "rollback", Json(R"({"status":2})"), Json::object(), "回退到上一版本"},
        {"package", "create", nullptr, Json{{"skillId", "pdf-reader"}, {"version", "1.2.0"}},
         nullptr},
        {"permission", "grant", Json{{"pages", Json::array({"dashboard"})}},
         Json{{"pages", Json::array({"dashboard", "harness"})}}, nullptr},
    };
    for (const auto& a : audits) {
        stores.audit.insert(Json{{"module", a.module},
                                 {"action", a.action},
                                 {"operatorId", author},
                                 {"operatorName", "演示管理员"},
                                 {"createdAt", now - day},
                                 {"before", a.before},
                                 {"after", a.after},
                                 {"remark", a.remark ? Json(a.remark) : Json(nullptr)}});
    }
    // Registry packages in several groups: one version with a group no client knows, one
    // without size, one disabled, a capability outside the known ones.
    const char* const digest = "9f2c4e1a7b3d5f60812a4c6e8b0d2f4a6c8e0b2d4f6a8c0e2b4d6f8a0c2e4b6d";
    const struct {
        const char* kind;
        const char* id;
        const char* version;
        const char* group;
        Json size;
        qint64 status;
        const char* capabilities;
    } packages[] = {
        {"plugin", "morvanet-core", "1.0.0", "expert", 52400, 1, R"(["local_fs"])"},
        {"plugin", "morvanet-core", "1.1.0", "expert", 61200, 1, R"(["local_fs","shell"])"},
        {"plugin", "Scale-Bridge", "0.9.0", "research", nullptr, 0, "[]"},
        {"plugin", "ward-sync", "2.0.0", "hospital-ops", 1536, 1, R"(["bash"])"},
        {"skill", "sleep-diary", "1.0.0", "psychiatry", 8192, 1, "[]"},
        {"skill", "sleep-diary", "1.0.1", "psychiatry", 8300, 3, "[]"},
        {"skill", "family-notes", "0.3.0", "consumer", 2048, 2, R"(["python"])"},
        {"scenario", "moca-assessment", "1.0.0", "neurology", 204800, 1, "[]"},
        {"scenario", "moca-assessment", "1.2.0", "neurology", 215000, 1, "[]"},
        {"scenario", "htp-report", "0.1.0", "ims", nullptr, 0, "[]"},
    };
    for (const auto& p : packages) {
        const std::string file = std::string(p.id) + "-" + p.version + ".zip";
        Json record{{packageIdKey(p.kind), p.id},
                    {"version", p.version},
                    {"groupId", p.group},
                    {"artifactUrl", "https://packages.invalid/harness/" + file},
                    {"artifactSha256", digest},
                    {"signature", nullptr},
                    {"requiredCapabilitiesJson", p.capabilities},
                    {"allowedPlatformsJson", R"(["desktop"])"},
                    {"sizeBytes", p.size},
                    {"status", p.status},
                    {"createdAt", now - 3 * day},
                    {"updatedAt", now - 3 * day}};
        if (QLatin1String(p.kind) == QLatin1String("scenario")) {
            record["scenario"] = std::string("clinical.") + p.id;
        }
        stores.package(p.kind).insert(record);
    }
    // Fourteen days of client sync runs of product 1 "velmora", one in four failed. Each day's
    // four runs lie within its own UTC day and before now, at any time of day.
    const qint64 todayStart = now - now % day;
    const qint64 spacing = (now - todayStart) / 5;
    for (int i = 0; i < 56; ++i) {
        const bool failed = i % 4 == 3;
        stores.syncReport.insert(Json{
            {"operationId", QStringLiteral("sync-%1").arg(i, 3, 10, QChar(u'0')).toStdString()},
            {"deviceId", i % 2 == 0 ? "desktop-a1" : "desktop-b2"},
            {"product", 1},
            {"layer", "velmora"},
            {"result", failed ? "FAILED" : "SUCCESS"},
            {"errorCode", failed ? Json("MANIFEST_TIMEOUT") : Json(nullptr)},
            {"errorMessage", failed ? Json("清单下载超时") : Json(nullptr)},
            {"createdAt", todayStart - (13 - i / 4) * day + (4 - i % 4) * spacing}});
    }
    // Product 1 "velmora": configured in full (good); 1 "dravonis": no routing rule (warning);
    // 2 "velmora": a plugin policy that runs bash (risk); the "quintarel" pairs stay empty.
    for (const auto& [product, layer] :
         {std::pair<qint64, const char*>{1, "velmora"}, {1, "dravonis"}, {2, "velmora"}}) {
        stores.ns.insert(Json{
            {"product", product},
            {"layer", layer},
            {"namespaceKey",
             product == 1 && QLatin1String(layer) == QLatin1String("velmora") ? marker : "clinic"},
            {"description", "演示命名空间"},
            {"status", 1}});
        if (QLatin1String(layer) == QLatin1String("velmora")) {
            stores.routingRule.insert(Json{{"product", product},
                                           {"layer", layer},
                                           {"routeKey", "triage"},
                                           {"conditionExpr", "lang == 9"},
                                           {"targetPolicyKey", "limits"},
                                           {"priority", 0},
                                           {"status", 1}});
        }
        const bool risky = product == 2;
        const struct {
            const char* type;
            const char* key;
            const char* content;
        } policies[] = {
            {"plugin", "clinical-tools",
             risky ? R"({"allow":["bash","fs"]})" : R"({"allow":["fs"]})"},
            {"skill", "pdf-reader", R"({"allow":["read"]})"},
            {"agent", "limits", R"({"maxTurns":8})"},
        };
        for (const auto& p : policies) {
            stores.globalPolicy.insert(Json{{"policyKey", p.key},
                                            {"product", product},
                                            {"merchant", nullptr},
                                            {"layer", layer},
                                            {"scene", nullptr},
                                            {"policyType", p.type},
                                            {"languageType", 9},
                                            {"clientPlatform", "desktop"},
                                            {"executionProfile", "full"},
                                            {"contentJson", p.content},
                                            {"priority", 0},
                                            {"status", 1},
                                            {"createdAt", now},
                                            {"updatedAt", now}});
        }
    }
}

void seedHarnessDetail(DevServer& server) {
    HarnessStores stores(server.database());
    const char* const marker = "velmora-core";
    if (!matching(stores.ns.all(), Json{{"namespaceKey", marker}}, {"namespaceKey"}).isEmpty()) {
        return;
    }
    const qint64 now = nowMs();
    const std::string tenant = server.settings().demoTenantCode.toStdString();
    for (const char* key : {marker, "velmora-lab"}) {
        stores.ns.insert(Json{{"product", 1},
                              {"layer", "velmora"},
                              {"namespaceKey", key},
                              {"description", "演示命名空间"},
                              {"status", 1}});
    }
    const auto policy = [&](const char* type, const std::string& key, const Json& content,
                            const char* platform, const char* profile, Json merchant, Json scene,
                            Json priority) {
        stores.globalPolicy.insert(Json{{"policyKey", key},
                                        {"product", 1},
                                        {"merchant", std::move(merchant)},
                                        {"layer", "velmora"},
                                        {"scene", std::move(scene)},
                                        {"policyType", type},
                                        {"languageType", 9},
                                        {"clientPlatform", platform},
                                        {"executionProfile", profile},
                                        {"contentJson", content.dump()},
                                        {"priority", std::move(priority)},
                                        {"status", 1},
                                        {"createdAt", now},
                                        {"updatedAt", now}});
    };
    const Json corePlugins{
        {"plugins", Json::array({Json{{"pluginId", "morvanet-core"},
                                      {"groupId", "expert"},
                                      {"version", "1.1.0"},
                                      {"requiredCapabilities", Json::array({"local_fs"})},
                                      {"allowedPlatforms", Json::array({"desktop"})},
                                      {"required", true},
                                      {"enabled", true}},
                                 Json{{"pluginId", "Scale-Bridge"},
                                      {"groupId", "research"},
                                      {"version", "0.8.0"},
                                      {"requiredCapabilities", Json::array()},
                                      {"allowedPlatforms", Json::array({"desktop"})},
                                      {"required", false},
                                      {"enabled", true}}})}};
    policy("plugin", "velmora-core-plugins", corePlugins, "desktop", "full", nullptr, nullptr,
           nullptr);
    const Json mobilePlugins{
        {"plugins", Json::array({Json{{"pluginId", "morvanet-core"},
                                      {"groupId", "expert"},
                                      {"version", "1.0.0"},
                                      {"requiredCapabilities", Json::array({"local_fs"})},
                                      {"allowedPlatforms", Json::array({"mobile"})},
                                      {"required", true},
                                      {"enabled", true}}})}};
    policy("plugin", "tenant-mobile-plugins", mobilePlugins, "mobile", "lite", tenant, "ward", 20);
    policy("skill", "velmora-skills",
           Json{{"skills", Json::array({Json{{"skillId", "sleep-diary"},
                                             {"groupId", "psychiatry"},
                                             {"version", "1.0.0"},
                                             {"requiredCapabilities", Json::array()},
                                             {"allowedPlatforms", Json::array({"desktop"})},
                                             {"enabled", true}}})}},
           "desktop", "full", nullptr, nullptr, nullptr);
    policy("scenario", "velmora-scenarios",
           Json{{"scenarios", Json::array({Json{{"scenarioId", "moca-assessment"},
                                                {"groupId", "neurology"},
                                                {"version", "1.2.0"},
                                                {"scenarioName", "MoCA 评估"},
                                                {"requiredCapabilities", Json::array()},
                                                {"allowedPlatforms", Json::array({"desktop"})},
                                                {"required", false},
                                                {"enabled", true}}})}},
           "desktop", "full", nullptr, nullptr, nullptr);
    policy("agent", "velmora-agents",
           Json{{"agents", Json::array({Json{{"agentId", "triage-agent"},
                                             {"agentName", "分诊助手"},
                                             {"icon", "medical"},
                                             {"tools", Json::array({"read_file"})},
                                             {"skills", Json::array({"sleep-diary"})},
                                             {"deniedTools", Json::array()},
                                             {"model", "gpt-5.2"},
                                             {"mode", "primary"},
                                             {"priority", 10},
                                             {"requiredCapabilities", Json::array()}}})}},
           "desktop", "full", nullptr, nullptr, nullptr);
    // Enough plug-in policies that the lists page.
    for (int i = 1; i <= 120; ++i) {
        const std::string n = std::to_string(i);
        policy("plugin", "bulk-plugins-" + n,
               Json{{"plugins", Json::array({Json{{"pluginId", "bulk-plugin-" + n},
                                                  {"groupId", "research"},
                                                  {"version", "1.0.0"},
                                                  {"requiredCapabilities", Json::array()},
                                                  {"allowedPlatforms", Json::array({"desktop"})},
                                                  {"required", false},
                                                  {"enabled", true}}})}},
               "desktop", "full", nullptr, nullptr, 0);
    }
    const auto rule = [&](const char* key, const char* expr, Json priority, const char* target) {
        stores.routingRule.insert(Json{{"product", 1},
                                       {"layer", "velmora"},
                                       {"routeKey", key},
                                       {"conditionExpr", expr},
                                       {"targetPolicyKey", target},
                                       {"priority", std::move(priority)},
                                       {"status", 1}});
    };
    rule("default-a", "", 100, "velmora-core-plugins");
    rule("default-b", "", 100, "velmora-skills");
    rule("beta-or-stable", "channel in (beta, stable)", 100, "velmora-core-plugins");
    rule("beta-only", "channel == beta", 100, "velmora-agents");
    rule("app-v2", "appVersion >= 2.0", 50, "velmora-core-plugins");
    rule("app-v3", "appVersion >= 3.0", 50, "velmora-scenarios");
    rule("no-priority", "deviceTags contains ward", nullptr, "tenant-mobile-plugins");
    rule("unsupported", "region ~= east", 10, "velmora-skills");
    const auto release = [&](const char* version, qint64 status, Json manifest, qint64 updatedAt) {
        stores.release.insert(Json{{"manifestVersion", version},
                                   {"product", 1},
                                   {"merchant", tenant},
                                   {"layer", "velmora"},
                                   {"clientPlatform", "desktop"},
                                   {"executionProfile", "full"},
                                   {"languageType", 9},
                                   {"releaseChannel", "stable"},
                                   {"rolloutRule", nullptr},
                                   {"manifest", std::move(manifest)},
                                   {"status", status},
                                   {"createdBy", server.database().demoAccountId()},
                                   {"createdAt", updatedAt},
                                   {"updatedAt", updatedAt}});
    };
    const qint64 day = 24LL * 3600 * 1000;
    // The published one carries the synced release's manifest, so that clients of this context
    // keep installing what they did.
    // The console seeds a "2026.01.1" of other contexts too: take this context's.
    Json published = nullptr;
    const QList<Json> synced = matching(stores.release.all(),
                                        Json{{"manifestVersion", "2026.01.1"},
                                             {"product", 1},
                                             {"layer", "velmora"},
                                             {"clientPlatform", "desktop"},
                                             {"executionProfile", "full"},
                                             {"languageType", 9},
                                             {"status", 2}},
                                        {"manifestVersion", "product", "layer", "clientPlatform",
                                         "executionProfile", "languageType", "status"});
    if (!synced.isEmpty()) published = synced.first().value("manifest", Json());
    release("2026.03.01-detail-draft", 1, nullptr, now - 2 * day);
    // The latest: its manifest is JSON text and its time in seconds.
    release("2026.03.02-published", 2, published, now / 1000);
    release("2026.02.20-rolled-back", 3, Json::object(), now - 5 * day);
    release("2026.02.10-odd", 7, nullptr, now - 6 * day);
    release("2026.02.01-twin", 0, nullptr, now - 9 * day);
    release("2026.02.01-twin", 3, nullptr, now - 10 * day);
    stores.agentResource.insert(Json{{"agentId", "triage-agent"},
                                     {"agentName", "分诊助手"},
                                     {"suiteId", "velmora-demo"},
                                     {"merchant", tenant},
                                     {"status", 1}});
    stores.agentPolicy.insert(Json{{"policyKey", "triage-agent-policy"},
                                   {"product", 1},
                                   {"merchant", nullptr},
                                   {"layer", "velmora"},
                                   {"clientPlatform", "desktop"},
                                   {"executionProfile", "full"},
                                   {"scene", nullptr},
                                   {"languageType", 9},
                                   {"agentId", "triage-agent"},
                                   {"agentName", "分诊助手"},
                                   {"toolsJson", "[]"},
                                   {"status", 1}});
}

}  // namespace devserver
