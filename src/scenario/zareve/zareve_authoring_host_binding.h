#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "scenario/zareve/zareve_authoring_local_draft_store.h"
#include "scenario/zareve/zareve_authoring_persistence.h"

namespace scenario {

class FileZareveAuthoringSyncLedgerStore;
class PipelineJobPort;
class ZareveAuthoringCandidateActivationPort;
class ZareveAuthoringCandidateBuildPort;
class ZareveAuthoringRemoteSyncPort;
class ZareveGenericSourceNormalizeLauncher;
class ZareveProductionBatchRecorder;
class ZareveProductionNormalizeLauncher;
class ZareveSourceProviderRouter;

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

}  // namespace scenario
