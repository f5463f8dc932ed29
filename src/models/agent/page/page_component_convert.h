#pragma once

#include <memory>

#include "framework/core/json/json.h"
#include "models/agent/page/page_component_base.h"

namespace models {

// The record of one component object, chosen by its "schemaName" (or, when that is absent or
// null, its "type"), upper-cased. A divider is the one shared divider; a kind that is not listed
// is the one shared empty TEXT component, and none of its keys is read. Never null.
// `depth` is the nesting level of `j`: "children" lists deeper than json::kMaxNesting fail with
// JsonFormatError naming "children". A mistyped key, a non-object `j` or a non-text kind fails
// with JsonTypeError.
std::shared_ptr<const PageComponentBase> convertPageComponent(const framework::Json& j,
                                                              int depth = 0);

// Each element of a JSON list (objects only) decoded in order; fails on the first element that
// fails.
PageComponents convertPageComponents(const framework::Json& list, int depth = 0);

// Each component's own toJson, in order.
framework::Json pageComponentsToJson(const PageComponents& components);

// The list under `key` of `owner` (empty when absent or null) decoded at nesting level `depth`.
PageComponents readPageComponents(const framework::Json& owner, std::string_view key, int depth);

}  // namespace models
