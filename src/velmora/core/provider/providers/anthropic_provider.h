#pragma once

#include "framework/data/network/drisk_dio_exception.h"
#include "velmora/core/provider/providers/base_provider.h"
#include "velmora/core/provider/providers/provider_errors.h"

namespace velmora {

// The Anthropic Messages client: one POST to "/v1/messages" per call. Its stream makes one
// whole call and yields it as a single chunk (text and tool calls; no thinking, no usage).
class AnthropicProvider : public BaseProvider {
public:
    static constexpr qint64 kDefaultTimeoutMs = 60000;

    QString id() const override { return QStringLiteral("anthropic"); }
    QString name() const override { return QStringLiteral("Anthropic"); }
    QCoro::Task<ChatCompletionResponse> chatCompletions(
        QList<Message> messages, QString model, Json options,
        framework::CancelToken cancel = {}) override;
    bool streams() const override { return true; }
    QCoro::AsyncGenerator<Json> streamChatCompletions(QList<Message> messages, QString model,
                                                      Json options,
                                                      framework::CancelToken cancel) override;

    // Throws InvalidArgumentError for a tool that cannot be sent and UnsupportedOperationError
    // for a part outside the table.
    static Json buildRequestData(const QList<Message>& messages, const QString& model,
                                 const Json& options);
    static ChatCompletionResponse parseResponse(const Json& reply);
    static ProviderException handleError(const framework::DriskDioException& failure);

private:
    static Json _convertTools(const Json& tools);
    static Json _convertToAnthropicFormat(const QList<Message>& messages);
    static Json _convertContent(const ContentPart& part);
    static QList<ContentPart> _parseResponseContent(const Json& content);
};

}  // namespace velmora
