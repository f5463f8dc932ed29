#pragma once

#include <QObject>
#include <memory>

#include "devserver/dev_database.h"
#include "devserver/dev_settings.h"
#include "devserver/gateway_server.h"
#include "devserver/http_front.h"
#include "devserver/llm_stand_in.h"
#include "devserver/object_store_stand_in.h"
#include "devserver/package_host.h"
#include "devserver/web_stand_in.h"

namespace devserver {

struct DevServerOptions {
    QString databasePath = QStringLiteral(":memory:");
    DevSettings settings;
    quint16 httpPort = 0;  // 0: any free port
    quint16 gatewayPort = 0;
};

// The stand-in backend on 127.0.0.1: REST endpoints with the reply envelope, the binary
// gateway, a streaming chat-completion endpoint, seeded demo data and fault injection.
// Endpoint families live in devserver/endpoints/ (one file each, a `registerXxx(DevServer&)`
// function called from the constructor), gateway command handlers in devserver/gateway/.
class DevServer : public QObject {
    Q_OBJECT
public:
    explicit DevServer(DevServerOptions options = {}, QObject* parent = nullptr);
    ~DevServer() override;

    // Binds both ports on 127.0.0.1; throws std::runtime_error when a port cannot be bound.
    void start();

    quint16 httpPort() const { return _httpPort; }
    quint16 gatewayPort() const { return _gateway.port(); }
    QString apiBaseUrl() const;  // ".../api/v1", the prefix of every REST endpoint
    QString gatewayUrl() const;  // "ws://127.0.0.1:<port>/websocket"
    QString llmBaseUrl() const;  // ".../v1", OpenAI-style chat completions
    QString siteUrl() const;     // "http://127.0.0.1:<port>": the web site and file host

    const DevSettings& settings() const { return _options.settings; }
    DevDatabase& database() { return _database; }
    HttpFront& http() { return _http; }
    GatewayServer& gateway() { return _gateway; }
    // The scripted LLM services (every path ending in "/chat/completions" or "/v1/messages").
    LlmStandIn& llm() { return _llm; }
    // The outside web: scripted pages below "/pages/" and the web search service.
    WebStandIn& web() { return _web; }
    // Harness packages below "/pkg/" on the site host.
    PackageHost& packages() { return _packages; }
    // The cloud object store below siteUrl() + "/oss"; objectStoreUrl() is its address.
    ObjectStoreStandIn& objectStore() { return _objectStore; }
    QString objectStoreUrl() const { return siteUrl() + QStringLiteral("/oss"); }
    QString packageUrl(const QString& name) const { return siteUrl() + PackageHost::pathOf(name); }
    // How far "/user/getServerTime" is ahead of the real clock (negative: behind), in ms.
    void setServerTimeSkewMs(qint64 skew) { _serverTimeSkewMs = skew; }
    qint64 serverTimeSkewMs() const { return _serverTimeSkewMs; }

    // Registers an endpoint under the API base path, e.g. "/auth/login"; a path ending in "/{id}"
    // answers any last segment there (DevRequest::pathId), one ending in "/{path}" every deeper
    // path (DevRequest::pathSegments).
    void addEndpoint(const QString& apiPath, EndpointHandler handler,
                     Access access = Access::Token);
    void injectFault(const QString& apiPath, const Fault& fault);
    // The next requests to `apiPath` answer late, one delay each, in arrival order.
    void queueDelays(const QString& apiPath, QList<int> delaysMs);
    // Every request to `apiPath` answers as late as `rule` says (a seeded slow record).
    void answerLate(const QString& apiPath, LateAnswerRule rule);
    QList<RecordedRequest> requestsTo(const QString& apiPath) const;

    // The upload host's base ".../upload/api/v1". An upload endpoint answers under it and under
    // the API base alike, so a client that sends to the wrong base shows in requestsTo.
    QString uploadBaseUrl() const;
    void addUploadEndpoint(const QString& apiPath, EndpointHandler handler);
    QList<RecordedRequest> uploadRequestsTo(const QString& apiPath) const;

private:
    static QString apiPath(const QString& path);

    DevServerOptions _options;
    DevDatabase _database;
    HttpFront _http;
    GatewayServer _gateway;
    LlmStandIn _llm;
    WebStandIn _web;
    PackageHost _packages;
    ObjectStoreStandIn _objectStore;
    quint16 _httpPort = 0;
    qint64 _serverTimeSkewMs = 0;
};

}  // namespace devserver
