#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

#include "agent_benches/zareve/production/zareve_production_batch.h"
#include "framework/core/json/json.h"
#include "framework/platform/async_mutex.h"

namespace agent_benches {

using framework::Json;

enum class ZareveSourceReviewDecision { pending, approved, rejected, duplicate, alreadyIncluded };
QString zareveWireName(ZareveSourceReviewDecision value);

struct ZareveSourceReviewItem {
    ZareveArtifactRef source;
    ZareveSourceReviewDecision decision = ZareveSourceReviewDecision::pending;
    std::optional<QString> note;

    ZareveSourceReviewItem decide(ZareveSourceReviewDecision newDecision,
                                  std::optional<QString> newNote) const;
    Json toJson() const;
    // Lenient about other keys; throws ZareveFormatError for a wrong type or an unknown decision.
    static ZareveSourceReviewItem fromJson(const Json& value);
    bool operator==(const ZareveSourceReviewItem&) const = default;
};

// The review of one production batch: one item per accepted source, in its order.
struct ZareveSourceReviewBatch {
    QString batchId;
    QString libraryId;
    QString goal;
    QList<ZareveSourceReviewItem> items;
    QString createdAt;
    // The frozen approved set; emptied by any later decision.
    std::optional<ZareveArtifactRef> approvedArtifact;

    qint64 approvedCount() const;
    qint64 pendingCount() const;
    // Every item of the given item's source id becomes that item; the approved set is dropped.
    ZareveSourceReviewBatch replace(const ZareveSourceReviewItem& item) const;
    // "zareve-source-review/v1".
    Json toJson() const;
    // Lenient about the schema version and other keys; the batch id must be a stable id, as it
    // names files. Throws ZareveFormatError.
    static ZareveSourceReviewBatch fromJson(const Json& value);
    bool operator==(const ZareveSourceReviewBatch&) const = default;
};

// The reference of a frozen approved source set.
struct ZareveGenericApprovedSourceArtifact {
    ZareveArtifactRef ref;
    bool operator==(const ZareveGenericApprovedSourceArtifact&) const = default;
};

// The review batches of one library under <workspace>/runs/zareve-review/, the staged source
// metadata under source-staging/retrieved/ and the approved sets under
// source-staging/zareve-approved/. Its read-modify-write steps run one after another. UI thread.
class FileZareveSourceReviewStore {
public:
    FileZareveSourceReviewStore(QString libraryId, QString workspaceRoot);
    FileZareveSourceReviewStore(const FileZareveSourceReviewStore&) = delete;
    FileZareveSourceReviewStore& operator=(const FileZareveSourceReviewStore&) = delete;

    const QString& libraryId() const { return _libraryId; }
    QString directory() const;

    // Throws framework::IoError for an id that is no file name or a path out of the workspace.
    QCoro::Task<void> save(ZareveSourceReviewBatch batch);
    // This library's reviews, newest first; files that do not read are skipped.
    QCoro::Task<QList<ZareveSourceReviewBatch>> list();
    // The stored review of the batch with its newly accepted sources appended as pending items,
    // or a new all-pending review. A stored file that does not read fails.
    QCoro::Task<ZareveSourceReviewBatch> ensureForBatch(ZareveProductionBatch batch);
    // The staged metadata object of a retrieved source, the "files" copy first.
    QCoro::Task<std::optional<Json>> readSourceDetails(ZareveArtifactRef source);
    // Freezes the approved items. Throws framework::StateError
    // "zareve_source_review.approval_incomplete" while an item is pending or none is approved.
    QCoro::Task<ZareveGenericApprovedSourceArtifact> materializeApproved(
        ZareveSourceReviewBatch batch);
    // The frozen set while its manifest and its approved-items file are as frozen, else none.
    // A malformed item in an intact set fails with ZareveFormatError.
    QCoro::Task<std::optional<ZareveGenericApprovedSourceArtifact>> readApproved(
        ZareveSourceReviewBatch batch);

private:
    void write(const ZareveSourceReviewBatch& batch) const;
    QString approvedDirectory(const QString& batchId) const;

    QString _libraryId;
    QString _workspaceRoot;
    framework::AsyncMutex _mutex;
};

}  // namespace agent_benches
