#include "velmora/core/provider/providers/ombrix_provider.h"

namespace velmora {

OmbrixProvider::OmbrixProvider()
    : OpenAICompatibleProvider(VendorProfile{
          .id = QStringLiteral("ombrix"),
          .name = QStringLiteral("OMBRIX (晴川问诊)"),
          .label = QStringLiteral("OMBRIX"),
          .defaultPath = QStringLiteral("/v1"),
          .defaultTimeoutMs = 120000,
          .logsModel = false,
          .prefix = SseDecoder::Prefix::lenient,
          .dialect = SseChunkDecoder::Dialect::finishChunk,
          .streamCompletedLog = QStringLiteral("✅ OMBRIX stream completed"),
          .readsReasoning = false,
          .keepsEmptyContent = true,
          .logsRequestSummary = false,
      }) {}

Json OmbrixProvider::_chatTemplateKwargs(const Json& options) {
    Json kwargs = Json::object();
    auto given = options.find("chat_template_kwargs");
    if (given != options.end() && given->is_object()) kwargs = *given;
    auto thinking = kwargs.find("enable_thinking");
    if (thinking == kwargs.end() || thinking->is_null()) kwargs["enable_thinking"] = false;
    return kwargs;
}

Json OmbrixProvider::buildStreamBody(const QList<Message>& messages, const QString& model,
                                     const Json& options) const {
    Json body = buildWholeBody(messages, model, options);
    body["stream"] = true;
    logToolCount(options);
    return body;
}

Json OmbrixProvider::buildWholeBody(const QList<Message>& messages, const QString& model,
                                    const Json& options) const {
    Json body = bodyStart(messages, model, false);
    body["chat_template_kwargs"] = _chatTemplateKwargs(options);
    copyPresent(body, options, {"max_tokens", "temperature", "tools", "response_format"});
    return body;
}

}  // namespace velmora
