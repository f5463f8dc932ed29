// ResearchZareveBenchHost::createToolset: the providers, stores and ports of one library's launch.
#include "agent_benches/zareve/authoring/zareve_authoring_job_tools.h"
#include "agent_benches/zareve/authoring/zareve_authoring_local_sync_ledger_store.h"
#include "agent_benches/zareve/production/zareve_production_batch_recorder.h"
#include "agent_benches/zareve/sources/zareve_bocha_source_provider.h"
#include "agent_benches/zareve/sources/zareve_europepmc_source_provider.h"
#include "agent_benches/zareve/sources/zareve_openalex_china_source_provider.h"
#include "agent_benches/zareve/sources/zareve_pubmed_source_provider.h"
#include "agent_benches/zareve/sources/zareve_source_provider_router.h"
#include "agent_benches/zareve/sources/zareve_source_provider_settings.h"
#include "agent_benches/zareve/zareve_pipeline_registry.h"
#include "agent_benches/zareve/zareve_remote_sync_port.h"
#include "client/features/zareve/research_zareve_bench_host.h"
#include "client/features/zareve/research_zareve_candidate_build_port.h"
#include "framework/core/errors.h"
#include "models/api/zareve_admin_api.h"

namespace client {

namespace {

const QString kCustomSpecialtyStatus = QStringLiteral(
    "此自定义专类尚未登记 SpecialtyProfile 与 Pipeline；当前仅支持来源整理和本地草稿。");
const QString kRemoteWorkerSuffix = QStringLiteral(" 当前平台需要已部署的远端 Python worker。");
constexpr qint64 kVersionPageSize = 100;
// A server that never answers a short page would page forever.
constexpr qint64 kVersionPageLimit = 1000;

template <class Provider>
scenario::ZareveSourceProviderBundle bundleOf(std::shared_ptr<Provider> provider) {
    return {provider->descriptor(), provider, provider};
}

// Every page of the library's resources on the server, as id → resource version (a later
// duplicate id wins).
QCoro::Task<QMap<QString, qint64>> remoteVersionsOf(std::shared_ptr<models::ZareveAdminApi> api,
                                                    QString libraryId) {
    QMap<QString, qint64> versions;
    for (qint64 page = 1; page <= kVersionPageLimit; ++page) {
        const framework::Json body{
            {"current", page}, {"size", kVersionPageSize}, {"libraryId", libraryId.toStdString()}};
        const QList<models::ZareveResource> resources = co_await api->queryZareveResources(body);
        for (const models::ZareveResource& resource : resources)
            versions.insert(resource.resourceId, resource.resourceVersion);
        if (resources.size() < kVersionPageSize) break;
    }
    co_return versions;
}

}  // namespace

QCoro::Task<scenario::ZareveBenchToolset> ResearchZareveBenchHost::createToolset(
    scenario::ZareveBenchWorkspaceBinding binding, scenario::ZareveAuthoringHostBinding, QString) {
    const QString root = binding.workspacePath();
    const scenario::ZareveAuthoringHostBinding& authoring = binding.authoring();
    const QString account = QString::number(authoring.subject().profileId);
    const QString libraryId = authoring.libraryId();
    const QString workspaceId = authoring.workspaceId();

    QList<scenario::ZareveSourceProviderBundle> bundles{
        bundleOf(std::make_shared<scenario::EuropePmcZareveSourceProvider>(
            root, scenario::zareveEuropePmcSettingsFromDeployment())),
        bundleOf(std::make_shared<scenario::PubMedZareveSourceProvider>(
            root, scenario::zarevePubMedSettingsFromDeployment())),
        bundleOf(std::make_shared<scenario::OpenAlexChinaZareveSourceProvider>(
            root, scenario::zareveOpenAlexSettingsFromDeployment())),
    };
    std::optional<QString> key;
    if (_services.webSearchKey) key = co_await _services.webSearchKey();
    if (key && !key->trimmed().isEmpty()) {
        for (const scenario::ZareveBochaSearchMode mode :
             {scenario::ZareveBochaSearchMode::web, scenario::ZareveBochaSearchMode::ai})
            bundles.append(bundleOf(
                std::make_shared<scenario::BochaZareveSourceProvider>(key->trimmed(), mode, root)));
    }
    bundles.append(_services.additionalProviders);
    auto router = std::make_shared<scenario::ZareveSourceProviderRouter>(std::move(bundles));

    const scenario::ZarevePipelineRegistry registry =
        co_await scenario::ZarevePipelineRegistry::load();
    const QList<scenario::ZareveBenchLibrary> libraries = co_await listLibraries();
    std::optional<scenario::KnowledgeLibrary> library;
    int matches = 0;
    for (const scenario::ZareveBenchLibrary& entry : libraries) {
        if (entry.library.libraryId() != libraryId) continue;
        ++matches;
        library = entry.library;
    }
    if (matches != 1)
        throw framework::StateError(QStringLiteral("zareve_bench.research_library_not_found"));
    QString status = kCustomSpecialtyStatus;
    try {
        status = registry.requireForSpecialty(library->specialtyId()).remoteDisabledReason +
                 kRemoteWorkerSuffix;
    } catch (const framework::StateError&) {
        // No pipeline for the specialty: the custom-specialty text stays.
    }
    auto recorder = std::make_shared<scenario::ZareveProductionBatchRecorder>(
        scenario::FileZareveProductionBatchStore(libraryId, root));
    scenario::FileZareveAuthoringDraftStore drafts(
        scenario::ZareveAuthoringLocalDraftBinding(authoring.subject().profileId, libraryId,
                                                   workspaceId),
        root);
    const scenario::ZareveAuthoringSyncBinding sync{account, libraryId, authoring.projectId(),
                                                    workspaceId};
    scenario::ZareveBenchPersistencePorts ports;
    ports.candidateBuildPort = std::make_shared<ResearchZareveCandidateBuildPort>(root, sync);
    ports.candidateActivationPort = std::make_shared<ResearchZareveCandidateBuildPort>(root, sync);
    ports.remoteSyncPort =
        std::make_shared<scenario::ResearchZareveRemoteSyncPort>(_services.admin);
    ports.syncLedgerStore =
        std::make_shared<scenario::FileZareveAuthoringSyncLedgerStore>(sync, root);
    ports.remoteResourceVersions = [api = _services.admin,
                                    libraryId](scenario::ZareveAuthoringDelivery) {
        return remoteVersionsOf(api, libraryId);
    };
    co_return scenario::ZareveBenchToolset{std::make_shared<scenario::UnavailablePipelineJobPort>(),
                                           std::move(drafts),
                                           std::move(router),
                                           std::move(ports),
                                           std::move(recorder),
                                           nullptr,
                                           nullptr,
                                           status};
}

}  // namespace client
