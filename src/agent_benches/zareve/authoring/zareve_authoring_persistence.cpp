#include "agent_benches/zareve/authoring/zareve_authoring_persistence.h"

#include <QRegularExpression>

#include "agent_benches/zareve/authoring/zareve_authoring_runtime.h"
#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "framework/core/errors.h"

namespace agent_benches {

namespace {

framework::StateError refusal(const char* code) {
    return framework::StateError(QLatin1String(code));
}

bool isDigestToken(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^sha256:[a-f0-9]{64}$"));
    return pattern.match(text).hasMatch();
}

}  // namespace

ZareveAuthoringPersistenceController::ZareveAuthoringPersistenceController(
    ZareveAuthoringPersistencePorts ports, QObject* parent)
    : QObject(parent), _ports(std::move(ports)) {}

bool ZareveAuthoringPersistenceController::hasCurrentPlan() const {
    const ZareveAuthoringEditor* editor = _ports.drafts->editor();
    return editor && _ledger && _ledger->plan.binding == _ports.binding &&
           _ledger->plan.localRevision == editor->revision() &&
           _ledger->plan.localDigest == editor->digest();
}

bool ZareveAuthoringPersistenceController::hasCurrentCandidate() const {
    const ZareveAuthoringEditor* editor = _ports.drafts->editor();
    return editor && _candidate && _candidate->localRevision == editor->revision() &&
           _candidate->localDigest == editor->digest();
}

const ZareveAuthoringEditor& ZareveAuthoringPersistenceController::requireEditor() const {
    const ZareveAuthoringEditor* editor = _ports.drafts->editor();
    if (!editor) throw refusal("zareve_authoring.draft_unavailable");
    return *editor;
}

void ZareveAuthoringPersistenceController::requireSavedPreview() const {
    requireEditor();
    if (!_ports.drafts->saved()) throw refusal("zareve_authoring.sync_local_save_required");
    if (!_ports.isPreviewCurrent()) throw refusal("zareve_authoring.preview_revalidation_required");
}

void ZareveAuthoringPersistenceController::requireCurrentLedger() const {
    if (!_ledger) throw refusal("zareve_authoring.sync_plan_required");
    if (!hasCurrentPlan()) throw refusal("zareve_authoring.sync_plan_stale");
}

void ZareveAuthoringPersistenceController::beginOperation() {
    _busy = true;
    _errorCode.reset();
    Q_EMIT changed();
}

void ZareveAuthoringPersistenceController::endOperation(const std::optional<QString>& failureCode) {
    _errorCode = failureCode;
    _busy = false;
    Q_EMIT changed();
}

QCoro::Task<void> ZareveAuthoringPersistenceController::restore() {
    QCoro::Task<std::optional<ZareveAuthoringSyncLedger>> restoring =
        _ports.ledgerStore->restore(_ports.binding);
    std::optional<ZareveAuthoringSyncLedger> stored = co_await std::move(restoring);
    _ledger = stored ? std::make_shared<ZareveAuthoringSyncLedger>(std::move(*stored)) : nullptr;
    Q_EMIT changed();
}

QCoro::Task<void> ZareveAuthoringPersistenceController::saveLocal() {
    requireEditor();
    beginOperation();
    try {
        QCoro::Task<void> saving = _ports.drafts->saveLocal();
        co_await std::move(saving);
    } catch (...) {
        endOperation(QStringLiteral("zareve_authoring.local_save_failed"));
        throw;
    }
    endOperation(std::nullopt);
}

QCoro::Task<void> ZareveAuthoringPersistenceController::createFrozenSyncPlan() {
    requireSavedPreview();
    if (_ledger && _ledger->hasUnresolvedEntries()) {
        throw refusal("zareve_authoring.sync_unresolved_entries");
    }
    beginOperation();
    try {
        // The editor is read again after the wait: a delivery may have come meanwhile.
        ZareveAuthoringDelivery delivery = requireEditor().delivery();
        QCoro::Task<QMap<QString, qint64>> asking = _ports.remoteResourceVersions(delivery);
        const QMap<QString, qint64> versions = co_await std::move(asking);
        const ZareveAuthoringEditor& editor = requireEditor();
        auto ledger = std::make_shared<ZareveAuthoringSyncLedger>(
            ZareveAuthoringSyncLedger::create(ZareveAuthoringSyncPlan::freeze(
                versions, _ports.binding, editor.delivery(), editor.digest(), editor.revision())));
        QCoro::Task<void> saving = _ports.ledgerStore->save(*ledger);
        co_await std::move(saving);
        _ledger = std::move(ledger);
    } catch (...) {
        endOperation(QStringLiteral("zareve_authoring.sync_plan_failed"));
        throw;
    }
    endOperation(std::nullopt);
}

QCoro::Task<void> ZareveAuthoringPersistenceController::confirmSyncPlan() {
    requireCurrentLedger();
    beginOperation();
    const std::shared_ptr<ZareveAuthoringSyncLedger> ledger = _ledger;
    try {
        QCoro::Task<void> confirming = ledger->confirm(*_ports.ledgerStore);
        co_await std::move(confirming);
    } catch (...) {
        endOperation(QStringLiteral("zareve_authoring.sync_confirmation_failed"));
        throw;
    }
    endOperation(std::nullopt);
}

QCoro::Task<ZareveAuthoringSyncLedgerEntry> ZareveAuthoringPersistenceController::continueSyncEntry(
    QString clientRequestId) {
    // A restored plan is never current, yet its commands that may have landed must be settled
    // before a new plan may replace it.
    if (!_ledger || !_ledger->entry(clientRequestId).unresolved()) requireCurrentLedger();
    beginOperation();
    // Held here so the ledger outlives a replacement while the step runs.
    const std::shared_ptr<ZareveAuthoringSyncLedger> ledger = _ledger;
    std::optional<ZareveAuthoringSyncLedgerEntry> entry;
    try {
        QCoro::Task<ZareveAuthoringSyncLedgerEntry> step =
            ledger->continueEntry(clientRequestId, *_ports.remoteSync, *_ports.ledgerStore);
        entry = co_await std::move(step);
    } catch (...) {
        endOperation(QStringLiteral("zareve_authoring.sync_continue_failed"));
        throw;
    }
    endOperation(std::nullopt);
    co_return std::move(*entry);
}

QCoro::Task<void> ZareveAuthoringPersistenceController::buildCandidate() {
    requireSavedPreview();
    beginOperation();
    try {
        const ZareveAuthoringEditor& editor = requireEditor();
        ZareveAuthoringCandidateBuildRequest request{editor.delivery(), editor.revision(),
                                                     editor.digest(), _ports.binding};
        QCoro::Task<ZareveAuthoringCandidateBuildArtifact> building =
            _ports.candidateBuild->build(std::move(request));
        ZareveAuthoringCandidateBuildArtifact artifact = co_await std::move(building);
        const ZareveAuthoringEditor& now = requireEditor();
        const auto validRef = [](const ZareveArtifactRef& ref) {
            return !ref.id.isEmpty() && isDigestToken(ref.digest);
        };
        if (artifact.localRevision != now.revision() || artifact.localDigest != now.digest() ||
            !validRef(artifact.sourceBundle) || !validRef(artifact.sqlite) ||
            !isDigestToken(artifact.databaseSha256)) {
            throw ZareveFormatError(QStringLiteral("zareve_authoring.candidate_invalid"));
        }
        _candidate = std::move(artifact);
        _activated = false;
    } catch (...) {
        endOperation(QStringLiteral("zareve_authoring.candidate_build_failed"));
        throw;
    }
    endOperation(std::nullopt);
}

QCoro::Task<void> ZareveAuthoringPersistenceController::activateCandidate() {
    if (!hasCurrentCandidate()) throw refusal("zareve_authoring.candidate_activation_unavailable");
    beginOperation();
    try {
        QCoro::Task<void> activating = _ports.candidateActivation->activate(*_candidate);
        co_await std::move(activating);
        _activated = true;
    } catch (...) {
        endOperation(QStringLiteral("zareve_authoring.candidate_activation_failed"));
        throw;
    }
    endOperation(std::nullopt);
}

}  // namespace agent_benches
