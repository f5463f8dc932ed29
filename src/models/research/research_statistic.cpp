#include "models/research/research_statistic.h"

namespace models {

namespace json = framework::json;

ResearchStatistic ResearchStatistic::fromJson(const framework::Json& j) {
    json::expectObject(j, "ResearchStatistic");
    ResearchStatistic s;
    s.projectCount = json::intOr(j, "projectCount", 0);
    s.groupCount = json::intOr(j, "groupCount", 0);
    s.subjectCount = json::intOr(j, "subjectCount", 0);
    s.deviceCount = json::intOr(j, "deviceCount", 0);
    s.quizCount = json::intOr(j, "quizCount", 0);
    s.summaryCount = json::intOr(j, "summaryCount", 0);
    const auto toId = [](const framework::Json& v) { return json::toInt(v, "groupIds"); };
    s.groupIds = json::optList<qint64>(j, "groupIds", toId).value_or(QList<qint64>{-1});
    s.quizLineItems =
        json::requireList<CountLineItem>(j, "quizLineItems", &CountLineItem::fromJson);
    s.summaryLineItems =
        json::requireList<CountLineItem>(j, "summaryLineItems", &CountLineItem::fromJson);
    return s;
}

framework::Json ResearchStatistic::toJson() const {
    framework::Json quiz = framework::Json::array();
    for (const CountLineItem& item : quizLineItems) quiz.push_back(item.toJson());
    framework::Json summary = framework::Json::array();
    for (const CountLineItem& item : summaryLineItems) summary.push_back(item.toJson());
    framework::Json ids = framework::Json::array();
    for (qint64 id : groupIds) ids.push_back(id);
    return {{"projectCount", projectCount},
            {"groupCount", groupCount},
            {"subjectCount", subjectCount},
            {"deviceCount", deviceCount},
            {"quizCount", quizCount},
            {"summaryCount", summaryCount},
            {"groupIds", ids},
            {"quizLineItems", quiz},
            {"summaryLineItems", summary}};
}

}  // namespace models
