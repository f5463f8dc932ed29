#include "framework/core/json/json_shallow.h"

namespace framework::json {

std::optional<Json> tryParseShallow(QByteArrayView utf8) {
    bool tooDeep = false;
    Json j = Json::parse(
        utf8.begin(), utf8.end(),
        [&tooDeep](int depth, Json::parse_event_t, Json&) {
            if (depth > kMaxNesting) tooDeep = true;
            return !tooDeep;
        },
        /*allow_exceptions=*/false);
    if (tooDeep || j.is_discarded()) return std::nullopt;
    return j;
}

}  // namespace framework::json
