#include "velmora/core/provider/providers/openai_compatible_provider.h"

#include <QElapsedTimer>

#include "framework/core/json/json_text_form.h"
#include "framework/data/network/http_client.h"
#include "framework/data/network/http_stream.h"
#include "velmora/core/provider/models/provider_hosts.h"
#include "velmora/core/provider/provider_logging.h"
#include "velmora/core/provider/providers/reply_parsing.h"
#include "velmora/core/provider/providers/vendor_http.h"

namespace velmora {

namespace json = framework::json;
using framework::DriskDioException;

namespace {

constexpr qsizetype kLoggedBodyChars = 500;

qsizetype listSize(const Json& body, const char* key) {
    auto it = body.find(key);
    return it != body.end() && it->is_array() ? qsizetype(it->size()) : 0;
}

}  // namespace

QString apiKeyPreview(const std::optional<QString>& key) {
    if (!key || key->isEmpty()) return QStringLiteral("NOT SET");
    if (key->size() >= 24) return key->left(4) + QStringLiteral("...");
    return QStringLiteral("...");
}

OpenAICompatibleProvider::OpenAICompatibleProvider(VendorProfile profile)
    : _profile(std::move(profile)) {}

std::unique_ptr<framework::HttpClient> OpenAICompatibleProvider::_createHttpClient(
    const Json& options) const {
    const QString baseUrl =
        vendor_http::baseUrl(options, ProviderHosts::llmHost(_profile.id) + _profile.defaultPath);
    const std::optional<QString> apiKey = json::optString(options, "apiKey");
    qCDebug(lcVelmoraProvider).noquote()
        << QStringLiteral("🔧 ") + _profile.label + QStringLiteral(" Request Config:");
    qCDebug(lcVelmoraProvider).noquote() << QStringLiteral("  - Base URL: ") + baseUrl;
    qCDebug(lcVelmoraProvider).noquote() << QStringLiteral("  - API Key: ") + apiKeyPreview(apiKey);
    if (_profile.logsModel) {
        qCDebug(lcVelmoraProvider).noquote()
            << QStringLiteral("  - Model: ") + json::stringOr(options, "model", QString());
    }
    return vendor_http::client(
        options, baseUrl, _profile.defaultTimeoutMs,
        {{"Authorization", QStringLiteral("Bearer %1").arg(apiKey.value_or(QString())).toUtf8()},
         {"Content-Type", "application/json"}});
}

Json OpenAICompatibleProvider::bodyStart(const QList<Message>& messages, const QString& model,
                                         bool stream) {
    Json body = Json::object();
    body["model"] = model;
    body["messages"] = convertToOpenAIFormatWithSystem(messages);
    body["stream"] = stream;
    return body;
}

void OpenAICompatibleProvider::copyPresent(Json& body, const Json& options,
                                           std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        auto it = options.find(key);
        if (it != options.end()) body[key] = *it;
    }
}

QCoro::Task<ChatCompletionResponse> OpenAICompatibleProvider::chatCompletions(
    QList<Message> messages, QString model, Json options, framework::CancelToken cancel) {
    const std::unique_ptr<framework::HttpClient> http = _createHttpClient(options);
    Json body = buildWholeBody(messages, model, options);
    qCDebug(lcVelmoraProvider).noquote()
        << QStringLiteral("🚀 Sending request to ") + _profile.label + QStringLiteral(": ") + model;
    QCoro::Task<Json> call = vendor_http::post(
        *http, QStringLiteral("/chat/completions"), std::move(body),
        [this](const DriskDioException& failure) {
            qCCritical(lcVelmoraProvider).noquote() << QStringLiteral("❌ ") + _profile.label +
                                                           QStringLiteral(" API error: ") +
                                                           failure.text();
            return handleError(failure);
        },
        std::move(cancel));
    const Json reply = co_await std::move(call);
    co_return parseResponse(reply);
}

