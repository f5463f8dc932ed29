#pragma once

#include <QCoroTask>
#include <QString>

#include "framework/core/json/json.h"
#include "framework/data/network/http/base_api.h"
#include "models/harness/harness_client_sync_log.h"
#include "models/harness/harness_import_result.h"
#include "models/harness/harness_log_requests.h"
#include "models/harness/harness_manifest.h"
#include "models/harness/harness_manifest_request.h"
#include "models/harness/harness_manifest_simulation.h"
#include "models/harness/harness_metrics.h"
#include "models/harness/harness_multi_lang_manifest_response.h"
#include "models/harness/harness_package_records.h"
#include "models/harness/harness_package_requests.h"
#include "models/harness/harness_paged_response.h"
#include "models/harness/harness_policy_records.h"
#include "models/harness/harness_policy_requests.h"
#include "models/harness/harness_release_records.h"
#include "models/harness/harness_release_requests.h"
#include "models/harness/harness_runtime_requests.h"

namespace models {

// The client of the server-side package registry. Each call posts one request's JSON to
// "/workbench/<name>" of the current environment (the path is formed at each call) and reads the
// reply's data as an entity, a page or a boolean. A data of the wrong shape never fails a call
// (an empty record, an empty page, false; logged as a warning); every failure goes through
// onError and reaches the caller unchanged.
class HarnessApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    template <class T>
    using Page = HarnessPagedResponse<T>;

    QCoro::Task<HarnessSkillPackage> saveHarnessSkillPackage(SaveHarnessSkillPackageRequest r);
    QCoro::Task<HarnessScenarioPackage> saveHarnessScenarioPackage(
        SaveHarnessScenarioPackageRequest r);
    QCoro::Task<HarnessPluginPackage> saveHarnessPluginPackage(SaveHarnessPluginPackageRequest r);
    QCoro::Task<bool> deleteHarnessSkillPackage(DeleteHarnessSkillPackageRequest r);
    QCoro::Task<bool> deleteHarnessScenarioPackage(DeleteHarnessScenarioPackageRequest r);
    QCoro::Task<bool> deleteHarnessPluginPackage(DeleteHarnessPluginPackageRequest r);
    QCoro::Task<Page<HarnessSkillPackage>> queryHarnessSkillPackages(
        QueryHarnessSkillPackagesRequest r);
    QCoro::Task<Page<HarnessScenarioPackage>> queryHarnessScenarioPackages(
        QueryHarnessScenarioPackagesRequest r);
    QCoro::Task<Page<HarnessPluginPackage>> queryHarnessPluginPackages(
        QueryHarnessPluginPackagesRequest r);
    QCoro::Task<Page<HarnessKbPackage>> queryHarnessKbPackages(QueryHarnessKbPackagesRequest r);
    QCoro::Task<Page<HarnessAgentResource>> queryHarnessAgentResources(
        QueryHarnessAgentResourcesRequest r);
    QCoro::Task<Page<HarnessAgentPolicyRecord>> queryHarnessAgentPolicies(
        QueryHarnessAgentPoliciesRequest r);
    QCoro::Task<HarnessAgentPolicyRecord> saveHarnessAgentPolicy(SaveHarnessAgentPolicyRequest r);
    QCoro::Task<Page<HarnessPolicy>> queryHarnessPolicies(QueryHarnessPoliciesRequest r);
    QCoro::Task<HarnessPolicy> saveHarnessGlobalPolicy(SaveHarnessPolicyRequest r);
    QCoro::Task<bool> deleteHarnessPolicy(DeleteHarnessPolicyRequest r);
    QCoro::Task<Page<HarnessRoutingRule>> queryHarnessRoutingRules(
        QueryHarnessRoutingRulesRequest r);
    QCoro::Task<HarnessRoutingRule> saveHarnessRoutingRule(SaveHarnessRoutingRuleRequest r);
    QCoro::Task<Page<HarnessNamespace>> queryHarnessNamespaces(QueryHarnessNamespacesRequest r);
    QCoro::Task<HarnessNamespace> saveHarnessNamespace(SaveHarnessNamespaceRequest r);
    QCoro::Task<Page<HarnessManifestRelease>> queryHarnessReleases(QueryHarnessReleasesRequest r);
    QCoro::Task<Page<HarnessManifestRelease>> queryHarnessManifestReleases(
        QueryHarnessReleasesRequest r);
    QCoro::Task<HarnessManifestRelease> saveHarnessGlobalRelease(SaveHarnessReleaseRequest r);
    QCoro::Task<HarnessManifestRelease> saveHarnessRelease(SaveHarnessReleaseRequest r);
    QCoro::Task<HarnessManifestRelease> publishHarnessRelease(PublishHarnessReleaseRequest r);
    QCoro::Task<HarnessManifestRelease> rollbackHarnessRelease(RollbackHarnessReleaseRequest r);
    QCoro::Task<Page<HarnessAuditLog>> queryHarnessAuditLogs(QueryHarnessAuditLogsRequest r);
    QCoro::Task<Page<HarnessOperationLog>> queryHarnessOperations(QueryHarnessOperationsRequest r);
    QCoro::Task<HarnessMetricsResponse> queryHarnessMetrics(QueryHarnessMetricsRequest r);
    QCoro::Task<HarnessManifest> queryHarnessManifest(QueryHarnessManifestRequest r);
    QCoro::Task<HarnessMultiLangManifestResponse> queryHarnessManifestByLanguages(
        QueryHarnessManifestByLanguagesRequest r);
    QCoro::Task<HarnessClientSyncLog> saveHarnessSyncReport(SaveHarnessSyncReportRequest r);
    QCoro::Task<HarnessManifestImportResult> importHarnessManifest(ImportHarnessManifestRequest r);
    QCoro::Task<HarnessManifestPreviewResponse> queryHarnessManifestPreview(
        QueryHarnessManifestPreviewRequest r);
    QCoro::Task<HarnessManifestDeltaResponse> queryHarnessManifestDelta(
        QueryHarnessManifestDeltaRequest r);

    // A map as it is; anything else an empty map.
    static framework::Json mapOrEmpty(const framework::Json& value);
    // A boolean itself; null false; otherwise true exactly for the texts "true" and "1" in any
    // case.
    static bool boolOrFalse(const framework::Json& value);

    // The URL of a workbench operation.
    static QString harnessApi(const QString& name);

private:
    template <class T>
    QCoro::Task<T> postForEntity(QString name, T (*parser)(const framework::Json&),
                                 framework::Json body);
    template <class T>
    QCoro::Task<Page<T>> postForPaged(QString name, T (*parser)(const framework::Json&),
                                      framework::Json body);
    QCoro::Task<bool> postForBool(QString name, framework::Json body);
};

}  // namespace models
