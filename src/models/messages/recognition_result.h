#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One speech-recognition result of the lobby node: {"type": 3151, "id", "isStop",
// "recentContent", "tempContent"}. The id and the texts are taken as text whatever their JSON
// type (numbers in decimal, absent as ""); "isStop" is true only as the boolean true.
struct RecognitionResult {
    QString id;
    bool isStop = false;
    QString recentContent;
    QString tempContent;

    // None for anything but a non-empty map of type 3151. Never throws.
    static std::optional<RecognitionResult> fromLobbyMap(const framework::Json& map);
    bool operator==(const RecognitionResult&) const = default;
};

}  // namespace models
