#include "velmora/core/scenario/scenario_package_resolver.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

#include "velmora/core/agent/agent_loader.h"
#include "velmora/core/scenario/scenario_logging.h"
#include "velmora/core/utils/file_walk.h"
#include "velmora/core/vfs/utf8_file_reader.h"
#include "velmora/core/worker_thread.h"

namespace velmora {

namespace {

struct PackageSkills {
    QList<SkillInfo> skills;
    QList<QString> warnings;
    std::optional<QString> scanFailure;  // the listing itself failed
};

// The "SKILL.md" files below a package's skills folder, a later file of a name replacing the
// earlier one. Runs on a worker.
struct PackageSkillScan {
    QString directory;

    PackageSkills operator()() const {
        PackageSkills out;
        QHash<QString, qsizetype> byName;
        const auto add = [&](const SkillInfo& skill, const QString& path) {
            const auto found = byName.constFind(skill.name);
            if (found == byName.constEnd()) {
                byName.insert(skill.name, out.skills.size());
                out.skills.append(skill);
                return;
            }
            out.warnings.append(QStringLiteral("Duplicate scenario-local skill \"") + skill.name +
                                QStringLiteral("\" at ") + path +
                                QStringLiteral("; using the later file"));
            out.skills[*found] = skill;
        };
        QStringList files;
        try {
            files = filesBelow(directory);
        } catch (const std::exception& e) {
            out.scanFailure = QStringLiteral("Failed to scan scenario-local skills: ") +
                              QString::fromUtf8(e.what());
            return out;
        }
        for (const QString& path : files) {
            if (QFileInfo(path).fileName() != QLatin1String("SKILL.md")) continue;
            try {
                const QString text = requireUtf8File(path);
                if (!SkillInfo::isValidSkillFile(text)) {
                    out.warnings.append(QStringLiteral("Invalid scenario-local skill file: ") +
                                        path);
                    continue;
                }
                add(SkillInfo::fromMarkdown(path, text), path);
            } catch (const std::exception& e) {
                out.warnings.append(QStringLiteral("Failed to load scenario-local skill ") + path +
                                    QStringLiteral(": ") + QString::fromUtf8(e.what()));
            }
        }
        return out;
    }
};

}  // namespace

QList<QString> ScenarioPackage::localAgentIds() const {
    QList<QString> ids;
    for (const VelmicAgent& agent : agents) ids.append(agent.id);
    return ids;
}

QList<QString> ScenarioPackage::localSkillIds() const {
    QList<QString> names;
    for (const SkillInfo& skill : skills) names.append(skill.name);
    return names;
}

ScenarioPackageResolver::ScenarioPackageResolver()
    : ScenarioPackageResolver(&AgentLoader::loadFromDirectory) {}

ScenarioPackageResolver::ScenarioPackageResolver(AgentLoading loadAgents)
    : _loadAgents(std::move(loadAgents)) {}

QCoro::Task<ScenarioPackage> ScenarioPackageResolver::load(VelmicScenario scenario) const {
    ScenarioPackage package;
    const QString directory =
        scenario.location.trimmed().isEmpty() ? QString() : scenario.directory();
    if (directory.trimmed().isEmpty() || directory.contains(QLatin1String("://")) ||
        !QFileInfo(directory).isDir()) {
        co_return package;
    }
    const QString agentsFolder = QDir(directory).filePath(QStringLiteral("agents"));
    if (QFileInfo(agentsFolder).isDir()) {
        std::optional<QString> failure;
        try {
            auto loading = _loadAgents(agentsFolder);
            package.agents = co_await std::move(loading);
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        if (failure) {
            package.agents.clear();
            const QString warning =
                QStringLiteral("Failed to load scenario-local agents: ") + *failure;
            qCWarning(lcVelmoraScenario).noquote() << warning;
            package.warnings.append(warning);
        }
        std::stable_sort(package.agents.begin(), package.agents.end(),
                         [](const VelmicAgent& a, const VelmicAgent& b) { return a.id < b.id; });
    }
    const QString skillsFolder = QDir(directory).filePath(QStringLiteral("skills"));
    if (QFileInfo(skillsFolder).isDir()) {
        PackageSkillScan scan{skillsFolder};
        PackageSkills found = co_await runOnWorker(std::move(scan));
        if (found.scanFailure) {
            qCWarning(lcVelmoraScenario).noquote() << *found.scanFailure;
            found.warnings.append(*found.scanFailure);
        }
        std::stable_sort(found.skills.begin(), found.skills.end(),
                         [](const SkillInfo& a, const SkillInfo& b) { return a.name < b.name; });
        package.skills = std::move(found.skills);
        package.warnings.append(found.warnings);
    }
    co_return package;
}

}  // namespace velmora
