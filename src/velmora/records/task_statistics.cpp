#include "velmora/records/task_statistics.h"

namespace velmora {

framework::Json TaskStatistics::toJson() const {
    return {{"total", total},
            {"inProgress", inProgress},
            {"completed", completed},
            {"archived", archived},
            {"forCurrentClient", forCurrentClient}};
}

QString TaskStatistics::toString() const {
    return QStringLiteral("TaskStatistics(total: %1, inProgress: %2, completed: %3, archived: %4)")
        .arg(total)
        .arg(inProgress)
        .arg(completed)
        .arg(archived);
}

}  // namespace velmora
