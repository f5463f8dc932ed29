#include "models/research/recent_records.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kQuizSettleItemDataFields = json::fields<QuizSettleItemData>(
    "QuizSettleItemData", json::field("text", &QuizSettleItemData::text),
    json::field("score", &QuizSettleItemData::score),
    json::field("original", &QuizSettleItemData::original),
    json::field("originalTotal", &QuizSettleItemData::originalTotal),
    json::field("result", &QuizSettleItemData::result),
    json::field("explain", &QuizSettleItemData::explain),
    json::field("dimId", &QuizSettleItemData::dimId),
    json::field("showResults", &QuizSettleItemData::showResults));

constexpr auto kUserQuizSimpleFields = json::fields<UserQuizSimple>(
    "UserQuizSimple", json::field("img", &UserQuizSimple::img),
    json::field("text", &UserQuizSimple::text), json::field("simples", &UserQuizSimple::simples),
    json::field("twinName", &UserQuizSimple::twinName),
    json::field("userName", &UserQuizSimple::userName),
    json::field("createTime", &UserQuizSimple::createTime),
    json::field("twinId", &UserQuizSimple::twinId));

constexpr auto kUserSummarySimpleFields = json::fields<UserSummarySimple>(
    "UserSummarySimple", json::field("img", &UserSummarySimple::img),
    json::field("text", &UserSummarySimple::text),
    json::field("archiveId", &UserSummarySimple::archiveId),
    json::field("archiveName", &UserSummarySimple::archiveName),
    json::field("createTime", &UserSummarySimple::createTime));

QuizSettleItemData QuizSettleItemData::fromJson(const framework::Json& j) {
    return kQuizSettleItemDataFields.decode(j);
}

QList<QuizSettleItemData> UserQuizSimple::settleItems() const {
    if (!simples || simples->isEmpty()) return {};
    return json::toList<QuizSettleItemData>(json::parse(*simples), "simples",
                                            &QuizSettleItemData::fromJson);
}

UserQuizSimple UserQuizSimple::fromJson(const framework::Json& j) {
    return kUserQuizSimpleFields.decode(j);
}

UserSummarySimple UserSummarySimple::fromJson(const framework::Json& j) {
    return kUserSummarySimpleFields.decode(j);
}

}  // namespace models
