#include "velmora/core/provider/providers/siliconflow_provider.h"

namespace velmora {

SiliconFlowProvider::SiliconFlowProvider()
    : OpenAICompatibleProvider(VendorProfile{
          .id = QStringLiteral("siliconflow"),
          .name = QStringLiteral("SiliconFlow (硅基流动)"),
          .label = QStringLiteral("SiliconFlow"),
          .defaultPath = QStringLiteral("/v1"),
          .defaultTimeoutMs = 60000,
          .logsModel = true,
          .prefix = SseDecoder::Prefix::strict,
          .dialect = SseChunkDecoder::Dialect::stopMarker,
          .streamCompletedLog = QStringLiteral("✅ Stream completed"),
          .readsReasoning = false,
          .keepsEmptyContent = true,
          .logsRequestSummary = true,
      }) {}

Json SiliconFlowProvider::buildStreamBody(const QList<Message>& messages, const QString& model,
                                          const Json& options) const {
    Json body = bodyStart(messages, model, true);
    copyPresent(body, options, {"max_tokens", "temperature", "response_format"});
    body["enable_thinking"] =
        options.contains("enable_thinking") ? options["enable_thinking"] : Json(true);
    copyPresent(body, options, {"tools"});
    logToolCount(options);
    return body;
}

Json SiliconFlowProvider::buildWholeBody(const QList<Message>& messages, const QString& model,
                                         const Json& options) const {
    Json body = bodyStart(messages, model, false);
    copyPresent(body, options,
                {"max_tokens", "temperature", "tools", "response_format", "enable_thinking"});
    return body;
}

std::optional<QString> SiliconFlowProvider::endpointHint(const QString& response) const {
    return QStringList{
        QStringLiteral("SiliconFlow endpoint not found (404). Please check:"),
        QStringLiteral("1. The model name is correct (e.g., Qwen/Qwen3-32B)"),
        QStringLiteral("2. The API endpoint is accessible"),
        QStringLiteral("3. The API Key has access to this model"),
        QStringLiteral("Response: ") + response,
    }
        .join(QLatin1Char('\n'));
}

}  // namespace velmora
