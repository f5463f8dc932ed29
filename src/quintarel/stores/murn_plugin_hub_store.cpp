#include "quintarel/stores/murn_plugin_hub_store.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <exception>
#include <utility>

#include "framework/core/errors.h"
#include "framework/platform/fire_and_forget.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/core/murn/murn_path_component.h"
#include "quintarel/core/murn/murn_plugin_installer.h"
#include "quintarel/network/plugin_hub_api.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/stores/hub_store_text.h"

namespace quintarel {

namespace {

QString pluginFailure(const std::exception_ptr& error) { return framework::errorText(error); }

}  // namespace

MurnPluginHubStore::MurnPluginHubStore(std::shared_ptr<MurnStore> murnStore,
                                       std::shared_ptr<MurnDirectoryService> directory,
                                       ResourcesChanged resourcesChanged,
                                       std::shared_ptr<PluginHubApi> hub,
                                       velmora::PackageInstallPipeline::Options installerOptions,
                                       QObject* parent)
    : MurnHubStore(QStringLiteral("MurnPluginHubStore"), std::move(murnStore),
                   std::move(resourcesChanged), parent),
      _directory(std::move(directory)),
      _hub(std::move(hub)),
      _installerOptions(std::move(installerOptions)) {
    connect(this, &MurnPluginHubStore::pluginsReset, this, &MurnPluginHubStore::pluginsChanged);
    connect(this, &MurnPluginHubStore::pluginsAppended, this, &MurnPluginHubStore::pluginsChanged);
    connect(this, &MurnPluginHubStore::pluginChanged, this, &MurnPluginHubStore::pluginsChanged);
}

MurnPluginHubStore::~MurnPluginHubStore() = default;

QCoro::Task<> MurnPluginHubStore::_loadLists() {
    QCoro::Task<> load = loadPlugins(true);
    co_await std::move(load);
}

QCoro::Task<> MurnPluginHubStore::_refreshInstalledIds() {
    if (!activeMurnId() || !activeMurnDirName()) co_return;
    const QString murnId = *activeMurnId();
    try {
        // Archive plug-ins are found on disk, agent plug-ins only in the preference entry.
        QCoro::Task<QStringList> listing = _directory->listInstalledPlugins(*activeMurnDirName());
        const QStringList onDisk = co_await std::move(listing);
        QCoro::Task<QSet<QString>> stored = _hub->loadInstalledIds(murnId);
        QSet<QString> ids = co_await std::move(stored);
        ids.unite(QSet<QString>(onDisk.cbegin(), onDisk.cend()));
        qCDebug(lcQuintarel).noquote()
            << QStringLiteral("MurnPluginHubStore: %1 installed plugins for murn %2 (%3 on disk)")
                   .arg(ids.size())
                   .arg(murnId)
                   .arg(onDisk.size());
        setInstalledPluginIds(std::move(ids));
    } catch (...) {
        qCWarning(lcQuintarel).noquote() << "MurnPluginHubStore: _refreshInstalledIds failed: " +
                                                pluginFailure(std::current_exception());
    }
}

QCoro::Task<> MurnPluginHubStore::loadPlugins(bool refresh) {
    const auto self = shared_from_this();
    if (_isLoading) {
        // Only the last refresh asked meanwhile runs, once this load ends.
        if (refresh) deferRefresh();
        co_return;
    }
    if (refresh) {
        setCurrentPage(1);
        setHasMore(true);
        setPluginError(std::nullopt);
    }
    if (!_hasMore && !refresh) co_return;
    setIsLoading(true);
    try {
        std::optional<QString> group;
        if (_selectedGroup) group = framework::HarnessPackageGroup::id(*_selectedGroup);
        QCoro::Task<HubPluginPage> query = _hub->queryPlugins(
            currentPage(), group, keyword().isEmpty() ? std::nullopt : std::optional(keyword()));
        const HubPluginPage page = co_await std::move(query);
        QList<HubPluginItem> items;
        items.reserve(page.items.size());
        for (const HubPluginItem& item : page.items) {
            items.append(_installedPluginIds.contains(item.pluginId)
                             ? item.copyWithState(InstallState::installed)
                             : item);
        }
        if (refresh) {
            _plugins = std::move(items);
            Q_EMIT pluginsReset();
        } else if (!items.isEmpty()) {
            const int first = static_cast<int>(_plugins.size());
            _plugins.append(items);
            Q_EMIT pluginsAppended(first, static_cast<int>(items.size()));
        }
        setCurrentPage(currentPage() + 1);
        setHasMore(page.hasMore());
    } catch (...) {
        qCWarning(lcQuintarel).noquote()
            << "MurnPluginHubStore: loadPlugins failed: " + pluginFailure(std::current_exception());
        setPluginError(loadFailedText());
    }
    setIsLoading(false);
    if (takeDeferredRefresh()) {
        QCoro::Task<> again = loadPlugins(true);
        co_await std::move(again);
    }
}

QCoro::Task<> MurnPluginHubStore::loadMore() {
    QCoro::Task<> next = loadPlugins(false);
    co_await std::move(next);
}

void MurnPluginHubStore::_startRefresh() {
    framework::fireAndForget(loadPlugins(true), QStringLiteral("MurnPluginHubStore.loadPlugins"));
}

void MurnPluginHubStore::setGroup(std::optional<framework::HarnessPackageGroup::Entry> group) {
    if (_selectedGroup != group) {
        _selectedGroup = group;
        Q_EMIT selectedGroupChanged();
    }
    _startRefresh();
}

QCoro::Task<> MurnPluginHubStore::_injectAgents(QString murnId, QString dirName,
                                                HubPluginItem item) {
    qCWarning(lcQuintarel).noquote() << "MurnPluginHubStore: no artifactUrl for " + item.pluginId +
                                            ", falling back to agent injection";
    QCoro::Task<QList<PluginAgent>> fetch = _hub->getPluginAgents(item.pluginId);
    const QList<PluginAgent> agents = co_await std::move(fetch);
    // A failed fetch gives no agents too: nothing is written then.
    if (agents.isEmpty())
        throw framework::StateError(QStringLiteral("No agents for plugin ") + item.pluginId);
    // Every name is checked before the first file is written.
    for (const PluginAgent& agent : agents) requireSafePathComponent(agent.name, "agentName");
    framework::Json names = framework::Json::array();
    for (const PluginAgent& agent : agents) {
        QCoro::Task<> write =
            _directory->writePluginAgentFile(dirName, item.pluginId, agent.name, agent.content);
        co_await std::move(write);
        names.push_back(agent.name);
    }
    framework::Json metadata = framework::Json::object();
    metadata["pluginId"] = item.pluginId;
    metadata["version"] = item.version;
    metadata["installedAt"] =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    metadata["agentNames"] = std::move(names);
    QCoro::Task<> meta = _directory->writePluginMetadata(dirName, item.pluginId, metadata);
    co_await std::move(meta);
    // Without a manifest the namespace reload would never load the agents written above.
    framework::Json manifest = framework::Json::object();
    manifest["pluginId"] = item.pluginId;
    manifest["name"] = item.displayName();
    manifest["version"] = item.version;
    manifest["description"] = item.description.value_or(QString());
    QCoro::Task<> manifesting = _directory->writePluginManifest(dirName, item.pluginId, manifest);
    co_await std::move(manifesting);
    addInstalledId(item.pluginId);
    QCoro::Task<> save = _hub->saveInstalledIds(murnId, _installedPluginIds);
    co_await std::move(save);
}

QCoro::Task<> MurnPluginHubStore::installPlugin(QString pluginId) {
    const auto self = shared_from_this();
    QCoro::Task<std::optional<models::MurnProfile>> ensure = _ensureActiveMurn();
    co_await std::move(ensure);
    if (!activeMurnId() || !activeMurnDirName()) {
        qCWarning(lcQuintarel).noquote()
            << "MurnPluginHubStore: install skipped, no active murn for " + pluginId;
        co_return;
    }
    const QString murnId = *activeMurnId();
    const QString dirName = *activeMurnDirName();
    _setItemState(pluginId, InstallState::installing);
    try {
        const auto found =
            std::find_if(_plugins.cbegin(), _plugins.cend(),
                         [&](const HubPluginItem& i) { return i.pluginId == pluginId; });
        if (found == _plugins.cend())
            throw framework::NotFoundError(QStringLiteral("Plugin not listed: ") + pluginId);
        const HubPluginItem item = *found;
        // The id becomes a folder name on either route.
        const QString pluginDir = _directory->murnPluginDir(dirName, pluginId);
        if (item.artifactUrl && !item.artifactUrl->isEmpty()) {
            MurnPluginInstaller installer(_directory->murnPluginsRoot(dirName), _installerOptions);
            QCoro::Task<MurnPluginInstallResult> install =
                installer.installFromUrl(*item.artifactUrl, item.artifactSha256, pluginId);
            const MurnPluginInstallResult result = co_await std::move(install);
            if (!result.success)
                throw framework::StateError(
                    result.error.value_or(QStringLiteral("Install failed")));
            qCInfo(lcQuintarel).noquote() << "MurnPluginHubStore: installed " + pluginId + " → " +
                                                 result.installedPath.value_or(pluginDir);
            addInstalledId(pluginId);
        } else {
            QCoro::Task<> inject = _injectAgents(murnId, dirName, item);
            co_await std::move(inject);
        }
        _setItemState(pluginId, InstallState::installed);
        QCoro::Task<> notify = _notifyMurnResourcesChanged(dirName);
        co_await std::move(notify);
    } catch (...) {
        qCWarning(lcQuintarel).noquote() << "MurnPluginHubStore: install failed: " + pluginId +
                                                " " + pluginFailure(std::current_exception());
        removeInstalledId(pluginId);
        _setItemState(pluginId, InstallState::error);
    }
}

QCoro::Task<> MurnPluginHubStore::uninstallPlugin(QString pluginId) {
    const auto self = shared_from_this();
    QCoro::Task<std::optional<models::MurnProfile>> ensure = _ensureActiveMurn();
    co_await std::move(ensure);
    if (!activeMurnId() || !activeMurnDirName()) {
        qCWarning(lcQuintarel).noquote()
            << "MurnPluginHubStore: uninstall skipped, no active murn for " + pluginId;
        co_return;
    }
    const QString murnId = *activeMurnId();
    const QString dirName = *activeMurnDirName();
    _setItemState(pluginId, InstallState::uninstalling);
    bool failed = false;
    try {
        const QString pluginDir = _directory->murnPluginDir(dirName, pluginId);
        MurnPluginInstaller installer(_directory->murnPluginsRoot(dirName), _installerOptions);
        // A folder the installer could not remove stays a failure: it is never removed blindly.
        if (!installer.uninstallPlugin(pluginId) && QFileInfo(pluginDir).exists())
            throw framework::IoError(QStringLiteral("Cannot remove ") + pluginDir);
        QCoro::Task<QList<QString>> listed = _hub->loadPluginAgentNames(murnId, pluginId);
        const QList<QString> agentNames = co_await std::move(listed);
        for (const QString& name : agentNames) {
            QCoro::Task<> removal = _directory->deletePluginAgentFile(dirName, pluginId, name);
            co_await std::move(removal);
        }
        QCoro::Task<> clear = _hub->clearPluginAgentNames(murnId, pluginId);
        co_await std::move(clear);
        removeInstalledId(pluginId);
        QCoro::Task<> save = _hub->saveInstalledIds(murnId, _installedPluginIds);
        co_await std::move(save);
        _setItemState(pluginId, InstallState::notInstalled);
        QCoro::Task<> notify = _notifyMurnResourcesChanged(dirName);
        co_await std::move(notify);
        qCInfo(lcQuintarel).noquote() << "MurnPluginHubStore: uninstalled plugin " + pluginId;
    } catch (...) {
        qCWarning(lcQuintarel).noquote() << "MurnPluginHubStore: uninstall failed: " + pluginId +
                                                " " + pluginFailure(std::current_exception());
        failed = true;
    }
    if (!failed) co_return;
    // What is on disk, shown and saved: a step after the folder's removal may fail too. An unsafe
    // id names no folder of the plug-ins root.
    const QFileInfo folder(_directory->murnPluginsRoot(dirName) + u'/' + pluginId);
    if (isSafePathComponent(pluginId) && (folder.exists() || folder.isSymLink())) {
        addInstalledId(pluginId);
        _setItemState(pluginId, InstallState::installed);
    } else {
        removeInstalledId(pluginId);
        _setItemState(pluginId, InstallState::notInstalled);
    }
    QCoro::Task<> save = _hub->saveInstalledIds(murnId, _installedPluginIds);
    co_await std::move(save);
}

QCoro::Task<> MurnPluginHubStore::_markLists() {
    for (int row = 0; row < _plugins.size(); ++row) {
        const InstallState state = _installedPluginIds.contains(_plugins.at(row).pluginId)
                                       ? InstallState::installed
                                       : InstallState::notInstalled;
        if (_plugins.at(row).installState == state) continue;
        _plugins[row] = _plugins.at(row).copyWithState(state);
        Q_EMIT pluginChanged(row);
    }
    co_return;
}

QString MurnPluginHubStore::toString() const {
    QList<QString> ids;
    for (const HubPluginItem& item : _plugins) ids.append(item.pluginId);
    return HubStoreText()
        .addList(QStringLiteral("plugins"), ids)
        .add(QStringLiteral("isLoading"), _isLoading)
        .add(QStringLiteral("hasMore"), _hasMore)
        .add(QStringLiteral("currentPage"), currentPage())
        .add(QStringLiteral("pluginError"), _pluginError)
        .add(QStringLiteral("keyword"), keyword())
        .add(QStringLiteral("selectedGroup"), _selectedGroup)
        .add(QStringLiteral("activeMurnId"), activeMurnId())
        .add(QStringLiteral("activeMurnDirName"), activeMurnDirName())
        .addSet(QStringLiteral("installedPluginIds"), _installedPluginIds)
        .text();
}

void MurnPluginHubStore::_setItemState(const QString& pluginId, InstallState state) {
    for (int row = 0; row < _plugins.size(); ++row) {
        if (_plugins.at(row).pluginId != pluginId) continue;
        _plugins[row] = _plugins.at(row).copyWithState(state);
        Q_EMIT pluginChanged(row);
        return;
    }
}

void MurnPluginHubStore::setIsLoading(bool value) {
    if (_isLoading == value) return;
    _isLoading = value;
    Q_EMIT isLoadingChanged();
}

void MurnPluginHubStore::setHasMore(bool value) {
    if (_hasMore == value) return;
    _hasMore = value;
    Q_EMIT hasMoreChanged();
}

void MurnPluginHubStore::setPluginError(std::optional<QString> value) {
    if (_pluginError == value) return;
    _pluginError = std::move(value);
    Q_EMIT pluginErrorChanged();
}

void MurnPluginHubStore::setInstalledPluginIds(QSet<QString> ids) {
    if (_installedPluginIds == ids) return;
    _installedPluginIds = std::move(ids);
    Q_EMIT installedPluginIdsChanged();
}

void MurnPluginHubStore::addInstalledId(const QString& pluginId) {
    if (_installedPluginIds.contains(pluginId)) return;
    _installedPluginIds.insert(pluginId);
    Q_EMIT installedPluginIdsChanged();
}

void MurnPluginHubStore::removeInstalledId(const QString& pluginId) {
    if (_installedPluginIds.remove(pluginId)) Q_EMIT installedPluginIdsChanged();
}

}  // namespace quintarel
