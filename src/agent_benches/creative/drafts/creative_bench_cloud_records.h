#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

#include "agent_benches/creative/spec/creative_bench_validator.h"

namespace agent_benches {

// What the bench may do with a cloud draft, from the server's status.
enum class CreativeBenchDraftAccess { editable, readOnly, unavailable };

// 2 (draft) is editable; 1 (published) and 3 (in review) are read-only; anything else is not
// usable.
CreativeBenchDraftAccess creativeDraftAccessOf(qint64 status);

struct CreativeDraftBinding {
    std::optional<qint64> userId;
    std::optional<qint64> twinId;

    bool operator==(const CreativeDraftBinding&) const = default;
};

struct CreativeDraftMetadata {
    QString name;
    std::optional<QString> subName;
    std::optional<QString> intro;
    std::optional<qint64> language;
    std::optional<qint64> minutes;
    std::optional<QString> image;
    CreativeDraftBinding binding;

    bool operator==(const CreativeDraftMetadata&) const = default;
};

struct CreativeDraftDetail {
    QString draftId;  // the server's integer id in decimal
    CreativeDraftMetadata metadata;
    QString content;  // the flow graph as JSON text
    qint64 status = 0;
    qint64 revision = 0;  // the server's update time, epoch milliseconds
    std::optional<QString> toolsConfigId;

    bool operator==(const CreativeDraftDetail&) const = default;
};

struct CreativeDraftSummary {
    QString draftId;
    QString name;
    qint64 status = 0;
    qint64 revision = 0;

    bool operator==(const CreativeDraftSummary&) const = default;
};

struct CreativeDraftPage {
    QList<CreativeDraftSummary> summaries;
};

struct CreativeDraftQuery {
    qint64 pageNo = 1;
    qint64 pageSize = 50;
};

struct CreativeDraftReceipt {
    QString draftId;
    qint64 status = 0;
    qint64 revision = 0;

    bool operator==(const CreativeDraftReceipt&) const = default;
};

struct CreativeDraftForkRequest {
    QString sourceDraftId;
    QString clientRequestId;
    CreativeDraftBinding binding;  // never sent: a fork belongs to the caller
};

struct CreativeDraftCreateRequest {
    CreativeDraftMetadata metadata;
    QString content;
    QString clientRequestId;
};

struct CreativeDraftUpdateRequest {
    QString draftId;
    CreativeDraftMetadata metadata;
    QString content;
    qint64 expectedRevision = 0;
    QString clientRequestId;
};

struct CreativeReviewSubmissionRequest {
    QString draftId;
    QString clientRequestId;
};

struct CreativeReviewSubmissionReceipt {
    qint64 status = 0;
};

struct CreativeBenchOpenedDraft {
    CreativeDraftDetail detail;
    CreativeBenchDraftAccess access = CreativeBenchDraftAccess::unavailable;
};

struct CreativeBenchReviewPreparation {
    CreativeDraftDetail detail;
    QString content;
    bool looksLikeWorkflow = false;
};

struct CreativeBenchPublicationSnapshot {
    CreativeDraftDetail detail;
};

// All three absent: no cloud draft yet.
struct CreativeBenchCloudDraftSession {
    std::optional<QString> draftId;
    std::optional<qint64> serverRevision;
    std::optional<qint64> localRevision;  // the editor revision number whose content is stored

    bool operator==(const CreativeBenchCloudDraftSession&) const = default;
};

struct CreativeBenchCloudDraftSaveResult {
    CreativeBenchCloudDraftSession session;
    QList<CreativeBenchValidationIssue> issues;

    static CreativeBenchCloudDraftSaveResult rejected(QList<CreativeBenchValidationIssue> issues,
                                                      CreativeBenchCloudDraftSession session);
    bool isSaved() const;
};

// A refusal of the bench's cloud rules; what() is the code.
class CreativeBenchResourceException : public std::runtime_error {
public:
    explicit CreativeBenchResourceException(const char* code) : std::runtime_error(code) {}
    QString code() const { return QString::fromUtf8(what()); }
};

inline constexpr char kCreativeRevisionConflict[] = "CREATIVE_BENCH_REVISION_CONFLICT";
inline constexpr char kCreativeReviewWorkflowInvalid[] = "creative_bench.review.workflow_invalid";
inline constexpr char kCreativeDraftInvalidId[] = "creative_bench.draft.invalid_id";

}  // namespace agent_benches
