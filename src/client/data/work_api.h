#pragma once

#include "framework/data/network/http/base_api.h"

namespace client {

// The work service's client: registered for the screens that will call it; it has no operation
// yet.
class WorkApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;
};

}  // namespace client
