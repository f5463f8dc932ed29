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
#include "quintarel/stores/hub_active_murn.h"
#include "velmora/core/package/package_install_pipeline.h"

class QTimer;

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
class MurnPluginHubStore : public QObject, public std::enable_shared_from_this<MurnPluginHubStore> {
    Q_OBJECT
    Q_PROPERTY(QList<quintarel::HubPluginItem> plugins READ plugins NOTIFY pluginsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY hasMoreChanged)
    Q_PROPERTY(qint64 currentPage READ currentPage NOTIFY currentPageChanged)
    Q_PROPERTY(std::optional<QString> pluginError READ pluginError NOTIFY pluginErrorChanged)
    Q_PROPERTY(QString keyword READ keyword NOTIFY keywordChanged)
    Q_PROPERTY(std::optional<framework::HarnessPackageGroup::Entry> selectedGroup READ selectedGroup
                   NOTIFY selectedGroupChanged)
    Q_PROPERTY(std::optional<QString> activeMurnId READ activeMurnId NOTIFY activeMurnIdChanged)
    Q_PROPERTY(std::optional<QString> activeMurnDirName READ activeMurnDirName NOTIFY
                   activeMurnDirNameChanged)
    Q_PROPERTY(
        QSet<QString> installedPluginIds READ installedPluginIds NOTIFY installedPluginIdsChanged)

public:
    using ResourcesChanged = HubResourcesChanged;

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
    qint64 currentPage() const { return _currentPage; }
    const std::optional<QString>& pluginError() const { return _pluginError; }
    const QString& keyword() const { return _keyword; }
    std::optional<framework::HarnessPackageGroup::Entry> selectedGroup() const {
        return _selectedGroup;
    }
    const std::optional<QString>& activeMurnId() const { return _activeMurnId; }
    const std::optional<QString>& activeMurnDirName() const { return _activeMurnDirName; }
    const QSet<QString>& installedPluginIds() const { return _installedPluginIds; }

    // The first successful call binds the store to the active Murn and loads page 1; without
    // any Murn the next call retries.
    QCoro::Task<> initialize();
    // Page 1 again (refresh) or the next page. A refresh asked while a load runs runs after it.
    QCoro::Task<> loadPlugins(bool refresh);
    QCoro::Task<> loadMore();
    // Reloads page 1 after 300 ms without another keyword.
    void setKeyword(const QString& keyword);
    void setGroup(std::optional<framework::HarnessPackageGroup::Entry> group);
    QCoro::Task<> installPlugin(QString pluginId);
    QCoro::Task<> uninstallPlugin(QString pluginId);
    QCoro::Task<> onMurnSwitch();
    void dispose();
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
    void currentPageChanged();
    void pluginErrorChanged();
    void keywordChanged();
    void selectedGroupChanged();
    void activeMurnIdChanged();
    void activeMurnDirNameChanged();
    void installedPluginIdsChanged();

private:
    QCoro::Task<std::optional<models::MurnProfile>> _ensureActiveMurn();
    QCoro::Task<> _refreshInstalledIds();
    QCoro::Task<> _notifyMurnResourcesChanged(QString dirName);
    // Writes the plug-in's agent files and ".plugin.json"; throws without agents.
    QCoro::Task<> _injectAgents(QString murnId, QString dirName, HubPluginItem item);
    void _setItemState(const QString& pluginId, InstallState state);
    void _startRefresh();

    void setIsLoading(bool value);
    void setHasMore(bool value);
    void setCurrentPage(qint64 value);
    void setPluginError(std::optional<QString> value);
    void setActiveMurn(const models::MurnProfile& profile);
    void setInstalledPluginIds(QSet<QString> ids);
    void addInstalledId(const QString& pluginId);
    void removeInstalledId(const QString& pluginId);

    std::shared_ptr<MurnStore> _murnStore;
    std::shared_ptr<MurnDirectoryService> _directory;
    ResourcesChanged _resourcesChanged;
    std::shared_ptr<PluginHubApi> _hub;
    velmora::PackageInstallPipeline::Options _installerOptions;

    QList<HubPluginItem> _plugins;
    bool _isLoading = false;
    bool _hasMore = true;
    qint64 _currentPage = 1;
    std::optional<QString> _pluginError;
    QString _keyword;
    std::optional<framework::HarnessPackageGroup::Entry> _selectedGroup;
    std::optional<QString> _activeMurnId;
    std::optional<QString> _activeMurnDirName;
    QSet<QString> _installedPluginIds;

    QTimer* _keywordTimer;
    bool _initialized = false;
    bool _refreshPending = false;
};

}  // namespace quintarel
