#pragma once

#include "framework/data/network/http/base_api.h"

namespace client {

// The dialogue service's client. Its records travel through ResearchApi, so it has no
// operations of its own yet; it is registered so that the dialogue store has its repository.
class DialogApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;
};

}  // namespace client
