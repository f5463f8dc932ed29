#pragma once

#include <QCoroTask>
#include <QString>

namespace framework {

// Starts a task nobody awaits. A failure is logged as "<what> (non-fatal): <error>" instead of
// vanishing with the task's frame.
void fireAndForget(QCoro::Task<> task, QString what);

}  // namespace framework
