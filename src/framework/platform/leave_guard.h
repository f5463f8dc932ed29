#pragma once

#include <QCoroTask>
#include <QStringList>

class QWidget;

namespace framework {

// A page that may hold work the user would lose by leaving it. The router asks the top page (or
// a widget inside it) before every back (the back arrow, Esc, Alt+Left, Backspace, the mouse's
// back button), and goes back only when the answer is true. Before a go removes a page, the
// router asks the same only when the page holds marked UnsavedWork (unsaved_work.h): a guard
// that should be asked there too marks its work. UI thread.
class LeaveGuard {
public:
    virtual ~LeaveGuard() = default;
    // True when nothing would be lost or the user agreed to lose it.
    virtual QCoro::Task<bool> mayLeave() = 0;

protected:
    LeaveGuard() = default;
    LeaveGuard(const LeaveGuard&) = default;
    LeaveGuard& operator=(const LeaveGuard&) = default;
};

// The standard question before leaving unsaved work, over the window of `context`:
// "<descriptions joined by 、>有未保存的修改，确定离开吗？" with "离开" and "取消", the keyboard
// on "取消". True only when the user chose "离开"; a dismissed question keeps the work, as does
// `context` going away while it asks. UI thread.
QCoro::Task<bool> askToLeaveUnsaved(QWidget* context, QStringList descriptions);

}  // namespace framework
