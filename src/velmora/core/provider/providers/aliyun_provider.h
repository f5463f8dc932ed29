#pragma once

#include "velmora/core/provider/providers/openai_compatible_provider.h"

namespace framework {
class HttpStream;
}

namespace velmora {

// The Aliyun Bailian (DashScope) compatible-mode client: stop-marker dialect, "data:" lines, a
// JSON instruction for JSON output, and the server's own message read from a failed stream's
// body (within 5 s).
class AliyunProvider : public OpenAICompatibleProvider {
public:
    static constexpr std::chrono::milliseconds kErrorReadLimit{5000};
    // An error body is read up to this many bytes; the rest is never read.
    static constexpr qsizetype kErrorBodyLimit = 64 * 1024;

    AliyunProvider();

    // The request body; "tools" only on whole calls here (the stream adds a non-empty list).
    Json buildRequestData(const QList<Message>& messages, const QString& model, const Json& options,
                          bool stream) const;
    ProviderException handleError(const framework::DriskDioException& failure) const override;

    // The text of a failed streamed body (its first kErrorBodyLimit bytes), or a fixed text
    // when reading fails, times out or `cancel` fires. Never throws.
    static QCoro::Task<QString> _readErrorStream(std::shared_ptr<framework::HttpStream> body,
                                                 std::chrono::milliseconds limit = kErrorReadLimit,
                                                 framework::CancelToken cancel = {});
    // The server's message in an error body. Never throws.
    static QString _parseStreamError(const QString& text);
    static QString _extractErrorMessage(const Json& map);
    static QString _prettyJson(const Json& value);

protected:
    Json buildStreamBody(const QList<Message>& messages, const QString& model,
                         const Json& options) const override;
    Json buildWholeBody(const QList<Message>& messages, const QString& model,
                        const Json& options) const override;
    QCoro::Task<ProviderException> streamFailure(framework::DriskDioException failure,
                                                 framework::CancelToken cancel) const override;

private:
    static void _validateModelName(const QString& model);
    static bool _isThinkingModel(const QString& model);
    static bool _requiresJsonInstruction(const Json& responseFormat);
    static bool _messagesContainJson(const Json& messages);
    static QString parse400(const Json* data);
};

}  // namespace velmora
