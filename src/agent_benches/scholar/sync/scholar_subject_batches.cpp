#include "agent_benches/scholar/sync/scholar_subject_batches.h"

#include <QHash>
#include <exception>
#include <memory>

#include "agent_benches/scholar/common/scholar_json.h"
#include "agent_benches/scholar/sync/scholar_batch_store.h"
#include "agent_benches/scholar/sync/scholar_data_type.h"
#include "agent_benches/scholar/sync/scholar_sync_exception.h"
#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "framework/core/json/json_dom_document.h"
#include "framework/core/json/json_fields_dom.h"
#include "framework/core/json/value_text.h"
#include "framework/utils/unicode_text.h"
#include "models/download/subject_download.h"
#include "velmora/core/worker_thread.h"

namespace agent_benches {

namespace {

namespace json = framework::json;
using framework::Json;

// The result record does not read "title" and "dateTime" (its screens fix them), but the
// research rows keep both as received.
struct QuizTitle {
    QString title;
    qint64 dateTime = 0;
};
constexpr auto kQuizTitleFields =
    json::fields<QuizTitle>("UserQuiz", json::field("title", &QuizTitle::title),
                            json::field("dateTime", &QuizTitle::dateTime));

void takeQuizTitles(const json::DomValue& data, models::SubjectDownloadVO& bundle) {
    json::DomValue list;
    if (!json::fields_detail::domMember(data, "quizList", list)) return;
    qsizetype i = 0;
    for (const json::DomValue raw : json::fields_detail::domArrayOf(list, "quizList")) {
        const QuizTitle title = kQuizTitleFields.decodeDom(raw);
        bundle.quizList[i].title = title.title;
        bundle.quizList[i].dateTime = title.dateTime;
        ++i;
    }
}

// The records of each title, in first-seen order; each group's rows are built from `rows`.
QList<QPair<QString, ScholarTypeRows>> titleGroups(const ScholarTypeRows& rows) {
    QList<QPair<QString, QList<qsizetype>>> members;
    QHash<QString, qsizetype> index;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QStringList row = rows.rowAt(i);
        QString title = row.size() < 2 ? QString() : framework::unicodeTrimmed(row[1]);
        if (title.isEmpty()) title = QStringLiteral("未命名");
        auto it = index.constFind(title);
        if (it == index.constEnd()) {
            it = index.insert(title, members.size());
            members.append({title, {}});
        }
        members[*it].second.append(i);
    }
    QList<QPair<QString, ScholarTypeRows>> groups;
    groups.reserve(members.size());
    for (const auto& member : std::as_const(members)) {
        const QList<qsizetype>& indices = member.second;
        ScholarTypeRows group{rows.columns, {}, {}};
        group.keys.reserve(indices.size());
        for (const qsizetype i : indices) group.keys.append(rows.keys[i]);
        group.rowAt = [&rows, indices](qsizetype i) { return rows.rowAt(indices[i]); };
        groups.append({member.first, std::move(group)});
    }
    return groups;
}

qint64 writeTypeBatches(const ScholarSubjectBatchInput& input, const ScholarDataType& type,
                        const ScholarTypeRows& rows) {
    ScholarBatchTarget target{input.workspaceRoot, input.groupId, input.groupName, input.subjectId,
                              input.subjectName,   type.name(),   QString(),       input.startTime,
                              input.endTime,       input.syncedAt};
    if (!type.named()) return ScholarBatchStore::writeBatch(target, rows).added;
    qint64 added = 0;
    ScholarBatchScan scan;
    for (const auto& [title, group] : titleGroups(rows)) {
        target.title = title;
        added += ScholarBatchStore::writeBatch(target, group, &scan).added;
    }
    return added;
}

struct SubjectBatchWork {
    ScholarSubjectBatchInput input;

    ScholarSubjectBatchOutcome operator()() const {
        ScholarSubjectBatchOutcome outcome;
        try {
            outcome.report = writeSubjectBatches(input, &outcome.replyCode);
        } catch (const ScholarSyncException& e) {
            outcome.code = e.code();
            outcome.message = e.message();
        } catch (...) {
            outcome.message = framework::errorText(std::current_exception());
        }
        return outcome;
    }
};

}  // namespace

models::SubjectDownloadVO decodeSubjectReply(const QByteArray& replyText,
                                             std::optional<qint64>* replyCode) {
    // The rows are read from simdjson's tree: the reply is never built as Json.
    const std::shared_ptr<const json::DomDocument> document = json::DomDocument::parse(replyText);
    if (!document) {
        throw ScholarSyncException(
            QStringLiteral("scholar.sync.payload_not_json"),
            QStringLiteral("downloadSubjectData response is not valid JSON."));
    }
    const Json reply = document->envelope();
    const std::optional<qint64> code =
        reply.is_object() ? scholar_json::integerOf(json::memberOrNull(reply, "code"))
                          : std::nullopt;
    if (replyCode) *replyCode = code;
    if (!reply.is_object() || !json::memberOrNull(reply, "data").is_object()) {
        throw ScholarSyncException(
            QStringLiteral("scholar.sync.payload_invalid"),
            QStringLiteral("downloadSubjectData response envelope is malformed."));
    }
    if (code && *code != 200) {
        throw ScholarSyncException(
            QStringLiteral("scholar.sync.payload_rejected"),
            QStringLiteral("downloadSubjectData responded code=%1.").arg(*code));
    }
    json::DomValue data;
    json::fields_detail::domMember(document->root(), "data", data);
    models::SubjectDownloadVO bundle = models::SubjectDownloadVO::fromDom(data);
    takeQuizTitles(data, bundle);
    return bundle;
}

ScholarSubjectBatchReport writeSubjectBatches(const ScholarSubjectBatchInput& input,
                                              std::optional<qint64>* replyCode) {
    const models::SubjectDownloadVO bundle = decodeSubjectReply(input.replyText, replyCode);
    ScholarSubjectBatchReport report;
    for (const ScholarDataType& type : ScholarDataType::all()) {
        try {
            const ScholarTypeRows rows = type.extract(bundle);
            if (rows.isEmpty()) continue;
            report.rowsByType.append({type.name(), writeTypeBatches(input, type, rows)});
        } catch (const ScholarSyncException& e) {
            report.errors.append(e.code());
        } catch (...) {
            report.errors.append(framework::errorText(std::current_exception()));
        }
    }
    return report;
}

QCoro::Task<ScholarSubjectBatchOutcome> runSubjectBatches(ScholarSubjectBatchInput input) {
    SubjectBatchWork work{std::move(input)};
    co_return co_await velmora::runOnWorker(std::move(work));
}

QCoro::Task<ScholarSubjectBatchReport> processSubjectBatches(ScholarSubjectBatchInput input) {
    ScholarSubjectBatchOutcome outcome = co_await runSubjectBatches(std::move(input));
    if (outcome.report) co_return *outcome.report;
    if (!outcome.code.isEmpty()) throw ScholarSyncException(outcome.code, outcome.message);
    throw framework::StateError(outcome.message);
}

}  // namespace agent_benches