QCoro::AsyncGenerator<Json> OpenAICompatibleProvider::streamChatCompletions(
    QList<Message> messages, QString model, Json options, framework::CancelToken cancel) {
    const std::unique_ptr<framework::HttpClient> http = _createHttpClient(options);
    Json body = buildStreamBody(messages, model, options);
    qCDebug(lcVelmoraProvider).noquote() << QStringLiteral("🚀 Sending streaming request to ") +
                                                _profile.label + QStringLiteral(": ") + model;
    framework::Options perRequest;
    framework::setHeader(perRequest.headers, "accept", "text/event-stream");
    std::optional<DriskDioException> failure;
    std::shared_ptr<framework::HttpStream> stream;
    try {
        QCoro::Task<std::shared_ptr<framework::HttpStream>> opening =
            http->stream(http->compose("POST", QStringLiteral("/chat/completions"), std::move(body),
                                       std::move(perRequest)),
                         cancel);
        stream = co_await std::move(opening);
    } catch (const DriskDioException& e) {
        failure = e;
    }
    if (failure) {
        // A cancelled call ends with the cancel failure itself, which its caller asked for.
        if (cancel.isCancelled()) throw *failure;
        qCCritical(lcVelmoraProvider).noquote() << QStringLiteral("❌ ") + _profile.label +
                                                       QStringLiteral(" streaming error: ") +
                                                       failure->text();
        // Named first: g++ 12 destroys the operand of a `throw co_await` twice.
        const DriskDioException cause = *failure;
        const ProviderException error = co_await streamFailure(std::move(*failure), cancel);
        if (cancel.isCancelled()) {
            DriskDioException cancelled("POST", cause.uri(),
                                        QStringLiteral("the request was cancelled"),
                                        framework::DioExceptionType::cancel);
            cancelled.setRequestData(cause.requestData());
            throw cancelled;
        }
        throw vendor_http::classified(error, cause);
    }
    SseDecoder lines(_profile.prefix);
    const SseChunkDecoder chunks(_profile.dialect);
    QElapsedTimer running;
    running.start();
    // What the body held, for the log of a stream that ends without "[DONE]".
    qint64 bodyBytes = 0;
    qint64 events = 0;
    qint64 yielded = 0;
    for (;;) {
        const std::optional<QByteArray> block = co_await stream->next();
        // Comments and keep-alives restart the idle limit, never this one.
        if (block && running.elapsed() > _streamTotalLimit.count()) {
            stream->abort();
            throw vendor_http::streamTimedOut(_profile.label, _streamTotalLimit);
        }
        if (block) bodyBytes += block->size();
        const SseDecoder::Batch batch = block ? lines.feed(*block) : lines.finish();
        for (const QByteArrayView payload : batch.payloads) {
            ++events;
            for (Json& chunk : chunks.decodeEvent(payload)) {
                if (std::optional<ProviderException> error =
                        vendor_http::streamError(chunk, _profile.label)) {
                    qCCritical(lcVelmoraProvider).noquote()
                        << QStringLiteral("❌ ") + _profile.label +
                               QStringLiteral(" reported an error inside the stream");
                    stream->abort();
                    throw *error;
                }
                ++yielded;
                co_yield chunk;
            }
        }
        if (batch.done) {
            qCDebug(lcVelmoraProvider).noquote() << _profile.streamCompletedLog;
            Json marker = chunks.endMarker();
            co_yield marker;
            co_return;
        }
        if (!block) {
            // Sizes and the content type only: the body may hold a proxy's page or answer text.
            qCWarning(lcVelmoraProvider).noquote()
                << QStringLiteral("⚠️  ") + _profile.label +
                       QStringLiteral(
                           " stream ended without [DONE]: %1 bytes, %2 data events, "
                           "%3 chunks, content type \"%4\"")
                           .arg(bodyBytes)
                           .arg(events)
                           .arg(yielded)
                           .arg(QString::fromLatin1(
                               framework::findHeader(stream->headers(), "content-type")
                                   .value_or(QByteArray())
                                   .left(100)));
            co_return;
        }
    }
}

QCoro::Task<ProviderException> OpenAICompatibleProvider::streamFailure(
    DriskDioException failure, framework::CancelToken cancel) const {
    Q_UNUSED(cancel);
    co_return handleError(failure);
}

