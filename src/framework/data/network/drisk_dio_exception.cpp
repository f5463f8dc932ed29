#include "framework/data/network/drisk_dio_exception.h"

namespace framework {

DriskDioException::DriskDioException(QByteArray method, QUrl uri, std::optional<QString> message,
                                     DioExceptionType type, std::optional<int> statusCode)
    : _method(std::move(method)),
      _uri(std::move(uri)),
      _message(std::move(message)),
      _type(type),
      _statusCode(statusCode),
      _what(text().toStdString()) {}

QString DriskDioException::text() const { return _message ? *_message : kDefaultText; }

QString DriskDioException::requestInfo() const {
    const QString method =
        _method.isEmpty() ? QStringLiteral("UNKNOWN") : QString::fromLatin1(_method);
    return method + QLatin1Char(' ') + _uri.toString();
}

}  // namespace framework
