#include "support/nested_json.h"

namespace testing_support {

framework::Json nestedObjects(int levels, const std::string& key) {
    if (levels < 1) return 1;
    framework::Json value = framework::Json::object({{"leaf", 1}});
    for (int level = 1; level < levels; ++level) {
        framework::Json outer = framework::Json::object();
        outer[key] = std::move(value);
        value = std::move(outer);
    }
    return value;
}

}  // namespace testing_support
