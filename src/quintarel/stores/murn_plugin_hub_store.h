#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "framework/constants/harness_package_group.h"
#include "models/murn/murn_profile.h"
#include "quintarel/models/hub_plugin.h"
#include "quintarel/stores/murn_hub_store.h"
#include "velmora/core/package/package_install_pipeline.h"

namespace quintarel {

class MurnDirectoryService;
class MurnStore;
class PluginHubApi;

// The toolbox side of the hub: the hub pages loaded so far with their filters, which plug-ins
// the active Murn has installed (plug-in folders with a "plugin.json" and the Murn's preference
// entry together), and install and uninstall with per-item progress. An archive plug-in goes
// through MurnPluginInstaller; one without an archive gets its agent files and ".plugin.json".
// Failures never reach the screens: a failed load sets pluginError, a failed install or
// uninstall marks its item. The list signals by row (appended, one changed, reset).
//
// Owned by a std::shared_ptr: a running action keeps the store alive. UI thread.
class MurnPluginHubStore : public MurnHubStore {
    Q_OBJECT
    Q_PROPERTY(QList<quintarel::HubPluginItem> plugins READ plugins NOTIFY pluginsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY hasMoreChanged)
    Q_PROPERTY(std::optional<QString> pluginError READ pluginError NOTIFY pluginErrorChanged)
    Q_PROPERTY(std::optional<framework::HarnessPackageGroup::Entry> selectedGroup READ selectedGroup
                   NOTIFY selectedGroupChanged)
    Q_PROPERTY(
        QSet<QString> installedPluginIds READ installedPluginIds NOTIFY installedPluginIdsChanged)

public:
    // `installerOptions` configure every MurnPluginInstaller the store makes.
    MurnPluginHubStore(std::shared_ptr<MurnStore> murnStore,
                       std::shared_ptr<MurnDirectoryService> directory,
                       ResourcesChanged resourcesChanged, std::shared_ptr<PluginHubApi> hub,
                       velmora::PackageInstallPipeline::Options installerOptions = {},
                       QObject* parent = nullptr);
    ~MurnPluginHubStore() override;

    const QList<HubPluginItem>& plugins() const { return _plugins; }
    bool isLoading() const { return _isLoading; }
    bool hasMore() const { return _hasMore; }
    const std::optional<QString>& pluginError() const { return _pluginError; }
    std::optional<framework::HarnessPackageGroup::Entry> selectedGroup() const {
        return _selectedGroup;
    }
    const QSet<QString>& installedPluginIds() const { return _installedPluginIds; }

    // Page 1 again (refresh) or the next page. A refresh asked while a load runs runs after it.
    QCoro::Task<> loadPlugins(bool refresh);
    QCoro::Task<> loadMore();
    void setGroup(std::optional<framework::HarnessPackageGroup::Entry> group);
    QCoro::Task<> installPlugin(QString pluginId);
    QCoro::Task<> uninstallPlugin(QString pluginId);
    // The values in their declared order, one "name: value" per line; the list names its
    // items' plug-in ids.
    QString toString() const;

Q_SIGNALS:
    void pluginsChanged();
    void pluginsReset();
    void pluginsAppended(int first, int count);
    void pluginChanged(int row);
    void isLoadingChanged();
    void hasMoreChanged();
    void pluginErrorChanged();
    void selectedGroupChanged();
    void installedPluginIdsChanged();

private:
    QCoro::Task<> _refreshInstalledIds() override;
    // Page 1.
    QCoro::Task<> _loadLists() override;
    // The listed plug-ins marked by the install marks.
    QCoro::Task<> _markLists() override;
    void _startRefresh() override;
    // Writes the plug-in's agent files and ".plugin.json"; throws without agents.
    QCoro::Task<> _injectAgents(QString murnId, QString dirName, HubPluginItem item);
    void _setItemState(const QString& pluginId, InstallState state);

    void setIsLoading(bool value);
    void setHasMore(bool value);
    void setPluginError(std::optional<QString> value);
    void setInstalledPluginIds(QSet<QString> ids);
    void addInstalledId(const QString& pluginId);
    void removeInstalledId(const QString& pluginId);

    std::shared_ptr<MurnDirectoryService> _directory;
    std::shared_ptr<PluginHubApi> _hub;
    velmora::PackageInstallPipeline::Options _installerOptions;

    QList<HubPluginItem> _plugins;
    bool _isLoading = false;
    bool _hasMore = true;
    std::optional<QString> _pluginError;
    std::optional<framework::HarnessPackageGroup::Entry> _selectedGroup;
    QSet<QString> _installedPluginIds;
};

}  // namespace quintarel
