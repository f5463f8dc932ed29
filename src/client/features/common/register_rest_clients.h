#pragma once

#include <QCoroTask>
#include <memory>

#include "framework/data/network/dio_client.h"
#include "framework/platform/service_locator.h"

namespace client {

// Registers each client type, in order, over the registered DioClient.
template <class... Api>
QCoro::Task<> registerRestClientsOver(framework::ServiceLocator& locator) {
    auto dio = locator.get<framework::DioClient>();
    (locator.registerSingleton(std::make_shared<Api>(dio)), ...);
    co_return;
}

}  // namespace client
