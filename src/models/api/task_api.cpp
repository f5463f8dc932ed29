#include "models/api/task_api.h"

#include "framework/data/network/endpoints.h"

namespace models {

QCoro::Task<qint64> TaskApi::changeUserTaskStatus(qint64 taskId, qint64 status) {
    const QString url = framework::Endpoints::changeUserTaskStatus() + u'/' +
                        QString::number(taskId) + u'/' + QString::number(status);
    return decodeData<qint64>(dioClient().put(url), [](const framework::Json& data) {
        return framework::json::toInt(data, "data");
    });
}

}  // namespace models
