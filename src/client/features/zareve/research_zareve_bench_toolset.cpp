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
agent_benches::ZareveSourceProviderBundle bundleOf(std::shared_ptr<Provider> provider) {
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

QCoro::Task<agent_benches::ZareveBenchToolset> ResearchZareveBenchHost::createToolset(
    agent_benches::ZareveBenchWorkspaceBinding binding, agent_benches::ZareveAuthoringHostBinding,
    QString) {
    const QString root = binding.workspacePath();
    const agent_benches::ZareveAuthoringHostBinding& authoring = binding.authoring();
    const QString account = QString::number(authoring.subject().profileId);
    const QString libraryId = authoring.libraryId();
    const QString workspaceId = authoring.workspaceId();

    QList<agent_benches::ZareveSourceProviderBundle> bundles{
        bundleOf(std::make_shared<agent_benches::EuropePmcZareveSourceProvider>(
            root, agent_benches::zareveEuropePmcSettingsFromDeployment())),
        bundleOf(std::make_shared<agent_benches::PubMedZareveSourceProvider>(
            root, agent_benches::zarevePubMedSettingsFromDeployment())),
        bundleOf(std::make_shared<agent_benches::OpenAlexChinaZareveSourceProvider>(
            root, agent_benches::zareveOpenAlexSettingsFromDeployment())),
    };
    std::optional<QString> key;
    if (_services.webSearchKey) key = co_await _services.webSearchKey();
    if (key && !key->trimmed().isEmpty()) {
        for (const agent_benches::ZareveBochaSearchMode mode :
             {agent_benches::ZareveBochaSearchMode::web, agent_benches::ZareveBochaSearchMode::ai})
            bundles.append(bundleOf(std::make_shared<agent_benches::BochaZareveSourceProvider>(
                key->trimmed(), mode, root)));
    }
    bundles.append(_services.additionalProviders);
    auto router = std::make_shared<agent_benches::ZareveSourceProviderRouter>(std::move(bundles));

    const agent_benches::ZarevePipelineRegistry registry =
        co_await agent_benches::ZarevePipelineRegistry::load();
    const QList<agent_benches::ZareveBenchLibrary> libraries = co_await listLibraries();
    std::optional<agent_benches::KnowledgeLibrary> library;
    int matches = 0;
    for (const agent_benches::ZareveBenchLibrary& entry : libraries) {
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
    auto recorder = std::make_shared<agent_benches::ZareveProductionBatchRecorder>(
        agent_benches::FileZareveProductionBatchStore(libraryId, root));
    agent_benches::FileZareveAuthoringDraftStore drafts(
        agent_benches::ZareveAuthoringLocalDraftBinding(authoring.subject().profileId, libraryId,
                                                        workspaceId),
        root);
    const agent_benches::ZareveAuthoringSyncBinding sync{account, libraryId, authoring.projectId(),
                                                         workspaceId};
    agent_benches::ZareveBenchPersistencePorts ports;
    ports.candidateBuildPort = std::make_shared<ResearchZareveCandidateBuildPort>(root, sync);
    ports.candidateActivationPort = std::make_shared<ResearchZareveCandidateBuildPort>(root, sync);
    ports.remoteSyncPort =
        std::make_shared<agent_benches::ResearchZareveRemoteSyncPort>(_services.admin);
    ports.syncLedgerStore =
        std::make_shared<agent_benches::FileZareveAuthoringSyncLedgerStore>(sync, root);
    ports.remoteResourceVersions = [api = _services.admin,
                                    libraryId](agent_benches::ZareveAuthoringDelivery) {
        return remoteVersionsOf(api, libraryId);
    };
    co_return agent_benches::ZareveBenchToolset{
        std::make_shared<agent_benches::UnavailablePipelineJobPort>(),
        std::move(drafts),
        std::move(router),
        std::move(ports),
        std::move(recorder),
        nullptr,
        nullptr,
        status};
}

}  // namespace client
