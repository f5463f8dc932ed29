#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "framework/models/user/user_project.h"
#include "models/research/research_group.h"

class QWidget;

namespace client {

// The enrolment date of the subject forms as "yyyy-MM-dd" (local), "--" for 0.
QString enrolmentDateText(qint64 ms);

// The last enrolment day of the subject forms: the group's end, else the project's, else 0
// (epoch ms).
qint64 enrolmentLastTime(const std::optional<models::ResearchGroup>& group,
                         const std::optional<framework::UserProject>& project);

// "选择日期" of the subject forms: toasts "项目组已结束,无法修改入组时间" when `lastTime` (the
// group's or project's end, epoch ms; 0 without one) lies before now, else opens the date
// picker from today to that end over `owner` and passes a picked day to `picked` while `owner`
// lives.
void pickEnrolmentDate(QWidget* owner, qint64 lastTime, qint64 current,
                       std::function<void(QDate)> picked);

}  // namespace client
