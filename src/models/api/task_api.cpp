#include "models/api/task_api.h"

#include "framework/config/config.h"
#include "framework/data/network/endpoints.h"

namespace models {

QCoro::Task<qint64> TaskApi::changeUserTaskStatus(qint64 taskId, qint64 status) {
    const QString url = framework::Endpoints::changeUserTaskStatus() + u'/' +
                        QString::number(taskId) + u'/' + QString::number(status);
    return decodeData<qint64>(dioClient().put(url), [](const framework::Json& data) {
        return framework::json::toInt(data, "data");
    });
}

QCoro::Task<QList<TaskTrigger>> TaskApi::queryTaskTriggerList() {
    return decodeData<QList<TaskTrigger>>(
        dioClient().get(framework::Endpoints::queryTaskTriggerList() + u'/' +
                        QString::number(framework::Config::productLine)),
        [](const framework::Json& data) {
            return framework::json::toList<TaskTrigger>(data, "data", &TaskTrigger::fromJson);
        });
}

QCoro::Task<QList<TaskTimer>> TaskApi::queryTaskTimerList() {
    return decodeData<QList<TaskTimer>>(
        dioClient().get(framework::Endpoints::queryTaskTimerList() + u'/' +
                        QString::number(framework::Config::productLine)),
        [](const framework::Json& data) {
            return framework::json::toList<TaskTimer>(data, "data", &TaskTimer::fromJson);
        });
}

}  // namespace models
