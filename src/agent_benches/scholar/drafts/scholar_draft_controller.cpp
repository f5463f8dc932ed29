#include "agent_benches/scholar/drafts/scholar_draft_controller.h"

#include "framework/core/errors.h"

namespace agent_benches {

ScholarDraftController::ScholarDraftController(QObject* parent) : QObject(parent) {}

QCoro::Task<void> ScholarDraftController::open(ScholarDraftRef draft) {
    if (_disposed) {
        throw framework::StateError(QStringLiteral("scholar_bench.draft_controller_disposed"));
    }
    _drafts.append(std::move(draft));
    notify();
    co_return;
}

void ScholarDraftController::markSaved(const ScholarDraftRef& draft, const QString& path) {
    if (_disposed) return;
    for (auto& [saved, savedPath] : _savedPaths) {
        if (saved == draft) {
            savedPath = path;
            notify();
            return;
        }
    }
    _savedPaths.append({draft, path});
    notify();
}

std::optional<QString> ScholarDraftController::savedPathFor(const ScholarDraftRef& draft) const {
    for (const auto& [saved, path] : _savedPaths) {
        if (saved == draft) return path;
    }
    return std::nullopt;
}

ScholarDraftController::ListenerId ScholarDraftController::addListener(Listener listener) {
    const ListenerId id = _nextListenerId++;
    _listeners.append({id, std::make_shared<Listener>(std::move(listener))});
    return id;
}

void ScholarDraftController::removeListener(ListenerId id) {
    _listeners.removeIf([id](const auto& entry) { return entry.first == id; });
}

void ScholarDraftController::dispose() {
    _disposed = true;
    _listeners.clear();
    Q_EMIT changed();
}

void ScholarDraftController::notify() {
    const auto listeners = _listeners;
    for (const auto& entry : listeners) (*entry.second)();
    Q_EMIT changed();
}

}  // namespace agent_benches
