#pragma once

#include <QCoroTask>
#include <QList>

#include "framework/data/network/http/base_api.h"
#include "framework/models/page_result.h"
#include "framework/platform/cancel_token.h"
#include "models/research/research_statistic.h"
#include "models/user/user_quiz.h"
#include "models/user/user_summary.h"

namespace models {

// The research workspace figures and recent records. Each failure goes through onError and is
// thrown again; `cancel` aborts the request (a cancel failure).
class ResearchApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // The figures of the current edition (Config::languageType).
    QCoro::Task<ResearchStatistic> researchStatistic(framework::CancelToken cancel = {});
    QCoro::Task<framework::PageResult<UserQuizSimple>> querySubjectQuizPage(
        int current, int size, qint64 groupId = -1, QList<qint64> groupIds = {},
        framework::CancelToken cancel = {});
    QCoro::Task<framework::PageResult<UserSummarySimple>> querySubjectSummaryPage(
        int current, int size, qint64 groupId = -1, QList<qint64> groupIds = {},
        framework::CancelToken cancel = {});

private:
    QCoro::Task<framework::Json> queryPage(QString url, int current, int size, qint64 groupId,
                                           QList<qint64> groupIds, framework::CancelToken cancel);
};

}  // namespace models
