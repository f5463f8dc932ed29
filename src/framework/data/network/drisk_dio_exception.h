#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "framework/core/json/json.h"

namespace framework {

class HttpStream;

// How an HTTP request failed; envelope refusals are `unknown`.
enum class DioExceptionType {
    connectionTimeout,
    sendTimeout,
    receiveTimeout,
    badCertificate,
    badResponse,
    cancel,
    connectionError,
    unknown,
};

// The one failure of the HTTP layer: transport failures and refused reply envelopes alike. Its
// text is what screens show the user.
class DriskDioException : public std::exception {
public:
    static inline const QString kDefaultText = QStringLiteral("请求失败,权限不足~");

    DriskDioException(QByteArray method, QUrl uri, std::optional<QString> message,
                      DioExceptionType type = DioExceptionType::unknown,
                      std::optional<int> statusCode = std::nullopt);

    // The message, or the default text when there is none.
    QString text() const;
    const char* what() const noexcept override { return _what.c_str(); }

    const std::optional<QString>& message() const { return _message; }
    DioExceptionType type() const { return _type; }
    // The HTTP status of a bad response; none for the other kinds.
    std::optional<int> statusCode() const { return _statusCode; }
    // The request's method (or "UNKNOWN") and its full URI.
    QString requestInfo() const;
    const QUrl& uri() const { return _uri; }

    // The body sent (the JSON or text of the request; null for none or a form).
    const Json& requestData() const { return _requestData; }
    void setRequestData(Json data) { _requestData = std::move(data); }
    // The body of a bad response to a whole request, decoded as the client decodes bodies; none
    // without a response or for a streamed request.
    const std::optional<Json>& responseData() const { return _responseData; }
    void setResponseData(Json data) { _responseData = std::move(data); }
    // The still unread body of a bad response to a streamed request; none otherwise.
    const std::shared_ptr<HttpStream>& responseStream() const { return _responseStream; }
    void setResponseStream(std::shared_ptr<HttpStream> stream) {
        _responseStream = std::move(stream);
    }

private:
    QByteArray _method;
    QUrl _uri;
    std::optional<QString> _message;
    DioExceptionType _type;
    std::optional<int> _statusCode;
    std::string _what;
    Json _requestData;
    std::optional<Json> _responseData;
    std::shared_ptr<HttpStream> _responseStream;
};

}  // namespace framework
