#include "client/features/subject/subject_list_defaults.h"

#include <QString>

#include "client/data/stores/project_store.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/platform/fire_and_forget.h"

namespace client {

QCoro::Task<std::pair<qint64, qint64>> loadProjectsAndDefaults(
    std::shared_ptr<ProjectStore> projects,
    std::shared_ptr<framework::SharedPreferenceHelper> prefs) {
    co_await projects->getAllProjects();
    co_await projects->getAllGroups();
    const qint64 defProj = co_await prefs->defProj();
    const qint64 defGroup = co_await prefs->defGroup();
    co_return std::pair{defProj, defGroup};
}

void saveSubjectDefaults(std::shared_ptr<framework::SharedPreferenceHelper> prefs, qint64 project,
                         qint64 group) {
    framework::fireAndForget(
        [](std::shared_ptr<framework::SharedPreferenceHelper> p, qint64 proj,
           qint64 grp) -> QCoro::Task<> {
            co_await p->saveDefProj(proj);
            co_await p->saveDefGroup(grp);
        }(std::move(prefs), project, group),
        QStringLiteral("Subject list defaults (non-fatal)"));
}

}  // namespace client
