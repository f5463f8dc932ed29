#include "velmora/core/skills/skill_installer.h"

#include <QFile>

#include "velmora/core/package/package_installer_exception.h"
#include "velmora/core/path/unified_path_service.h"

namespace velmora {

namespace {

const QString kSkillException = QStringLiteral("SkillInstallerException");

QString skillTextOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw PackageInstallerException(kSkillException, QStringLiteral("Cannot read ") + path,
                                        path);
    }
    return QString::fromUtf8(file.readAll());
}

}  // namespace

PackageInstallerKind SkillPackageReader::kind() {
    return {QStringLiteral("SkillInstaller"), kSkillException, QStringLiteral("skill"),
            QStringLiteral("Skill"), QStringLiteral("SKILL.md")};
}

QString SkillPackageReader::defaultDirectory() {
    return UnifiedPathService::instance().getSkillDirectory();
}

QString SkillPackageReader::validate(const QString&, const QString& entryFile) {
    const QString text = skillTextOf(entryFile);
    if (!SkillInfo::isValidSkillFile(text)) {
        throw PackageInstallerException(kSkillException, QStringLiteral("Invalid SKILL.md format"),
                                        entryFile);
    }
    return SkillInfo::fromMarkdown(entryFile, text).name;
}

SkillInfo SkillPackageReader::load(const QString& staging) {
    const QString file = staging + QStringLiteral("/SKILL.md");
    return SkillInfo::fromMarkdown(file, skillTextOf(file));
}

}  // namespace velmora
