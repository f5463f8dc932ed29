#include "velmora/core/utils/opt_text_form.h"

#include "framework/core/json/json_text_form.h"

namespace velmora {

std::optional<QString> optTextForm(const framework::Json& object, std::string_view key) {
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    return framework::json::textForm(*it);
}

}  // namespace velmora
