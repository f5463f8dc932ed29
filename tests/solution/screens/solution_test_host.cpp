#include "solution_test_host.h"

#include "framework/data/network/dio_client.h"
#include "solution/data/solution_repository.h"
#include "solution/host/http_solution_transport.h"

namespace solution_testing {

TestHost::TestHost(std::shared_ptr<framework::DioClient> client) {
    auto made = std::make_shared<solution::SolutionHost>();
    made->repository = std::make_shared<solution::SolutionRepository>(
        std::make_shared<solution::HttpSolutionTransport>(std::move(client)));
    made->contextProvider = context;
    made->permissionChecker = rights;
    made->navigation = navigation;
    host = std::move(made);
}

}  // namespace solution_testing
