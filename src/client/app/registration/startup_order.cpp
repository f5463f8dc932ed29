#include "client/app/registration/startup_order.h"

namespace client {

const QStringList& startupOrder() {
    static const QStringList order = {
        // core services
        QStringLiteral("ErrorStore"),
        QStringLiteral("AppStore"),
        QStringLiteral("PreferenceStore"),
        // app databases
        QStringLiteral("EmbeddingProvider"),
        QStringLiteral("LocalAudioProvider"),
        QStringLiteral("LocalResProvider"),
        QStringLiteral("LocalChatHistoryProvider"),
        QStringLiteral("LocalCheckHistoryProvider"),
        QStringLiteral("LocalBiosignalProvider"),
        // preferences and network
        QStringLiteral("SharedPreferenceHelper"),
        QStringLiteral("ChatPreferenceHelper"),
        QStringLiteral("HttpClient"),
        QStringLiteral("DioClient"),
        QStringLiteral("RestClient"),
        QStringLiteral("SocketClient"),
        QStringLiteral("GateNet"),
        QStringLiteral("ChatNet"),
        QStringLiteral("TrainNet"),
        QStringLiteral("LobbyNet"),
        // REST clients
        QStringLiteral("AuthApi"),
        QStringLiteral("AppApi"),
        QStringLiteral("ChatApi"),
        QStringLiteral("ZareveApi"),
        QStringLiteral("ZareveAdminApi"),
        QStringLiteral("EmbeddingApi"),
        // more REST clients
        QStringLiteral("ItemApi"),
        QStringLiteral("WorkApi"),
        QStringLiteral("ResearchApi"),
        QStringLiteral("ProjectApi"),
        QStringLiteral("TaskBoardApi"),
        QStringLiteral("SubjectApi"),
        QStringLiteral("ItemConfigApi"),
        QStringLiteral("DatasetApi"),
        QStringLiteral("AgentApi"),
        QStringLiteral("StudioApi"),
        QStringLiteral("TemplateApi"),
        QStringLiteral("SessionApi"),
        QStringLiteral("MurnApi"),
        QStringLiteral("HarnessApi"),
        QStringLiteral("PermissionApi"),
        QStringLiteral("HospitalApi"),
        QStringLiteral("EmaApi"),
        QStringLiteral("GenerateApi"),
        QStringLiteral("TaskApi"),
        QStringLiteral("ScoringApi"),
        QStringLiteral("DialogApi"),
        QStringLiteral("TaggingApi"),
        QStringLiteral("CompareApi"),
        // repositories
        QStringLiteral("AuthRepository"),
        QStringLiteral("AppRepository"),
        QStringLiteral("EmbeddingRepository"),
        QStringLiteral("WssRepository"),
        QStringLiteral("ItemRepository"),
        QStringLiteral("WorkRepository"),
        QStringLiteral("ResearchRepository"),
        QStringLiteral("ProjectRepository"),
        QStringLiteral("ScoringRepository"),
        QStringLiteral("DialogRepository"),
        // app stores
        QStringLiteral("LanguageStore"),
        QStringLiteral("ThemeStore"),
        QStringLiteral("AuthStore"),
        QStringLiteral("ResearchStore"),
        QStringLiteral("ProjectStore"),
        QStringLiteral("ItemStore"),
        QStringLiteral("UserStore"),
        QStringLiteral("AssistantStore"),
        QStringLiteral("HospitalStore"),
        QStringLiteral("ScoringStore"),
        QStringLiteral("DialogStore"),
        QStringLiteral("ChatMgr"),
        QStringLiteral("ProgressNoteStore"),
        QStringLiteral("EmbeddingStore"),
        // wearables
        QStringLiteral("DeviceApi"),
        QStringLiteral("DeviceRepository"),
        QStringLiteral("DeviceHealthPageFactory"),
        QStringLiteral("HealthDatabase"),
        QStringLiteral("DwdBloodOxygenDao"),
        // export services
        QStringLiteral("ExportApiService"),
        // agent framework
        QStringLiteral("AgentRegistry"),
        QStringLiteral("PermissionChecker"),
        QStringLiteral("PermissionStore"),
        QStringLiteral("AgentExecutionStore"),
        QStringLiteral("WorkspaceStore"),
        QStringLiteral("TodoListStore"),
        QStringLiteral("ToolManager"),
        QStringLiteral("ProviderStore"),
        QStringLiteral("ProviderManager"),
        QStringLiteral("AgentExecutor"),
        QStringLiteral("AgentService"),
        QStringLiteral("PluginLoader"),
        QStringLiteral("SandboxModule"),
        QStringLiteral("SandboxManager"),
        QStringLiteral("MessageStore"),
        QStringLiteral("TaskStore"),
        QStringLiteral("ClientStore"),
        QStringLiteral("WorkspaceWrapperStore"),
        QStringLiteral("CompactService"),
        QStringLiteral("CompactStore"),
        QStringLiteral("ScenarioResolver"),
        QStringLiteral("IScenarioUiRenderer"),
    };
    return order;
}

qsizetype startupRank(const QString& type) {
    const qsizetype rank = startupOrder().indexOf(type);
    return rank < 0 ? startupOrder().size() : rank;
}

}  // namespace client
