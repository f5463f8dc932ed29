#include "client/features/subject/upload_failure_text.h"

#include "framework/core/errors.h"
#include "framework/data/network/drisk_dio_exception.h"

namespace client {

namespace {

QString kindName(framework::DioExceptionType type) {
    using framework::DioExceptionType;
    switch (type) {
        case DioExceptionType::connectionTimeout:
            return QStringLiteral("connectionTimeout");
        case DioExceptionType::sendTimeout:
            return QStringLiteral("sendTimeout");
        case DioExceptionType::receiveTimeout:
            return QStringLiteral("receiveTimeout");
        case DioExceptionType::badCertificate:
            return QStringLiteral("badCertificate");
        case DioExceptionType::badResponse:
            return QStringLiteral("badResponse");
        case DioExceptionType::cancel:
            return QStringLiteral("cancel");
        case DioExceptionType::connectionError:
            return QStringLiteral("connectionError");
        case DioExceptionType::unknown:
            break;
    }
    return QStringLiteral("unknown");
}

}  // namespace

QString uploadFailureText(const std::exception_ptr& error, const QString& missingFile,
                          const QString& other) {
    try {
        std::rethrow_exception(error);
    } catch (const framework::IoError&) {
        return missingFile;
    } catch (const framework::DriskDioException& e) {
        // A refused envelope (unknown) or a bad status came with a reply the server worded.
        const bool answered = e.type() == framework::DioExceptionType::unknown ||
                              e.type() == framework::DioExceptionType::badResponse;
        if (answered) return e.text();
        return QStringLiteral("网络异常-") + kindName(e.type());
    } catch (const std::exception& e) {
        return other.isEmpty() ? QString::fromUtf8(e.what()) : other;
    } catch (...) {
        return other;
    }
}

}  // namespace client
