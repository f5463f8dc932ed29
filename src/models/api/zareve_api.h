#pragma once

#include "framework/data/network/http/base_api.h"

namespace models {

// The practice resource family's general client, registered beside ZareveAdminApi; it offers
// no operations of its own.
class ZareveApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;
};

}  // namespace models
