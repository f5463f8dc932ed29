#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

#include "models/harness/harness_sync_summary.h"

namespace velmora {

// The harness manifest sync of the package layer: asks the server for the manifest of one
// language, installs what changed and reports the manifest version and the agent policies it
// delivered. Failures reach the caller. UI thread only.
class HarnessSyncService {
public:
    virtual ~HarnessSyncService() = default;

    // `knownVersion` is the manifest version the client holds (none when it holds none).
    virtual QCoro::Task<models::HarnessSyncSummary> syncManifest(
        std::optional<QString> knownVersion, bool forceFullSync, int languageType) = 0;
};

}  // namespace velmora
