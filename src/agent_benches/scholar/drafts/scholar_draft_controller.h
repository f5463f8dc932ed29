#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "agent_benches/scholar/drafts/scholar_artifact_draft.h"

namespace agent_benches {

// A delivered draft as the controller holds it: two deliveries of equal content are two drafts.
using ScholarDraftRef = std::shared_ptr<const ScholarArtifactDraft>;

// The drafts the research agent delivered during one bench runtime, and which of them the user
// saved; the runtime keeps them in its run record (scholar_stored_drafts.h). Listeners are called
// in order over a copy of their list taken when a notification starts, so one that removes itself
// or another, or adds one, does not change who that notification calls; `changed` follows them. UI
// thread only.
class ScholarDraftController : public QObject {
    Q_OBJECT
    Q_PROPERTY(qsizetype draftCount READ draftCount NOTIFY changed)
    Q_PROPERTY(bool disposed READ isDisposed NOTIFY changed)

public:
    using Listener = std::function<void()>;
    using ListenerId = quint64;

    explicit ScholarDraftController(QObject* parent = nullptr);

    // Throws framework::StateError "scholar_bench.draft_controller_disposed" once disposed.
    QCoro::Task<void> open(ScholarDraftRef draft);
    // Ignored once disposed.
    void markSaved(const ScholarDraftRef& draft, const QString& path);
    std::optional<QString> savedPathFor(const ScholarDraftRef& draft) const;

    const QList<ScholarDraftRef>& drafts() const { return _drafts; }
    ScholarDraftRef latest() const { return _drafts.isEmpty() ? nullptr : _drafts.back(); }
    qsizetype draftCount() const { return _drafts.size(); }
    bool isDisposed() const { return _disposed; }

    ListenerId addListener(Listener listener);
    void removeListener(ListenerId id);
    // Drops every listener; the drafts and saved paths stay readable.
    void dispose();

Q_SIGNALS:
    void changed();

private:
    void notify();

    QList<ScholarDraftRef> _drafts;
    QList<std::pair<ScholarDraftRef, QString>> _savedPaths;
    QList<std::pair<ListenerId, std::shared_ptr<Listener>>> _listeners;
    ListenerId _nextListenerId = 1;
    bool _disposed = false;
};

}  // namespace agent_benches
