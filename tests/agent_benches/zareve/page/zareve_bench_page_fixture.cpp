#include "zareve_bench_page_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "agent_benches/zareve/authoring/zareve_authoring_job_tools.h"
#include "agent_benches/zareve/authoring/zareve_authoring_local_sync_ledger_store.h"
#include "agent_benches/zareve/production/zareve_production_batch_recorder.h"
#include "agent_benches/zareve/production/zareve_production_normalize_launcher.h"
#include "agent_benches/zareve/sources/zareve_europepmc_source_provider.h"
#include "agent_benches/zareve/sources/zareve_source_provider_router.h"
#include "agent_benches/zareve/zareve_bench_bootstrap.h"
#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "framework/data/sharedpref/preference_store.h"
#include "support/executable_paths.h"
#include "support/keyring_double.h"
#include "support/run_task.h"
#include "support/test_files.h"
#include "velmora/core/eventbus/velmic_bus.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/core/provider/manager/provider_manager.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/services/sandbox/sandbox_manager.h"
#include "velmora/stores/provider_store.h"

namespace agent_benches_testing {

namespace {

const QString kPageMerchant = QStringLiteral("m1");

[[noreturn]] void unavailable() {
    throw framework::StateError(QStringLiteral("zareve_bench.local_build_unavailable"));
}

agent_benches::ZareveLibraryFileNode walk(const QString& absolute, const QString& relative,
                                          const QString& name) {
    QList<agent_benches::ZareveLibraryFileNode> children;
    const QDir dir(absolute);
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString childRelative =
            relative.isEmpty() ? entry.fileName() : relative + "/" + entry.fileName();
        if (entry.isDir())
            children.append(walk(entry.absoluteFilePath(), childRelative, entry.fileName()));
        else
            children.append(agent_benches::ZareveLibraryFileNode::file(
                entry.fileName(), childRelative, entry.absoluteFilePath()));
    }
    return agent_benches::ZareveLibraryFileNode::directory(name, relative, absolute,
                                                           std::move(children));
}

}  // namespace

FolderZareveBenchHost::FolderZareveBenchHost(QString root) : _root(std::move(root)) {
    QDir().mkpath(_root);
}

QString FolderZareveBenchHost::workspaceOf(const QString& libraryId) const {
    return QDir(_root).filePath(libraryId);
}

void FolderZareveBenchHost::addLibrary(const QString& id, const QString& name,
                                       agent_benches::ZareveLibraryLifecycle lifecycle,
                                       const QString& description) {
    const agent_benches::KnowledgeLibrary record(
        id, name, description, QStringLiteral("psych"),
        {agent_benches::ZareveLibraryOwnerKind::expert, QStringLiteral("user:7")}, lifecycle,
        {{QStringLiteral("user:7"), agent_benches::ZareveLibraryRole::author}},
        QStringLiteral("local-kb-v1"), QStringLiteral("2026-01-31T08:15:00.123456Z"));
    testing_support::writeFile(QDir(workspaceOf(id)).filePath("kb.json"),
                               QByteArray::fromStdString(record.toJson().dump(2)));
}

void FolderZareveBenchHost::holdLaunch(const QString& libraryId) {
    _gates.insert(libraryId, std::make_shared<framework::Completer<bool>>());
}

void FolderZareveBenchHost::openGate(const QString& libraryId) {
    if (auto gate = _gates.take(libraryId)) gate->complete(true);
}

