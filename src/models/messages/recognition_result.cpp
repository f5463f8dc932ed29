#include "models/messages/recognition_result.h"

#include <cmath>

#include "framework/data/network/gateway_protocol.h"

namespace models {

namespace {

QString resultText(const framework::Json& map, const char* key) {
    const auto it = map.find(key);
    if (it == map.end() || it->is_null()) return {};
    if (it->is_string()) return framework::json::utf8Text(it->get<std::string>());
    return QString::fromStdString(it->dump());
}

}  // namespace

std::optional<RecognitionResult> RecognitionResult::fromLobbyMap(const framework::Json& map) {
    if (!map.is_object() || map.empty()) return std::nullopt;
    const auto type = map.find("type");
    // Numbers count by their integer part, as everywhere in the chat messages.
    if (type == map.end() || !type->is_number() ||
        std::trunc(type->get<double>()) != framework::gateway::kAsrResultCmd) {
        return std::nullopt;
    }
    const auto stop = map.find("isStop");
    return RecognitionResult{resultText(map, "id"),
                             stop != map.end() && stop->is_boolean() && stop->get<bool>(),
                             resultText(map, "recentContent"), resultText(map, "tempContent")};
}

}  // namespace models
