#include "velmora/core/provider/providers/failure_class.h"

#include "framework/data/network/drisk_dio_exception.h"

namespace velmora {

ProviderFailureKind failureKindOf(framework::DioExceptionType type) {
    using framework::DioExceptionType;
    switch (type) {
        case DioExceptionType::connectionTimeout:
        case DioExceptionType::sendTimeout:
        case DioExceptionType::receiveTimeout:
            return ProviderFailureKind::timeout;
        case DioExceptionType::connectionError:
        case DioExceptionType::badCertificate:
            return ProviderFailureKind::connection;
        default:
            return ProviderFailureKind::response;
    }
}

FailureClass classifyFailure(const std::exception_ptr& failure) {
    if (!failure) return {};
    try {
        std::rethrow_exception(failure);
    } catch (const ProviderException& e) {
        return {e.kind(), e.status()};
    } catch (const framework::DriskDioException& e) {
        return {failureKindOf(e.type()), e.statusCode()};
    } catch (...) {
        return {};
    }
}

}  // namespace velmora
