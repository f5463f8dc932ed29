#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

#include "agent_benches/agent_benches_logging.h"
#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/common/zareve_digest.h"
#include "agent_benches/zareve/common/zareve_user_workbench.h"
#include "agent_benches/zareve/sources/zareve_source_review.h"
#include "framework/core/errors.h"
#include "framework/platform/atomic_file.h"
#include "velmora/core/path/path_confinement.h"

namespace agent_benches {

namespace {

constexpr auto kApprovedItemsPath = "files/approved-items.json";
constexpr auto kManifestName = "source-manifest.json";

QString joined(QString base, std::initializer_list<const char*> segments) {
    for (const char* segment : segments) base = QDir(base).filePath(QLatin1String(segment));
    return base;
}

// Reads a whole file; nullopt when it cannot be opened.
std::optional<QByteArray> reviewFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

ZareveSourceReviewBatch readReviewFile(const QString& path) {
    const auto bytes = reviewFileBytes(path);
    if (!bytes) throw framework::IoError(QStringLiteral("cannot read ") + path);
    return ZareveSourceReviewBatch::fromJson(framework::json::parse(*bytes));
}

}  // namespace

FileZareveSourceReviewStore::FileZareveSourceReviewStore(QString libraryId, QString workspaceRoot)
    : _libraryId(std::move(libraryId)), _workspaceRoot(std::move(workspaceRoot)) {}

QString FileZareveSourceReviewStore::directory() const {
    return joined(_workspaceRoot, {"runs", "zareve-review"});
}

QString FileZareveSourceReviewStore::approvedDirectory(const QString& batchId) const {
    return QDir(joined(_workspaceRoot, {"source-staging", "zareve-approved"})).filePath(batchId);
}

void FileZareveSourceReviewStore::write(const ZareveSourceReviewBatch& batch) const {
    const QString path = QDir(directory()).filePath(batch.batchId + QStringLiteral(".json"));
    if (!isZareveStableId(batch.batchId) ||
        !velmora::isConfinedTo(QDir::cleanPath(path), QDir::cleanPath(_workspaceRoot))) {
        throw framework::IoError(QStringLiteral("review file outside the workspace: ") + path);
    }
    framework::writeFileAtomically(path, QByteArray::fromStdString(batch.toJson().dump(2)));
}

QCoro::Task<void> FileZareveSourceReviewStore::save(ZareveSourceReviewBatch batch) {
    auto guard = co_await _mutex.lock();
    write(batch);
}

QCoro::Task<QList<ZareveSourceReviewBatch>> FileZareveSourceReviewStore::list() {
    QList<ZareveSourceReviewBatch> batches;
    const QDir dir(directory());
    if (!dir.exists()) co_return batches;
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
        if (!info.fileName().endsWith(QStringLiteral(".json"))) continue;
        try {
            auto batch = readReviewFile(info.filePath());
            if (batch.libraryId == _libraryId) batches.append(std::move(batch));
        } catch (const std::exception& e) {
            qCWarning(lcAgentBenches) << "skipped review file" << info.fileName() << e.what();
        }
    }
    std::stable_sort(batches.begin(), batches.end(),
                     [](const auto& a, const auto& b) { return a.createdAt > b.createdAt; });
    co_return batches;
}

QCoro::Task<ZareveSourceReviewBatch> FileZareveSourceReviewStore::ensureForBatch(
    ZareveProductionBatch batch) {
    auto guard = co_await _mutex.lock();
    const QString path = QDir(directory()).filePath(batch.batchId() + QStringLiteral(".json"));
    if (QFileInfo::exists(path)) {
        ZareveSourceReviewBatch review = readReviewFile(path);
        // Sources the batch accepted after the review began still need a decision.
        QSet<QString> known;
        for (const auto& item : review.items) known.insert(item.source.id);
        bool grown = false;
        for (const auto& ref : batch.acceptedSourceRefs()) {
            if (known.contains(ref.id)) continue;
            known.insert(ref.id);
            review.items.append({ref, ZareveSourceReviewDecision::pending, std::nullopt});
            grown = true;
        }
        if (grown) {
            review.approvedArtifact.reset();
            write(review);
        }
        co_return review;
    }
    ZareveSourceReviewBatch review;
    review.batchId = batch.batchId();
    review.libraryId = batch.libraryId();
    review.goal = batch.fields().goal;
    review.createdAt = zareveUtcNow();
    for (const auto& ref : batch.acceptedSourceRefs()) {
        review.items.append({ref, ZareveSourceReviewDecision::pending, std::nullopt});
    }
    write(review);
    co_return review;
}

QCoro::Task<std::optional<Json>> FileZareveSourceReviewStore::readSourceDetails(
    ZareveArtifactRef source) {
    const QString prefix = QStringLiteral("source.");
    if (!source.id.startsWith(prefix)) co_return std::nullopt;
    const QString stagingId = source.id.mid(prefix.size());
    // The staging id names a folder; only a plain name may.
    if (!isZareveStableId(stagingId)) co_return std::nullopt;
    const QString folder =
        QDir(joined(_workspaceRoot, {"source-staging", "retrieved"})).filePath(stagingId);
    for (const QString& candidate :
         {joined(folder, {"files", "metadata.json"}), joined(folder, {"metadata.json"})}) {
        if (!QFileInfo::exists(candidate)) continue;
        const auto bytes = reviewFileBytes(candidate);
        if (!bytes) co_return std::nullopt;
        const auto value = framework::json::tryParse(*bytes);
        if (!value) co_return std::nullopt;
        if (value->is_object()) co_return *value;
    }
    co_return std::nullopt;
}

