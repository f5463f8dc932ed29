#include "models/user/user_quiz_detail.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kUserQuizDetailFields = json::fields<UserQuizDetail>(
    "UserQuizDetail", json::required("userQuizList", &UserQuizDetail::userQuizList),
    json::required("questionList", &UserQuizDetail::questionList),
    json::required("dimList", &UserQuizDetail::dimList));

constexpr auto kUserQuizDataDetailsFields = json::fields<UserQuizDataDetails>(
    "UserQuizDataDetails", json::required("quiz", &UserQuizDataDetails::quiz),
    json::required("questionList", &UserQuizDataDetails::questionList),
    json::required("dimList", &UserQuizDataDetails::dimList));

}  // namespace

UserQuizDetail UserQuizDetail::fromJson(const framework::Json& j) {
    return kUserQuizDetailFields.decode(j);
}

framework::Json UserQuizDetail::toJson() const { return kUserQuizDetailFields.encode(*this); }

UserQuizDataDetails UserQuizDataDetails::fromJson(const framework::Json& j) {
    return kUserQuizDataDetailsFields.decode(j);
}

framework::Json UserQuizDataDetails::toJson() const {
    return kUserQuizDataDetailsFields.encode(*this);
}

}  // namespace models
