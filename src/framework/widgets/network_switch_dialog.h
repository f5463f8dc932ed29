#pragma once

#include <QCoroTask>
#include <memory>

class QWidget;

namespace framework {

class SharedPreferenceHelper;

// Offers the other environment(s) over `context`'s window. A choice is stored in `prefs` (not
// null; the writes complete first), then the process ends: the new environment applies at the
// next start.
QCoro::Task<> showNetworkSwitchDialog(QWidget* context,
                                      std::shared_ptr<SharedPreferenceHelper> prefs);

}  // namespace framework
