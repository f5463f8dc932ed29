#pragma once

#include <QCoroTask>
#include <memory>
#include <utility>

namespace framework {
class SharedPreferenceHelper;
}

namespace client {

class ProjectStore;

// The subject lists' start: the account's projects and groups loaded into the project store,
// then the saved default project and group ids (-1 when unset). Throws what the store throws.
QCoro::Task<std::pair<qint64, qint64>> loadProjectsAndDefaults(
    std::shared_ptr<ProjectStore> projects,
    std::shared_ptr<framework::SharedPreferenceHelper> prefs);

// Stores the project and group whose page just loaded as the defaults; a failure is logged as
// non-fatal. UI thread.
void saveSubjectDefaults(std::shared_ptr<framework::SharedPreferenceHelper> prefs, qint64 project,
                         qint64 group);

}  // namespace client
