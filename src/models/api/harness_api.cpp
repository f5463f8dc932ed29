#include "models/api/harness_api.h"

#include "framework/core/json/value_text.h"
#include "framework/data/network/endpoints.h"
#include "models/models_logging.h"

namespace models {

using framework::Json;

namespace {

const Json& harnessData(const Json& reply, const QString& name) {
    if (!reply.is_object() || !reply.contains("data")) {
        throw framework::JsonTypeError(
            "data", std::string("expected a reply envelope, found ") + reply.type_name());
    }
    const Json& data = reply["data"];
    if (!data.is_object()) {
        qCWarning(lcHarness).noquote() << "Harness reply data is not an object:" << name;
    }
    return data;
}

}  // namespace

QString HarnessApi::harnessApi(const QString& name) {
    return framework::apiUrl(QStringLiteral("/workbench/") + name);
}

Json HarnessApi::mapOrEmpty(const Json& value) {
    return value.is_object() ? value : Json::object();
}

bool HarnessApi::boolOrFalse(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_null()) return false;
    const QString text = framework::json::valueText(value).toLower();
    return text == u"true" || text == u"1";
}

template <class T>
QCoro::Task<T> HarnessApi::postForEntity(QString name, T (*parser)(const Json&), Json body) {
    try {
        const Json reply = co_await dioClient().post(harnessApi(name), std::move(body));
        co_return parser(mapOrEmpty(harnessData(reply, name)));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

template <class T>
QCoro::Task<HarnessApi::Page<T>> HarnessApi::postForPaged(QString name, T (*parser)(const Json&),
                                                          Json body) {
    try {
        const Json reply = co_await dioClient().post(harnessApi(name), std::move(body));
        co_return Page<T>::fromJson(mapOrEmpty(harnessData(reply, name)), parser);
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<bool> HarnessApi::postForBool(QString name, Json body) {
    try {
        const Json reply = co_await dioClient().post(harnessApi(name), std::move(body));
        co_return boolOrFalse(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<HarnessSkillPackage> HarnessApi::saveHarnessSkillPackage(
    SaveHarnessSkillPackageRequest r) {
    return postForEntity(QStringLiteral("saveHarnessSkillPackage"), &HarnessSkillPackage::fromJson,
                         r.toJson());
}
QCoro::Task<HarnessScenarioPackage> HarnessApi::saveHarnessScenarioPackage(
    SaveHarnessScenarioPackageRequest r) {
    return postForEntity(QStringLiteral("saveHarnessScenarioPackage"),
                         &HarnessScenarioPackage::fromJson, r.toJson());
}
QCoro::Task<HarnessPluginPackage> HarnessApi::saveHarnessPluginPackage(
    SaveHarnessPluginPackageRequest r) {
    return postForEntity(QStringLiteral("saveHarnessPluginPackage"),
                         &HarnessPluginPackage::fromJson, r.toJson());
}
QCoro::Task<bool> HarnessApi::deleteHarnessSkillPackage(DeleteHarnessSkillPackageRequest r) {
    return postForBool(QStringLiteral("deleteHarnessSkillPackage"), r.toJson());
}
QCoro::Task<bool> HarnessApi::deleteHarnessScenarioPackage(DeleteHarnessScenarioPackageRequest r) {
    return postForBool(QStringLiteral("deleteHarnessScenarioPackage"), r.toJson());
}
QCoro::Task<bool> HarnessApi::deleteHarnessPluginPackage(DeleteHarnessPluginPackageRequest r) {
    return postForBool(QStringLiteral("deleteHarnessPluginPackage"), r.toJson());
}
QCoro::Task<HarnessApi::Page<HarnessSkillPackage>> HarnessApi::queryHarnessSkillPackages(
    QueryHarnessSkillPackagesRequest r) {
    return postForPaged(QStringLiteral("queryHarnessSkillPackages"), &HarnessSkillPackage::fromJson,
                        r.toJson());
}
QCoro::Task<HarnessApi::Page<HarnessScenarioPackage>> HarnessApi::queryHarnessScenarioPackages(
    QueryHarnessScenarioPackagesRequest r) {
    return postForPaged(QStringLiteral("queryHarnessScenarioPackages"),
                        &HarnessScenarioPackage::fromJson, r.toJson());
}
QCoro::Task<HarnessApi::Page<HarnessPluginPackage>> HarnessApi::queryHarnessPluginPackages(
    QueryHarnessPluginPackagesRequest r) {
    return postForPaged(QStringLiteral("queryHarnessPluginPackages"),
                        &HarnessPluginPackage::fromJson, r.toJson());
}
QCoro::Task<HarnessApi::Page<HarnessKbPackage>> HarnessApi::queryHarnessKbPackages(
    QueryHarnessKbPackagesRequest r) {
    return postForPaged(QStringLiteral("queryHarnessKbPackages"), &HarnessKbPackage::fromJson,
                        r.toJson());
}
QCoro::Task<HarnessApi::Page<HarnessAgentResource>> HarnessApi::queryHarnessAgentResources(
    QueryHarnessAgentResourcesRequest r) {
    return postForPaged(QStringLiteral("queryHarnessAgentResources"),
                        &HarnessAgentResource::fromJson, r.toJson());
}
QCoro::Task<HarnessApi::Page<HarnessAgentPolicyRecord>> HarnessApi::queryHarnessAgentPolicies(
    QueryHarnessAgentPoliciesRequest r) {
    return postForPaged(QStringLiteral("queryHarnessAgentPolicies"),
                        &HarnessAgentPolicyRecord::fromJson, r.toJson());
}
QCoro::Task<HarnessAgentPolicyRecord> HarnessApi::saveHarnessAgentPolicy(
    SaveHarnessAgentPolicyRequest r) {
    return postForEntity(QStringLiteral("saveHarnessAgentPolicy"),
                         &HarnessAgentPolicyRecord::fromJson, r.toJson());
}
QCoro::Task<HarnessApi::Page<HarnessPolicy>> HarnessApi::queryHarnessPolicies(
    QueryHarnessPoliciesRequest r) {
    return postForPaged(QStringLiteral("queryHarnessGlobalPolicies"), &HarnessPolicy::fromJson,
                        r.toJson());
}
QCoro::Task<HarnessPolicy> HarnessApi::saveHarnessGlobalPolicy(SaveHarnessPolicyRequest r) {
    return postForEntity(QStringLiteral("saveHarnessGlobalPolicy"), &HarnessPolicy::fromJson,
                         r.toJson());
}
QCoro::Task<bool> HarnessApi::deleteHarnessPolicy(DeleteHarnessPolicyRequest r) {
    return postForBool(QStringLiteral("deleteHarnessGlobalPolicy"), r.toJson());
}
QCoro::Task<HarnessApi::Page<HarnessRoutingRule>> HarnessApi::queryHarnessRoutingRules(
    QueryHarnessRoutingRulesRequest r) {
    return postForPaged(QStringLiteral("queryHarnessGlobalRoutingRules"),
                        &HarnessRoutingRule::fromJson, r.toJson());
}
QCoro::Task<HarnessRoutingRule> HarnessApi::saveHarnessRoutingRule(
    SaveHarnessRoutingRuleRequest r) {
    return postForEntity(QStringLiteral("saveHarnessGlobalRoutingRule"),
                         &HarnessRoutingRule::fromJson, r.toJson());
}
QCoro::Task<HarnessApi::Page<HarnessNamespace>> HarnessApi::queryHarnessNamespaces(
    QueryHarnessNamespacesRequest r) {
    return postForPaged(QStringLiteral("queryHarnessGlobalNamespaces"), &HarnessNamespace::fromJson,
                        r.toJson());
}
QCoro::Task<HarnessNamespace> HarnessApi::saveHarnessNamespace(SaveHarnessNamespaceRequest r) {
    return postForEntity(QStringLiteral("saveHarnessGlobalNamespace"), &HarnessNamespace::fromJson,
                         r.toJson());
}
QCoro::Task<HarnessApi::Page<HarnessManifestRelease>> HarnessApi::queryHarnessReleases(
    QueryHarnessReleasesRequest r) {
    return postForPaged(QStringLiteral("queryHarnessGlobalReleases"),
                        &HarnessManifestRelease::fromJson, r.toJson());
}
QCoro::Task<HarnessApi::Page<HarnessManifestRelease>> HarnessApi::queryHarnessManifestReleases(
    QueryHarnessReleasesRequest r) {
    return postForPaged(QStringLiteral("queryHarnessManifestReleases"),
                        &HarnessManifestRelease::fromJson, r.toJson());
}
QCoro::Task<HarnessManifestRelease> HarnessApi::saveHarnessGlobalRelease(
    SaveHarnessReleaseRequest r) {
    return postForEntity(QStringLiteral("saveHarnessGlobalRelease"),
                         &HarnessManifestRelease::fromJson, r.toJson());
}
QCoro::Task<HarnessManifestRelease> HarnessApi::saveHarnessRelease(SaveHarnessReleaseRequest r) {
    return postForEntity(QStringLiteral("saveHarnessManifestRelease"),
                         &HarnessManifestRelease::fromJson, r.toJson());
}
QCoro::Task<HarnessManifestRelease> HarnessApi::publishHarnessRelease(
    PublishHarnessReleaseRequest r) {
    return postForEntity(QStringLiteral("publishHarnessGlobalRelease"),
                         &HarnessManifestRelease::fromJson, r.toJson());
}
QCoro::Task<HarnessManifestRelease> HarnessApi::rollbackHarnessRelease(
    RollbackHarnessReleaseRequest r) {
    return postForEntity(QStringLiteral("rollbackHarnessGlobalRelease"),
                         &HarnessManifestRelease::fromJson, r.toJson());
}
QCoro::Task<HarnessApi::Page<HarnessAuditLog>> HarnessApi::queryHarnessAuditLogs(
    QueryHarnessAuditLogsRequest r) {
    return postForPaged(QStringLiteral("queryHarnessGlobalAuditLogs"), &HarnessAuditLog::fromJson,
                        r.toJson());
}
QCoro::Task<HarnessApi::Page<HarnessOperationLog>> HarnessApi::queryHarnessOperations(
    QueryHarnessOperationsRequest r) {
    return postForPaged(QStringLiteral("queryHarnessGlobalOperations"),
                        &HarnessOperationLog::fromJson, r.toJson());
}
QCoro::Task<HarnessMetricsResponse> HarnessApi::queryHarnessMetrics(QueryHarnessMetricsRequest r) {
    return postForEntity(QStringLiteral("queryHarnessGlobalMetrics"),
                         &HarnessMetricsResponse::fromJson, r.toJson());
}
QCoro::Task<HarnessManifest> HarnessApi::queryHarnessManifest(QueryHarnessManifestRequest r) {
    return postForEntity(QStringLiteral("queryHarnessRuntimeManifest"), &HarnessManifest::fromJson,
                         r.toJson());
}
QCoro::Task<HarnessMultiLangManifestResponse> HarnessApi::queryHarnessManifestByLanguages(
    QueryHarnessManifestByLanguagesRequest r) {
    return postForEntity(QStringLiteral("queryHarnessManifestByLanguages"),
                         &HarnessMultiLangManifestResponse::fromJson, r.toJson());
}
QCoro::Task<HarnessClientSyncLog> HarnessApi::saveHarnessSyncReport(
    SaveHarnessSyncReportRequest r) {
    return postForEntity(QStringLiteral("saveHarnessRuntimeSyncReport"),
                         &HarnessClientSyncLog::fromJson, r.toJson());
}
QCoro::Task<HarnessManifestImportResult> HarnessApi::importHarnessManifest(
    ImportHarnessManifestRequest r) {
    return postForEntity(QStringLiteral("importHarnessManifest"),
                         &HarnessManifestImportResult::fromJson, r.toJson());
}
QCoro::Task<HarnessManifestPreviewResponse> HarnessApi::queryHarnessManifestPreview(
    QueryHarnessManifestPreviewRequest r) {
    return postForEntity(QStringLiteral("queryHarnessManifestPreview"),
                         &HarnessManifestPreviewResponse::fromJson, r.toJson());
}
QCoro::Task<HarnessManifestDeltaResponse> HarnessApi::queryHarnessManifestDelta(
    QueryHarnessManifestDeltaRequest r) {
    return postForEntity(QStringLiteral("queryHarnessManifestDelta"),
                         &HarnessManifestDeltaResponse::fromJson, r.toJson());
}

}  // namespace models
