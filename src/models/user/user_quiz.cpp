#include "models/user/user_quiz.h"

#include <QDateTime>

#include "framework/core/json/json_fields_dom.h"
#include "framework/utils/date_utils.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kUserQuizFields = json::fields<UserQuiz>(
    "UserQuiz", json::required("id", &UserQuiz::id), json::field("text", &UserQuiz::text),
    json::field("createTime", &UserQuiz::createTime),
    json::field("recordTime", &UserQuiz::recordTime), json::field("jsonId", &UserQuiz::jsonId),
    json::field("flowType", &UserQuiz::flowType), json::field("img", &UserQuiz::img),
    json::required("userId", &UserQuiz::userId), json::field("twinId", &UserQuiz::twinId),
    json::field("startTime", &UserQuiz::startTime), json::field("endTime", &UserQuiz::endTime),
    json::field("nodeId", &UserQuiz::nodeId), json::field("groupId", &UserQuiz::groupId),
    json::field("taskId", &UserQuiz::taskId), json::field("stage", &UserQuiz::stage),
    json::field("value", &UserQuiz::value), json::field("scores", &UserQuiz::scores),
    json::field("results", &UserQuiz::results), json::field("simples", &UserQuiz::simples),
    json::field("kvs", &UserQuiz::kvs), json::field("updateTime", &UserQuiz::updateTime),
    json::field("status", &UserQuiz::status), json::field("phase", &UserQuiz::phase),
    json::field("twinName", &UserQuiz::twinName), json::field("twinNum", &UserQuiz::twinNum),
    json::field("detail", &UserQuiz::detail));

constexpr auto kUserQuizSimpleFields = json::fields<UserQuizSimple>(
    "UserQuizSimple", json::required("id", &UserQuizSimple::id),
    json::required("text", &UserQuizSimple::text),
    json::required("createTime", &UserQuizSimple::createTime),
    json::field("recordTime", &UserQuizSimple::recordTime),
    json::required("jsonId", &UserQuizSimple::jsonId),
    json::required("flowType", &UserQuizSimple::flowType), json::field("img", &UserQuizSimple::img),
    json::required("userId", &UserQuizSimple::userId),
    json::field("twinId", &UserQuizSimple::twinId),
    json::field("startTime", &UserQuizSimple::startTime),
    json::field("endTime", &UserQuizSimple::endTime),
    json::required("nodeId", &UserQuizSimple::nodeId),
    json::required("groupId", &UserQuizSimple::groupId),
    json::field("simples", &UserQuizSimple::simples),
    json::field("twinName", &UserQuizSimple::twinName),
    json::field("userName", &UserQuizSimple::userName),
    json::field("status", &UserQuizSimple::status),
    json::required("updateTime", &UserQuizSimple::updateTime),
    json::field("detail", &UserQuizSimple::detail), json::field("phase", &UserQuizSimple::phase));

QList<QuizSettleItemData> settleItemsOf(const std::optional<QString>& text, const char* key) {
    if (!text || text->isEmpty()) return {};
    return json::toList<QuizSettleItemData>(json::parse(*text), key, &QuizSettleItemData::fromJson);
}

}  // namespace

UserQuiz::UserQuiz() {
    jsonId = -1;
    flowType = -1;
    startTime = 0;
}

UserQuiz UserQuiz::fromJson(const framework::Json& j) { return kUserQuizFields.decode(j); }
UserQuiz UserQuiz::fromDom(const json::DomValue& v) { return kUserQuizFields.decodeDom(v); }

framework::Json UserQuiz::toJson() const { return kUserQuizFields.encode(*this); }

QList<QuizSettleItemData> UserQuiz::settleItems() const {
    return settleItemsOf(results, "results");
}

QString UserQuiz::createTimeStr() const {
    return framework::formatDate(QDateTime::fromMSecsSinceEpoch(createTime));
}

UserQuizSimple::UserQuizSimple() {
    jsonId = -1;
    flowType = -1;
}

UserQuizSimple UserQuizSimple::fromJson(const framework::Json& j) {
    return kUserQuizSimpleFields.decode(j);
}

framework::Json UserQuizSimple::toJson() const { return kUserQuizSimpleFields.encode(*this); }

QList<QuizSettleItemData> UserQuizSimple::settleItems() const {
    return settleItemsOf(simples, "simples");
}

QString UserQuizSimple::createTimeStr() const {
    return framework::formatTime(createTime, QStringLiteral("/"), QStringLiteral("MM-dd HH:mm"));
}

}  // namespace models
