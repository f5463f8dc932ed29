#include "velmora/services/interrupted_installs.h"

#include "velmora/core/package/package_install_pipeline.h"
#include "velmora/core/package/package_temp_folder.h"
#include "velmora/core/plugin/plugin_installer.h"
#include "velmora/core/scenario/scenario_installer.h"
#include "velmora/core/skills/skill_installer.h"
#include "velmora/services/harness_package_directories.h"

namespace velmora {

void repairInterruptedInstalls(const QString& systemDir) {
    PackageTempFolder::removeAbandoned();
    const auto files = PackageFileOperations::real();
    for (const QString& folder :
         HarnessPackageDirectories::existing(systemDir, QStringLiteral("plugins")))
        PackageInstallPipeline::repairInterrupted(PluginPackageReader::kind(), folder, *files);
    for (const QString& folder :
         HarnessPackageDirectories::existing(systemDir, QStringLiteral("skills")))
        PackageInstallPipeline::repairInterrupted(SkillPackageReader::kind(), folder, *files);
    for (const QString& folder :
         HarnessPackageDirectories::existing(systemDir, QStringLiteral("scenarios")))
        ScenarioInstaller(folder).repairStaleFolders();
}

}  // namespace velmora
