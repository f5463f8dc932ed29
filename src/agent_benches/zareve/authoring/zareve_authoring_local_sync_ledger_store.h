#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <optional>

#include "agent_benches/zareve/authoring/zareve_authoring_sync.h"
#include "framework/platform/async_mutex.h"

namespace agent_benches {

// The sync ledger of one binding, at <root>/zareve-sync/account-<a>/library-<l>/project-<p>/
// workspace-<w>/ledger.json, with a journal beside it ("ledger.journal"). A save that changes a
// few entries of the plan last written appends them to the journal and syncs it, so its cost
// follows the entries changed, not the ledger's size; a new plan, a confirmation, many changed
// entries or a journal as long as the ledger write the whole ledger atomically and start a new
// journal. The journal names the SHA-256 of the ledger file it extends: one left from another
// ledger file is ignored, and a torn last line (a save that never returned) is dropped. Saves
// run one after another. UI thread only.
class FileZareveAuthoringSyncLedgerStore {
public:
    // Throws ZareveArgumentError "zareve_authoring.sync_ledger_binding_invalid" unless every id
    // of the binding is a stable id, as each names a folder.
    FileZareveAuthoringSyncLedgerStore(ZareveAuthoringSyncBinding binding, QString rootDirectory);
    FileZareveAuthoringSyncLedgerStore(const FileZareveAuthoringSyncLedgerStore&) = delete;
    FileZareveAuthoringSyncLedgerStore& operator=(const FileZareveAuthoringSyncLedgerStore&) =
        delete;

    const ZareveAuthoringSyncBinding& binding() const { return _binding; }
    QString path() const;
    QString journalPath() const;
    // Throws framework::StateError "zareve_authoring.sync_ledger_binding_invalid" for a ledger
    // of another binding, framework::IoError when the file cannot be written.
    QCoro::Task<void> save(ZareveAuthoringSyncLedger ledger);
    // None for another binding or no file; reading failures propagate, and a stored ledger of
    // another binding fails with ZareveFormatError "zareve_authoring.sync_ledger_binding_invalid".
    // A ledger restored through journal lines is written whole again (a failed rewrite is only
    // logged: the files still hold the ledger).
    QCoro::Task<std::optional<ZareveAuthoringSyncLedger>> restore(
        ZareveAuthoringSyncBinding binding);
    // The stored ledger document with its journal applied, without reading it as a ledger; none
    // without a file. Throws framework::IoError when a file cannot be read, framework::JsonError
    // for a ledger file that is not JSON and ZareveFormatError "invalid Zareve sync ledger entry"
    // for a journal line naming no entry.
    std::optional<Json> storedDocument() const;

private:
    struct Stored {
        Json document;
        qsizetype journalLines = 0;
    };
    std::optional<Stored> readStored() const;
    // The written plan, which stays the same for every save of a sync run.
    QByteArray ledgerText(const ZareveAuthoringSyncLedger& ledger);
    void writeWhole(const ZareveAuthoringSyncLedger& ledger);
    // The changed entries' indexes against the ledger last written, or none when the ledger must
    // be written whole.
    std::optional<QList<qsizetype>> journalEntries(const ZareveAuthoringSyncLedger& ledger) const;
    void appendToJournal(const ZareveAuthoringSyncLedger& ledger, const QList<qsizetype>& changed);

    ZareveAuthoringSyncBinding _binding;
    QString _rootDirectory;
    framework::AsyncMutex _mutex;
    // A copy shares the plan's command list, so the list cannot change without detaching.
    std::optional<ZareveAuthoringSyncPlan> _writtenPlan;
    QByteArray _writtenPlanText;
    // The entries' states the ledger file and its journal hold together, once this store wrote
    // them. Only states: a held copy of the ledger would make the caller's next change copy it.
    struct WrittenEntry {
        QString clientRequestId;
        ZareveAuthoringSyncStatus status;
        std::optional<QString> errorCode;
        std::optional<ZareveAuthoringSyncReceipt> receipt;
    };
    std::optional<QList<WrittenEntry>> _written;
    bool _writtenConfirmed = false;
    qsizetype _journalLines = 0;
};

}  // namespace agent_benches
