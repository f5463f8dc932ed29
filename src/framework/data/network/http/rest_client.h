#pragma once

#include "framework/data/network/http/base_api.h"

namespace framework {

// Registered beside the API clients; it has no operations of its own yet.
class RestClient : public BaseAPI {
public:
    using BaseAPI::BaseAPI;
};

}  // namespace framework
