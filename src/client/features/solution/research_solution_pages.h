#pragma once

#include <QComboBox>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <utility>

#include "client/features/solution/research_solution_host.h"

namespace solution {
class SolutionHubScreen;
}

namespace client {

// The assessment and training centre: the hub's five tabs and, in its title row, the project
// and group pickers that set the scope every solution page reads.
class ResearchSolutionHubPage : public QWidget {
    Q_OBJECT
public:
    explicit ResearchSolutionHubPage(ResearchSolutionServices services, QWidget* parent = nullptr);

    solution::SolutionHubScreen* hub() const { return _hub; }
    QComboBox* projectPicker() const { return _projectPicker; }
    QComboBox* groupPicker() const { return _groupPicker; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    using Entry = std::pair<qint64, QString>;

    void loadCatalog();
    QWidget* contextControls(QWidget* parent);
    void fillPickers();
    void selectProject(qint64 id);
    void selectGroup(qint64 id);
    void rebuildGroupItems();

    ResearchSolutionServices _services;
    solution::SolutionHubScreen* _hub;
    bool _started = false;
    std::optional<qint64> _projectId;
    std::optional<qint64> _groupId;
    QList<Entry> _projectItems;
    QList<Entry> _groupItems;
    QPointer<QComboBox> _projectPicker;
    QPointer<QComboBox> _groupPicker;
};

// The solution library with a host of its own; "新增方案" opens "/solution/compose".
class ResearchSolutionLibraryPage : public QWidget {
    Q_OBJECT
public:
    explicit ResearchSolutionLibraryPage(const ResearchSolutionServices& services,
                                         QWidget* parent = nullptr);
};

// One solution's detail, with the given host or, without one, a fresh host.
class ResearchSolutionDetailPage : public QWidget {
    Q_OBJECT
public:
    ResearchSolutionDetailPage(const ResearchSolutionServices& services,
                               std::shared_ptr<const solution::SolutionHost> host,
                               const QString& solutionId, QWidget* parent = nullptr);
};

// The binding wizard for a solution and version, with no members chosen beforehand; a fresh
// host unless one is given.
class ResearchSolutionBindingPage : public QWidget {
    Q_OBJECT
public:
    ResearchSolutionBindingPage(const ResearchSolutionServices& services, const QString& solutionId,
                                const std::optional<QString>& version,
                                std::shared_ptr<const solution::SolutionHost> host = nullptr,
                                QWidget* parent = nullptr);
};

// The execution sessions of the current scope or of one snapshot, inside the hub (embedded) or
// as a page of its own; a fresh host unless one is given.
class ResearchSolutionExecutionPage : public QWidget {
    Q_OBJECT
public:
    ResearchSolutionExecutionPage(const ResearchSolutionServices& services,
                                  std::shared_ptr<const solution::SolutionHost> host,
                                  std::optional<QString> snapshotId, bool embedded,
                                  QWidget* parent = nullptr);
};

// The reports of the current scope or of one execution session, as a hub tab or a page of its
// own; a fresh host unless one is given. A new project or group is handed to the screen.
class ResearchSolutionReportPage : public QWidget {
    Q_OBJECT
public:
    ResearchSolutionReportPage(const ResearchSolutionServices& services,
                               std::shared_ptr<const solution::SolutionHost> host,
                               std::optional<QString> sessionId, QWidget* parent = nullptr);
};

// The quality centre for the host's current project and group, or for one session; a change of
// context gives the screen a new query.
class ResearchSolutionQualityPage : public QWidget {
    Q_OBJECT
public:
    ResearchSolutionQualityPage(const ResearchSolutionServices& services,
                                std::shared_ptr<const solution::SolutionHost> host,
                                std::optional<QString> sessionId, QWidget* parent = nullptr);
};

// One member's results of a solution across timepoints, with a fresh host; reachable only by
// its route. A change of context gives the screen a new query.
class ResearchSolutionLongitudinalPage : public QWidget {
    Q_OBJECT
public:
    ResearchSolutionLongitudinalPage(const ResearchSolutionServices& services,
                                     std::optional<QString> solutionId, QWidget* parent = nullptr);
};

// "方案编排", always empty: the composer over its own repository on the shared client, with an
// empty tool catalog and the default palette.
class ResearchSolutionComposerPage : public QWidget {
    Q_OBJECT
public:
    explicit ResearchSolutionComposerPage(const ResearchSolutionServices& services,
                                          QWidget* parent = nullptr);
};

}  // namespace client
