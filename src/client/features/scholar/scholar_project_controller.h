#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "framework/models/user/user_project.h"

namespace agent_benches {
class ScholarWorkbenchController;
}

namespace client {

class ProjectStore;
class ResearchScholarBenchHost;

// Picks the research project at start-up (the remembered one, else the first), switches
// projects and opens the workbench on the chosen one. A start-up while one runs and a switch
// while one runs are ignored. Failures become the error text, which shows their text as is;
// a failed workbench launch leaves the error text empty (the workbench shows its own). The
// empty flag, once set, stays. The host, store and workbench controller must outlive it; the
// destructor closes the workbench. UI thread.
class ScholarProjectController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool switching READ switching NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(std::optional<QString> error READ error NOTIFY changed)

public:
    ScholarProjectController(std::shared_ptr<ResearchScholarBenchHost> host,
                             std::shared_ptr<ProjectStore> projects,
                             agent_benches::ScholarWorkbenchController* workbench,
                             QObject* parent = nullptr);
    ~ScholarProjectController() override;

    bool loading() const { return _loading; }
    bool switching() const { return _switching; }
    bool empty() const { return _empty; }
    const std::optional<QString>& error() const { return _error; }
    const QList<framework::UserProject>& projects() const;
    const std::optional<framework::UserProject>& selectedProject() const;

    QCoro::Task<> initialize();
    // True only when the workbench opened for the project without an error; the project is
    // remembered then, when `remember` is set.
    QCoro::Task<bool> selectProject(framework::UserProject project, bool remember = true);

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<ResearchScholarBenchHost> _host;
    std::shared_ptr<ProjectStore> _projects;
    agent_benches::ScholarWorkbenchController* _workbench;
    bool _loading = false;
    bool _switching = false;
    bool _empty = false;
    std::optional<QString> _error;
};

}  // namespace client
