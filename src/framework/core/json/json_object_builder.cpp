#include "framework/core/json/json_object_builder.h"

#include <utility>

namespace framework {

void JsonObjectBuilder::set(std::string key, Json value) {
    // The ordered map is a vector of entries underneath: appending to it skips the scan.
    auto& entries = static_cast<Json::object_t::Container&>(_object.get_ref<Json::object_t&>());
    const auto [at, added] = _index.try_emplace(key, entries.size());
    if (added) {
        entries.emplace_back(std::move(key), std::move(value));
    } else {
        entries[at->second].second = std::move(value);
    }
}

Json JsonObjectBuilder::take() {
    Json object = std::exchange(_object, Json::object());
    _index.clear();
    return object;
}

}  // namespace framework
