#include "agent_benches/zareve/authoring/zareve_authoring_runtime.h"

#include "framework/core/errors.h"

namespace agent_benches {

ZareveAuthoringEditor::ZareveAuthoringEditor(ZareveAuthoringDelivery delivery)
    : _delivery(std::move(delivery)) {}

const QString& ZareveAuthoringEditor::digest() const {
    // The panes ask on every change; the draft changes only with the revision.
    if (!_digest) _digest = QStringLiteral("sha256:") + zareveDraftDigestBody(_delivery.toJson());
    return *_digest;
}

void ZareveAuthoringEditor::acceptDelivery(ZareveAuthoringDelivery delivery) {
    if (delivery.baseRevision != _revision) {
        throw framework::StateError(QStringLiteral("zareve_authoring.delivery_conflict"));
    }
    _delivery = std::move(delivery);
    ++_revision;
    _digest.reset();
}

QCoro::Task<void> ZareveAuthoringEditor::save(FileZareveAuthoringDraftStore& store) const {
    QCoro::Task<void> saving = store.save(_delivery.withBaseRevision(_revision));
    co_await std::move(saving);
}

ZareveBenchDraftController::ZareveBenchDraftController(FileZareveAuthoringDraftStore store,
                                                       QObject* parent)
    : QObject(parent), _store(std::move(store)) {}

void ZareveBenchDraftController::open(ZareveAuthoringDelivery delivery) {
    if (!_editor) {
        _editor = std::make_unique<ZareveAuthoringEditor>(std::move(delivery));
    } else {
        try {
            _editor->acceptDelivery(std::move(delivery));
        } catch (const framework::StateError&) {
            _errorCode = QStringLiteral("zareve_authoring.delivery_conflict");
            Q_EMIT changed();
            throw;
        }
    }
    _saved = false;
    _errorCode.reset();
    ++_openCount;
    Q_EMIT changed();
}

QCoro::Task<void> ZareveBenchDraftController::saveLocal() {
    if (!_editor) co_return;
    QCoro::Task<void> saving = _editor->save(_store);
    co_await std::move(saving);
    _saved = true;
    Q_EMIT changed();
}

void ZareveBenchDraftController::discard() {
    _editor.reset();
    _saved = false;
    _errorCode.reset();
    Q_EMIT changed();
}

}  // namespace agent_benches
