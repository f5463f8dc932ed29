#include "client/app/registration/registration_modules.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "client/app/app_fixture.h"
#include "client/app/registration/agent_runtime_registration.h"
#include "client/app/registration/agent_stores_registration.h"
#include "client/app/registration/core_registration.h"
#include "client/app/registration/localization_registration.h"
#include "client/app/registration/provider_registration.h"
#include "client/app/registration/research_projects_registration.h"
#include "client/app/registration/rest_client_registration.h"
#include "client/app/registration/tool_system_registration.h"
#include "client/app/registration/ui_kit_registration.h"
#include "client/app/registration/workspace_registration.h"
#include "client/data/compare_api.h"
#include "client/data/dialog_repository.h"
#include "client/data/item_api.h"
#include "client/data/item_repository.h"
#include "client/data/project_api.h"
#include "client/data/project_repository.h"
#include "client/data/research_api.h"
#include "client/data/research_repository.h"
#include "client/data/scoring_repository.h"
#include "client/data/stores/dialog_store.h"
#include "client/data/stores/project_store.h"
#include "client/data/stores/research_store.h"
#include "client/data/stores/scoring_store.h"
#include "client/data/stores/work_store.h"
#include "client/data/tagging_api.h"
#include "client/data/task_board_api.h"
#include "client/data/work_api.h"
#include "client/data/work_repository.h"
#include "client/features/solution/stores/digital_solution_api.h"
#include "client/features/solution/stores/norm_admin_store.h"
#include "client/features/solution/stores/solution_stores.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/data/app_repository.h"
#include "framework/data/auth_repository.h"
#include "framework/data/embedding_repository.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/http/app_api.h"
#include "framework/data/network/http/auth_api.h"
#include "framework/data/network/http/chat_api.h"
#include "framework/data/network/http/embedding_api.h"
#include "framework/data/network/http/rest_client.h"
#include "framework/data/network/http_client.h"
#include "framework/data/network/network_module.h"
#include "framework/data/network/socket_client.h"
#include "framework/data/network/wss/chat_net.h"
#include "framework/data/network/wss/gate_net.h"
#include "framework/data/network/wss/lobby_net.h"
#include "framework/data/network/wss/train_net.h"
#include "framework/data/sharedpref/chat_preference_helper.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/data/sqlite/embedding_provider.h"
#include "framework/data/sqlite/local_audio_provider.h"
#include "framework/data/sqlite/local_biosignal_provider.h"
#include "framework/data/sqlite/local_chat_history_provider.h"
#include "framework/data/sqlite/local_check_history_provider.h"
#include "framework/data/sqlite/local_res_provider.h"
#include "framework/data/wss_repository.h"
#include "framework/extensions/app_locale.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/error_store.h"
#include "framework/stores/language_store.h"
#include "framework/stores/theme_store.h"
#include "models/api/agent_api.h"
#include "models/api/clinical_repository.h"
#include "models/api/dataset_api.h"
#include "models/api/download_api.h"
#include "models/api/export_api.h"
#include "models/api/item_config_api.h"
#include "models/api/profile_api.h"
#include "models/api/session_api.h"
#include "models/api/subject_api.h"
#include "models/api/template_api.h"
#include "models/api/user_api.h"
#include "models/api/user_repository.h"
#include "models/stores/item_store.h"
#include "models/stores/user_store.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "velmora/core/agent/agent_executor.h"
#include "velmora/core/agent/agent_registry.h"
#include "velmora/core/agent/agent_service.h"
#include "velmora/core/compact/compact_service.h"
#include "velmora/core/permission/permission_checker.h"
#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/core/provider/auth/auth_manager.h"
#include "velmora/core/provider/manager/provider_manager.h"
#include "velmora/core/sandbox/sandbox_module.h"
#include "velmora/core/scenario/scenario_resolver.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/services/sandbox/sandbox_manager.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/client_store.h"
#include "velmora/stores/compact_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/permission_store.h"
#include "velmora/stores/provider_store.h"
#include "velmora/stores/task_store.h"
#include "velmora/stores/todo_list_store.h"
#include "velmora/stores/workspace_store.h"
#include "velmora/stores/workspace_wrapper_store.h"

