#pragma once

#include "framework/data/network/http/base_api.h"

namespace client {

// The solution pages' REST client. The screens reach the backend through their host's
// repository, so this client adds no operation to its base.
class DigitalSolutionApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;
};

}  // namespace client
