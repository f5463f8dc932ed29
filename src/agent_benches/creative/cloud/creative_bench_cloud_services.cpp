#include "agent_benches/creative/cloud/creative_bench_cloud_services.h"

#include <QCryptographicHash>
#include <utility>

#include "agent_benches/creative/editor/creative_bench_editor.h"
#include "framework/core/json/json.h"
#include "velmora/core/utils/compact_json.h"

namespace agent_benches {

CreativeBenchDraftAccess creativeDraftAccessOf(qint64 status) {
    if (status == 2) return CreativeBenchDraftAccess::editable;
    if (status == 1 || status == 3) return CreativeBenchDraftAccess::readOnly;
    return CreativeBenchDraftAccess::unavailable;
}

CreativeBenchCloudDraftSaveResult CreativeBenchCloudDraftSaveResult::rejected(
    QList<CreativeBenchValidationIssue> issues, CreativeBenchCloudDraftSession session) {
    return {std::move(session), std::move(issues)};
}

bool CreativeBenchCloudDraftSaveResult::isSaved() const {
    return issues.isEmpty() && session.draftId && session.serverRevision;
}

CreativeBenchResourceService::CreativeBenchResourceService(
    std::shared_ptr<CreativeDraftPort> drafts, std::shared_ptr<CreativePublicationPort> publication)
    : _drafts(std::move(drafts)), _publication(std::move(publication)) {}

QCoro::Task<CreativeBenchOpenedDraft> CreativeBenchResourceService::open(QString draftId) {
    CreativeDraftDetail detail = co_await _drafts->get(std::move(draftId));
    const CreativeBenchDraftAccess access = creativeDraftAccessOf(detail.status);
    co_return CreativeBenchOpenedDraft{std::move(detail), access};
}

QCoro::Task<CreativeDraftReceipt> CreativeBenchResourceService::fork(QString clientRequestId,
                                                                     QString sourceDraftId) {
    // Named, not braced into the await: GCC destroys such a temporary twice.
    CreativeDraftForkRequest request{std::move(sourceDraftId), std::move(clientRequestId), {}};
    co_return co_await _drafts->fork(std::move(request));
}

QCoro::Task<CreativeDraftPage> CreativeBenchResourceService::queryMine() {
    const CreativeDraftQuery firstPage{1, 50};
    co_return co_await _drafts->queryMine(firstPage);
}

QCoro::Task<CreativeBenchReviewPreparation> CreativeBenchResourceService::prepareReview(
    QString draftId) {
    CreativeBenchOpenedDraft opened = co_await open(std::move(draftId));
    if (opened.access != CreativeBenchDraftAccess::editable) {
        throw CreativeBenchResourceException(kCreativeRevisionConflict);
    }
    const bool looksLikeWorkflow = _looksLikeWorkflow(opened.detail.content);
    QString content = opened.detail.content;
    co_return CreativeBenchReviewPreparation{std::move(opened.detail), std::move(content),
                                             looksLikeWorkflow};
}

QCoro::Task<CreativeReviewSubmissionReceipt> CreativeBenchResourceService::submitPreparedReview(
    QString clientRequestId, CreativeBenchReviewPreparation preparation) {
    if (!preparation.looksLikeWorkflow) {
        throw CreativeBenchResourceException(kCreativeReviewWorkflowInvalid);
    }
    const CreativeDraftDetail fresh = co_await _drafts->get(preparation.detail.draftId);
    if (fresh.status != 2 || fresh.revision != preparation.detail.revision ||
        fresh.content != preparation.content) {
        throw CreativeBenchResourceException(kCreativeRevisionConflict);
    }
    CreativeReviewSubmissionRequest request{fresh.draftId, std::move(clientRequestId)};
    co_return co_await _publication->submitForReview(std::move(request));
}

bool CreativeBenchResourceService::_looksLikeWorkflow(const QString& content) {
    const std::optional<Json> j = framework::json::tryParse(content.toUtf8());
    if (!j || !j->is_object()) return false;
    const auto id = j->find("id");
    const auto nodes = j->find("nodes");
    return id != j->end() && id->is_string() && nodes != j->end() && nodes->is_object();
}

CreativeBenchCloudDraftService::CreativeBenchCloudDraftService(
    std::shared_ptr<CreativeDraftPort> drafts)
    : _drafts(std::move(drafts)) {}

QString CreativeBenchCloudDraftService::saveRequestId(const QString& scope, qint64 localRevision,
                                                      const QString& content,
                                                      std::optional<qint64> expectedRevision) {
    QByteArray named = content.toUtf8();
    if (expectedRevision) named += '\n' + QByteArray::number(*expectedRevision);
    const QByteArray digest =
        QCryptographicHash::hash(named, QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("creative-bench-save-") + scope + u'-' + QString::number(localRevision) +
           u'-' + QString::fromLatin1(digest);
}

QString CreativeBenchCloudDraftService::draftContent(const Json& graph) {
    return QString::fromUtf8(velmora::compactJson(graph, velmora::JsonKeyOrder::Insertion));
}

QCoro::Task<CreativeBenchCloudDraftSaveResult> CreativeBenchCloudDraftService::save(
    QString clientRequestId, const CreativeBenchEditor& editor, CreativeDraftMetadata metadata,
    CreativeBenchCloudDraftSession session) {
    // Read before the first await: the editor may change while the request runs.
    const qint64 localRevision = editor.revisionNumber();
    CreativeBenchCompilation compilation = _compiler.compile(editor.current());
    if (!compilation.graph) {
        co_return CreativeBenchCloudDraftSaveResult::rejected(std::move(compilation.issues),
                                                              std::move(session));
    }
    QString content = draftContent(*compilation.graph);
    CreativeDraftReceipt receipt;
    if (!session.draftId || !session.serverRevision) {
        CreativeDraftCreateRequest request{std::move(metadata), std::move(content),
                                           std::move(clientRequestId)};
        receipt = co_await _drafts->create(std::move(request));
    } else {
        CreativeDraftUpdateRequest request{*session.draftId, std::move(metadata),
                                           std::move(content), *session.serverRevision,
                                           std::move(clientRequestId)};
        receipt = co_await _drafts->update(std::move(request));
    }
    co_return CreativeBenchCloudDraftSaveResult{{receipt.draftId, receipt.revision, localRevision},
                                                {}};
}

CreativeBenchPublicationStatusService::CreativeBenchPublicationStatusService(
    std::shared_ptr<CreativeDraftPort> drafts)
    : _drafts(std::move(drafts)) {}

QCoro::Task<CreativeBenchPublicationSnapshot> CreativeBenchPublicationStatusService::refresh(
    QString draftId) {
    CreativeDraftDetail detail = co_await _drafts->get(std::move(draftId));
    co_return CreativeBenchPublicationSnapshot{std::move(detail)};
}

}  // namespace agent_benches
