#pragma once

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QString>
#include <memory>
#include <utility>

#include "velmora/services/harness_sync_service.h"

namespace velmora {

// One language's outcome: the summary's result, or "FAILED" when the server sent no manifest.
struct HarnessLangSyncResult {
    QString result;

    bool operator==(const HarnessLangSyncResult&) const = default;
};

// Asks the server once for the manifests of several languages and runs a supplied-manifest sync
// (no report, no namespace reload) for each, one after the other, with a sync service of its own
// that has no resource registry. The query's error, and an error of one language's sync, fail
// the whole call. UI thread.
class HarnessMultiLangSyncService {
public:
    HarnessMultiLangSyncService(std::shared_ptr<models::HarnessApi> api,
                                std::shared_ptr<framework::SharedPreferenceHelper> prefs,
                                HarnessSyncOptions options = {});

    // Results in the order of the distinct requested languages.
    QCoro::Task<QList<std::pair<int, HarnessLangSyncResult>>> syncManifests(
        QList<int> languageTypes);

    HarnessSyncService& syncService() { return *_sync; }

private:
    std::shared_ptr<models::HarnessApi> _api;
    std::unique_ptr<HarnessSyncService> _sync;
};

}  // namespace velmora
