#pragma once

#include <string>

#include "framework/core/json/json.h"

namespace framework {

// Builds a JSON object key by key. A repeated key keeps its first place and takes the last value,
// as operator[] does.
class JsonObjectBuilder {
public:
    void set(std::string key, Json value);
    // The object built so far; the builder starts over empty.
    Json take();

private:
    Json _object = Json::object();
};

}  // namespace framework
