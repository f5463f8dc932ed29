#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <optional>
#include <stdexcept>

#include "framework/core/json/json.h"

namespace agent_benches {

using framework::Json;

struct PipelineJobEvent;

// The {id, digest} name of a staged artifact.
struct ZareveArtifactRef {
    QString id;
    QString digest;

    Json toJson() const;
    // Strict; throws ZareveFormatError with the reader's fixed messages.
    static ZareveArtifactRef fromJson(const Json& value);
    bool operator==(const ZareveArtifactRef&) const = default;
};

enum class ZareveProductionBatchStatus {
    planning,
    searching,
    readyForDelivery,
    normalizing,
    awaitingReview,
    candidateReady,
    activated,
    failed,
    cancelled
};
enum class ZareveProductionSourceStopReason { targetSatisfied, pageBudgetExhausted };
enum class ZarevePipelineJobStatus { queued, running, succeeded, failed, cancelled };
enum class ZareveProductionNextAction {
    nextPage,
    switchQuery,
    switchProvider,
    stopSatisfied,
    stopPageBudget
};

QString zareveWireName(ZareveProductionBatchStatus value);
QString zareveWireName(ZareveProductionSourceStopReason value);
QString zareveWireName(ZarevePipelineJobStatus value);
QString zareveWireName(ZareveProductionNextAction value);

// One recorded search page.
struct ZareveProductionQueryRun {
    QString queryKey;
    QString providerId;
    qint64 page = 0;
    qint64 discovered = 0;
    qint64 accepted = 0;
    qint64 rejected = 0;
    QString modelRelevanceSummary;
    QList<ZareveArtifactRef> acceptedSourceRefs;
    qint64 duplicateSourceRefCount = 0;

    // `accepted` without references, else the number of distinct reference ids.
    qint64 effectiveAcceptedCount() const;
    // Drops references repeated within the run or whose id is known; counts them as duplicates.
    ZareveProductionQueryRun excludingKnownSourceRefs(const QSet<QString>& knownIds) const;
    Json toJson() const;
    bool operator==(const ZareveProductionQueryRun&) const = default;
};

// A batch cannot take a change; what() is the code.
class ZareveProductionBatchInvariantException : public std::runtime_error {
public:
    ZareveProductionBatchInvariantException(const QString& code, qint64 acceptedCount,
                                            qint64 targetAccepted,
                                            std::optional<qint64> pageAcceptedCount = {});
    QString code() const { return QString::fromUtf8(what()); }
    qint64 acceptedCount() const { return _acceptedCount; }
    qint64 targetAccepted() const { return _targetAccepted; }
    std::optional<qint64> pageAcceptedCount() const { return _pageAcceptedCount; }

private:
    qint64 _acceptedCount;
    qint64 _targetAccepted;
    std::optional<qint64> _pageAcceptedCount;
};

struct ZareveProductionBatchFields {
    QString batchId;
    QString libraryId;
    QString goal;
    qint64 targetAccepted = 12;
    qint64 maxPagesPerQuery = 4;
    qint64 maxTotalPages = 5;
    qint64 maxConsecutiveEmptyPages = 2;
    QString createdAt;
    ZareveProductionBatchStatus status = ZareveProductionBatchStatus::searching;
    QList<ZareveProductionQueryRun> runs;
    std::optional<QString> normalizeJobId;
    qint64 normalizeLatestSequence = 0;
    std::optional<ZarevePipelineJobStatus> normalizeStatus;
    std::optional<QString> normalizeErrorCode;
    std::optional<ZareveArtifactRef> normalizedArtifactRef;
    std::optional<ZareveProductionSourceStopReason> sourceStopReason;

    bool operator==(const ZareveProductionBatchFields&) const = default;
};

// The record of one evidence-collection task. Immutable: every change returns a new batch, and
// every construction throws ZareveArgumentError "zareve_production.batch_invalid" unless the
// fields are consistent.
class ZareveProductionBatch {
public:
    explicit ZareveProductionBatch(ZareveProductionBatchFields fields);

    const ZareveProductionBatchFields& fields() const { return _f; }
    const QString& batchId() const { return _f.batchId; }
    const QString& libraryId() const { return _f.libraryId; }
    const QString& createdAt() const { return _f.createdAt; }
    ZareveProductionBatchStatus status() const { return _f.status; }
    const QList<ZareveProductionQueryRun>& runs() const { return _f.runs; }
    qint64 targetAccepted() const { return _f.targetAccepted; }
    qint64 maxTotalPages() const { return _f.maxTotalPages; }

    qint64 pageCount() const { return _f.runs.size(); }
    qint64 acceptedCount() const;
    // In run order, the first reference of each id.
    QList<ZareveArtifactRef> acceptedSourceRefs() const;
    bool sourceCollectionComplete() const;
    bool hasCoverageGap() const;
    std::optional<QString> invariantViolation() const;
    bool canNormalize() const;

    ZareveProductionBatch completeSourceCollection(ZareveProductionSourceStopReason reason) const;
    ZareveProductionBatch withNormalizeJob(const QString& jobId) const;
    // Throws ZareveArgumentError "zareve_production.page_budget_invalid" outside 1 to 10.
    ZareveProductionBatch withMaxTotalPages(qint64 pages) const;
    // Throws framework::StateError for a wrong stage or a success without a normalized output.
    ZareveProductionBatch applyNormalizeEvent(const PipelineJobEvent& event) const;
    ZareveProductionBatch addRun(const ZareveProductionQueryRun& run) const;
    ZareveProductionNextAction decideNext(bool hasNextPage) const;

    // Schema "zareve-production-batch/v4"; every key present, empty optionals as null.
    Json toJson() const;
    // Reads versions 1 to 4; throws ZareveFormatError with a "zareve_production.batch_*" code,
    // or the constructor's argument error.
    static ZareveProductionBatch fromJson(const Json& value);
    bool operator==(const ZareveProductionBatch&) const = default;

private:
    struct Changes {
        std::optional<qint64> maxTotalPages;
        std::optional<ZareveProductionBatchStatus> status;
        std::optional<QList<ZareveProductionQueryRun>> runs;
        std::optional<QString> normalizeJobId;
        std::optional<qint64> normalizeLatestSequence;
        std::optional<ZarevePipelineJobStatus> normalizeStatus;
        std::optional<QString> normalizeErrorCode;
        std::optional<ZareveArtifactRef> normalizedArtifactRef;
        std::optional<ZareveProductionSourceStopReason> sourceStopReason;
        bool clearNormalizeStatus = false;
        bool clearNormalizeError = false;
        bool clearNormalizedArtifact = false;
        bool clearSourceStopReason = false;
    };
    ZareveProductionBatch copy(const Changes& changes) const;

    ZareveProductionBatchFields _f;
};

}  // namespace agent_benches