namespace {

using RegistryLocator = framework::ServiceLocator;
using testing_support::runTask;

// One start-up type: its name, the module that registers it and how to tell it is registered.
struct Probe {
    QString name;
    QString module;
    std::function<bool(RegistryLocator&)> registered;
    // The same instance on every lookup (singleton) or a new one (factory).
    std::function<bool(RegistryLocator&)> sameOnEveryLookup;
};

template <class T>
Probe probe(const char* name, const char* module = "core") {
    return {QString::fromLatin1(name), QString::fromLatin1(module),
            [](RegistryLocator& l) { return l.isRegistered<T>(); },
            [](RegistryLocator& l) { return l.get<T>() == l.get<T>(); }};
}

// Every start-up type of the modules that exist, in the order the registration makes them.
std::vector<Probe> startupTypes() {
    using namespace framework;
    return {
        probe<ErrorStore>("ErrorStore"),
        probe<AppStore>("AppStore"),
        probe<PreferenceStore>("PreferenceStore"),
        probe<EmbeddingProvider>("EmbeddingProvider"),
        probe<LocalAudioProvider>("LocalAudioProvider"),
        probe<LocalResProvider>("LocalResProvider"),
        probe<LocalChatHistoryProvider>("LocalChatHistoryProvider"),
        probe<LocalCheckHistoryProvider>("LocalCheckHistoryProvider"),
        probe<LocalBiosignalProvider>("LocalBiosignalProvider"),
        probe<SharedPreferenceHelper>("SharedPreferenceHelper"),
        probe<ChatPreferenceHelper>("ChatPreferenceHelper"),
        probe<HttpClient>("HttpClient"),
        probe<DioClient>("DioClient"),
        probe<RestClient>("RestClient"),
        probe<SocketClient>("SocketClient"),
        probe<GateNet>("GateNet"),
        probe<ChatNet>("ChatNet"),
        probe<TrainNet>("TrainNet"),
        probe<LobbyNet>("LobbyNet"),
        probe<AuthApi>("AuthApi"),
        probe<AppApi>("AppApi"),
        probe<ChatApi>("ChatApi"),
        probe<EmbeddingApi>("EmbeddingApi"),
        probe<client::DigitalSolutionApi>("DigitalSolutionApi", "solution stores"),
        probe<client::ConfigurationCapabilityStore>("ConfigurationCapabilityStore",
                                                    "solution stores"),
        probe<client::NormAdminStore>("NormAdminStore", "solution stores"),
        probe<client::DigitalSolutionStore>("DigitalSolutionStore", "solution stores"),
        probe<client::QualityStore>("QualityStore", "solution stores"),
        probe<client::LongitudinalStore>("LongitudinalStore", "solution stores"),
        probe<client::ToolCatalogLoader>("ToolCatalogLoader", "solution stores"),
        probe<client::ToolCatalogStore>("ToolCatalogStore", "solution stores"),
        probe<client::SolutionDraftStore>("SolutionDraftStore", "solution stores"),
        probe<client::ItemApi>("ItemApi", "projects"),
        probe<client::WorkApi>("WorkApi", "projects"),
        probe<client::ResearchApi>("ResearchApi", "projects"),
        probe<client::ProjectApi>("ProjectApi", "projects"),
        probe<client::TaskBoardApi>("TaskBoardApi", "projects"),
        probe<models::SubjectApi>("SubjectApi", "rest"),
        probe<models::ItemConfigApi>("ItemConfigApi", "rest"),
        probe<models::DatasetApi>("DatasetApi", "rest"),
        probe<models::AgentApi>("AgentApi", "rest"),
        probe<models::TemplateApi>("TemplateApi", "rest"),
        probe<models::SessionApi>("SessionApi", "rest"),
        probe<models::UserApi>("UserApi", "rest"),
        probe<models::DownloadApi>("DownloadApi", "rest"),
        probe<models::ProfileApi>("ProfileApi", "rest"),
        probe<models::ExportApi>("ExportApi", "rest"),
        probe<client::ScoringApi>("ScoringApi", "review"),
        probe<client::DialogApi>("DialogApi", "review"),
        probe<client::TaggingApi>("TaggingApi", "review"),
        probe<client::CompareApi>("CompareApi", "review"),
        probe<AuthRepository>("AuthRepository"),
        probe<AppRepository>("AppRepository"),
        probe<EmbeddingRepository>("EmbeddingRepository"),
        probe<WssRepository>("WssRepository"),
        probe<client::ItemRepository>("ItemRepository", "projects"),
        probe<client::WorkRepository>("WorkRepository", "projects"),
        probe<client::ResearchRepository>("ResearchRepository", "projects"),
        probe<client::ProjectRepository>("ProjectRepository", "projects"),
        probe<models::UserRepository>("UserRepository", "rest"),
        probe<models::ClinicalRepository>("ClinicalRepository", "rest"),
        probe<client::ScoringRepository>("ScoringRepository", "review"),
        probe<client::DialogRepository>("DialogRepository", "review"),
        probe<LanguageStore>("LanguageStore", "ui kit"),
        probe<ThemeStore>("ThemeStore", "ui kit"),
        probe<AuthStore>("AuthStore"),
        probe<client::ResearchStore>("ResearchStore", "projects"),
        probe<client::WorkStore>("WorkStore", "projects"),
        probe<client::ProjectStore>("ProjectStore", "projects"),
        probe<models::ItemStore>("ItemStore", "rest"),
        probe<models::UserStore>("UserStore", "rest"),
        probe<client::ScoringStore>("ScoringStore", "review"),
        probe<client::DialogStore>("DialogStore", "review"),
        probe<velmora::AgentRegistry>("AgentRegistry", "agents"),
        probe<velmora::PermissionChecker>("PermissionChecker", "agents"),
        probe<velmora::PermissionStore>("PermissionStore", "agents"),
        probe<velmora::AgentExecutionStore>("AgentExecutionStore", "chat"),
        probe<velmora::WorkspaceStore>("WorkspaceStore", "workspace"),
        probe<velmora::TodoListStore>("TodoListStore", "tools"),
        probe<velmora::ToolManager>("ToolManager", "tools"),
        probe<velmora::ProviderStore>("ProviderStore", "provider"),
        probe<velmora::ProviderManager>("ProviderManager", "provider"),
        probe<velmora::AgentExecutor>("AgentExecutor", "agents"),
        probe<velmora::AgentService>("AgentService", "agents"),
        probe<velmora::PluginLoader>("PluginLoader", "resources"),
        probe<velmora::SandboxModule>("SandboxModule", "resources"),
        probe<velmora::SandboxManager>("SandboxManager", "workspace"),
        probe<velmora::MessageStore>("MessageStore", "chat"),
        probe<velmora::TaskStore>("TaskStore", "workspace"),
        probe<velmora::ClientStore>("ClientStore", "workspace"),
        probe<velmora::WorkspaceWrapperStore>("WorkspaceWrapperStore", "workspace"),
        probe<velmora::CompactService>("CompactService", "compaction"),
        probe<velmora::CompactStore>("CompactStore", "agents"),
        probe<velmora::ScenarioResolver>("ScenarioResolver", "scenarios"),
    };
}

class RegistrationModulesTest : public testing_support::AppTest {
protected:
    RegistryLocator& locator() { return framework::getIt(); }

