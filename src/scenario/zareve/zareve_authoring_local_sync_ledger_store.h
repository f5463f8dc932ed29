#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <optional>

#include "framework/platform/async_mutex.h"
#include "scenario/zareve/zareve_authoring_sync.h"

namespace scenario {

// The sync ledger of one binding, at <root>/zareve-sync/account-<a>/library-<l>/project-<p>/
// workspace-<w>/ledger.json. Saves run one after another. UI thread only.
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
    // Throws framework::StateError "zareve_authoring.sync_ledger_binding_invalid" for a ledger
    // of another binding, framework::IoError when the file cannot be written.
    QCoro::Task<void> save(ZareveAuthoringSyncLedger ledger);
    // None for another binding or no file; reading failures propagate, and a stored ledger of
    // another binding fails with ZareveFormatError "zareve_authoring.sync_ledger_binding_invalid".
    QCoro::Task<std::optional<ZareveAuthoringSyncLedger>> restore(
        ZareveAuthoringSyncBinding binding);

private:
    // The written plan, which stays the same for every save of a sync run.
    QByteArray ledgerText(const ZareveAuthoringSyncLedger& ledger);

    ZareveAuthoringSyncBinding _binding;
    QString _rootDirectory;
    framework::AsyncMutex _mutex;
    // A copy shares the plan's command list, so the list cannot change without detaching.
    std::optional<ZareveAuthoringSyncPlan> _writtenPlan;
    QByteArray _writtenPlanText;
};

}  // namespace scenario
