#pragma once

#include <QCoroTask>
#include <memory>
#include <optional>

#include "framework/data/network/drisk_dio_exception.h"
#include "velmora/core/provider/providers/base_provider.h"
#include "velmora/core/provider/providers/provider_errors.h"
#include "velmora/core/provider/providers/sse_chunk_decoder.h"
#include "velmora/core/provider/providers/sse_decoder.h"
#include "velmora/core/provider/providers/vendor_http.h"

namespace framework {
class HttpClient;
}

namespace velmora {

// What sets one OpenAI-compatible vendor apart.
struct VendorProfile {
    QString id;
    QString name;
    QString label;        // the vendor's name in logs and messages
    QString defaultPath;  // appended to the deployment's host of the vendor
    int defaultTimeoutMs = 60000;
    bool logsModel = false;  // the request configuration log names the model
    SseDecoder::Prefix prefix = SseDecoder::Prefix::lenient;
    SseChunkDecoder::Dialect dialect = SseChunkDecoder::Dialect::stopMarker;
    QString streamCompletedLog;
    bool readsReasoning = false;  // a whole answer's "reasoning_content" becomes thinking
    bool keepsEmptyContent = true;
    bool logsRequestSummary = false;  // the error details summarise the request
};

// The request configuration log's view of a key: "NOT SET" for none or empty, else its first
// four characters and "..." for a key of at least 24 characters, "..." for a shorter one.
QString apiKeyPreview(const std::optional<QString>& key);

// The five OpenAI-compatible clients: POST "/chat/completions" under the base URL, whole or as
// server-sent events, with the vendor's body and error mapping.
class OpenAICompatibleProvider : public BaseProvider {
public:
    explicit OpenAICompatibleProvider(VendorProfile profile);

    QString id() const override { return _profile.id; }
    QString name() const override { return _profile.name; }
    const VendorProfile& profile() const { return _profile; }

    QCoro::Task<ChatCompletionResponse> chatCompletions(
        QList<Message> messages, QString model, Json options,
        framework::CancelToken cancel = {}) override;
    bool streams() const override { return true; }
    QCoro::AsyncGenerator<Json> streamChatCompletions(QList<Message> messages, QString model,
                                                      Json options,
                                                      framework::CancelToken cancel) override;

    // The HTTP client of one call: base URL, bearer key, JSON content type, the caller's
    // headers over them, and one time-out for connecting, sending and receiving. Throws
    // JsonTypeError for a "timeout" that is not an integer or "headers" that are not a map.
    std::unique_ptr<framework::HttpClient> _createHttpClient(const Json& options) const;
    // Throws ProviderException or JsonTypeError for a reply without choices or message.
    virtual ChatCompletionResponse parseResponse(const Json& reply) const;
    // Writes the detail logs and gives the error a failed request ends with.
    virtual ProviderException handleError(const framework::DriskDioException& failure) const;
    // How long one streamed answer may run in all (vendor_http::kStreamTotalLimit by default).
    void setStreamTotalLimit(std::chrono::milliseconds limit) { _streamTotalLimit = limit; }

protected:
    virtual Json buildStreamBody(const QList<Message>& messages, const QString& model,
                                 const Json& options) const = 0;
    virtual Json buildWholeBody(const QList<Message>& messages, const QString& model,
                                const Json& options) const = 0;
    // The error a streamed request that failed before its first chunk ends with. Ends early
    // when `cancel` fires (the caller then throws the cancel failure).
    virtual QCoro::Task<ProviderException> streamFailure(framework::DriskDioException failure,
                                                         framework::CancelToken cancel) const;
    // The vendor's 404 text, when it has one; `response` is the body's text form.
    virtual std::optional<QString> endpointHint(const QString& response) const;

    // "model", "messages" (the shared conversion) and "stream".
    static Json bodyStart(const QList<Message>& messages, const QString& model, bool stream);
    // Copies the keys the options hold, a null value included, in the given order.
    static void copyPresent(Json& body, const Json& options,
                            std::initializer_list<const char*> keys);
    // "🔧 Sending N tools to <label>" when the options hold a tools list.
    void logToolCount(const Json& options) const;
    QString requestFailed(const framework::DriskDioException& failure) const;
    static QString responseText(const framework::DriskDioException& failure);

private:
    VendorProfile _profile;
    std::chrono::milliseconds _streamTotalLimit = vendor_http::kStreamTotalLimit;
};

}  // namespace velmora
