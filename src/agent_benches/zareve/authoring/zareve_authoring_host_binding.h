#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "agent_benches/zareve/authoring/zareve_authoring_local_draft_store.h"
#include "agent_benches/zareve/authoring/zareve_authoring_persistence.h"
#include "velmora/core/scenario/plugin/scenario_subject_ref.h"

namespace agent_benches {

class FileZareveAuthoringSyncLedgerStore;
class PipelineJobPort;
class ZareveAuthoringCandidateActivationPort;
class ZareveAuthoringCandidateBuildPort;
class ZareveAuthoringRemoteSyncPort;
class ZareveGenericSourceNormalizeLauncher;
class ZareveProductionBatchRecorder;
class ZareveProductionNormalizeLauncher;
class ZareveSourceProviderRouter;

// Who a bench works for: an account's library in one of its workspaces. The constructor throws
// ZareveArgumentError "zareve_authoring.host_binding_invalid" unless the subject is valid and
// the three ids are stable ids.
class ZareveAuthoringHostBinding {
public:
    static const QString kProjectId;  // "research-zareve-library"

    ZareveAuthoringHostBinding(qint64 accountId, QString libraryId, QString workspaceId);

    // Profile type "account", the account id, the workspace id.
    const velmora::ScenarioSubjectRef& subject() const { return _subject; }
    const QString& libraryId() const { return _libraryId; }
    const QString& projectId() const { return _projectId; }
    const QString& workspaceId() const { return _workspaceId; }
    bool operator==(const ZareveAuthoringHostBinding&) const = default;

private:
    velmora::ScenarioSubjectRef _subject;
    QString _libraryId;
    QString _projectId;
    QString _workspaceId;
};

// Where a bench works: the library's workspace folder. The constructor throws
// ZareveArgumentError "zareve_bench.workspace_binding_invalid" for a blank host id or path.
class ZareveBenchWorkspaceBinding {
public:
    static const QString kHostId;  // "research-desktop"

    ZareveBenchWorkspaceBinding(ZareveAuthoringHostBinding authoring, QString workspacePath,
                                QString hostId = kHostId);

    const QString& hostId() const { return _hostId; }
    const ZareveAuthoringHostBinding& authoring() const { return _authoring; }
    const QString& workspacePath() const { return _workspacePath; }
    bool operator==(const ZareveBenchWorkspaceBinding&) const = default;

private:
    QString _hostId;
    ZareveAuthoringHostBinding _authoring;
    QString _workspacePath;
};

// What the host gives the draft persistence controller.
struct ZareveBenchPersistencePorts {
    std::shared_ptr<ZareveAuthoringCandidateBuildPort> candidateBuildPort;
    std::shared_ptr<ZareveAuthoringCandidateActivationPort> candidateActivationPort;
    std::shared_ptr<ZareveAuthoringRemoteSyncPort> remoteSyncPort;
    std::shared_ptr<FileZareveAuthoringSyncLedgerStore> syncLedgerStore;
    ZareveRemoteResourceVersions remoteResourceVersions;
};

// The ports a library's bench runs over, as the host builds them for the launch.
struct ZareveBenchToolset {
    std::shared_ptr<PipelineJobPort> jobPort;
    FileZareveAuthoringDraftStore draftStore;
    std::shared_ptr<ZareveSourceProviderRouter> sourceRouter;
    ZareveBenchPersistencePorts persistencePorts;
    std::shared_ptr<ZareveProductionBatchRecorder> batchRecorder;
    std::shared_ptr<ZareveProductionNormalizeLauncher> normalizeLauncher;
    std::shared_ptr<ZareveGenericSourceNormalizeLauncher> genericSourceNormalizeLauncher;
    std::optional<QString> normalizeUnavailableReason;
};

}  // namespace agent_benches
