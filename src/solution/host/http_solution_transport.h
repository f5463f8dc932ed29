#pragma once

#include <memory>

#include "solution/host/solution_host.h"

namespace framework {
class DioClient;
}

namespace solution {

// The application's shared client, with nothing added: no headers, time-out, retry or log.
class HttpSolutionTransport final : public SolutionTransport {
public:
    explicit HttpSolutionTransport(std::shared_ptr<framework::DioClient> client);
    QCoro::Task<Json> post(QString path, Json body) override;

private:
    std::shared_ptr<framework::DioClient> _client;
};

}  // namespace solution
