#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace models {
struct SubjectDownloadVO;
}

namespace agent_benches {

// What one subject's sync wrote: rows added per type whose write succeeded (processing order)
// and the failure texts of the types that failed.
struct ScholarSubjectBatchReport {
    QList<QPair<QString, qint64>> rowsByType;
    QStringList errors;

    bool operator==(const ScholarSubjectBatchReport&) const = default;
};

// One subject's download reply and where its batches go. Plain values, copied to the worker.
struct ScholarSubjectBatchInput {
    QString workspaceRoot;
    QByteArray replyText;
    qint64 groupId = 0;
    QString groupName;
    qint64 subjectId = 0;
    QString subjectName;
    qint64 startTime = 0;  // epoch ms
    qint64 endTime = 0;    // epoch ms
    QDateTime syncedAt;
};

// The worker's answer: the report, or the failure that ended the subject (a ScholarSyncException's
// code and message, or another failure's text as the message with no code). `replyCode` is the
// envelope's integer "code" whenever the reply had one, so a caller can tell an expired token.
struct ScholarSubjectBatchOutcome {
    std::optional<ScholarSubjectBatchReport> report;
    QString code;
    QString message;
    std::optional<qint64> replyCode;
};

// Checks the envelope {code, data} of a download reply and decodes "data". Throws
// ScholarSyncException "scholar.sync.payload_not_json", "scholar.sync.payload_invalid" or
// "scholar.sync.payload_rejected" (any integer code but 200), and the decoder's JsonDecodeError.
// `replyCode` receives the integer code when there is one. Pure; any thread.
models::SubjectDownloadVO decodeSubjectReply(const QByteArray& replyText,
                                             std::optional<qint64>* replyCode = nullptr);

// Decodes the reply and writes the batches of every type with rows, on the calling thread.
// Throws what decodeSubjectReply throws (and sets `replyCode` as it does); per-type failures go
// into the report's errors.
ScholarSubjectBatchReport writeSubjectBatches(const ScholarSubjectBatchInput& input,
                                              std::optional<qint64>* replyCode = nullptr);

// writeSubjectBatches on a worker thread; never throws.
QCoro::Task<ScholarSubjectBatchOutcome> runSubjectBatches(ScholarSubjectBatchInput input);

// runSubjectBatches with its failure thrown again: a ScholarSyncException with its code and
// message, any other failure as framework::StateError with its text.
QCoro::Task<ScholarSubjectBatchReport> processSubjectBatches(ScholarSubjectBatchInput input);

}  // namespace agent_benches
