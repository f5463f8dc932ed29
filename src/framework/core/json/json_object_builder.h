#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "framework/core/json/json.h"

namespace framework {

// Builds a JSON object key by key in linear time. Json's ordered map finds a key by scanning its
// entries, so N insertions through operator[] cost O(N²); decoders of outside text with many keys
// build through this instead. A repeated key keeps its first place and takes the last value, as
// operator[] does.
class JsonObjectBuilder {
public:
    void set(std::string key, Json value);
    // The object built so far; the builder starts over empty.
    Json take();

private:
    Json _object = Json::object();
    std::unordered_map<std::string, std::size_t> _index;
};

}  // namespace framework
