#pragma once

#include "framework/core/json/json.h"

namespace client {

// A request body carrying one id: {"id"}. Only sent.
struct IdRequest {
    qint64 id = -1;

    framework::Json toJson() const { return framework::Json{{"id", id}}; }
    bool operator==(const IdRequest&) const = default;
};

}  // namespace client
