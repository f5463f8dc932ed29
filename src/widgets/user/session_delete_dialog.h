#pragma once

#include <QCoroTask>
#include <QString>

class QWidget;

namespace widgets {

// Asks whether to delete the session titled `title`, in a dialog over the window of `context`:
// true only when "删除" was chosen; "取消", Escape, closing it or `context` going answer false.
QCoro::Task<bool> confirmSessionDeletion(QWidget* context, QString title);

}  // namespace widgets
