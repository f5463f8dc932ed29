#include "client/features/scholar/scholar_routes.h"

#include "agent_benches/scholar/sync/scholar_subject_sync_service.h"
#include "client/data/stores/project_store.h"
#include "client/features/common/chat_panel_services_of.h"
#include "client/features/scholar/scholar_bench_permission_gate.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "models/api/subject_api.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/sandbox/sandbox_module.h"
#include "velmora/services/sandbox/sandbox_manager.h"

namespace client {

namespace {

ScholarBenchServices scholarBenchServices() {
    auto& locator = framework::getIt();
    auto projects = locator.get<ProjectStore>();
    auto sandboxModule = locator.get<velmora::SandboxModule>();
    return {
        .host = {.auth = locator.get<framework::AuthStore>(),
                 .projects = projects,
                 .preferences = locator.get<framework::SharedPreferenceHelper>(),
                 .accountsRoot =
                     [] { return velmora::UnifiedPathService::instance().getAccountsRoot(); },
                 .initializeAccount =
                     [sandboxModule](QString accountId) {
                         return sandboxModule->initializeForAccount(std::move(accountId));
                     }},
        .app = locator.get<framework::AppStore>(),
        .registry = locator.get<velmora::ResourceRegistry>(),
        .sandboxes = locator.get<velmora::SandboxManager>(),
        .sync = {.sync = locator.get<agent_benches::ScholarSubjectSyncService>(),
                 .projects = projects,
                 .loadSubjects =
                     ScholarSyncStore::defaultSubjectsLoader(locator.get<models::SubjectApi>())},
        .chat = chatPanelServicesOf(locator),
    };
}

}  // namespace

void registerScholarRoutes(RouteTable& table) {
    table.shellRoutes.push_back(
        shellPage(QStringLiteral("/scholar"), framework::NavBar::hidden,
                  [] { return new ScholarBenchPermissionGate(scholarBenchServices()); }));
}

}  // namespace client
