#include "client/services/project_store.h"

#include "client/services/optional_service.h"
#include "framework/platform/fire_and_forget.h"

namespace client {

void reloadProjectsAndGroups() {
    const auto store = optionalService<ProjectStore>("ProjectStore");
    if (!store) return;
    framework::fireAndForget(
        [](std::shared_ptr<ProjectStore> s) -> QCoro::Task<> {
            co_await s->getAllProjects();
        }(store),
        QStringLiteral("Loading the research projects"));
    framework::fireAndForget(
        [](std::shared_ptr<ProjectStore> s) -> QCoro::Task<> { co_await s->getAllGroups(); }(store),
        QStringLiteral("Loading the research groups"));
}

}  // namespace client
