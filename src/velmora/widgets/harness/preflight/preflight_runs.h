#pragma once

#include <QList>
#include <QString>

#include "models/harness/harness_manifest_simulation.h"
#include "models/harness/harness_package_records.h"
#include "models/harness/harness_release_records.h"
#include "velmora/widgets/harness/preflight/preflight_models.h"

// The two server runs of the preflight turned into its records, and the baselines a delta run
// may compare with. Pure.
namespace velmora {

// The server's simulation of the published manifest, per platform of `platforms` (a platform
// the reply lacks is empty). A package the registry lists under the same id and version takes
// its capabilities, platforms and skip reason from the registry record; the others keep the
// reply's. With no skip reason a package installs; with one, the reply's action word decides.
PreflightResult mapAccuratePreflight(const models::HarnessManifestPreviewResponse& reply,
                                     const QList<QString>& platforms,
                                     const QList<models::HarnessPluginPackage>& plugins,
                                     const QList<models::HarnessSkillPackage>& skills);

// The server's difference to a baseline, per platform of `platforms`. Everything is the reply's;
// the registry record of the same id and version is only linked, so a row can be fixed.
PreflightResult mapDeltaPreflight(const models::HarnessManifestDeltaResponse& reply,
                                  const QList<QString>& platforms,
                                  const QList<models::HarnessPluginPackage>& plugins,
                                  const QList<models::HarnessSkillPackage>& skills);

// The releases that can serve as baselines: those with a manifest version, the first of each
// version, in reply order.
QList<models::HarnessManifestRelease> preflightBaselines(
    const QList<models::HarnessManifestRelease>& releases);

}  // namespace velmora
