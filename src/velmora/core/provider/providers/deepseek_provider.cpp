#include "velmora/core/provider/providers/deepseek_provider.h"

namespace velmora {

DeepSeekProvider::DeepSeekProvider()
    : OpenAICompatibleProvider(VendorProfile{
          .id = QStringLiteral("deepseek"),
          .name = QStringLiteral("DeepSeek (深度求索)"),
          .label = QStringLiteral("DeepSeek"),
          .defaultPath = QStringLiteral("/v1"),
          .defaultTimeoutMs = 120000,
          .logsModel = false,
          .prefix = SseDecoder::Prefix::lenient,
          .dialect = SseChunkDecoder::Dialect::finishChunk,
          .streamCompletedLog = QStringLiteral("✅ DeepSeek stream completed"),
          .readsReasoning = true,
          .keepsEmptyContent = true,
          .logsRequestSummary = false,
      }) {}

Json DeepSeekProvider::buildStreamBody(const QList<Message>& messages, const QString& model,
                                       const Json& options) const {
    Json body = buildWholeBody(messages, model, options);
    body["stream"] = true;
    logToolCount(options);
    return body;
}

Json DeepSeekProvider::buildWholeBody(const QList<Message>& messages, const QString& model,
                                      const Json& options) const {
    Json body = bodyStart(messages, model, false);
    copyPresent(
        body, options,
        {"max_tokens", "temperature", "tools", "response_format", "thinking", "reasoning_effort"});
    return body;
}

}  // namespace velmora
