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

namespace scenario {
class PipelineJobPort;
class ZareveBenchBootstrap;
}  // namespace scenario

namespace scenario_testing {

// A host over real folders: one folder per library under `root` with its kb.json, the bench's
// launch ports as the application's interim host builds them, and imports kept in memory.
// Launches of a library listed in `gates` wait in resolveBinding until its gate is opened.
class FolderZareveBenchHost : public scenario::ZareveBenchHost {
public:
    explicit FolderZareveBenchHost(QString root);

    // Writes a library folder and its kb.json.
    void addLibrary(
        const QString& id, const QString& name,
        scenario::ZareveLibraryLifecycle lifecycle = scenario::ZareveLibraryLifecycle::draft,
        const QString& description = {});
    QString workspaceOf(const QString& libraryId) const;
    // resolveBinding of `libraryId` waits until openGate.
    void holdLaunch(const QString& libraryId);
    void openGate(const QString& libraryId);

    QList<scenario::ZareveImportedDocumentSummary> importsList;
    QMap<QString, QString> importTexts;
    std::optional<QString> failListing;
    QList<QStringList> builds;
    // What the next builds answer, in order: an empty text builds, another fails with it; once
    // used up, every build fails with "zareve_bench.local_build_unavailable".
    QStringList buildAnswers;
    QList<std::pair<QString, QString>> saved;  // relative path, content
    // When set, the toolset runs its jobs here and offers both normalize launchers.
    std::shared_ptr<scenario::PipelineJobPort> normalizePort;

    QCoro::Task<QList<scenario::ZareveBenchLibrary>> listLibraries() override;
    QCoro::Task<scenario::ZareveBenchLibrary> createLibrary(
        scenario::ZareveBenchLibraryCreationRequest request) override;
    QCoro::Task<scenario::ZareveBenchWorkspaceBinding> resolveBinding(
        scenario::ZareveBenchLibrary library) override;
    QCoro::Task<scenario::ZareveBenchToolset> createToolset(
        scenario::ZareveBenchWorkspaceBinding binding,
        scenario::ZareveAuthoringHostBinding authoring, QString workspaceId) override;
    QCoro::Task<QList<scenario::ZareveImportedDocumentSummary>> importFiles(
        scenario::ZareveUserImportRequest request) override;
    QCoro::Task<QList<scenario::ZareveImportedDocumentSummary>> listImports(
        scenario::ZareveBenchWorkspaceBinding binding) override;
    QCoro::Task<std::optional<scenario::ZareveImportDetail>> readImport(
        scenario::ZareveBenchWorkspaceBinding binding, QString importId) override;
    QCoro::Task<scenario::ZareveImportedDocumentSummary> setStatus(
        scenario::ZareveBenchWorkspaceBinding binding, QString importId,
        scenario::ZareveImportStatus status) override;
    QCoro::Task<void> buildApproved(scenario::ZareveBenchWorkspaceBinding binding,
                                    QStringList approvedImportIds) override;
    QCoro::Task<bool> isDatabaseCurrent(scenario::ZareveBenchWorkspaceBinding binding) override;
    QCoro::Task<scenario::ZareveLibraryOverview> loadOverview(
        scenario::ZareveBenchLibrary library) override;
    QCoro::Task<scenario::ZareveLibraryFileTree> listFiles(
        scenario::ZareveBenchWorkspaceBinding binding) override;
    QCoro::Task<void> saveFile(scenario::ZareveBenchWorkspaceBinding binding, QString content,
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

    std::shared_ptr<scenario::ZareveBenchBootstrap> bootstrap();

    std::shared_ptr<velmora::SandboxManager> sandboxes;
    std::shared_ptr<velmora::ResourceRegistry> registry;
    std::shared_ptr<FolderZareveBenchHost> host;

private:
    QTemporaryDir _dir;
    framework::ServiceLocator _global;
    std::shared_ptr<velmora::ProviderStore> _providers;
    std::shared_ptr<velmora::ProviderManager> _manager;
};

}  // namespace scenario_testing
