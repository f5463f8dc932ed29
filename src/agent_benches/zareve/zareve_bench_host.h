#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "agent_benches/zareve/authoring/zareve_authoring_host_binding.h"
#include "agent_benches/zareve/common/zareve_user_workbench.h"
#include "agent_benches/zareve/zareve_bench_records.h"

namespace agent_benches {

// What the import dialog asks the host to import into.
struct ZareveUserImportRequest {
    ZareveBenchWorkspaceBinding binding;
};

// The desktop side of the knowledge-library bench: the account's libraries, their workspaces and
// files, user imports and the local database. The page and the launch see the host only through
// this interface. Failures are thrown as the bench's coded errors; the host shows nothing.
class ZareveBenchHost {
public:
    virtual ~ZareveBenchHost() = default;

    virtual QCoro::Task<QList<ZareveBenchLibrary>> listLibraries() = 0;
    virtual QCoro::Task<ZareveBenchLibrary> createLibrary(
        ZareveBenchLibraryCreationRequest request) = 0;
    virtual QCoro::Task<ZareveBenchWorkspaceBinding> resolveBinding(ZareveBenchLibrary library) = 0;
    virtual QCoro::Task<ZareveBenchToolset> createToolset(ZareveBenchWorkspaceBinding binding,
                                                          ZareveAuthoringHostBinding authoring,
                                                          QString workspaceId) = 0;

    virtual QCoro::Task<QList<ZareveImportedDocumentSummary>> importFiles(
        ZareveUserImportRequest request) = 0;
    // Newest first.
    virtual QCoro::Task<QList<ZareveImportedDocumentSummary>> listImports(
        ZareveBenchWorkspaceBinding binding) = 0;
    virtual QCoro::Task<std::optional<ZareveImportDetail>> readImport(
        ZareveBenchWorkspaceBinding binding, QString importId) = 0;
    virtual QCoro::Task<ZareveImportedDocumentSummary> setStatus(
        ZareveBenchWorkspaceBinding binding, QString importId, ZareveImportStatus status) = 0;

    virtual QCoro::Task<void> buildApproved(ZareveBenchWorkspaceBinding binding,
                                            QStringList approvedImportIds) = 0;
    virtual QCoro::Task<bool> isDatabaseCurrent(ZareveBenchWorkspaceBinding binding) = 0;
    virtual QCoro::Task<ZareveLibraryOverview> loadOverview(ZareveBenchLibrary library) = 0;
    virtual QCoro::Task<ZareveLibraryFileTree> listFiles(ZareveBenchWorkspaceBinding binding) = 0;
    // Overwrites an existing file given relative to the workspace ("/"-separated).
    virtual QCoro::Task<void> saveFile(ZareveBenchWorkspaceBinding binding, QString content,
                                       QString relativePath) = 0;
};

}  // namespace agent_benches
