#include "solution/host/http_solution_transport.h"

#include "framework/data/network/dio_client.h"

namespace solution {

HttpSolutionTransport::HttpSolutionTransport(std::shared_ptr<framework::DioClient> client)
    : _client(std::move(client)) {}

QCoro::Task<Json> HttpSolutionTransport::post(QString path, Json body) {
    // Held for the whole request, should the transport go first.
    const std::shared_ptr<framework::DioClient> client = _client;
    QCoro::Task<Json> reply =
        client->post(std::move(path), framework::RequestBody(std::move(body)));
    co_return co_await std::move(reply);
}

}  // namespace solution
