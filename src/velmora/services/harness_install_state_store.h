#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>

#include "velmora/services/harness_install_state.h"

namespace framework {
class SharedPreferenceHelper;
}

namespace velmora {

// Reads and writes install states as JSON text in the preferences. Never fails: a missing,
// unreadable or malformed value loads as the empty state, and a failed save is logged and left
// (the previous text stays). UI thread.
class HarnessInstallStateStore {
public:
    explicit HarnessInstallStateStore(std::shared_ptr<framework::SharedPreferenceHelper> prefs);

    QCoro::Task<HarnessInstallState> load(QString key) const;
    QCoro::Task<> save(QString key, HarnessInstallState state) const;

private:
    std::shared_ptr<framework::SharedPreferenceHelper> _prefs;
};

}  // namespace velmora
