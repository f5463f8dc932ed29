#pragma once

#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <utility>

#include "velmora/core/session/session_manager.h"

namespace velmora {

// The handle of one session store subscription to a session manager's saves. dispose() detaches
// it once; later calls do nothing. UI thread only.
class SessionSyncBinding {
public:
    SessionSyncBinding(SessionManager* manager, quint64 listener, QString sandboxId,
                       std::function<void(SessionSyncBinding&)> detach)
        : _manager(manager),
          _listener(listener),
          _sandboxId(std::move(sandboxId)),
          _detach(std::move(detach)) {}

    // None once the manager is gone.
    SessionManager* manager() const { return _manager; }
    quint64 listener() const { return _listener; }
    const QString& sandboxId() const { return _sandboxId; }
    // The sessions whose upserts the listener scheduled.
    const QSet<QString>& trackedSessionIds() const { return _trackedSessionIds; }
    bool isDisposed() const { return _disposed; }

    void trackSessionId(const QString& id) { _trackedSessionIds.insert(id); }
    void dispose() {
        if (std::exchange(_disposed, true)) return;
        if (auto detach = std::exchange(_detach, {})) detach(*this);
    }

private:
    QPointer<SessionManager> _manager;
    quint64 _listener;
    QString _sandboxId;
    std::function<void(SessionSyncBinding&)> _detach;
    QSet<QString> _trackedSessionIds;
    bool _disposed = false;
};

}  // namespace velmora
