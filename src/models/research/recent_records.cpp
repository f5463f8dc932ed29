#include "models/research/recent_records.h"

namespace models {

namespace json = framework::json;

QuizSettleItemData QuizSettleItemData::fromJson(const framework::Json& j) {
    json::expectObject(j, "QuizSettleItemData");
    QuizSettleItemData d;
    d.text = json::stringOr(j, "text", {});
    d.score = json::doubleOr(j, "score", 0);
    d.original = json::doubleOr(j, "original", 0);
    d.originalTotal = json::doubleOr(j, "originalTotal", 0);
    d.result = json::intOr(j, "result", 0);
    d.explain = json::stringOr(j, "explain", {});
    d.dimId = json::intOr(j, "dimId", 0);
    const auto toResult = [](const framework::Json& v) { return json::toInt(v, "showResults"); };
    d.showResults = json::optList<qint64>(j, "showResults", toResult).value_or(QList<qint64>{2, 3});
    return d;
}

QList<QuizSettleItemData> UserQuizSimple::settleItems() const {
    if (!simples || simples->isEmpty()) return {};
    return json::toList<QuizSettleItemData>(json::parse(*simples), "simples",
                                            &QuizSettleItemData::fromJson);
}

UserQuizSimple UserQuizSimple::fromJson(const framework::Json& j) {
    json::expectObject(j, "UserQuizSimple");
    UserQuizSimple q;
    q.img = json::stringOr(j, "img", {});
    q.text = json::stringOr(j, "text", {});
    q.simples = json::optString(j, "simples");
    q.twinName = json::optString(j, "twinName");
    q.userName = json::optString(j, "userName");
    q.createTime = json::intOr(j, "createTime", 0);
    q.twinId = json::intOr(j, "twinId", -1);
    return q;
}

UserSummarySimple UserSummarySimple::fromJson(const framework::Json& j) {
    json::expectObject(j, "UserSummarySimple");
    UserSummarySimple s;
    s.img = json::stringOr(j, "img", {});
    s.text = json::stringOr(j, "text", {});
    s.archiveId = json::optInt(j, "archiveId");
    s.archiveName = json::optString(j, "archiveName");
    s.createTime = json::intOr(j, "createTime", 0);
    return s;
}

}  // namespace models
