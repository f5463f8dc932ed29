#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace framework {

// A request body pairing an id with a text (the remark of a collected item); encode only.
struct IdContentRequest {
    qint64 id = -1;
    QString content;

    Json toJson() const { return {{"id", id}, {"content", content}}; }
    bool operator==(const IdContentRequest&) const = default;
};

}  // namespace framework
