#include "models/nodes/next_quiz_data.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kNextQuizDataFields = json::fields<NextQuizData>(
    "NextQuizData", json::required("nodeId", &NextQuizData::nodeId),
    json::required("dimId", &NextQuizData::dimId), json::required("score", &NextQuizData::score),
    json::field("index", &NextQuizData::index), json::field("text", &NextQuizData::text),
    json::field("items", &NextQuizData::items));

}  // namespace

NextQuizData NextQuizData::fromJson(const framework::Json& j) {
    // Answers nest through "items"; the depth of outside text is capped before recursing.
    framework::json::checkNestingOf(j, "items");
    return kNextQuizDataFields.decode(j);
}

framework::Json NextQuizData::toJson() const { return kNextQuizDataFields.encode(*this); }

}  // namespace models
