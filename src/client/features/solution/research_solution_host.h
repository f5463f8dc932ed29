#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "solution/host/solution_host.h"

namespace framework {
class DioClient;
}

namespace client {

class ProjectStore;

// What every solution page of the application is built over: the research project store for
// the current scope and the shared HTTP client for the solution endpoints.
struct ResearchSolutionServices {
    std::shared_ptr<ProjectStore> projects;
    std::shared_ptr<framework::DioClient> client;
};

// The current project and group as the project store holds them, read at every call.
class ResearchSolutionHost final : public solution::SolutionContextProvider {
    Q_OBJECT
public:
    explicit ResearchSolutionHost(std::shared_ptr<ProjectStore> projects,
                                  QObject* parent = nullptr);

    std::optional<solution::SolutionProjectContext> currentProject() const override;
    // None as well when the selected group belongs to another project than the selected one,
    // so no page pairs one project with another project's group.
    std::optional<solution::SolutionGroupContext> currentGroup() const override;

    // The trimmed name, or the id in decimal when that is empty.
    static QString nonEmptyName(const QString& name, qint64 id);

private:
    std::shared_ptr<ProjectStore> _projects;
};

// The desktop's fixed presentation of rights; the server decides what a call may do.
class ResearchSolutionPermissionChecker final : public solution::SolutionPermissionChecker {
public:
    static const std::shared_ptr<const ResearchSolutionPermissionChecker>& instance();
    bool can(solution::SolutionCapability capability) const override;
};

// Opens the solution pages on the navigator that encloses the page the host was built for,
// each with that same host.
class ResearchSolutionNavigation final : public solution::SolutionNavigation {
public:
    ResearchSolutionNavigation(QWidget* page, ResearchSolutionServices services);

    // Set once by the factory; the host owns this navigation, so the link back is weak.
    void bindHost(std::weak_ptr<const solution::SolutionHost> host) { _host = std::move(host); }

    void openSolutionDetail(const QString& solutionId) override;
    void openBinding(const QString& solutionId, const std::optional<QString>& version) override;
    void openSnapshot(const QString& snapshotId) override;
    void openExecutionQuality(const QString& sessionId) override;
    void openExecutionReports(const QString& sessionId) override;
    // Pops the top page when the navigator holds more than one; nothing on the root page.
    void closeFeature() override;

private:
    // Pushes `page` onto the enclosing navigator; deletes it when there is none.
    void push(QWidget* page, const QString& what);

    QPointer<QWidget> _page;
    ResearchSolutionServices _services;
    std::weak_ptr<const solution::SolutionHost> _host;
};

// A new host for the page at `page`: the repository over the shared client, the store's scope,
// the fixed rights, navigation from that page, and the application's current theme.
std::shared_ptr<const solution::SolutionHost> createResearchSolutionHost(
    QWidget* page, const ResearchSolutionServices& services);

}  // namespace client