    // The types registered by each step, as "phase:type", in the order the steps ran.
    QStringList runRecording(std::vector<client::RegistrationModule> modules) {
        QStringList made;
        auto types = std::make_shared<std::vector<Probe>>(startupTypes());
        for (auto& module : modules) {
            for (auto& step : module.startup) {
                step.run = [run = step.run, phase = int(step.phase), types,
                            &made](RegistryLocator& l) -> QCoro::Task<> {
                    std::vector<bool> before;
                    for (const Probe& p : *types) before.push_back(p.registered(l));
                    co_await run(l);
                    for (std::size_t i = 0; i < types->size(); ++i) {
                        if (!before[i] && (*types)[i].registered(l)) {
                            made << QString::number(phase) + ":" + (*types)[i].name;
                        }
                    }
                };
            }
        }
        runTask(client::CompositionRoot::bootstrap(std::move(modules), client::setUpEnvironment));
        return made;
    }
};

// The service registration's list, numbered steps as phases, with the types that exist so far.
TEST_F(RegistrationModulesTest, TheWholeRegistrationFollowsTheServiceList) {
    const QStringList made = runRecording(client::registrationModules(options));
    EXPECT_EQ(made, QStringList({"0:ErrorStore",
                                 "0:AppStore",
                                 "0:PreferenceStore",
                                 "1:EmbeddingProvider",
                                 "1:LocalAudioProvider",
                                 "1:LocalResProvider",
                                 "1:LocalChatHistoryProvider",
                                 "1:LocalCheckHistoryProvider",
                                 "1:LocalBiosignalProvider",
                                 "2:SharedPreferenceHelper",
                                 "2:ChatPreferenceHelper",
                                 "2:HttpClient",
                                 "2:DioClient",
                                 "2:RestClient",
                                 "2:SocketClient",
                                 "2:GateNet",
                                 "2:ChatNet",
                                 "2:TrainNet",
                                 "2:LobbyNet",
                                 "3:AuthApi",
                                 "3:AppApi",
                                 "3:ChatApi",
                                 "3:EmbeddingApi",
                                 "3:DigitalSolutionApi",
                                 "4:ConfigurationCapabilityStore",
                                 "4:NormAdminStore",
                                 "4:DigitalSolutionStore",
                                 "4:QualityStore",
                                 "4:LongitudinalStore",
                                 "4:ToolCatalogLoader",
                                 "4:ToolCatalogStore",
                                 "4:SolutionDraftStore",
                                 "5:ItemApi",
                                 "5:WorkApi",
                                 "5:ResearchApi",
                                 "5:ProjectApi",
                                 "5:TaskBoardApi",
                                 "5:SubjectApi",
                                 "5:ItemConfigApi",
                                 "5:DatasetApi",
                                 "5:AgentApi",
                                 "5:TemplateApi",
                                 "5:SessionApi",
                                 "5:ScoringApi",
                                 "5:DialogApi",
                                 "5:TaggingApi",
                                 "5:CompareApi",
                                 "5:UserApi",
                                 "5:DownloadApi",
                                 "5:ProfileApi",
                                 "5:ExportApi",
                                 "6:AuthRepository",
                                 "6:AppRepository",
                                 "6:EmbeddingRepository",
                                 "6:WssRepository",
                                 "6:ItemRepository",
                                 "6:WorkRepository",
                                 "6:ResearchRepository",
                                 "6:ProjectRepository",
                                 "6:ScoringRepository",
                                 "6:DialogRepository",
                                 "6:UserRepository",
                                 "6:ClinicalRepository",
                                 "7:LanguageStore",
                                 "7:ThemeStore",
                                 "7:AuthStore",
                                 "7:ResearchStore",
                                 "7:WorkStore",
                                 "7:ProjectStore",
                                 "7:ItemStore",
                                 "7:UserStore",
                                 "7:ScoringStore",
                                 "7:DialogStore",
                                 "10:AgentRegistry",
                                 "10:PermissionChecker",
                                 "10:PermissionStore",
                                 "10:AgentExecutionStore",
                                 "10:WorkspaceStore",
                                 "10:TodoListStore",
                                 "10:ToolManager",
                                 "10:ProviderStore",
                                 "10:ProviderManager",
                                 "10:AgentExecutor",
                                 "10:AgentService",
                                 "10:PluginLoader",
                                 "10:SandboxModule",
                                 "10:SandboxManager",
                                 "10:MessageStore",
                                 "10:TaskStore",
                                 "10:ClientStore",
                                 "10:WorkspaceWrapperStore",
                                 "10:CompactService",
                                 "10:CompactStore",
                                 "10:ScenarioResolver"}));
}

// The provider layer starts initialised, its providers on the deployment's hosts (the
// stand-in here), and the credential step stores the deployment's keys, the web-search key
// trimmed; a provider without a key is only reported.
TEST_F(RegistrationModulesTest, TheProviderLayerStartsWithTheDeploymentsKeysStored) {
    qputenv("WORKSTATION_LLM_HOST_ALIYUN", (server->siteUrl() + "/llm/aliyun").toUtf8());
    qputenv("WORKSTATION_DEFAULT_API_KEY_ALIYUN", server->llm().apiKey().toUtf8());
    qputenv("BOCHA_API_KEY", "  search-key  ");
    testing_support::LogCapture log;
    runRecording(client::registrationModules(options));
    qunsetenv("WORKSTATION_DEFAULT_API_KEY_ALIYUN");
    qunsetenv("BOCHA_API_KEY");
    auto manager = locator().get<velmora::ProviderManager>();
    auto store = locator().get<velmora::ProviderStore>();
    EXPECT_TRUE(manager->isInitialized());
    ASSERT_TRUE(testing_support::waitUntil([&] { return store->hasAPIKey("aliyun"); }));
    const auto reply = runTask(manager->chatCompletions({velmora::Message::text("hi")}, "qwen-plus",
                                                        framework::Json::object(), "aliyun"));
    EXPECT_EQ(reply.messages.first().text(), "好的");
    EXPECT_EQ(server->llm().requests().last().path,
              "/llm/aliyun/compatible-mode/v1/chat/completions");
    EXPECT_EQ(runTask(manager->authManager()->getAPIKey("bocha")), "search-key");
    EXPECT_TRUE(log.contains("⚠️  volcengine API Key 未设置"));
    EXPECT_TRUE(log.contains("✅ aliyun API Key 已保存"));
    EXPECT_TRUE(log.contains("✅ 博查来源检索凭据已配置"));
    const QString all = log.lines().join('\n');
    EXPECT_FALSE(all.contains(server->llm().apiKey())) << "no key reaches a log line";
    EXPECT_FALSE(all.contains("search-key"));
    // The tenant configuration adds the key of a provider the deployment gave none.
    EXPECT_TRUE(store->hasAPIKey("deepseek"));
    EXPECT_TRUE(log.contains("✅ deepseek API Key 已保存"));
    auto items = locator().get<models::ItemStore>();
    EXPECT_EQ(items->murnPackages().size(), 2);
    EXPECT_EQ(items->maps().size(), 1);
    EXPECT_FALSE(items->toString().contains(server->llm().apiKey()));
}

// Tenant keys replace the deployment's and join the table; blank options are skipped.
TEST_F(RegistrationModulesTest, TheTenantsKeysJoinTheCredentialTable) {
    qputenv("WORKSTATION_DEFAULT_API_KEY_ALIYUN", "deployment-key");
    server->injectFault(
        "/item/queryAllMerchantConfig",
        devserver::Fault{.body = QByteArray(R"({"code": 200, "errorMsg": null, "data": {
            "providers": {"text": "p", "nodeId": 1, "nodeType": 904, "config": "", "options": [
                {"text": " aliyun ", "value": " tenant-key "}, {"text": "", "value": "x"},
                {"text": "openai", "value": "  "}, {"text": "anthropic", "value": "ak-tenant"}]}}})")});
    testing_support::LogCapture log;
    runRecording(client::registrationModules(options));
    qunsetenv("WORKSTATION_DEFAULT_API_KEY_ALIYUN");
    auto manager = locator().get<velmora::ProviderManager>();
    auto store = locator().get<velmora::ProviderStore>();
    ASSERT_TRUE(testing_support::waitUntil([&] { return store->hasAPIKey("anthropic"); }));
    EXPECT_EQ(runTask(manager->authManager()->getAPIKey("aliyun")), "tenant-key");
    EXPECT_EQ(runTask(manager->authManager()->getAPIKey("anthropic")), "ak-tenant");
    EXPECT_FALSE(store->hasAPIKey("openai"));
    EXPECT_TRUE(locator().get<models::ItemStore>()->murnPackages().isEmpty());
    const QString all = log.lines().join('\n');
    EXPECT_FALSE(all.contains("tenant-key"));
    EXPECT_FALSE(all.contains("ak-tenant"));
}

// A tenant configuration that fails leaves the deployment's keys and start-up goes on.
TEST_F(RegistrationModulesTest, AFailedTenantConfigurationIsLoggedAndStartUpGoesOn) {
    qputenv("WORKSTATION_DEFAULT_API_KEY_ALIYUN", "deployment-key");
    server->injectFault("/item/queryAllMerchantConfig",
                        devserver::Fault{.envelopeCode = 500, .errorMsg = "服务异常"});
    testing_support::LogCapture log;
    runRecording(client::registrationModules(options));
    qunsetenv("WORKSTATION_DEFAULT_API_KEY_ALIYUN");
    auto store = locator().get<velmora::ProviderStore>();
    ASSERT_TRUE(testing_support::waitUntil([&] { return store->hasAPIKey("aliyun"); }));
    EXPECT_FALSE(store->hasAPIKey("deepseek"));
    EXPECT_TRUE(log.contains("⚠️  Merchant provider config load failed: "));
    EXPECT_TRUE(log.contains("✅ aliyun API Key 已保存"));
}

TEST_F(RegistrationModulesTest, CoreRegistersSingletonsAndTheErrorStoreAsAFactory) {
    runTask(client::CompositionRoot::bootstrap({client::coreRegistration(options)}, {}));
    for (const Probe& p : startupTypes()) {
        SCOPED_TRACE(p.name.toStdString());
        if (p.module != "core") {
            EXPECT_FALSE(p.registered(locator()));
            continue;
        }
        ASSERT_TRUE(p.registered(locator()));
        EXPECT_EQ(p.sameOnEveryLookup(locator()), p.name != "ErrorStore");
    }
    // No start-up type has a second, named instance.
    EXPECT_FALSE(locator().isRegistered<framework::LocalBiosignalProvider>("read_only"));
    // The HTTP client is the one the API clients talk through, at the configured base URL.
    EXPECT_EQ(&locator().get<framework::DioClient>()->dio(),
              locator().get<framework::HttpClient>().get());
    EXPECT_EQ(locator().get<framework::HttpClient>()->options().baseUrl,
              framework::Config::baseUrl);
}

TEST_F(RegistrationModulesTest, LaterSubsystemsRegisterTheirClientsAndStoresAsSingletons) {
    locator().registerSingleton(std::make_shared<framework::DioClient>(
        std::make_shared<framework::HttpClient>(framework::BaseOptions{})));
    // The user repository looks the preferences up.
    locator().registerSingleton(std::make_shared<framework::SharedPreferenceHelper>(runTask(
        framework::PreferenceStore::open(options.preferencesFolder, {}, options.keyringService))));
    runTask(client::CompositionRoot::bootstrap(
        {client::questionnaireRegistration(), client::researchRecordsRegistration(),
         client::studioRegistration(), client::researchProjectsRegistration(),
         client::workspaceRegistration()},
        {}));
    for (const Probe& p : startupTypes()) {
        if (p.module != "rest" && p.module != "projects" && p.module != "workspace") continue;
        SCOPED_TRACE(p.name.toStdString());
        ASSERT_TRUE(p.registered(locator()));
        EXPECT_TRUE(p.sameOnEveryLookup(locator()));
    }
}

TEST_F(RegistrationModulesTest, TheAgentRuntimeRegistersItsSingletonsOverTheDefaultRules) {
    auto providers = std::make_shared<velmora::ProviderStore>(locator());
    locator().registerSingleton(providers);
    locator().registerSingleton(std::make_shared<velmora::ProviderManager>(
        providers, runTask(framework::PreferenceStore::open(options.preferencesFolder, {},
                                                            options.keyringService))));
    locator().registerSingleton(std::make_shared<velmora::ToolManager>(
        std::make_shared<velmora::TodoListStore>(), std::make_shared<velmora::WorkspaceStore>()));
    runTask(client::CompositionRoot::bootstrap({client::agentRuntimeRegistration()}, {}));
    for (const Probe& p : startupTypes()) {
        if (p.module != "agents" && p.module != "compaction") continue;
        SCOPED_TRACE(p.name.toStdString());
        ASSERT_TRUE(p.registered(locator()));
        EXPECT_TRUE(p.sameOnEveryLookup(locator()));
    }
    EXPECT_TRUE(locator().get<velmora::AgentRegistry>()->getAgent(QStringLiteral("general")));
    EXPECT_EQ(locator().get<velmora::AgentService>()->executor(),
              locator().get<velmora::AgentExecutor>());
    EXPECT_EQ(locator().get<velmora::AgentExecutor>()->toolManager(),
              locator().get<velmora::ToolManager>());
    EXPECT_EQ(locator().get<velmora::PermissionChecker>()->ruleset(),
              *locator().get<velmora::PermissionStore>()->globalPermission());
}

TEST_F(RegistrationModulesTest, TheGlobalChatRunsOverTheGlobalToolManagerAndAgentSelection) {
    auto tools = std::make_shared<velmora::ToolManager>(
        std::make_shared<velmora::TodoListStore>(), std::make_shared<velmora::WorkspaceStore>());
    runTask(tools->initialize());
    locator().registerSingleton(tools);
    runTask(client::CompositionRoot::bootstrap({client::agentStoresRegistration()}, {}));
    for (const Probe& p : startupTypes()) {
        if (p.module != "chat") continue;
        SCOPED_TRACE(p.name.toStdString());
        ASSERT_TRUE(p.registered(locator()));
        EXPECT_TRUE(p.sameOnEveryLookup(locator()));
    }
    auto chat = locator().get<velmora::MessageStore>();
    EXPECT_EQ(chat->toolManager(), tools);
    EXPECT_EQ(chat->chatStore().agentStore(), locator().get<velmora::AgentExecutionStore>());
}

TEST_F(RegistrationModulesTest,
       TheToolManagerIsInitialisedOverTheGlobalStoresBeforeItIsRegistered) {
    locator().registerSingleton(std::make_shared<velmora::PermissionStore>());
    locator().registerSingleton(std::make_shared<velmora::WorkspaceStore>());
    runTask(client::CompositionRoot::bootstrap({client::toolSystemRegistration()}, {}));
    for (const Probe& p : startupTypes()) {
        if (p.module != "tools") continue;
        SCOPED_TRACE(p.name.toStdString());
        ASSERT_TRUE(p.registered(locator()));
        EXPECT_TRUE(p.sameOnEveryLookup(locator()));
    }
    auto manager = locator().get<velmora::ToolManager>();
    EXPECT_TRUE(manager->isInitialized());
    EXPECT_TRUE(manager->hasTool("question"));
    EXPECT_EQ(manager->permissionGate()->decide("write", "a/credentials.json").action,
              velmora::PermissionAction::deny)
        << "the global permission store's rules are evaluated";
}

TEST_F(RegistrationModulesTest, UiKitBuildsTheEditionAndThemeStoresOverTheAppRepository) {
    auto prefs = std::make_shared<framework::SharedPreferenceHelper>(runTask(
        framework::PreferenceStore::open(options.preferencesFolder, {}, options.keyringService)));
    runTask(prefs->changeLanguage(QStringLiteral("zh"), QStringLiteral("SCA")));
    locator().registerSingleton(std::make_shared<framework::AppRepository>(prefs));
    runTask(client::CompositionRoot::bootstrap({client::uiKitRegistration()}, {}));
    EXPECT_EQ(locator().get<framework::LanguageStore>()->code(), "SCA");
    EXPECT_EQ(locator().get<framework::ThemeStore>(), locator().get<framework::ThemeStore>());
}

TEST_F(RegistrationModulesTest, LocalizationFollowsTheEditionOfTheLanguageStore) {
    auto prefs = std::make_shared<framework::SharedPreferenceHelper>(runTask(
        framework::PreferenceStore::open(options.preferencesFolder, {}, options.keyringService)));
    locator().registerSingleton(std::make_shared<framework::AppRepository>(prefs));
    runTask(client::CompositionRoot::bootstrap(
        {client::uiKitRegistration(), client::localizationRegistration()}, {}));
    QWidget view;
    EXPECT_EQ(framework::AppLocale::l10n(view).subject(), QStringLiteral("被试"));
    const auto languages = locator().get<framework::LanguageStore>();
    runTask(languages->changeLanguage(QStringLiteral("zh"), QStringLiteral("QIZ")));
    EXPECT_EQ(framework::AppLocale::l10n(view).subject(), QStringLiteral("来访"));
    EXPECT_EQ(framework::AppLocale::l10n(view).home(), QStringLiteral("看板"));
}

TEST_F(RegistrationModulesTest, AStartWithoutStoredChoicesIsInHospitalAndStoresIt) {
    runRecording(client::registrationModules(options));
    EXPECT_TRUE(framework::Config::isInternal);
    EXPECT_FALSE(framework::Config::isInternalDemo);
    EXPECT_EQ(framework::Config::appId, 101);
    EXPECT_EQ(framework::Config::userType, 100);
    auto store = locator().get<framework::PreferenceStore>();
    EXPECT_TRUE(testing_support::waitUntil([&] {
        return store->getBool(framework::Preferences::is_internal) == true &&
               store->getBool(framework::Preferences::is_internal_demo) == false;
    }));
}

}  // namespace
