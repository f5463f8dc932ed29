#pragma once

#include <memory>

#include "client/data/dialog_api.h"

namespace client {

// Holds the dialogue client for the dialogue store; it offers nothing of its own.
class DialogRepository {
public:
    explicit DialogRepository(std::shared_ptr<DialogApi> api) : _api(std::move(api)) {}

    DialogApi& api() const { return *_api; }

private:
    std::shared_ptr<DialogApi> _api;
};

}  // namespace client
