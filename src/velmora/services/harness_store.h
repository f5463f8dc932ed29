#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

#include "models/harness/harness_manifest_items.h"

namespace framework {
class PreferenceStore;
}

namespace velmora {

class HarnessSyncService;

// Runs the harness manifest sync for the context of the current product line, tenant and a
// language, and remembers per context the manifest version last received and the agent policies
// of the latest manifest, in the preferences under "harness_manifest_v1|<product>|<tenant>|
// velmora|<language>" and that key + "|agent_policies". changed() is emitted when a sync starts
// and when it ends. sync() never fails: its errors, and those of the preferences, are logged.
// UI thread only.
class HarnessStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isSyncing READ isSyncing NOTIFY changed)
public:
    HarnessStore(std::shared_ptr<HarnessSyncService> syncService,
                 std::shared_ptr<framework::PreferenceStore> preferences,
                 QObject* parent = nullptr);

    bool isSyncing() const { return _syncing; }
    // The policies of the last context synced or restored, by agent id.
    const QMap<QString, models::HarnessAgentPolicy>& agentPolicies() const {
        return _agentPolicies;
    }
    std::optional<QString> manifestVersion(int languageType) const;

    // A call while a sync runs returns at once.
    QCoro::Task<> sync(int languageType);

Q_SIGNALS:
    void changed();

private:
    QString contextKey(int languageType) const;
    static QString agentPoliciesCacheKey(const QString& contextKey);
    static QString currentMerchant();
    void ensureContextLoaded(const QString& contextKey);
    void restoreAgentPolicies(const QString& text);
    QCoro::Task<> persistContextVersion(QString contextKey, QString version);
    QCoro::Task<> persistAgentPolicies(QString contextKey,
                                       QList<models::HarnessAgentPolicy> policies);

    std::shared_ptr<HarnessSyncService> _syncService;
    std::shared_ptr<framework::PreferenceStore> _preferences;
    QHash<QString, QString> _manifestVersions;
    QSet<QString> _loadedContexts;
    bool _syncing = false;
    QMap<QString, models::HarnessAgentPolicy> _agentPolicies;
};

}  // namespace velmora
