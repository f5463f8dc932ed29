#pragma once

// A value of simdjson's DOM tree, named without simdjson's header: records declare their
// decoders of it here and define them where json_fields_dom.h is included.
namespace simdjson::dom {
class element;
}  // namespace simdjson::dom

namespace framework::json {
using DomValue = simdjson::dom::element;
}  // namespace framework::json
