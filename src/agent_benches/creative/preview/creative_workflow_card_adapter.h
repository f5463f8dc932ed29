#pragma once

#include <QCoroTask>
#include <QMap>
#include <QUrl>
#include <memory>

#include "framework/core/json/json.h"
#include "models/chat/local_card_session.h"

namespace agent_benches {

using framework::Json;

class LocalCreativeWorkflowSession;
class CreativeWorkflowCardAdapter;

struct CreativeWorkflowCardAdapterOpenResult {
    // Absent when the graph is invalid.
    std::unique_ptr<CreativeWorkflowCardAdapter> adapter;
};

// Shows a local workflow session as local card messages: the current message and
// `messageAdded` are the stream, one message per successful operation. A text node that prompts
// the question after it with the same text is passed over, forward and back: the question shows
// with its options at once. A failed operation
// emits nothing and fails its task with the session's error or CreativeWorkflowStateError.
// After `dispose` every operation fails with "creative_workflow_card_adapter_disposed".
// UI thread only.
class CreativeWorkflowCardAdapter : public models::LocalCardMessageSource,
                                    public models::LocalCardActionSink {
    Q_OBJECT
public:
    // No adapter for an invalid graph. Images resolve to nothing: no asset resolver is wired.
    static CreativeWorkflowCardAdapterOpenResult open(const Json& graph);
    ~CreativeWorkflowCardAdapter() override;

    models::LocalCardMessage currentMessage() const override { return _current; }

    QCoro::Task<> start();
    QCoro::Task<> submit(models::LocalCardAction action) override;
    QCoro::Task<> back() override;
    QCoro::Task<> reset() override;
    // Disposes the session and closes the stream; later calls do nothing.
    void dispose();

private:
    CreativeWorkflowCardAdapter(std::unique_ptr<LocalCreativeWorkflowSession> session,
                                QMap<QString, QUrl> resolvedAssets);

    void _ensureUsable() const;
    void _emit();
    static models::LocalCardMessage _project(const LocalCreativeWorkflowSession& session,
                                             const QMap<QString, QUrl>& resolvedAssets);

    std::unique_ptr<LocalCreativeWorkflowSession> _session;
    const QMap<QString, QUrl> _resolvedAssets;
    models::LocalCardMessage _current;
    bool _disposed = false;
};

}  // namespace agent_benches
