#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "models/murn/murn_config.h"
#include "models/murn/murn_profile.h"

namespace framework {
class ServiceLocator;
}

namespace quintarel {

class MurnAssetStore;
class SharedKnowledgeService;

// Registered in the service locator by whoever wants the activator's context text.
using MurnContextChangedCallback = std::function<void(const QString&)>;

// Makes a Murn the one the agent works for: loads its memory files into the asset store and
// freezes them, registers its velmora::MurnToolContext, builds the full context text (frozen
// memory, readable shared knowledge, skill index) and hands it to a registered
// MurnContextChangedCallback. Each activation takes a number (beginActivation); one that is no
// longer the newest stops after its next await, so overlapping activations leave the state of
// the Murn that was activated last. Shared-knowledge, skill-index and callback failures are
// logged; other failures reach the caller. UI thread.
class MurnContextActivator {
public:
    MurnContextActivator(std::shared_ptr<MurnAssetStore> assets,
                         std::shared_ptr<SharedKnowledgeService> shared,
                         framework::ServiceLocator& locator);

    quint64 beginActivation() { return ++_latest; }
    bool isCurrent(quint64 activation) const { return activation == _latest; }

    // False when a later activation began meanwhile (nothing more was changed then).
    QCoro::Task<bool> activateForMurn(models::MurnProfile profile,
                                      std::optional<models::MurnConfig> config, quint64 activation);

private:
    QCoro::Task<QString> _buildFullContext(models::MurnProfile profile,
                                           std::optional<models::MurnConfig> config);
    void _notifyContextChanged(const QString& text);

    std::shared_ptr<MurnAssetStore> _assets;
    std::shared_ptr<SharedKnowledgeService> _shared;
    framework::ServiceLocator& _locator;
    quint64 _latest = 0;
};

}  // namespace quintarel
