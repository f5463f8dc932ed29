#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "solution/host/solution_host.h"

namespace framework {
class DioClient;
}

namespace solution_testing {

// The rights a test grants; every one unless it takes some away.
class GrantedRights final : public solution::SolutionPermissionChecker {
public:
    bool can(solution::SolutionCapability capability) const override {
        return !refused.contains(int(capability));
    }
    QSet<int> refused;
};

// Writes down every page the screens ask to open, as "operation:argument[:argument]".
class RecordedNavigation final : public solution::SolutionNavigation {
public:
    void openSolutionDetail(const QString& id) override { opened << "detail:" + id; }
    void openBinding(const QString& id, const std::optional<QString>& version) override {
        opened << "binding:" + id + ":" + version.value_or(QStringLiteral("<none>"));
    }
    void openSnapshot(const QString& id) override { opened << "snapshot:" + id; }
    void openExecutionQuality(const QString& id) override { opened << "quality:" + id; }
    void openExecutionReports(const QString& id) override { opened << "reports:" + id; }
    void closeFeature() override { opened << QStringLiteral("close"); }
    QStringList opened;
};

class FixedContext final : public solution::SolutionContextProvider {
public:
    std::optional<solution::SolutionProjectContext> currentProject() const override {
        return project;
    }
    std::optional<solution::SolutionGroupContext> currentGroup() const override { return group; }
    std::optional<solution::SolutionProjectContext> project;
    std::optional<solution::SolutionGroupContext> group;
};

// A host over the real repository and transport on the given client, with rights, context and
// navigation the test controls.
struct TestHost {
    explicit TestHost(std::shared_ptr<framework::DioClient> client);

    std::shared_ptr<GrantedRights> rights = std::make_shared<GrantedRights>();
    std::shared_ptr<RecordedNavigation> navigation = std::make_shared<RecordedNavigation>();
    std::shared_ptr<FixedContext> context = std::make_shared<FixedContext>();
    std::shared_ptr<const solution::SolutionHost> host;
};

}  // namespace solution_testing
