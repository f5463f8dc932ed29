#include "client/features/creative/creative_routes.h"

#include "client/features/common/chat_panel_services_of.h"
#include "client/features/creative/kernel/creative_workbench_bootstrap.h"
#include "client/features/creative/kernel/research_account_creative_binding_resolver.h"
#include "client/features/creative/kernel/research_creative_run_service.h"
#include "client/features/creative/research_creative_bench_page.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/platform/service_locator.h"
#include "framework/platform/system_schedule_clock.h"
#include "framework/stores/auth_store.h"
#include "models/api/generate_api.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/session/session_storage.h"
#include "velmora/core/workspace/workspace_manager.h"
#include "velmora/services/sandbox/sandbox_manager.h"

namespace client {

namespace {

QCoro::Task<CreativeWorkbenchLaunch> launchBench(
    std::shared_ptr<velmora::ResourceRegistry> registry,
    std::shared_ptr<framework::AuthStore> auth) {
    ResearchAccountCreativeBindingResolver binding(*auth, velmora::WorkspaceManager::instance(),
                                                   framework::getIt());
    CreativeWorkbenchBootstrap bootstrap(*registry, binding);
    co_return co_await bootstrap.launch();
}

ResearchCreativeBenchServices benchServices() {
    auto& locator = framework::getIt();
    static framework::SystemScheduleClock clock;
    const auto auth = locator.get<framework::AuthStore>();
    ResearchCreativeBenchServices services;
    if (locator.isRegistered<velmora::ResourceRegistry>()) {
        const auto registry = locator.get<velmora::ResourceRegistry>();
        services.registry = registry;
        services.launch = [registry, auth] { return launchBench(registry, auth); };
    }
    if (locator.isRegistered<velmora::SandboxManager>()) {
        services.sandboxes = locator.get<velmora::SandboxManager>();
    }
    services.workspaces = &velmora::WorkspaceManager::instance();
    services.runService = [auth] {
        return std::make_unique<ResearchCreativeRunService>(
            ResearchCreativeRunService::_defaultRootResolver(*auth),
            [] { return ResearchCreativeRunService::_activeLanguageCode(framework::getIt()); });
    };
    services.sessionStorage = &velmora::SessionStorage::instance();
    services.clock = &clock;
    services.workbench.generateApi = locator.get<models::GenerateApi>();
    services.workbench.preferences = locator.get<framework::PreferenceStore>();
    services.workbench.chat = chatPanelServicesOf(locator);
    return services;
}

}  // namespace

void registerCreativeRoutes(RouteTable& table) {
    framework::Route bench;
    bench.path = QStringLiteral("creative-bench");
    bench.navBar = framework::NavBar::hidden;
    bench.builder = [](const framework::RouteState& state) -> QWidget* {
        std::optional<QString> draftId = state.queryParameter(QStringLiteral("draftId"));
        return new ResearchCreativeBenchPage(benchServices(), std::move(draftId));
    };
    table.nested.emplace_back(QStringLiteral("/resource"), std::move(bench));
}

}  // namespace client
