#include "framework/data/network/http_interceptor.h"

namespace framework {

QCoro::Task<RequestOptions> HttpInterceptor::onRequest(RequestOptions options) {
    co_return options;
}

QCoro::Task<HttpResponse> HttpInterceptor::onResponse(HttpResponse response) { co_return response; }

void HttpInterceptor::onError(const DriskDioException&) {}

}  // namespace framework
