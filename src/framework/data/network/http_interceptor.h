#pragma once

#include <QCoroTask>

#include "framework/data/network/drisk_dio_exception.h"
#include "framework/data/network/http_types.h"

namespace framework {

// One link of the HTTP client's chain: sees every request before it goes out, every response
// with a success status, and every transport failure. A callback rejects by throwing.
class HttpInterceptor {
public:
    virtual ~HttpInterceptor() = default;

    virtual QCoro::Task<RequestOptions> onRequest(RequestOptions options);
    virtual QCoro::Task<HttpResponse> onResponse(HttpResponse response);
    // Reports the failure; the client then throws it to the caller.
    virtual void onError(const DriskDioException& error);
};

}  // namespace framework
