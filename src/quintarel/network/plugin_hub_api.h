#pragma once

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

#include "quintarel/models/hub_plugin.h"

namespace framework {
class DioClient;
class PreferenceStore;
}  // namespace framework

namespace quintarel {

// The client of the server's plug-in hub, and the per-Murn preference entries of installed hub
// plug-ins (none without preferences). queryPlugins logs and rethrows; everything else logs and
// gives an empty result.
// The plug-in id travels as one percent-encoded path segment. UI thread.
class PluginHubApi {
public:
    PluginHubApi(std::shared_ptr<framework::DioClient> dioClient,
                 std::shared_ptr<framework::PreferenceStore> preferences);

    // A keyword keeps the items of this one server page whose id, display name or group id
    // holds it (any letter case); the page's total becomes the number kept.
    QCoro::Task<HubPluginPage> queryPlugins(qint64 pageNo, std::optional<QString> groupId,
                                            std::optional<QString> keyword);
    QCoro::Task<QList<PluginAgent>> getPluginAgents(QString pluginId);
    QCoro::Task<QSet<QString>> loadInstalledIds(QString murnId);
    // Writes the ids in the set's iteration order.
    QCoro::Task<> saveInstalledIds(QString murnId, QSet<QString> ids);
    QCoro::Task<QList<QString>> loadPluginAgentNames(QString murnId, QString pluginId);
    QCoro::Task<> clearPluginAgentNames(QString murnId, QString pluginId);

    static constexpr qint64 kPageSize = 20;

private:
    std::shared_ptr<framework::DioClient> _dioClient;
    std::shared_ptr<framework::PreferenceStore> _preferences;
};

}  // namespace quintarel
