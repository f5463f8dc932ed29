#pragma once

#include <QCoroAsyncGenerator>
#include <QCoroTask>
#include <QList>
#include <QString>

#include "framework/core/json/json.h"
#include "framework/platform/cancel_token.h"
#include "velmora/core/provider/models/message.h"

namespace velmora {

// The contract of every vendor client. A client keeps nothing of a call: each call builds its
// own HTTP client from the call's options ("model", "apiKey", "baseUrl", "timeout" in
// milliseconds, "headers", and the vendor parameters under their snake-case keys), so one
// instance serves overlapping calls. Failures are thrown; a vendor's answer to a failed request
// becomes a ProviderException with a message for the user. UI thread only.
class BaseProvider {
public:
    virtual ~BaseProvider() = default;

    virtual QString id() const = 0;
    virtual QString name() const = 0;
    // The whole answer. `cancel` (never sent) aborts the request; the call then fails with the
    // HTTP client's cancel failure.
    virtual QCoro::Task<ChatCompletionResponse> chatCompletions(
        QList<Message> messages, QString model, Json options,
        framework::CancelToken cancel = {}) = 0;
    // The answer as streamed chunks of the OpenAI chunk shape, passed on as the vendor sends
    // them. Lazy: nothing is built or sent before the first begin(). `cancel` (never sent)
    // aborts the request; a waiting step then ends with the cancel failure, and destroying the
    // stream aborts it too. This base fails at once with "Streaming not implemented for OpenAI".
    virtual QCoro::AsyncGenerator<Json> streamChatCompletions(QList<Message> messages,
                                                              QString model, Json options,
                                                              framework::CancelToken cancel);
    // Whether streamChatCompletions answers at all (false where it is this base's failure).
    virtual bool streams() const { return false; }

    QString toString() const { return QStringLiteral("BaseProvider(") + name() + QLatin1Char(')'); }

    // The OpenAI-style messages of the compatible clients: one merged system message first, a
    // tool-calling assistant message as "tool_calls", a tool message as its first result.
    // Throws UnsupportedOperationError for a thinking part that reaches convertContent.
    static Json convertToOpenAIFormatWithSystem(const QList<Message>& messages);
    // A single text part as the text itself, else a list of part objects.
    static Json convertContent(const QList<ContentPart>& parts);
};

}  // namespace velmora
