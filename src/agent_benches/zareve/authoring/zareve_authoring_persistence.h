#pragma once

#include <QCoroTask>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "agent_benches/zareve/authoring/zareve_authoring_candidate_build.h"
#include "agent_benches/zareve/authoring/zareve_authoring_local_sync_ledger_store.h"
#include "agent_benches/zareve/authoring/zareve_authoring_sync.h"

namespace agent_benches {

class ZareveAuthoringEditor;
class ZareveBenchDraftController;

// Builds a local database candidate from a draft.
class ZareveAuthoringCandidateBuildPort {
public:
    virtual ~ZareveAuthoringCandidateBuildPort() = default;
    virtual QCoro::Task<ZareveAuthoringCandidateBuildArtifact> build(
        ZareveAuthoringCandidateBuildRequest request) = 0;
};

// Makes a built candidate the library's active local database.
class ZareveAuthoringCandidateActivationPort {
public:
    virtual ~ZareveAuthoringCandidateActivationPort() = default;
    virtual QCoro::Task<void> activate(ZareveAuthoringCandidateBuildArtifact artifact) = 0;
};

// The server's current version of each resource of the delivery's library, by resource id.
using ZareveRemoteResourceVersions =
    std::function<QCoro::Task<QMap<QString, qint64>>(ZareveAuthoringDelivery)>;

struct ZareveAuthoringPersistencePorts {
    ZareveAuthoringSyncBinding binding;
    // The source of the current editor, its local save and whether it is saved.
    ZareveBenchDraftController* drafts = nullptr;
    // Whether the artifact preview shows the current draft.
    std::function<bool()> isPreviewCurrent;
    std::shared_ptr<ZareveAuthoringCandidateBuildPort> candidateBuild;
    std::shared_ptr<ZareveAuthoringCandidateActivationPort> candidateActivation;
    std::shared_ptr<ZareveAuthoringRemoteSyncPort> remoteSync;
    std::shared_ptr<FileZareveAuthoringSyncLedgerStore> ledgerStore;
    ZareveRemoteResourceVersions remoteResourceVersions;
};

// Saves the draft locally, freezes and confirms its sync plan, continues each command, and
// builds and activates the local database candidate. One long operation at a time: each sets
// busy, and a failure keeps the operation's code. UI thread only.
class ZareveAuthoringPersistenceController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString errorCode READ errorCode NOTIFY changed)
    Q_PROPERTY(bool hasLedger READ hasLedger NOTIFY changed)
    Q_PROPERTY(bool hasCurrentPlan READ hasCurrentPlan NOTIFY changed)
    Q_PROPERTY(bool hasCurrentCandidate READ hasCurrentCandidate NOTIFY changed)
    Q_PROPERTY(bool candidateActivated READ isCurrentCandidateActivated NOTIFY changed)
public:
    explicit ZareveAuthoringPersistenceController(ZareveAuthoringPersistencePorts ports,
                                                  QObject* parent = nullptr);

    bool busy() const { return _busy; }
    QString errorCode() const { return _errorCode.value_or(QString()); }
    bool hasLedger() const { return _ledger != nullptr; }
    const ZareveAuthoringSyncLedger* ledger() const { return _ledger.get(); }
    const std::optional<ZareveAuthoringCandidateBuildArtifact>& candidate() const {
        return _candidate;
    }
    bool hasCurrentPlan() const;
    bool hasCurrentCandidate() const;
    bool isCurrentCandidateActivated() const { return hasCurrentCandidate() && _activated; }

    // Holds the stored ledger of the binding, if any.
    QCoro::Task<void> restore();
    QCoro::Task<void> saveLocal();
    // Refuses with "zareve_authoring.sync_unresolved_entries" while a command of the held ledger
    // may have landed unseen.
    QCoro::Task<void> createFrozenSyncPlan();
    QCoro::Task<void> confirmSyncPlan();
    // A stale plan's in-flight or unknown entry may still be resolved.
    QCoro::Task<ZareveAuthoringSyncLedgerEntry> continueSyncEntry(QString clientRequestId);
    QCoro::Task<void> buildCandidate();
    QCoro::Task<void> activateCandidate();

Q_SIGNALS:
    void changed();

private:
    const ZareveAuthoringEditor& requireEditor() const;
    void requireSavedPreview() const;
    void requireCurrentLedger() const;
    void beginOperation();
    void endOperation(const std::optional<QString>& failureCode);

    ZareveAuthoringPersistencePorts _ports;
    std::shared_ptr<ZareveAuthoringSyncLedger> _ledger;
    std::optional<ZareveAuthoringCandidateBuildArtifact> _candidate;
    std::optional<QString> _errorCode;
    bool _busy = false;
    bool _activated = false;
};

}  // namespace agent_benches