QCoro::Task<ZareveGenericApprovedSourceArtifact> FileZareveSourceReviewStore::materializeApproved(
    ZareveSourceReviewBatch batch) {
    auto guard = co_await _mutex.lock();
    if (batch.pendingCount() > 0 || batch.approvedCount() == 0) {
        throw framework::StateError(QStringLiteral("zareve_source_review.approval_incomplete"));
    }
    const QString setDirectory = approvedDirectory(batch.batchId);
    if (!isZareveStableId(batch.batchId) ||
        !velmora::isConfinedTo(QDir::cleanPath(setDirectory), QDir::cleanPath(_workspaceRoot))) {
        throw framework::IoError(QStringLiteral("approved set outside the workspace: ") +
                                 setDirectory);
    }
    Json approved = Json::array();
    for (const auto& item : batch.items) {
        if (item.decision == ZareveSourceReviewDecision::approved)
            approved.push_back(item.toJson());
    }
    Json itemsFile = Json::object();
    itemsFile["schemaVersion"] = "zareve-approved-source/v1";
    itemsFile["libraryId"] = batch.libraryId;
    itemsFile["batchId"] = batch.batchId;
    itemsFile["items"] = std::move(approved);
    const QByteArray itemsBytes = QByteArray::fromStdString(itemsFile.dump()) + '\n';
    framework::writeFileAtomically(QDir(setDirectory).filePath(QLatin1String(kApprovedItemsPath)),
                                   itemsBytes);
    QCoro::Task<QString> hashingItems = zareveSha256DigestOffThread(itemsBytes);
    const QString itemsDigest = co_await std::move(hashingItems);

    Json file = Json::object();
    file["path"] = kApprovedItemsPath;
    file["sha256"] = itemsDigest;
    file["mediaType"] = "application/json";
    Json manifest = Json::object();
    manifest["manifestVersion"] = 1;
    manifest["sourceId"] = "zareve-approved";
    manifest["batchId"] = batch.batchId;
    manifest["files"] = Json::array({std::move(file)});
    manifest["verificationStatus"] = "reviewed";
    manifest["notes"] = "Approved subset only; metadata/full-text availability remains per item.";
    const QByteArray manifestBytes = QByteArray::fromStdString(manifest.dump(2)) + '\n';
    framework::writeFileAtomically(QDir(setDirectory).filePath(QLatin1String(kManifestName)),
                                   manifestBytes);

    const ZareveArtifactRef ref{QStringLiteral("source.zareve-approved-") + batch.batchId,
                                zareveSha256Digest(manifestBytes)};
    batch.approvedArtifact = ref;
    write(batch);
    co_return ZareveGenericApprovedSourceArtifact{ref};
}

QCoro::Task<std::optional<ZareveGenericApprovedSourceArtifact>>
FileZareveSourceReviewStore::readApproved(ZareveSourceReviewBatch batch) {
    if (!batch.approvedArtifact || !isZareveStableId(batch.batchId)) co_return std::nullopt;
    const QString setDirectory = approvedDirectory(batch.batchId);
    const auto manifestBytes =
        reviewFileBytes(QDir(setDirectory).filePath(QLatin1String(kManifestName)));
    const auto itemsBytes =
        reviewFileBytes(QDir(setDirectory).filePath(QLatin1String(kApprovedItemsPath)));
    if (!manifestBytes || !itemsBytes) co_return std::nullopt;
    if (zareveSha256Digest(*manifestBytes) != batch.approvedArtifact->digest) {
        co_return std::nullopt;
    }
    // The manifest alone would let an edited approved-items file pass as reviewed.
    const auto manifest = framework::json::tryParse(*manifestBytes);
    if (!manifest || !manifest->is_object()) co_return std::nullopt;
    const auto files = manifest->find("files");
    if (files == manifest->end() || !files->is_array()) co_return std::nullopt;
    QCoro::Task<QString> hashingItems = zareveSha256DigestOffThread(*itemsBytes);
    const QString itemsDigest = co_await std::move(hashingItems);
    const bool itemsIntact = std::any_of(files->begin(), files->end(), [&](const Json& entry) {
        return entry.is_object() && entry.value("path", Json()) == kApprovedItemsPath &&
               entry.value("sha256", Json()) == itemsDigest.toStdString();
    });
    if (!itemsIntact) co_return std::nullopt;

    const Json items = framework::json::parse(*itemsBytes);
    if (!items.is_object()) co_return std::nullopt;
    const auto list = items.find("items");
    if (list == items.end() || !list->is_array()) co_return std::nullopt;
    for (const Json& item : *list) ZareveSourceReviewItem::fromJson(item);
    co_return ZareveGenericApprovedSourceArtifact{*batch.approvedArtifact};
}

}  // namespace agent_benches
