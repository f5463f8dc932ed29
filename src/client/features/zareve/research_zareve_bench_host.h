#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "agent_benches/zareve/sources/zareve_source_evidence.h"
#include "agent_benches/zareve/zareve_bench_host.h"
#include "velmora/core/sandbox/sandbox_module.h"

namespace framework {
class AuthStore;
class FilePicker;
class PreferenceStore;
}  // namespace framework

namespace models {
class ZareveAdminApi;
}

namespace velmora {
class WorkspaceManager;
}

namespace client {

// The desktop side of the knowledge-library bench: the signed-in account's libraries under
// <account directory>/kbs/<library id>, each with its "kb.json" record written once, and the
// workspace a library's bench runs in, and the user imports of a library (see
// zareve_library_imports.h). Nothing is cached: every call reads the disk, the
// preferences and the workspace registry again. Failures are the bench's coded errors:
// framework::StateError "zareve_bench.research_account_unavailable" and the binding's state
// failures, agent_benches::ZareveArgumentError "zareve_bench.library_creation_invalid".
// UI thread; file work runs on a worker.
class ResearchZareveBenchHost : public agent_benches::ZareveBenchHost {
public:
    using AccountInitializer =
        std::function<QCoro::Task<velmora::AccountInitializationResult>(QString accountId)>;

    struct Services {
        std::shared_ptr<framework::AuthStore> auth;
        // The plain (not environment-bound) preferences holding the archived ids.
        std::shared_ptr<framework::PreferenceStore> preferences;
        velmora::WorkspaceManager* workspaces = nullptr;
        // <account directory>/kbs of an account id.
        std::function<QString(QString accountId)> knowledgeBasesDir;
        AccountInitializer initializeAccount;
        // Asks for the documents to import.
        std::shared_ptr<framework::FilePicker> picker;
        // The server's Zareve endpoints: cloud sync and the library's remote resource versions.
        std::shared_ptr<models::ZareveAdminApi> admin;
        // The web-search key (stored credential, else the environment); none: no web providers.
        std::function<QCoro::Task<std::optional<QString>>()> webSearchKey;
        // Appended after the built-in evidence providers; empty in this system.
        QList<agent_benches::ZareveSourceProviderBundle> additionalProviders;
    };

    static inline const QString kArchivedKeyPrefix = QStringLiteral("zareve.research.archived.v1.");
    static inline const QString kAvailableText =
        QStringLiteral("账号本地知识库可用；可整理来源、编辑草稿和构建本地候选制品。");
    static inline const QString kArchivedText = QStringLiteral("此知识库已归档。");

    explicit ResearchZareveBenchHost(Services services);

    // The signed-in user id; throws "zareve_bench.research_account_unavailable" below 1.
    qint64 _accountId() const;

    // Newest "updatedAt" first, then by name. Directories without a readable, matching record
    // are left out; a directory that cannot be read ends the listing with framework::IoError.
    QCoro::Task<QList<agent_benches::ZareveBenchLibrary>> listLibraries() override;
    QCoro::Task<agent_benches::ZareveBenchLibrary> createLibrary(
        agent_benches::ZareveBenchLibraryCreationRequest request) override;
    // Initialises the account runtime, switches the workspace manager to the account, prepares
    // the library folder and makes its workspace (registered once) the current one.
    QCoro::Task<agent_benches::ZareveBenchWorkspaceBinding> resolveBinding(
        agent_benches::ZareveBenchLibrary library) override;
    // A new toolset for the binding's library: Europe PMC, PubMed and OpenAlex, then the two
    // web-search providers when a key resolves, then the additional ones; the pipeline status
    // of the library's specialty; its stores, candidate ports, cloud sync port and a lookup of
    // the versions of every page of its remote resources. Throws the registry's failures, the
    // listing's, and framework::StateError "zareve_bench.research_library_not_found" unless the
    // library is listed exactly once. The last two arguments are not used.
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

    // The entry rules: available unless archived; an archived id's copy is archived.
    static agent_benches::ZareveBenchLibrary entry(agent_benches::KnowledgeLibrary library);
    static agent_benches::ZareveBenchLibrary withArchivedLifecycle(
        const agent_benches::KnowledgeLibrary& library);
    // Creates the folder and its four empty subfolders and writes "kb.json" when missing.
    // Throws framework::IoError. Any thread.
    static void initializeKnowledgeBaseDirectory(const QString& directory,
                                                 const agent_benches::KnowledgeLibrary& library);

    // "sha256:" over the sorted approved review sources and approved or built imports: what the
    // active database must have been built from to be current.
    static QCoro::Task<QString> approvedBuildDigest(
        agent_benches::ZareveBenchWorkspaceBinding binding);

private:
    Services _services;
};

}  // namespace client
