#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "models/murn/murn_profile.h"

namespace framework {
class ServiceLocator;
}
namespace velmora {
class AccountDatabase;
}

namespace quintarel {

class ExtendedWorkspaceStore;
class MurnCloudApi;
class MurnContextActivator;
class MurnDirectoryService;
class MurnStore;

// Brings the personal-agent workspace of one signed-in account up at login and down at logout.
// initialize registers every service of the workspace (and, through the MurnHubModule and
// DreamModule found in the locator, the hub and dream services) as singletons, fills the Murn
// store from the server (creating the default Murn when the account has none), activates the
// active Murn and follows later changes of it. The cloud (profiles, sync, hub) takes part only
// for a user id above 0 with a models::MurnApi registered. A failing awaited step ends
// initialize with what was registered so far left in place; reset removes all of it, the
// registered velmora::MurnToolContext included, and changes nothing when nothing is there.
// Activations that overlap end with the state of the Murn that became active last.
// UI thread.
class MurnInitializer {
public:
    static QCoro::Task<> initialize(QString accountDir, QString accountId,
                                    std::shared_ptr<velmora::AccountDatabase> db, int language,
                                    std::optional<QString> merchant);
    static QCoro::Task<> reset();

    // The profiles the store starts with; never throws.
    static QCoro::Task<QList<models::MurnProfile>> _ensureDefaultMurn(
        QString accountId, std::shared_ptr<MurnCloudApi> cloud,
        std::shared_ptr<MurnDirectoryService> directory, int language, QString merchant,
        qint64 productLine, qint64 userId);
    static QCoro::Task<> _activateCurrentMurnContext(
        std::shared_ptr<MurnStore> store, std::shared_ptr<MurnContextActivator> activator,
        std::shared_ptr<ExtendedWorkspaceStore> workspaces, framework::ServiceLocator& locator);
    static QCoro::Task<> _unregisterAll(framework::ServiceLocator& locator);
};

}  // namespace quintarel
