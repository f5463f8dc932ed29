#include "framework/data/network/dio_error_util.h"

namespace framework {

QString DioErrorUtil::handleError(const DriskDioException& error) {
    switch (error.type()) {
        case DioExceptionType::connectionTimeout:
            return QStringLiteral("Connection timeout with API server");
        case DioExceptionType::sendTimeout:
            return QStringLiteral("Send timeout in connection with API server");
        case DioExceptionType::receiveTimeout:
            return QStringLiteral("Receive timeout in connection with API server");
        case DioExceptionType::badCertificate:
            return QStringLiteral("Invalid certificate");
        case DioExceptionType::badResponse:
            return QStringLiteral("Received invalid status code: ") +
                   (error.statusCode() ? QString::number(*error.statusCode())
                                       : QStringLiteral("null"));
        case DioExceptionType::cancel:
            return QStringLiteral("Request to API server was cancelled");
        case DioExceptionType::connectionError:
            return QStringLiteral("Connection Error");
        case DioExceptionType::unknown:
            break;
    }
    return QStringLiteral("Connection to API server failed due to internet connection");
}

}  // namespace framework
