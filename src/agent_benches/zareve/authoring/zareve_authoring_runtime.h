#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "agent_benches/zareve/authoring/zareve_authoring_local_draft_store.h"
#include "agent_benches/zareve/authoring/zareve_authoring_protocol.h"

namespace agent_benches {

// The current draft of one bench and how many deliveries replaced the first.
class ZareveAuthoringEditor {
public:
    explicit ZareveAuthoringEditor(ZareveAuthoringDelivery delivery);

    const ZareveAuthoringDelivery& delivery() const { return _delivery; }
    qint64 revision() const { return _revision; }
    // "sha256:" and the draft digest body; computed once per revision.
    const QString& digest() const;
    // Takes a delivery based on the current revision; else framework::StateError
    // "zareve_authoring.delivery_conflict", keeping the current draft.
    void acceptDelivery(ZareveAuthoringDelivery delivery);
    // Writes the delivery stamped with the current revision.
    QCoro::Task<void> save(FileZareveAuthoringDraftStore& store) const;

private:
    ZareveAuthoringDelivery _delivery;
    qint64 _revision = 0;
    mutable std::optional<QString> _digest;
};

// Holds the bench's current draft and saves it locally on request. UI thread only.
class ZareveBenchDraftController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasDraft READ hasDraft NOTIFY changed)
    Q_PROPERTY(bool saved READ saved NOTIFY changed)
    Q_PROPERTY(bool unsaved READ unsaved NOTIFY changed)
    Q_PROPERTY(QString errorCode READ errorCode NOTIFY changed)
    Q_PROPERTY(qint64 openCount READ openCount NOTIFY changed)
public:
    explicit ZareveBenchDraftController(FileZareveAuthoringDraftStore store,
                                        QObject* parent = nullptr);

    const FileZareveAuthoringDraftStore& store() const { return _store; }
    const ZareveAuthoringEditor* editor() const { return _editor.get(); }
    bool hasDraft() const { return _editor != nullptr; }
    bool saved() const { return _saved; }
    // A draft is open that was not saved since it was opened.
    bool unsaved() const { return _editor && !_saved; }
    // Empty when the last delivery was taken.
    QString errorCode() const { return _errorCode.value_or(QString()); }
    qint64 openCount() const { return _openCount; }

    // The first delivery opens an editor; later ones must name its revision, else
    // framework::StateError "zareve_authoring.delivery_conflict".
    void open(ZareveAuthoringDelivery delivery);
    // Writes the current draft; without one, does nothing.
    QCoro::Task<void> saveLocal();
    // Drops the draft; its files stay.
    void discard();

Q_SIGNALS:
    void changed();

private:
    FileZareveAuthoringDraftStore _store;
    std::unique_ptr<ZareveAuthoringEditor> _editor;
    bool _saved = false;
    std::optional<QString> _errorCode;
    qint64 _openCount = 0;
};

}  // namespace agent_benches
