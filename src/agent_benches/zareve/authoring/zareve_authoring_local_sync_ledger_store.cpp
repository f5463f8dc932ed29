#include "agent_benches/zareve/authoring/zareve_authoring_local_sync_ledger_store.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include "agent_benches/agent_benches_logging.h"
#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/common/zareve_user_workbench.h"
#include "framework/core/errors.h"
#include "framework/platform/atomic_file.h"
#include "velmora/core/path/path_confinement.h"

namespace agent_benches {

namespace {

const QString kLedgerBindingInvalid =
    QStringLiteral("zareve_authoring.sync_ledger_binding_invalid");
constexpr auto kJournalSchema = "zareve-authoring-sync-journal/v1";
// A save changing more entries than this writes the ledger whole.
constexpr qsizetype kMaxJournalEntriesPerSave = 16;
// The journal is folded into the ledger file once it has as many lines as the ledger has
// entries, and never sooner than at this many: each entry costs a constant share of rewrites.
constexpr qsizetype kMinJournalLength = 64;

std::string sha256Hex(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

QByteArray journalHeader(const QByteArray& ledgerBytes) {
    Json header = Json::object();
    header["schemaVersion"] = kJournalSchema;
    header["ledgerSha256"] = sha256Hex(ledgerBytes);
    return QByteArray::fromStdString(header.dump()) + '\n';
}

// Written and synced to disk before it returns; a failure may leave a torn tail.
void appendDurably(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size() ||
        !file.flush() || ::fdatasync(file.handle()) != 0) {
        throw framework::IoError(QStringLiteral("cannot append to ") + path);
    }
}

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

QString FileZareveAuthoringSyncLedgerStore::journalPath() const {
    return QFileInfo(path()).dir().filePath(QStringLiteral("ledger.journal"));
}

QCoro::Task<void> FileZareveAuthoringSyncLedgerStore::save(ZareveAuthoringSyncLedger ledger) {
    if (!(ledger.plan.binding == _binding)) throw framework::StateError(kLedgerBindingInvalid);
    auto guard = co_await _mutex.lock();
    const QString file = path();
    // zareve-sync/ itself may be a link out of the workspace.
    if (!velmora::isConfinedTo(QDir::cleanPath(file), QDir::cleanPath(_rootDirectory))) {
        throw framework::IoError(QStringLiteral("ledger outside the workspace: ") + file);
    }
    if (const std::optional<QList<qsizetype>> changed = journalEntries(ledger)) {
        appendToJournal(ledger, *changed);
    } else {
        writeWhole(ledger);
    }
}

std::optional<QList<qsizetype>> FileZareveAuthoringSyncLedgerStore::journalEntries(
    const ZareveAuthoringSyncLedger& ledger) const {
    if (!_written || !_writtenPlan || ledger.confirmed != _writtenConfirmed ||
        ledger.entries.size() != _written->size()) {
        return std::nullopt;
    }
    const ZareveAuthoringSyncPlan& plan = ledger.plan;
    // The same command list (shared, never detached) and the same plan fields.
    if (_writtenPlan->commands.constData() != plan.commands.constData() ||
        _writtenPlan->commands.size() != plan.commands.size() ||
        _writtenPlan->draftId != plan.draftId ||
        _writtenPlan->localRevision != plan.localRevision ||
        _writtenPlan->localDigest != plan.localDigest || !(_writtenPlan->binding == plan.binding)) {
        return std::nullopt;
    }
    QList<qsizetype> changed;
    for (qsizetype i = 0; i < ledger.entries.size(); ++i) {
        const ZareveAuthoringSyncLedgerEntry& now = ledger.entries[i];
        const WrittenEntry& was = (*_written)[i];
        if (now.status == was.status && now.errorCode == was.errorCode &&
            now.receipt == was.receipt) {
            continue;
        }
        // Entries of another command, whatever their state, mean another ledger.
        if (now.command.clientRequestId() != was.clientRequestId) return std::nullopt;
        if (changed.size() == kMaxJournalEntriesPerSave) return std::nullopt;
        changed.append(i);
    }
    if (_journalLines + changed.size() >
        std::max(kMinJournalLength, qsizetype(ledger.entries.size()))) {
        return std::nullopt;
    }
    return changed;
}

void FileZareveAuthoringSyncLedgerStore::appendToJournal(const ZareveAuthoringSyncLedger& ledger,
                                                         const QList<qsizetype>& changed) {
    if (changed.isEmpty()) return;
    QByteArray lines;
    for (const qsizetype i : changed) {
        Json line = Json::object();
        line["index"] = i;
        line["entry"] = ledger.entries[i].toJson();
        lines += QByteArray::fromStdString(line.dump()) + '\n';
    }
    try {
        appendDurably(journalPath(), lines);
    } catch (...) {
        // A torn tail would hide later lines: the next save writes the ledger whole.
        _written.reset();
        throw;
    }
    _journalLines += changed.size();
    for (const qsizetype i : changed) {
        const ZareveAuthoringSyncLedgerEntry& entry = ledger.entries[i];
        (*_written)[i] = {entry.command.clientRequestId(), entry.status, entry.errorCode,
                          entry.receipt};
    }
}

void FileZareveAuthoringSyncLedgerStore::writeWhole(const ZareveAuthoringSyncLedger& ledger) {
    _written.reset();
    const QByteArray text = ledgerText(ledger);
    framework::writeFileAtomically(path(), text);
    // Until the new header lands, the old journal names the old file and is ignored.
    framework::writeFileAtomically(journalPath(), journalHeader(text));
    _journalLines = 0;
    QList<WrittenEntry> written;
    written.reserve(ledger.entries.size());
    for (const ZareveAuthoringSyncLedgerEntry& entry : ledger.entries)
        written.append(
            {entry.command.clientRequestId(), entry.status, entry.errorCode, entry.receipt});
    _written = std::move(written);
    _writtenConfirmed = ledger.confirmed;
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

std::optional<FileZareveAuthoringSyncLedgerStore::Stored>
FileZareveAuthoringSyncLedgerStore::readStored() const {
    QFile file(path());
    if (!file.exists()) return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        throw framework::IoError(QStringLiteral("cannot read ") + file.fileName());
    }
    const QByteArray text = file.readAll();
    Stored stored{framework::json::parse(text), 0};
    QFile journal(journalPath());
    if (!journal.exists()) return stored;
    if (!journal.open(QIODevice::ReadOnly)) {
        throw framework::IoError(QStringLiteral("cannot read ") + journal.fileName());
    }
    const QByteArray lines = journal.readAll();
    const qsizetype headerEnd = lines.indexOf('\n');
    if (headerEnd < 0 || lines.left(headerEnd + 1) != journalHeader(text)) return stored;
    Json* entries = stored.document.is_object() && stored.document.contains("entries")
                        ? &stored.document["entries"]
                        : nullptr;
    for (qsizetype start = headerEnd + 1; start < lines.size();) {
        const qsizetype end = lines.indexOf('\n', start);
        // The torn line of a save that never returned.
        if (end < 0) break;
        Json line;
        try {
            line = framework::json::parse(lines.mid(start, end - start));
        } catch (const framework::JsonDecodeError&) {
            break;
        }
        start = end + 1;
        const bool named = entries && entries->is_array() && line.is_object() &&
                           line.contains("index") && line["index"].is_number_integer() &&
                           line.contains("entry");
        const qint64 index = named ? line["index"].get<qint64>() : -1;
        if (index < 0 || std::size_t(index) >= entries->size()) {
            throw ZareveFormatError(QStringLiteral("invalid Zareve sync ledger entry"));
        }
        (*entries)[std::size_t(index)] = line["entry"];
        ++stored.journalLines;
    }
    return stored;
}

std::optional<Json> FileZareveAuthoringSyncLedgerStore::storedDocument() const {
    std::optional<Stored> stored = readStored();
    if (!stored) return std::nullopt;
    return std::move(stored->document);
}

QCoro::Task<std::optional<ZareveAuthoringSyncLedger>> FileZareveAuthoringSyncLedgerStore::restore(
    ZareveAuthoringSyncBinding binding) {
    if (!(binding == _binding)) co_return std::nullopt;
    auto guard = co_await _mutex.lock();
    // The files may have changed under this store: the next save writes the ledger whole.
    _written.reset();
    std::optional<Stored> stored = readStored();
    if (!stored) co_return std::nullopt;
    auto ledger = ZareveAuthoringSyncLedger::fromJson(stored->document);
    if (!(ledger.plan.binding == _binding)) throw ZareveFormatError(kLedgerBindingInvalid);
    if (stored->journalLines > 0) {
        try {
            writeWhole(ledger);
        } catch (const framework::IoError& e) {
            // The journal still holds what was read; the next save writes the ledger whole.
            _written.reset();
            qCWarning(lcAgentBenches) << "Sync ledger not compacted:" << e.what();
        }
    }
    co_return ledger;
}

}  // namespace agent_benches
