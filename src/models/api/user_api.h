#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/data/network/http/base_api.h"
#include "framework/models/page_result.h"
#include "framework/models/user/user_data.h"
#include "framework/models/user/user_info.h"
#include "framework/models/user/user_task.h"
#include "framework/models/user/user_task_with_undone_cnt.h"
#include "models/engine/info/node/chat_node_info.h"
#include "models/nodes/comment_item_data.h"
#include "models/nodes/quiz_explain_item_data.h"
#include "models/nodes/quiz_result_map.h"
#include "models/nodes/quiz_result_save_item.h"
#include "models/report/user_report.h"
#include "models/research/merged_results.h"
#include "models/skill/skill_refs.h"
#include "models/user/user_quiz_detail.h"

namespace models {

// The ids a saved questionnaire result is filed under.
struct QuizReportTarget {
    qint64 chatId = -1;
    qint64 groupId = -1;
    qint64 nodeId = -1;
    qint64 parentId = -1;
    qint64 productLine = 1;
    qint64 startTime = 0;  // epoch ms
    qint64 targetId = -1;
    qint64 taskId = -1;
    qint64 twinId = -1;
};

// The user-side records of a subject: issued tasks, account lists, the server clock, comments,
// merged results, settlement and saving of a local questionnaire, reports and simple data
// records. Every operation posts one request and decodes the reply's "data"; any failure
// (transport, envelope, decoding) goes through onError and is thrown again unchanged, except the
// two fallbacks named below. Runs on the UI thread.
class UserApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // Posts the task map unchanged; completes with the created task.
    QCoro::Task<framework::UserTask> addUserTask(framework::Json task);
    // Page 1 of 20 tasks of the group, both times -1.
    QCoro::Task<framework::PageResult<framework::UserTask>> queryTaskPageByGroup(qint64 groupId,
                                                                                 qint64 userId);
    // Absent when "data" is null or holds no "result".
    QCoro::Task<std::optional<framework::UserTaskWithUndoneCnt>> queryUserTaskPageWithUndoneCnt(
        qint64 groupId, qint64 productLine, qint64 userId);
    QCoro::Task<QList<framework::UserTaskStatus>> queryUserTaskStatusByGroup(
        qint64 startTime, qint64 endTime, qint64 userId, qint64 groupId,
        std::optional<qint64> type = std::nullopt);
    // The accounts of the given types, each with its token cleared.
    QCoro::Task<QList<framework::UserInfo>> queryUserListByStatus(QList<qint64> types);
    // The server's clock in epoch ms, the local clock when the reply carries no "data".
    QCoro::Task<qint64> getServerTime();
    QCoro::Task<CommentItemData> addComment(qint64 tableId, qint64 type, QString content);
    QCoro::Task<QList<CommentDetailItem>> queryComments(qint64 tableId);
    QCoro::Task<UserDetailMerge> queryUserMergeDaily(qint64 userId, qint64 datetime,
                                                     qint64 productLine);
    QCoro::Task<UserTaskMergeData> queryUserMergeTask(qint64 userId, qint64 startTime,
                                                      qint64 endTime, qint64 groupId);
    // Posts {resultMap, nodeList}: the answers by dimension and every node of the flow; completes
    // with one result per dimension as the server scored them.
    QCoro::Task<QList<QuizExplainItemData>> settle(QuizResultMap resultMap,
                                                   QList<engine::ChatNodeInfo> nodeList);
    // The reply is not read beyond its envelope.
    QCoro::Task<> saveQuizReport(QuizResultSaveItem item, QuizReportTarget target);
    QCoro::Task<UserReport> queryUserReportDetail(qint64 id);
    // `body` is the edited report's JSON text, sent unchanged; completes with "data" as text.
    QCoro::Task<QString> updateHtpReport(QString body);
    QCoro::Task<UserQuizDataDetails> queryUserQuizDataDetails(qint64 quizId, qint64 jsonId,
                                                              qint64 productLine);
    // Each element decoded by its table name (convertToUserData).
    QCoro::Task<QList<std::shared_ptr<const framework::UserData>>> querySimpleUserDataByJsonIds(
        qint64 userId, qint64 twinId, qint64 groupId, SkillRefs refs, qint64 product = -1);
};

}  // namespace models
