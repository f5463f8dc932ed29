#include "client/features/agent/studio_routes.h"

#include <memory>

#include "agent/dataset/data_row_screen.h"
#include "agent/dataset/dataset_screen.h"
#include "agent/preinquiry/pre_inquiry_route_params.h"
#include "agent/preinquiry/pre_inquiry_screen.h"
#include "agent/studio/bench_screen.h"
#include "agent/studio/template_screen.h"
#include "chat/manager/chat_mgr.h"
#include "chat/stores/embedding_store.h"
#include "client/data/services/optional_service.h"
#include "client/features/agent/research_platform.h"
#include "framework/config/config.h"
#include "framework/data/network/wss/lobby_net.h"
#include "framework/platform/deployment_settings.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/auth_store.h"
#include "models/api/agent_api.h"
#include "models/api/dataset_api.h"
#include "models/api/item_config_api.h"
#include "models/api/rag_api.h"
#include "models/api/resource_api.h"
#include "models/api/task_api.h"
#include "models/api/template_api.h"

namespace client {

namespace {

QWidget* buildDatasetScreen(const framework::RouteState& state) {
    auto& locator = framework::getIt();
    agent::DatasetScreen::Services services;
    services.datasetApi = locator.get<models::DatasetApi>();
    services.ragApi = locator.get<models::RagApi>();
    services.filePicker = locator.get<framework::FilePicker>();
    services.merchant = locator.get<framework::AuthStore>()->merchant();
    services.productLine = framework::Config::productLine;
    return new agent::DatasetScreen(state.intPathParameter(QStringLiteral("datasetId")),
                                    std::move(services));
}

ResearchPlatform::Services researchPlatformServices() {
    return {.auth = optionalService<framework::AuthStore>("AuthStore"),
            .agents = optionalService<models::AgentApi>("AgentApi"),
            .templates = optionalService<models::TemplateApi>("TemplateApi"),
            .datasets = optionalService<models::DatasetApi>("DatasetApi")};
}

}  // namespace

void registerStudioRoutes(RouteTable& table) {
    table.shellRoutes.push_back(shellPage(QStringLiteral("/agent"), framework::NavBar::shown, [] {
        return new ResearchPlatform(researchPlatformServices());
    }));

    framework::Route preInquiry;
    preInquiry.path = QStringLiteral("/preinquiry");
    preInquiry.navBar = framework::NavBar::hidden;
    preInquiry.builder = [](const framework::RouteState& state) -> QWidget* {
        auto& locator = framework::getIt();
        const std::shared_ptr<framework::AuthStore> auth = locator.get<framework::AuthStore>();
        return new agent::PreInquiryScreen(
            agent::preInquiryParamsFromExtra(state.extraMap()), locator.get<chat::ChatMgr>(),
            locator.getIfRegistered<chat::EmbeddingStore>(), locator.get<framework::LobbyNet>(),
            locator.getIfRegistered<framework::FilePicker>(), [auth] { return auth->userId(); });
    };
    table.shellRoutes.push_back(std::move(preInquiry));

    framework::Route bench;
    bench.path = QStringLiteral("/agent/detail/:agentId");
    bench.navBar = framework::NavBar::hidden;
    bench.builder = [](const framework::RouteState& state) -> QWidget* {
        auto& locator = framework::getIt();
        const std::shared_ptr<framework::AuthStore> auth = locator.get<framework::AuthStore>();
        return new agent::BenchScreen(
            state.intPathParameter(QStringLiteral("agentId")),
            {locator.get<models::AgentApi>(), locator.get<models::TemplateApi>(),
             locator.get<models::ResourceApi>(), locator.get<models::TaskApi>(),
             locator.get<models::ItemConfigApi>(), framework::Config::productLine},
            {[auth](qint64 owner) { return auth->hasCtrlPermission(owner); },
             auth->isAdminOrSuper()});
    };
    table.shellRoutes.push_back(std::move(bench));

    framework::Route templateRoute;
    templateRoute.path = QStringLiteral("/agent/template/:templateId");
    templateRoute.navBar = framework::NavBar::hidden;
    templateRoute.builder = [](const framework::RouteState& state) -> QWidget* {
        auto& locator = framework::getIt();
        const std::shared_ptr<framework::AuthStore> auth = locator.get<framework::AuthStore>();
        agent::TemplateScreen::Services services;
        services.templateApi = locator.get<models::TemplateApi>();
        services.datasetApi = locator.get<models::DatasetApi>();
        services.productLine = framework::Config::productLine;
        services.defaultFlowIcon =
            framework::DeploymentSettings::value(QStringLiteral("default_flow_icon_url"));
        services.canControl = [auth](qint64 owner) { return auth->hasCtrlPermission(owner); };
        return new agent::TemplateScreen(state.intPathParameter(QStringLiteral("templateId")),
                                         std::move(services));
    };
    table.shellRoutes.push_back(std::move(templateRoute));

    framework::Route rows;
    rows.path = QStringLiteral("/agent/datarow/:datasetId");
    rows.navBar = framework::NavBar::hidden;
    rows.builder = [](const framework::RouteState& state) -> QWidget* {
        auto& locator = framework::getIt();
        return new agent::DataRowScreen(state.intPathParameter(QStringLiteral("datasetId")),
                                        locator.get<models::DatasetApi>(),
                                        locator.get<models::RagApi>());
    };
    table.shellRoutes.push_back(std::move(rows));

    for (const QString& path : {QStringLiteral("/agent/dataset/:datasetId"),
                                QStringLiteral("/dataset/detail/:datasetId")}) {
        framework::Route console;
        console.path = path;
        console.navBar = framework::NavBar::hidden;
        console.builder = buildDatasetScreen;
        table.shellRoutes.push_back(std::move(console));
    }
}

}  // namespace client
