#include "agent_benches/scholar/workspace/scholar_archive_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <exception>

#include "agent_benches/scholar/common/scholar_exception.h"
#include "agent_benches/scholar/common/scholar_json.h"
#include "agent_benches/scholar/common/scholar_workspace_paths.h"
#include "agent_benches/scholar/sync/scholar_batch_manifest.h"
#include "agent_benches/scholar/sync/scholar_subject_sync_service.h"
#include "agent_benches/scholar/sync/scholar_sync_exception.h"
#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/core/json/json_fields.h"
#include "framework/platform/atomic_file.h"
#include "velmora/core/worker_thread.h"

namespace agent_benches {

namespace {

namespace json = framework::json;
using framework::Json;

const QString kNothingToSeal = QStringLiteral("scholar.archive.nothing_to_seal");
const QString kManifestCorrupted = QStringLiteral("scholar.archive.manifest_corrupted");
const QString kCopyFailed = QStringLiteral("scholar.archive.copy_failed");
const QString kSnapshotWriteFailed = QStringLiteral("scholar.archive.snapshot_write_failed");

struct SealedTimeText {
    Json operator()(const QDateTime& time) const { return scholar_json::isoUtcText(time); }
};
QDateTime sealedTimeOf(const Json& value) {
    return scholar_json::isoTimeOf(scholar_json::textOf(value).value_or(QString()))
        .value_or(QDateTime());
}

using S = ScholarSealedBatch;
constexpr auto kSealedBatchFields =
    json::fields<S>("ScholarSealedBatch", json::field("relativePath", &S::relativePath),
                    json::field("type", &S::type), json::field("rowCount", &S::rowCount),
                    json::field("recordKeysSha256", &S::recordKeysSha256),
                    json::readWith("syncedAt", &S::syncedAt, &sealedTimeOf, SealedTimeText{}));

// A failure that ends the seal, carried back from the worker.
struct ArchiveFailure {
    QString code;
    QString message;
};

// Folders below `dir` that are no links and whose names do not start with ".", in the order
// the platform lists them.
QStringList childFolders(const QString& dir) {
    QStringList folders;
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink() || entry.fileName().startsWith(u'.')) continue;
        folders.append(entry.absoluteFilePath());
    }
    return folders;
}

QString relativeRowPath(QString batch, QString root) {
    batch.replace(u'\\', u'/');
    root.replace(u'\\', u'/');
    if (!batch.startsWith(root)) return batch;
    batch = batch.mid(root.size());
    if (batch.startsWith(u'/')) batch.remove(0, 1);
    return batch;
}

