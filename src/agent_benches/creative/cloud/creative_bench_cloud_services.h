#pragma once

#include <QCoroTask>
#include <memory>
#include <optional>

#include "agent_benches/creative/cloud/creative_draft_ports.h"
#include "agent_benches/creative/graph/creative_bench_compiler.h"

namespace agent_benches {

class CreativeBenchEditor;

// Opening, forking and listing the author's drafts, and review. Keeps no state.
class CreativeBenchResourceService {
public:
    CreativeBenchResourceService(std::shared_ptr<CreativeDraftPort> drafts,
                                 std::shared_ptr<CreativePublicationPort> publication);

    QCoro::Task<CreativeBenchOpenedDraft> open(QString draftId);
    // The copy belongs to the calling account.
    QCoro::Task<CreativeDraftReceipt> fork(QString clientRequestId, QString sourceDraftId);
    // Only the first page of 50 is read.
    QCoro::Task<CreativeDraftPage> queryMine();
    // Throws CreativeBenchResourceException "CREATIVE_BENCH_REVISION_CONFLICT" for a draft that
    // is not editable.
    QCoro::Task<CreativeBenchReviewPreparation> prepareReview(QString draftId);
    // Submits only a flow graph whose draft is, on the server, still the prepared one.
    QCoro::Task<CreativeReviewSubmissionReceipt> submitPreparedReview(
        QString clientRequestId, CreativeBenchReviewPreparation preparation);

private:
    // An object whose "id" is a string and whose "nodes" is an object; text that is no JSON is
    // not one.
    static bool _looksLikeWorkflow(const QString& content);

    std::shared_ptr<CreativeDraftPort> _drafts;
    std::shared_ptr<CreativePublicationPort> _publication;
};

// Compiles the editor's current revision and creates or updates its cloud draft. Keeps no
// state.
class CreativeBenchCloudDraftService {
public:
    explicit CreativeBenchCloudDraftService(std::shared_ptr<CreativeDraftPort> drafts);

    // The client request id of a save: one per content of a local revision and the server
    // revision it expects, since after undo and an edit the same revision number names other
    // content, and after a save the same content goes out with another expected revision. A retry
    // of a failed save sends the same request under the same id.
    static QString saveRequestId(const QString& scope, qint64 localRevision, const QString& content,
                                 std::optional<qint64> expectedRevision = std::nullopt);
    // The graph as the content of a cloud draft: compact JSON in the compiler's key order.
    static QString draftContent(const Json& graph);

    // A form that does not compile sends nothing and comes back rejected with the given session.
    QCoro::Task<CreativeBenchCloudDraftSaveResult> save(QString clientRequestId,
                                                        const CreativeBenchEditor& editor,
                                                        CreativeDraftMetadata metadata,
                                                        CreativeBenchCloudDraftSession session);

private:
    std::shared_ptr<CreativeDraftPort> _drafts;
    CreativeBenchCompiler _compiler;
};

// Re-reads a draft for its status. Keeps no state.
class CreativeBenchPublicationStatusService {
public:
    explicit CreativeBenchPublicationStatusService(std::shared_ptr<CreativeDraftPort> drafts);

    QCoro::Task<CreativeBenchPublicationSnapshot> refresh(QString draftId);

private:
    std::shared_ptr<CreativeDraftPort> _drafts;
};

}  // namespace agent_benches
