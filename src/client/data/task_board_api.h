#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include "framework/data/network/http/base_api.h"
#include "models/hospital/ods_patient_admission.h"
#include "models/research/task_board.h"

namespace client {

// The task boards of research groups and admissions: a group's entries, and the scoring and
// dialogue tasks of the clinical review made from an admission's diagnosis, finished and
// deleted. Every failure goes through onError and is thrown again. UI thread.
class TaskBoardApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // Task kinds of the review.
    static constexpr qint64 kScoringTask = 1;
    static constexpr qint64 kDialogueTask = 2;

    // POST "/workbench/queryGroupTaskBoard" {"groupId"}.
    QCoro::Task<QList<models::TaskBoard>> queryGroupTaskBoards(qint64 groupId);
    // POST "/workbench/deleteTaskBoard" {"id"}.
    QCoro::Task<qint64> deleteTaskBoard(qint64 id);
    // POST "/workbench/saveTaskBoard" {"groupId", "empi", "tableId", "tableType" 12, "code",
    // "name", "type"}: a task of `type` on the admission, named after the diagnosis.
    QCoro::Task<models::TaskBoard> createTaskBoard(qint64 groupId,
                                                   models::OdsPatientAdmission admission,
                                                   QString code, QString name, qint64 type);
    // POST "/workbench/updateTaskBoardStatus" {"id", "status": 1}.
    QCoro::Task<qint64> finishTaskBoard(qint64 id);
};

}  // namespace client
