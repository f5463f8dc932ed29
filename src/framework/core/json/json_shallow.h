#pragma once

#include <QByteArrayView>
#include <optional>

#include "framework/core/json/json.h"

namespace framework::json {

// Like tryParse, and nullopt for nesting deeper than kMaxNesting, which is never built (its
// memory and its recursive freeing would grow with the depth).
std::optional<Json> tryParseShallow(QByteArrayView utf8);

}  // namespace framework::json
