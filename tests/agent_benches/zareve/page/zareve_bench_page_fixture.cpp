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

namespace scenario_testing {

namespace {

const QString kPageMerchant = QStringLiteral("m1");

[[noreturn]] void unavailable() {
    throw framework::StateError(QStringLiteral("zareve_bench.local_build_unavailable"));
}

scenario::ZareveLibraryFileNode walk(const QString& absolute, const QString& relative,
                                     const QString& name) {
    QList<scenario::ZareveLibraryFileNode> children;
    const QDir dir(absolute);
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString childRelative =
            relative.isEmpty() ? entry.fileName() : relative + "/" + entry.fileName();
        if (entry.isDir())
            children.append(walk(entry.absoluteFilePath(), childRelative, entry.fileName()));
        else
            children.append(scenario::ZareveLibraryFileNode::file(entry.fileName(), childRelative,
                                                                  entry.absoluteFilePath()));
    }
    return scenario::ZareveLibraryFileNode::directory(name, relative, absolute,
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
                                       scenario::ZareveLibraryLifecycle lifecycle,
                                       const QString& description) {
    const scenario::KnowledgeLibrary record(
        id, name, description, QStringLiteral("psych"),
        {scenario::ZareveLibraryOwnerKind::expert, QStringLiteral("user:7")}, lifecycle,
        {{QStringLiteral("user:7"), scenario::ZareveLibraryRole::author}},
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

QCoro::Task<QList<scenario::ZareveBenchLibrary>> FolderZareveBenchHost::listLibraries() {
    QList<scenario::ZareveBenchLibrary> libraries;
    if (failListing) throw framework::StateError(*failListing);
    for (const QString& id : QDir(_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(QDir(workspaceOf(id)).filePath("kb.json"));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const scenario::KnowledgeLibrary record =
            scenario::KnowledgeLibrary::fromJson(framework::json::parse(file.readAll()));
        const bool archived = record.lifecycle() == scenario::ZareveLibraryLifecycle::archived;
        libraries.append(
            {record, !archived,
             archived ? QStringLiteral("此知识库已归档。") : QStringLiteral("本地草稿")});
    }
    co_return libraries;
}

QCoro::Task<scenario::ZareveBenchLibrary> FolderZareveBenchHost::createLibrary(
    scenario::ZareveBenchLibraryCreationRequest request) {
    const QString id = QStringLiteral("kb-new-%1").arg(++_created);
    addLibrary(id, request.name.trimmed(), scenario::ZareveLibraryLifecycle::draft,
               request.description.trimmed());
    QList<scenario::ZareveBenchLibrary> all = co_await listLibraries();
    for (const scenario::ZareveBenchLibrary& library : all)
        if (library.library.libraryId() == id) co_return library;
    throw framework::StateError(QStringLiteral("created library not listed"));
}

QCoro::Task<scenario::ZareveBenchWorkspaceBinding> FolderZareveBenchHost::resolveBinding(
    scenario::ZareveBenchLibrary library) {
    const QString id = library.library.libraryId();
    if (auto gate = _gates.value(id)) {
        auto opened = gate->future();
        co_await opened;
    }
    co_return scenario::ZareveBenchWorkspaceBinding(
        scenario::ZareveAuthoringHostBinding(7, id, "ws-kb"), workspaceOf(id));
}

QCoro::Task<scenario::ZareveBenchToolset> FolderZareveBenchHost::createToolset(
    scenario::ZareveBenchWorkspaceBinding binding, scenario::ZareveAuthoringHostBinding authoring,
    QString workspaceId) {
    const QString root = binding.workspacePath();
    auto europePmc = std::make_shared<scenario::EuropePmcZareveSourceProvider>(root);
    auto router = std::make_shared<scenario::ZareveSourceProviderRouter>(
        QList<scenario::ZareveSourceProviderBundle>{
            {europePmc->descriptor(), europePmc, europePmc}});
    scenario::ZareveBenchPersistencePorts ports;
    ports.syncLedgerStore = std::make_shared<scenario::FileZareveAuthoringSyncLedgerStore>(
        scenario::ZareveAuthoringSyncBinding{"7", authoring.libraryId(), authoring.projectId(),
                                             workspaceId},
        root);
    std::shared_ptr<scenario::PipelineJobPort> jobs = normalizePort;
    std::shared_ptr<scenario::ZareveProductionNormalizeLauncher> launcher;
    std::shared_ptr<scenario::ZareveGenericSourceNormalizeLauncher> generic;
    if (jobs) {
        const scenario::ZareveNormalizeJobTemplate job{"research-zareve-library", "psych",
                                                       "normalize", "1.0.0"};
        launcher = std::make_shared<scenario::ZareveProductionNormalizeLauncher>(jobs.get(), job);
        generic = std::make_shared<scenario::ZareveGenericSourceNormalizeLauncher>(jobs.get(), job);
    } else {
        jobs = std::make_shared<scenario::UnavailablePipelineJobPort>();
    }
    co_return scenario::ZareveBenchToolset{
        jobs,
        scenario::FileZareveAuthoringDraftStore(
            scenario::ZareveAuthoringLocalDraftBinding(7, authoring.libraryId(), workspaceId),
            root),
        router,
        ports,
        std::make_shared<scenario::ZareveProductionBatchRecorder>(
            scenario::FileZareveProductionBatchStore(authoring.libraryId(), root)),
        launcher,
        generic,
        QStringLiteral("当前仅支持来源整理和本地草稿。")};
}

QCoro::Task<QList<scenario::ZareveImportedDocumentSummary>> FolderZareveBenchHost::importFiles(
    scenario::ZareveUserImportRequest) {
    unavailable();
    co_return {};
}

QCoro::Task<QList<scenario::ZareveImportedDocumentSummary>> FolderZareveBenchHost::listImports(
    scenario::ZareveBenchWorkspaceBinding) {
    co_return QList(importsList);
}

QCoro::Task<std::optional<scenario::ZareveImportDetail>> FolderZareveBenchHost::readImport(
    scenario::ZareveBenchWorkspaceBinding, QString importId) {
    std::optional<scenario::ZareveImportDetail> found;
    for (const scenario::ZareveImportedDocumentSummary& summary : importsList) {
        if (summary.importId != importId) continue;
        scenario::ZareveImportDetail detail;
        detail.summary = summary;
        detail.content = importTexts.value(importId);
        found = detail;
    }
    co_return found;
}

QCoro::Task<scenario::ZareveImportedDocumentSummary> FolderZareveBenchHost::setStatus(
    scenario::ZareveBenchWorkspaceBinding, QString importId, scenario::ZareveImportStatus status) {
    for (scenario::ZareveImportedDocumentSummary& summary : importsList)
        if (summary.importId == importId) {
            summary.status = status;
            co_return scenario::ZareveImportedDocumentSummary(summary);
        }
    throw framework::NotFoundError(importId);
}

QCoro::Task<void> FolderZareveBenchHost::buildApproved(scenario::ZareveBenchWorkspaceBinding,
                                                       QStringList approvedImportIds) {
    builds.append(approvedImportIds);
    if (buildAnswers.isEmpty()) unavailable();
    const QString answer = buildAnswers.takeFirst();
    if (!answer.isEmpty()) throw framework::StateError(answer);
    co_return;
}

QCoro::Task<bool> FolderZareveBenchHost::isDatabaseCurrent(scenario::ZareveBenchWorkspaceBinding) {
    co_return false;
}

QCoro::Task<scenario::ZareveLibraryOverview> FolderZareveBenchHost::loadOverview(
    scenario::ZareveBenchLibrary library) {
    scenario::ZareveLibraryOverview overview;
    overview.releaseId = library.library.libraryId();
    overview.profileLabel = QStringLiteral("本地知识库尚未生成可浏览 SQLite 制品");
    co_return overview;
}

QCoro::Task<scenario::ZareveLibraryFileTree> FolderZareveBenchHost::listFiles(
    scenario::ZareveBenchWorkspaceBinding binding) {
    co_return scenario::ZareveLibraryFileTree{
        walk(binding.workspacePath(), QString(), QDir(binding.workspacePath()).dirName())};
}

QCoro::Task<void> FolderZareveBenchHost::saveFile(scenario::ZareveBenchWorkspaceBinding binding,
                                                  QString content, QString relativePath) {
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

std::shared_ptr<scenario::ZareveBenchBootstrap> ZareveBenchPageTest::bootstrap() {
    return std::make_shared<scenario::ZareveBenchBootstrap>(registry, sandboxes, host);
}

}  // namespace scenario_testing
