#include "models/research/research_api.h"

#include "framework/config/config.h"
#include "framework/data/network/endpoints.h"

namespace models {

QCoro::Task<ResearchStatistic> ResearchApi::researchStatistic(framework::CancelToken cancel) {
    try {
        const framework::Json reply =
            co_await dioClient().get(framework::ResearchEndpoints::researchStatistic() + u'/' +
                                         QString::number(framework::Config::languageType),
                                     {}, std::move(cancel));
        co_return ResearchStatistic::fromJson(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<framework::Json> ResearchApi::queryPage(QString url, int current, int size,
                                                    qint64 groupId, QList<qint64> groupIds,
                                                    framework::CancelToken cancel) {
    framework::Json ids = framework::Json::array();
    for (qint64 id : groupIds) ids.push_back(id);
    const framework::Json body{{"current", current}, {"size", size},    {"userId", -1},
                               {"groupId", groupId}, {"groupIds", ids}, {"productLine", 1}};
    const framework::Json reply = co_await dioClient().post(url, body, {}, std::move(cancel));
    co_return dataOf(reply);
}

QCoro::Task<framework::PageResult<UserQuizSimple>> ResearchApi::querySubjectQuizPage(
    int current, int size, qint64 groupId, QList<qint64> groupIds, framework::CancelToken cancel) {
    try {
        const framework::Json data =
            co_await queryPage(framework::ResearchEndpoints::querySubjectQuizPage(), current, size,
                               groupId, groupIds, std::move(cancel));
        co_return framework::PageResult<UserQuizSimple>::fromJson(data, &UserQuizSimple::fromJson);
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<framework::PageResult<UserSummarySimple>> ResearchApi::querySubjectSummaryPage(
    int current, int size, qint64 groupId, QList<qint64> groupIds, framework::CancelToken cancel) {
    try {
        const framework::Json data =
            co_await queryPage(framework::ResearchEndpoints::querySubjectSummaryPage(), current,
                               size, groupId, groupIds, std::move(cancel));
        co_return framework::PageResult<UserSummarySimple>::fromJson(data,
                                                                     &UserSummarySimple::fromJson);
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

}  // namespace models
