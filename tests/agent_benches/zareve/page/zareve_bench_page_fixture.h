#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "agent_benches/zareve/zareve_bench_host.h"
#include "framework/platform/completer.h"
#include "framework/platform/service_locator.h"
#include "support/dev_server_fixture.h"

namespace velmora {
class ProviderManager;
class ProviderStore;
class ResourceRegistry;
class SandboxManager;
}  // namespace velmora

namespace agent_benches {
class PipelineJobPort;
class ZareveBenchBootstrap;
}  // namespace agent_benches

namespace agent_benches_testing {

// A host over real folders: one folder per library under `root` with its kb.json, the bench's
// launch ports as the application's interim host builds them, and imports kept in memory.
// Launches of a library listed in `gates` wait in resolveBinding until its gate is opened.
class FolderZareveBenchHost : public agent_benches::ZareveBenchHost {
public:
    explicit FolderZareveBenchHost(QString root);

    // Writes a library folder and its kb.json.
    void addLibrary(const QString& id, const QString& name,
                    agent_benches::ZareveLibraryLifecycle lifecycle =
                        agent_benches::ZareveLibraryLifecycle::draft,
                    const QString& description = {});
    QString workspaceOf(const QString& libraryId) const;
    // resolveBinding of `libraryId` waits until openGate.
    void holdLaunch(const QString& libraryId);
    void openGate(const QString& libraryId);

    QList<agent_benches::ZareveImportedDocumentSummary> importsList;
    QMap<QString, QString> importTexts;
    std::optional<QString> failListing;
    QList<QStringList> builds;
    // What the next builds answer, in order: an empty text builds, another fails with it; once
    // used up, every build fails with "zareve_bench.local_build_unavailable".
    QStringList buildAnswers;
    QList<std::pair<QString, QString>> saved;  // relative path, content
    // When set, the toolset runs its jobs here and offers both normalize launchers.
    std::shared_ptr<agent_benches::PipelineJobPort> normalizePort;

    QCoro::Task<QList<agent_benches::ZareveBenchLibrary>> listLibraries() override;
    QCoro::Task<agent_benches::ZareveBenchLibrary> createLibrary(
        agent_benches::ZareveBenchLibraryCreationRequest request) override;
    QCoro::Task<agent_benches::ZareveBenchWorkspaceBinding> resolveBinding(
        agent_benches::ZareveBenchLibrary library) override;
    QCoro::Task<agent_benches::ZareveBenchToolset> createToolset(
        agent_benches::ZareveBenchWorkspaceBinding binding,
        agent_benches::ZareveAuthoringHostBinding authoring, QString workspaceId) override;
    QCoro::Task<QList<agent_benches::ZareveImportedDocumentSummary>> importFiles(
        agent_benches::ZareveUserImportRequest request) override;
    QCoro::Task<QList<agent_benches::ZareveImportedDocumentSummary>> listImports(
        agent_benches::ZareveBenchWorkspaceBinding binding) override;
    QCoro::Task<std::optional<agent_benches::ZareveImportDetail>> readImport(
        agent_benches::ZareveBenchWorkspaceBinding binding, QString importId) override;
    QCoro::Task<agent_benches::ZareveImportedDocumentSummary> setStatus(
        agent_benches::ZareveBenchWorkspaceBinding binding, QString importId,
        agent_benches::ZareveImportStatus status) override;
    QCoro::Task<void> buildApproved(agent_benches::ZareveBenchWorkspaceBinding binding,
                                    QStringList approvedImportIds) override;
    QCoro::Task<bool> isDatabaseCurrent(
        agent_benches::ZareveBenchWorkspaceBinding binding) override;
    QCoro::Task<agent_benches::ZareveLibraryOverview> loadOverview(
        agent_benches::ZareveBenchLibrary library) override;
    QCoro::Task<agent_benches::ZareveLibraryFileTree> listFiles(
        agent_benches::ZareveBenchWorkspaceBinding binding) override;
    QCoro::Task<void> saveFile(agent_benches::ZareveBenchWorkspaceBinding binding, QString content,
                               QString relativePath) override;

private:
    QString _root;
    int _created = 0;
    QMap<QString, std::shared_ptr<framework::Completer<bool>>> _gates;
};

// The bench's launch environment on the stand-in: the "zareve-bench" package installed in a
// temporary account tree, a preloaded registry, a sandbox manager and a folder host.
class ZareveBenchPageTest : public testing_support::DevServerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::shared_ptr<agent_benches::ZareveBenchBootstrap> bootstrap();

    std::shared_ptr<velmora::SandboxManager> sandboxes;
    std::shared_ptr<velmora::ResourceRegistry> registry;
    std::shared_ptr<FolderZareveBenchHost> host;

private:
    QTemporaryDir _dir;
    framework::ServiceLocator _global;
    std::shared_ptr<velmora::ProviderStore> _providers;
    std::shared_ptr<velmora::ProviderManager> _manager;
};

}  // namespace agent_benches_testing
