#include "scenario/zareve/zareve_authoring_local_sync_ledger_store.h"

#include <QDir>
#include <QFile>

#include "framework/core/errors.h"
#include "framework/platform/atomic_file.h"
#include "scenario/zareve/zareve_bench_errors.h"
#include "scenario/zareve/zareve_user_workbench.h"
#include "velmora/core/path/path_confinement.h"

namespace scenario {

namespace {

const QString kLedgerBindingInvalid =
    QStringLiteral("zareve_authoring.sync_ledger_binding_invalid");

}  // namespace

FileZareveAuthoringSyncLedgerStore::FileZareveAuthoringSyncLedgerStore(
    ZareveAuthoringSyncBinding binding, QString rootDirectory)
    : _binding(std::move(binding)), _rootDirectory(std::move(rootDirectory)) {
    for (const QString* id :
         {&_binding.accountId, &_binding.libraryId, &_binding.projectId, &_binding.workspaceId}) {
        if (!isZareveStableId(*id)) throw ZareveArgumentError(kLedgerBindingInvalid);
    }
}

QString FileZareveAuthoringSyncLedgerStore::path() const {
    QString path = QDir(_rootDirectory).filePath(QStringLiteral("zareve-sync"));
    for (const QString& segment :
         {QStringLiteral("account-") + _binding.accountId,
          QStringLiteral("library-") + _binding.libraryId,
          QStringLiteral("project-") + _binding.projectId,
          QStringLiteral("workspace-") + _binding.workspaceId, QStringLiteral("ledger.json")}) {
        path = QDir(path).filePath(segment);
    }
    return path;
}

QCoro::Task<void> FileZareveAuthoringSyncLedgerStore::save(ZareveAuthoringSyncLedger ledger) {
    if (!(ledger.plan.binding == _binding)) throw framework::StateError(kLedgerBindingInvalid);
    auto guard = co_await _mutex.lock();
    const QString file = path();
    // zareve-sync/ itself may be a link out of the workspace.
    if (!velmora::isConfinedTo(QDir::cleanPath(file), QDir::cleanPath(_rootDirectory))) {
        throw framework::IoError(QStringLiteral("ledger outside the workspace: ") + file);
    }
    framework::writeFileAtomically(file, ledgerText(ledger));
}

QByteArray FileZareveAuthoringSyncLedgerStore::ledgerText(const ZareveAuthoringSyncLedger& ledger) {
    const ZareveAuthoringSyncPlan& plan = ledger.plan;
    const bool samePlan =
        _writtenPlan && _writtenPlan->commands.constData() == plan.commands.constData() &&
        _writtenPlan->commands.size() == plan.commands.size() &&
        _writtenPlan->draftId == plan.draftId &&
        _writtenPlan->localRevision == plan.localRevision &&
        _writtenPlan->localDigest == plan.localDigest && _writtenPlan->binding == plan.binding;
    if (!samePlan) {
        // Nested one level down, the plan's lines move two blanks right.
        _writtenPlanText = QByteArray::fromStdString(plan.toJson().dump(2)).replace("\n", "\n  ");
        _writtenPlan = plan;
    }
    QByteArray text = QByteArray::fromStdString(ledger.toJson(nullptr).dump(2));
    const QByteArray placeholder = "\"plan\": null";
    text.replace(text.indexOf(placeholder), placeholder.size(), "\"plan\": " + _writtenPlanText);
    return text;
}

QCoro::Task<std::optional<ZareveAuthoringSyncLedger>> FileZareveAuthoringSyncLedgerStore::restore(
    ZareveAuthoringSyncBinding binding) {
    if (!(binding == _binding)) co_return std::nullopt;
    QFile file(path());
    if (!file.exists()) co_return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        throw framework::IoError(QStringLiteral("cannot read ") + file.fileName());
    }
    auto ledger = ZareveAuthoringSyncLedger::fromJson(framework::json::parse(file.readAll()));
    if (!(ledger.plan.binding == _binding)) throw ZareveFormatError(kLedgerBindingInvalid);
    co_return ledger;
}

}  // namespace scenario
