#pragma once

#include <QString>

#include "velmora/core/package/package_installer.h"
#include "velmora/core/skills/skill_info.h"

namespace velmora {

// Reads skill packages (a folder with "SKILL.md"), installed into the default skill directory
// when no other is given; SKILL.md must pass SkillInfo::isValidSkillFile ("Invalid SKILL.md
// format") and the skill is installed under its name.
struct SkillPackageReader {
    using Package = SkillInfo;

    static PackageInstallerKind kind();
    static QString resultName() { return QStringLiteral("SkillInstallationResult"); }
    static QString defaultDirectory();
    static QString validate(const QString& directory, const QString& entryFile);
    static SkillInfo load(const QString& staging);
};

using SkillInstallationResult = PackageInstallationResult<SkillPackageReader>;
using SkillInstaller = PackageInstaller<SkillPackageReader>;

}  // namespace velmora
