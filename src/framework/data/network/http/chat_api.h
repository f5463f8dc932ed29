#pragma once

#include "framework/data/network/http/base_api.h"

namespace framework {

// Registered beside the account clients; the chat calls themselves travel over the gateway.
class ChatApi : public BaseAPI {
public:
    using BaseAPI::BaseAPI;
};

}  // namespace framework
