#pragma once

#include <QCoroTask>

namespace framework {

// A page that may hold work the user would lose by leaving it. The router asks the top page (or
// a widget inside it) before every back (the back arrow, Esc, Alt+Left, Backspace, the mouse's
// back button), and goes back only when the answer is true. UI thread.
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

}  // namespace framework
