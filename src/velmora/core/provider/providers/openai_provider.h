#pragma once

#include "framework/data/network/drisk_dio_exception.h"
#include "velmora/core/provider/providers/base_provider.h"
#include "velmora/core/provider/providers/provider_errors.h"

namespace velmora {

// The OpenAI client: whole answers only (its stream is the base's failure), its own message
// conversion, no tools sent.
class OpenAIProvider : public BaseProvider {
public:
    QString id() const override { return QStringLiteral("openai"); }
    QString name() const override { return QStringLiteral("OpenAI"); }
    QCoro::Task<ChatCompletionResponse> chatCompletions(
        QList<Message> messages, QString model, Json options,
        framework::CancelToken cancel = {}) override;

    static Json _convertToOpenAIFormat(const QList<Message>& messages);
    static ChatCompletionResponse parseResponse(const Json& reply);
    static ProviderException handleError(const framework::DriskDioException& failure);

private:
    static QList<ContentPart> _parseResponseContent(const Json& content);
};

}  // namespace velmora
