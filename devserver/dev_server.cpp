#include "devserver/dev_server.h"

#include <SQLiteCpp/Transaction.h>

#include <stdexcept>

#include "devserver/endpoints/account_endpoints.h"
#include "devserver/endpoints/admin_endpoints.h"
#include "devserver/endpoints/clinical_endpoints.h"
#include "devserver/endpoints/compare_endpoints.h"
#include "devserver/endpoints/device_endpoints.h"
#include "devserver/endpoints/distribute_endpoints.h"
#include "devserver/endpoints/download_endpoints.h"
#include "devserver/endpoints/embedding_endpoints.h"
#include "devserver/endpoints/export_endpoints.h"
#include "devserver/endpoints/file_host_endpoints.h"
#include "devserver/endpoints/harness_endpoints.h"
#include "devserver/endpoints/hospital_endpoints.h"
#include "devserver/endpoints/item_endpoints.h"
#include "devserver/endpoints/llm_endpoints.h"
#include "devserver/endpoints/mirror_endpoints.h"
#include "devserver/endpoints/murn_endpoints.h"
#include "devserver/endpoints/package_endpoints.h"
#include "devserver/endpoints/plugin_hub_endpoints.h"
#include "devserver/endpoints/project_endpoints.h"
#include "devserver/endpoints/rag_endpoints.h"
#include "devserver/endpoints/research_endpoints.h"
#include "devserver/endpoints/scoring_endpoints.h"
#include "devserver/endpoints/session_endpoints.h"
#include "devserver/endpoints/settle_endpoints.h"
#include "devserver/endpoints/site_endpoints.h"
#include "devserver/endpoints/skill_market_endpoints.h"
#include "devserver/endpoints/solution_admin_endpoints.h"
#include "devserver/endpoints/solution_endpoints.h"
#include "devserver/endpoints/studio_agent_endpoints.h"
#include "devserver/endpoints/studio_endpoints.h"
#include "devserver/endpoints/subject_endpoints.h"
#include "devserver/endpoints/subject_workspace_seed.h"
#include "devserver/endpoints/template_endpoints.h"
#include "devserver/endpoints/tools_json_endpoints.h"
#include "devserver/endpoints/user_endpoints.h"
#include "devserver/endpoints/user_task_endpoints.h"
#include "devserver/endpoints/web_endpoints.h"
#include "devserver/endpoints/zareve_endpoints.h"
#include "devserver/gateway/gateway_handlers.h"
#include "devserver/logging.h"

namespace devserver {

namespace {

const QString kUploadPrefix = QStringLiteral("/upload");

}  // namespace

DevServer::DevServer(DevServerOptions options, QObject* parent)
    : QObject(parent),
      _options(std::move(options)),
      _database(_options.databasePath, _options.settings),
      _http(_database),
      _gateway(),
      _llm(_options.settings.llmApiKey),
      _web(_options.settings.webSearchApiKey) {
    silenceHttpServerLogging();
    // The seeds are thousands of small writes: one transaction rather than one per write.
    SQLite::Transaction seeding(_database.db());
    registerGatewayHandlers(*this);
    registerAccountEndpoints(*this);
    registerEmbeddingEndpoints(*this);
    registerResearchEndpoints(*this);
    registerSubjectEndpoints(*this);
    registerClinicalEndpoints(*this);
    registerMirrorEndpoints(*this);
    registerExportEndpoints(*this);
    registerSessionEndpoints(*this);
    registerUserTaskEndpoints(*this);
    registerUserEndpoints(*this);
    registerDownloadEndpoints(*this);
    registerStudioEndpoints(*this);
    registerStudioAgentEndpoints(*this);
    registerRagEndpoints(*this);
    registerHarnessEndpoints(*this);
    registerMurnEndpoints(*this);
    registerSkillMarketEndpoints(*this);
    registerPluginHubEndpoints(*this);
    registerZareveEndpoints(*this);
    registerSolutionEndpoints(*this);
    registerSolutionAdminEndpoints(*this);
    registerFileHostEndpoints(*this);
    registerSiteEndpoints(*this);
    registerLlmEndpoints(*this);
    registerWebEndpoints(*this);
    registerPackageEndpoints(*this);
    registerSettleEndpoints(*this);
    registerItemEndpoints(*this);
    registerTemplateEndpoints(*this);
    registerHospitalEndpoints(*this);
    registerDistributeEndpoints(*this);
    registerToolsJsonEndpoints(*this);
    registerAdminEndpoints(*this);
    registerProjectEndpoints(*this);
    registerDeviceEndpoints(*this);
    registerScoringEndpoints(*this);
    registerCompareEndpoints(*this);
    seedSubjectWorkspace(*this);
    seeding.commit();
}

DevServer::~DevServer() = default;

void DevServer::start() {
    _httpPort = _http.listen(QHostAddress::LocalHost, _options.httpPort);
    if (_httpPort == 0) throw std::runtime_error("stand-in backend: cannot bind the HTTP port");
    _options.settings.siteUrl = siteUrl();
    if (_gateway.listen(_options.gatewayPort) == 0) {
        throw std::runtime_error("stand-in backend: cannot bind the gateway port");
    }
}

QString DevServer::apiBaseUrl() const { return siteUrl() + QStringLiteral("/api/v1"); }

QString DevServer::gatewayUrl() const {
    return QStringLiteral("ws://127.0.0.1:%1/websocket").arg(gatewayPort());
}

QString DevServer::llmBaseUrl() const { return siteUrl() + QStringLiteral("/v1"); }

QString DevServer::siteUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(_httpPort); }

QString DevServer::apiPath(const QString& path) { return QStringLiteral("/api/v1") + path; }

void DevServer::addEndpoint(const QString& apiPath, EndpointHandler handler, Access access) {
    _http.addEndpoint(DevServer::apiPath(apiPath), std::move(handler), access);
}

void DevServer::injectFault(const QString& apiPath, const Fault& fault) {
    _http.injectFault(DevServer::apiPath(apiPath), fault);
}

void DevServer::queueDelays(const QString& apiPath, QList<int> delaysMs) {
    _http.queueDelays(DevServer::apiPath(apiPath), std::move(delaysMs));
}

void DevServer::answerLate(const QString& apiPath, LateAnswerRule rule) {
    _http.answerLate(DevServer::apiPath(apiPath), std::move(rule));
}

QList<RecordedRequest> DevServer::requestsTo(const QString& apiPath) const {
    return _http.requestsTo(DevServer::apiPath(apiPath));
}

QString DevServer::uploadBaseUrl() const {
    return siteUrl() + kUploadPrefix + QStringLiteral("/api/v1");
}

void DevServer::addUploadEndpoint(const QString& apiPath, EndpointHandler handler) {
    _http.addEndpoint(DevServer::apiPath(apiPath), handler, Access::Token);
    _http.addEndpoint(kUploadPrefix + DevServer::apiPath(apiPath), std::move(handler),
                      Access::Token);
}

QList<RecordedRequest> DevServer::uploadRequestsTo(const QString& apiPath) const {
    return _http.requestsTo(kUploadPrefix + DevServer::apiPath(apiPath));
}

}  // namespace devserver
