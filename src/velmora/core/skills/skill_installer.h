#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

#include "velmora/core/package/package_install_pipeline.h"
#include "velmora/core/skills/skill_info.h"

namespace velmora {

struct SkillInstallationResult {
    bool success = false;
    std::optional<SkillInfo> skill;      // the staged copy's skill, on success
    std::optional<QString> error;        // "Installation failed: <error text>"
    std::optional<QString> installPath;  // the target; after a failed zip install the extraction
    std::optional<QString> verificationFailure;  // the staged check's failure name

    static SkillInstallationResult succeeded(QString installPath, SkillInfo skill);
    static SkillInstallationResult failure(QString error,
                                           std::optional<QString> installPath = std::nullopt);
    // "SkillInstallationResult(success: true, skill: <name>)" or
    // "SkillInstallationResult(success: false, error: <error>)".
    QString toString() const;
};

// Installs skill packages (a folder with "SKILL.md") into the installation directory (the
// default skill directory when none is given) through the package pipeline; SKILL.md must pass
// SkillInfo::isValidSkillFile ("Invalid SKILL.md format") and the skill is installed under its
// name. Never throws: failures are results. UI thread.
class SkillInstaller {
public:
    explicit SkillInstaller(std::optional<QString> installationDirectory = std::nullopt,
                            PackageInstallPipeline::Options options = {});

    QCoro::Task<SkillInstallationResult> installFromUrl(QString url, PackageInstallChecks checks);
    QCoro::Task<SkillInstallationResult> installFromZip(QString zipPath,
                                                        PackageInstallChecks checks = {});

    const QString& installationDirectory() const { return _pipeline.installationDirectory(); }

private:
    static SkillInstallationResult resultOf(const PackageInstallOutcome& outcome,
                                            const std::optional<SkillInfo>& staged);
    static PackageInstallerHooks hooks(std::shared_ptr<std::optional<SkillInfo>> staged);

    PackageInstallPipeline _pipeline;
};

}  // namespace velmora