ChatCompletionResponse OpenAICompatibleProvider::parseResponse(const Json& reply) const {
    ChatCompletionResponse response = reply_parsing::responseHeader(reply);
    const Json* choices = json::optArray(reply, "choices");
    if (!choices || choices->empty()) {
        throw ProviderException(QStringLiteral("Invalid response: missing choices"));
    }
    const Json& choice = choices->front();
    const Json* message = choice.is_object() ? json::optObject(choice, "message") : nullptr;
    if (!message) throw ProviderException(QStringLiteral("Invalid response: missing message"));
    Message answer;
    answer.role = MessageRole::assistant;
    if (_profile.readsReasoning) {
        const QString reasoning = json::stringOr(*message, "reasoning_content", QString());
        if (!reasoning.isEmpty()) {
            answer.content.append(ThinkingContent{reasoning, QStringLiteral("reasoning_content")});
        }
    }
    auto content = message->find("content");
    if (content != message->end() && !content->is_null()) {
        const QString text = json::textForm(*content);
        if (_profile.keepsEmptyContent || !text.isEmpty()) answer.content.append(TextContent{text});
    }
    answer.content.append(reply_parsing::toolCallParts(*message, true));
    response.messages.append(std::move(answer));
    response.usage = reply_parsing::openAIUsage(reply);
    return response;
}

void OpenAICompatibleProvider::logToolCount(const Json& options) const {
    auto tools = options.find("tools");
    if (tools == options.end() || !tools->is_array()) return;
    qCDebug(lcVelmoraProvider).noquote()
        << QStringLiteral("🔧 Sending %1 tools to ").arg(tools->size()) + _profile.label;
}

QString OpenAICompatibleProvider::requestFailed(const DriskDioException& failure) const {
    return _profile.label + QStringLiteral(" API request failed: ") + failure.text();
}

QString OpenAICompatibleProvider::responseText(const DriskDioException& failure) {
    if (failure.responseStream()) return QStringLiteral("<unread stream>");
    return json::textForm(failure.responseData().value_or(Json(nullptr)));
}

std::optional<QString> OpenAICompatibleProvider::endpointHint(const QString& response) const {
    Q_UNUSED(response);
    return std::nullopt;
}

ProviderException OpenAICompatibleProvider::handleError(const DriskDioException& failure) const {
    const std::optional<int> status = failure.statusCode();
    const QString statusText = status ? QString::number(*status) : QStringLiteral("null");
    qCCritical(lcVelmoraProvider).noquote()
        << QStringLiteral("🔍 ") + _profile.label + QStringLiteral(" Error Details:");
    qCCritical(lcVelmoraProvider).noquote() << QStringLiteral("  - Status Code: ") + statusText;
    qCCritical(lcVelmoraProvider).noquote()
        << QStringLiteral("  - Response Data: ") + responseText(failure).left(kLoggedBodyChars);
    qCCritical(lcVelmoraProvider).noquote()
        << QStringLiteral("  - Request URI: ") + failure.uri().toString();
    if (_profile.logsRequestSummary) {
        const Json& request = failure.requestData();
        const QString summary =
            request.is_object() ? QStringLiteral("model %1, %2 messages, %3 tools, %4 bytes")
                                      .arg(json::textForm(request.value("model", Json(nullptr))))
                                      .arg(listSize(request, "messages"))
                                      .arg(listSize(request, "tools"))
                                      .arg(json::dumpUtf8(request).size())
                                : QStringLiteral("null");
        qCCritical(lcVelmoraProvider).noquote() << QStringLiteral("  - Request Data: ") + summary;
    }
    if (!status) return ProviderException(requestFailed(failure));
    switch (*status) {
        case 400: {
            const std::optional<Json>& data = failure.responseData();
            if (data && data->is_object() && data->contains("error")) {
                const Json& error = (*data)["error"];
                QString message = QStringLiteral("Unknown error");
                if (error.is_object()) {
                    auto it = error.find("message");
                    if (it != error.end() && !it->is_null()) message = json::textForm(*it);
                } else if (!error.is_null()) {
                    message = json::textForm(error);
                }
                return ProviderException(_profile.label + QStringLiteral(" API error: ") + message);
            }
            return ProviderException(requestFailed(failure));
        }
        case 401:
            return ProviderException(QStringLiteral("Invalid API Key for ") + _profile.label);
        case 404:
            return ProviderException(
                endpointHint(responseText(failure)).value_or(requestFailed(failure)));
        case 429:
            return ProviderException(QStringLiteral("Rate limit exceeded for ") + _profile.label);
        default:
            return ProviderException(requestFailed(failure));
    }
}

}  // namespace velmora