QCoro::Task<QList<agent_benches::ZareveBenchLibrary>> FolderZareveBenchHost::listLibraries() {
    QList<agent_benches::ZareveBenchLibrary> libraries;
    if (failListing) throw framework::StateError(*failListing);
    for (const QString& id : QDir(_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(QDir(workspaceOf(id)).filePath("kb.json"));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const agent_benches::KnowledgeLibrary record =
            agent_benches::KnowledgeLibrary::fromJson(framework::json::parse(file.readAll()));
        const bool archived = record.lifecycle() == agent_benches::ZareveLibraryLifecycle::archived;
        libraries.append(
            {record, !archived,
             archived ? QStringLiteral("此知识库已归档。") : QStringLiteral("本地草稿")});
    }
    co_return libraries;
}

QCoro::Task<agent_benches::ZareveBenchLibrary> FolderZareveBenchHost::createLibrary(
    agent_benches::ZareveBenchLibraryCreationRequest request) {
    const QString id = QStringLiteral("kb-new-%1").arg(++_created);
    addLibrary(id, request.name.trimmed(), agent_benches::ZareveLibraryLifecycle::draft,
               request.description.trimmed());
    QList<agent_benches::ZareveBenchLibrary> all = co_await listLibraries();
    for (const agent_benches::ZareveBenchLibrary& library : all)
        if (library.library.libraryId() == id) co_return library;
    throw framework::StateError(QStringLiteral("created library not listed"));
}

QCoro::Task<agent_benches::ZareveBenchWorkspaceBinding> FolderZareveBenchHost::resolveBinding(
    agent_benches::ZareveBenchLibrary library) {
    const QString id = library.library.libraryId();
    if (auto gate = _gates.value(id)) {
        auto opened = gate->future();
        co_await opened;
    }
    co_return agent_benches::ZareveBenchWorkspaceBinding(
        agent_benches::ZareveAuthoringHostBinding(7, id, "ws-kb"), workspaceOf(id));
}

QCoro::Task<agent_benches::ZareveBenchToolset> FolderZareveBenchHost::createToolset(
    agent_benches::ZareveBenchWorkspaceBinding binding,
    agent_benches::ZareveAuthoringHostBinding authoring, QString workspaceId) {
    const QString root = binding.workspacePath();
    auto europePmc = std::make_shared<agent_benches::EuropePmcZareveSourceProvider>(root);
    auto router = std::make_shared<agent_benches::ZareveSourceProviderRouter>(
        QList<agent_benches::ZareveSourceProviderBundle>{
            {europePmc->descriptor(), europePmc, europePmc}});
    agent_benches::ZareveBenchPersistencePorts ports;
    ports.syncLedgerStore = std::make_shared<agent_benches::FileZareveAuthoringSyncLedgerStore>(
        agent_benches::ZareveAuthoringSyncBinding{"7", authoring.libraryId(), authoring.projectId(),
                                                  workspaceId},
        root);
    std::shared_ptr<agent_benches::PipelineJobPort> jobs = normalizePort;
    std::shared_ptr<agent_benches::ZareveProductionNormalizeLauncher> launcher;
    std::shared_ptr<agent_benches::ZareveGenericSourceNormalizeLauncher> generic;
    if (jobs) {
        const agent_benches::ZareveNormalizeJobTemplate job{"research-zareve-library", "psych",
                                                            "normalize", "1.0.0"};
        launcher =
            std::make_shared<agent_benches::ZareveProductionNormalizeLauncher>(jobs.get(), job);
        generic =
            std::make_shared<agent_benches::ZareveGenericSourceNormalizeLauncher>(jobs.get(), job);
    } else {
        jobs = std::make_shared<agent_benches::UnavailablePipelineJobPort>();
    }
    co_return agent_benches::ZareveBenchToolset{
        jobs,
        agent_benches::FileZareveAuthoringDraftStore(
            agent_benches::ZareveAuthoringLocalDraftBinding(7, authoring.libraryId(), workspaceId),
            root),
        router,
        ports,
        std::make_shared<agent_benches::ZareveProductionBatchRecorder>(
            agent_benches::FileZareveProductionBatchStore(authoring.libraryId(), root)),
        launcher,
        generic,
        QStringLiteral("当前仅支持来源整理和本地草稿。")};
}

QCoro::Task<QList<agent_benches::ZareveImportedDocumentSummary>> FolderZareveBenchHost::importFiles(
    agent_benches::ZareveUserImportRequest) {
    unavailable();
    co_return {};
}

QCoro::Task<QList<agent_benches::ZareveImportedDocumentSummary>> FolderZareveBenchHost::listImports(
    agent_benches::ZareveBenchWorkspaceBinding) {
    co_return QList(importsList);
}

QCoro::Task<std::optional<agent_benches::ZareveImportDetail>> FolderZareveBenchHost::readImport(
    agent_benches::ZareveBenchWorkspaceBinding, QString importId) {
    std::optional<agent_benches::ZareveImportDetail> found;
    for (const agent_benches::ZareveImportedDocumentSummary& summary : importsList) {
        if (summary.importId != importId) continue;
        agent_benches::ZareveImportDetail detail;
        detail.summary = summary;
        detail.content = importTexts.value(importId);
        found = detail;
    }
    co_return found;
}

QCoro::Task<agent_benches::ZareveImportedDocumentSummary> FolderZareveBenchHost::setStatus(
    agent_benches::ZareveBenchWorkspaceBinding, QString importId,
    agent_benches::ZareveImportStatus status) {
    for (agent_benches::ZareveImportedDocumentSummary& summary : importsList)
        if (summary.importId == importId) {
            summary.status = status;
            co_return agent_benches::ZareveImportedDocumentSummary(summary);
        }
    throw framework::NotFoundError(importId);
}

QCoro::Task<void> FolderZareveBenchHost::buildApproved(agent_benches::ZareveBenchWorkspaceBinding,
                                                       QStringList approvedImportIds) {
    builds.append(approvedImportIds);
    if (buildAnswers.isEmpty()) unavailable();
    const QString answer = buildAnswers.takeFirst();
    if (!answer.isEmpty()) throw framework::StateError(answer);
    co_return;
}

QCoro::Task<bool> FolderZareveBenchHost::isDatabaseCurrent(
    agent_benches::ZareveBenchWorkspaceBinding) {
    co_return false;
}

QCoro::Task<agent_benches::ZareveLibraryOverview> FolderZareveBenchHost::loadOverview(
    agent_benches::ZareveBenchLibrary library) {
    agent_benches::ZareveLibraryOverview overview;
    overview.releaseId = library.library.libraryId();
    overview.profileLabel = QStringLiteral("本地知识库尚未生成可浏览 SQLite 制品");
    co_return overview;
}

QCoro::Task<agent_benches::ZareveLibraryFileTree> FolderZareveBenchHost::listFiles(
    agent_benches::ZareveBenchWorkspaceBinding binding) {
    co_return agent_benches::ZareveLibraryFileTree{
        walk(binding.workspacePath(), QString(), QDir(binding.workspacePath()).dirName())};
}

QCoro::Task<void> FolderZareveBenchHost::saveFile(
    agent_benches::ZareveBenchWorkspaceBinding binding, QString content, QString relativePath) {
    saved.append({relativePath, content});
    testing_support::writeFile(QDir(binding.workspacePath()).filePath(relativePath),
                               content.toUtf8());
    co_return;
}

void ZareveBenchPageTest::SetUp() {
    DevServerTest::SetUp();
    velmora::VelmicBus::resetForTesting();
    auto preferences = testing_support::runTask(
        framework::PreferenceStore::open(QDir(_dir.path()).filePath("prefs"), {},
                                         std::make_shared<testing_support::KeyringDouble>()));
    testing_support::runTask(preferences->credentialsLoaded());
    _providers = std::make_shared<velmora::ProviderStore>(_global);
    _manager = std::make_shared<velmora::ProviderManager>(_providers, preferences);
    testing_support::runTask(_manager->initialize());
    _global.registerSingleton(_providers);
    _global.registerSingleton(_manager);
    sandboxes = std::make_shared<velmora::SandboxManager>(_global);
    registry = std::make_shared<velmora::ResourceRegistry>(
        velmora::UnifiedPathService::instance(), std::make_shared<velmora::PluginLoader>());
    host = std::make_shared<FolderZareveBenchHost>(QDir(_dir.path()).filePath("kbs"));

    const QDir source(testing_support::besideExecutable(ZAREVE_BENCH_PACKAGE_DIR));
    const QString target = velmora::UnifiedPathService::instance().getSystemDir() + "/" +
                           kPageMerchant + "/zh/scenarios/zareve-bench";
    for (const QString& file :
         {QStringLiteral("SCENARIO.md"), QStringLiteral("agents/zareve-bench-coordinator.json"),
          QStringLiteral("skills/zareve-source-protocol/SKILL.md")}) {
        QFile in(source.filePath(file));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
        testing_support::writeFile(QDir(target).filePath(file), in.readAll());
    }
    testing_support::runTask(registry->preloadAll("7", kPageMerchant));
}

void ZareveBenchPageTest::TearDown() {
    testing_support::runTask(sandboxes->dispose());
    sandboxes.reset();
    _global.reset();
    DevServerTest::TearDown();
}

std::shared_ptr<agent_benches::ZareveBenchBootstrap> ZareveBenchPageTest::bootstrap() {
    return std::make_shared<agent_benches::ZareveBenchBootstrap>(registry, sandboxes, host);
}

}  // namespace agent_benches_testing