ScholarBatchManifest readSealedManifest(const QString& folder) {
    const QString path = folder + QStringLiteral("/manifest.json");
    const QFileInfo info(path);
    if (!info.exists() || info.isSymLink()) {
        throw ArchiveFailure{kManifestCorrupted, "manifest.json is missing in " + folder +
                                                     "; the batch write never completed."};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ArchiveFailure{kManifestCorrupted,
                             "manifest.json in " + folder + " could not be read."};
    const std::optional<Json> value = json::tryParse(file.readAll());
    if (!value)
        throw ArchiveFailure{kManifestCorrupted,
                             "manifest.json in " + folder + " is not valid JSON."};
    if (!value->is_object())
        throw ArchiveFailure{kManifestCorrupted,
                             "manifest.json in " + folder + " is not an object."};
    try {
        return ScholarBatchManifest::fromJson(*value);
    } catch (const ScholarSyncException&) {
        throw ArchiveFailure{kManifestCorrupted,
                             "manifest.json in " + folder + " has missing or mistyped fields."};
    }
}

// Copies without ever replacing a file: QFile::copy refuses an existing target.
void copySealedBatch(const QString& folder, const QString& relative, const QString& snapshot) {
    for (const QString& name : {QStringLiteral("data.csv"), QStringLiteral("manifest.json")}) {
        const QString source = folder + u'/' + name;
        const QFileInfo info(source);
        if (!info.exists() || info.isSymLink()) {
            throw ArchiveFailure{kCopyFailed,
                                 name + " is missing in " + folder + "; the batch is incomplete."};
        }
        const QString target = ScholarWorkspacePaths::join({snapshot, relative, name});
        if (!QDir().mkpath(QFileInfo(target).path())) {
            throw ArchiveFailure{kCopyFailed, "Batch data could not be copied: cannot create " +
                                                  QFileInfo(target).path()};
        }
        QFile file(source);
        if (!file.copy(target)) {
            throw ArchiveFailure{kCopyFailed, "Batch data could not be copied: " + source + ": " +
                                                  file.errorString()};
        }
    }
}

// The seal's file work, on a worker: owns its inputs, never throws.
struct SealWork {
    QString root;
    QString stamp;
    QDateTime startedAt;

    std::variant<ScholarArchiveResult, ArchiveFailure> operator()() const {
        try {
            return seal();
        } catch (const ArchiveFailure& failure) {
            return failure;
        } catch (const std::exception& e) {
            return ArchiveFailure{kCopyFailed,
                                  "Batch data could not be copied: " + QString::fromUtf8(e.what())};
        }
    }

    ScholarArchiveResult seal() const {
        const QString rowRoot = ScholarWorkspacePaths::rowRoot(root);
        if (!QFileInfo(rowRoot).isDir()) {
            throw ArchiveFailure{kNothingToSeal,
                                 QStringLiteral("The project has no synced row data to seal.")};
        }
        const QString snapshot = ScholarWorkspacePaths::archiveSnapshotDir(root, stamp);
        if (QFileInfo::exists(snapshot)) {
            throw ArchiveFailure{kSnapshotWriteFailed,
                                 "The snapshot folder " + stamp + " exists already."};
        }
        QList<ScholarSealedBatch> batches;
        qint64 totalRows = 0;
        for (const QString& group : childFolders(rowRoot)) {
            for (const QString& subject : childFolders(group)) {
                for (const QString& batch : childFolders(subject)) {
                    const ScholarBatchManifest manifest = readSealedManifest(batch);
                    const QString relative = relativeRowPath(batch, root);
                    copySealedBatch(batch, relative, snapshot);
                    batches.append({relative, manifest.type, manifest.rowCount,
                                    manifest.recordKeysSha256, manifest.syncedAt});
                    totalRows += manifest.rowCount;
                }
            }
        }
        if (batches.isEmpty()) {
            throw ArchiveFailure{kNothingToSeal,
                                 QStringLiteral("The project has no synced batches to seal.")};
        }
        std::sort(batches.begin(), batches.end(),
                  [](const ScholarSealedBatch& a, const ScholarSealedBatch& b) {
                      return a.relativePath < b.relativePath;
                  });
        Json list = Json::array();
        for (const ScholarSealedBatch& batch : batches) list.push_back(batch.toJson());
        Json document = Json::object();
        document["schemaVersion"] = 1;
        document["createdAt"] = scholar_json::isoUtcText(startedAt);
        document["batches"] = std::move(list);
        document["totalRows"] = totalRows;
        document["totalBatches"] = qint64(batches.size());
        try {
            framework::writeFileAtomically(
                ScholarWorkspacePaths::archiveSnapshotManifestPath(root, stamp),
                scholar_json::prettyBytes(document));
        } catch (const framework::IoError&) {
            throw ArchiveFailure{kSnapshotWriteFailed,
                                 QStringLiteral("snapshot.json could not be written.")};
        }
        return {stamp, totalRows, qint64(batches.size())};
    }
};

}  // namespace

Json ScholarSealedBatch::toJson() const { return kSealedBatchFields.encode(*this); }

ScholarArchiveService::ScholarArchiveService(const ScholarSubjectSyncService* sync) : _sync(sync) {}

QCoro::Task<ScholarArchiveResult> ScholarArchiveService::sealSnapshot(QString workspacePath) const {
    if (_sync && _sync->isSyncing(workspacePath)) {
        throw ScholarArchiveException(
            QStringLiteral("scholar.archive.sync_running"),
            QStringLiteral("A data sync of this project is running; seal after it ends."));
    }
    const QDateTime now = framework::Clock::now();
    SealWork work{workspacePath, ScholarWorkspacePaths::archiveSnapshotStamp(now.toLocalTime()),
                  now};
    const auto outcome = co_await velmora::runOnWorker(std::move(work));
    if (const auto* failure = std::get_if<ArchiveFailure>(&outcome))
        throw ScholarArchiveException(failure->code, failure->message);
    co_return std::get<ScholarArchiveResult>(outcome);
}

}  // namespace agent_benches
