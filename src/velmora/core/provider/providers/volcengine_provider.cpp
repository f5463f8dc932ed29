#include "velmora/core/provider/providers/volcengine_provider.h"

#include <QUrl>

#include "velmora/core/provider/models/provider_hosts.h"

namespace velmora {

VolcEngineProvider::VolcEngineProvider()
    : OpenAICompatibleProvider(VendorProfile{
          .id = QStringLiteral("volcengine"),
          .name = QStringLiteral("VolcEngine (火山引擎)"),
          .label = QStringLiteral("VolcEngine"),
          .defaultPath = QStringLiteral("/v3"),
          .defaultTimeoutMs = 60000,
          .logsModel = true,
          .prefix = SseDecoder::Prefix::strict,
          .dialect = SseChunkDecoder::Dialect::stopMarker,
          .streamCompletedLog = QStringLiteral("✅ Stream completed"),
          .readsReasoning = false,
          .keepsEmptyContent = true,
          .logsRequestSummary = true,
      }) {}

Json VolcEngineProvider::buildStreamBody(const QList<Message>& messages, const QString& model,
                                         const Json& options) const {
    Json body = bodyStart(messages, model, true);
    copyPresent(body, options, {"max_tokens", "temperature", "tools", "response_format"});
    logToolCount(options);
    return body;
}

Json VolcEngineProvider::buildWholeBody(const QList<Message>& messages, const QString& model,
                                        const Json& options) const {
    Json body = bodyStart(messages, model, false);
    copyPresent(body, options, {"max_tokens", "temperature", "tools", "response_format"});
    return body;
}

std::optional<QString> VolcEngineProvider::endpointHint(const QString& response) const {
    const QString host = QUrl(ProviderHosts::llmHost(id())).host();
    return QStringList{
        QStringLiteral("VolcEngine endpoint not found (404). Please check:"),
        QStringLiteral("1. The endpoint ID \"%1\" is correct and active")
            .arg(ProviderHosts::volcengineEndpointId()),
        QStringLiteral("2. The endpoint is deployed in the Beijing region (%1)").arg(host),
        QStringLiteral("3. The endpoint supports chat completions"),
        QStringLiteral("4. The API Key has access to this endpoint"),
        QStringLiteral("Response: ") + response,
    }
        .join(QLatin1Char('\n'));
}

}  // namespace velmora
