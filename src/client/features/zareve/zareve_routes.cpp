#include "client/features/zareve/zareve_routes.h"

#include "agent_benches/zareve/zareve_bench_host.h"
#include "client/features/common/chat_panel_services_of.h"
#include "client/features/zareve/research_zareve_bench_page.h"
#include "framework/platform/service_locator.h"
#include "models/api/zareve_admin_api.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/services/sandbox/sandbox_manager.h"

namespace client {

namespace {

ResearchZareveBenchPage::Services benchPageServices() {
    auto& locator = framework::getIt();
    ResearchZareveBenchPage::Services services;
    if (locator.isRegistered<velmora::ResourceRegistry>())
        services.registry = locator.get<velmora::ResourceRegistry>();
    if (locator.isRegistered<velmora::SandboxManager>())
        services.sandboxes = locator.get<velmora::SandboxManager>();
    if (locator.isRegistered<models::ZareveAdminApi>() &&
        locator.isRegistered<agent_benches::ZareveBenchHost>())
        services.host = locator.get<agent_benches::ZareveBenchHost>();
    services.chat = chatPanelServicesOf(locator);
    return services;
}

}  // namespace

void registerZareveRoutes(RouteTable& table) {
    framework::Route bench;
    bench.path = QStringLiteral("zareve-bench");
    bench.navBar = framework::NavBar::hidden;
    bench.builder = [](const framework::RouteState& state) -> QWidget* {
        return new ResearchZareveBenchPage(benchPageServices(),
                                           state.queryParameter(QStringLiteral("libraryId")));
    };
    table.nested.emplace_back(QStringLiteral("/resource"), std::move(bench));
}

}  // namespace client
