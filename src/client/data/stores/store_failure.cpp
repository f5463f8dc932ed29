#include "client/data/stores/store_failure.h"

#include "framework/data/network/dio_error_util.h"
#include "framework/data/network/drisk_dio_exception.h"
#include "framework/stores/error_store.h"

namespace client {

void recordHttpFailure(framework::ErrorStore& errors, const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const framework::DriskDioException& e) {
        errors.setErrorMessage(framework::DioErrorUtil::handleError(e));
    } catch (...) {
        // A reply that does not decode leaves the message as it was.
    }
}

}  // namespace client
