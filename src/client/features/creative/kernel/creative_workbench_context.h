#pragma once

#include <QCoroTask>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

#include "agent_benches/creative/cloud/creative_bench_cloud_services.h"

namespace framework {
class PreferenceStore;
}
namespace models {
class GenerateApi;
}

namespace client {

struct CreativeWorkbenchLaunch;

// The cloud side of the workbench over the tools-JSON client.
struct ResearchCreativeCloudServices {
    std::shared_ptr<agent_benches::CreativeBenchCloudDraftService> draftService;
    std::shared_ptr<agent_benches::CreativeBenchResourceService> resources;
    std::shared_ptr<agent_benches::CreativeBenchPublicationStatusService> publicationStatus;

    static ResearchCreativeCloudServices over(std::shared_ptr<models::GenerateApi> api);
};

// Whose form it is: the author, the scope "<profile type>:<profile id>:<workspace id>" and the
// installed scenario's version.
struct CreativeWorkbenchContext {
    qint64 profileId = 0;
    QString scope;
    QString scenarioVersion;

    static CreativeWorkbenchContext fromLaunch(const CreativeWorkbenchLaunch& launch);
};

// "creative_bench.local.v1.<profile id>.<URL-safe Base64 of the scope>.<scenario version>".
struct CreativeLocalDraftKey {
    qint64 profileId = 0;
    QString scope;
    QString scenarioVersion;

    QString value() const;
};

// The local copy of the form: its canonical JSON under the key as it is, without the
// environment prefix. Keeps no state; the preferences must outlive it.
class SharedPreferencesCreativeLocalDraftStore {
public:
    explicit SharedPreferencesCreativeLocalDraftStore(
        std::shared_ptr<framework::PreferenceStore> preferences);

    QCoro::Task<std::optional<QString>> read(QString key) const;
    // Throws framework::IoError when the preferences refuse the write.
    QCoro::Task<> write(QString key, QString text) const;

private:
    std::shared_ptr<framework::PreferenceStore> _preferences;
};

}  // namespace client
