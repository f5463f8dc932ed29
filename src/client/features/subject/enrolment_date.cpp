#include "client/features/subject/enrolment_date.h"

#include <QDateTime>
#include <algorithm>

#include "framework/config/application.h"
#include "framework/platform/date_picker_dialog.h"
#include "framework/platform/owner_bound.h"

namespace client {

QString enrolmentDateText(qint64 ms) {
    if (ms == 0) return QStringLiteral("--");
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd"));
}

qint64 enrolmentLastTime(const std::optional<models::ResearchGroup>& group,
                         const std::optional<framework::UserProject>& project) {
    if (group && group->endTime && *group->endTime > 0) return *group->endTime;
    if (project && project->endTime > 0) return project->endTime;
    return 0;
}

void pickEnrolmentDate(QWidget* owner, qint64 lastTime, qint64 current,
                       std::function<void(QDate)> picked) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (lastTime < now) {
        framework::Application::toast(QStringLiteral("项目组已结束,无法修改入组时间"));
        return;
    }
    const QDate first = QDateTime::fromMSecsSinceEpoch(now).date();
    const QDate last = QDateTime::fromMSecsSinceEpoch(lastTime).date();
    const QDate initial = std::clamp(QDateTime::fromMSecsSinceEpoch(current).date(), first, last);
    framework::bindTo(
        owner, framework::DatePickerDialog::pick(owner, initial, first, last),
        [picked = std::move(picked)](const std::optional<QDate>& date) {
            if (date) picked(*date);
        },
        QStringLiteral("Enrolment date"));
}

}  // namespace client
