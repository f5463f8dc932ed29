#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "models/murn/murn_profile.h"

class QTimer;

namespace quintarel {

class MurnStore;

// What the skill and plug-in hub stores share: the Murn they serve (the active one, else the
// default one or the first, which the Murn store is then switched to), the page counter and the
// keyword of their listing (page 1 reloads 300 ms after the last keyword), the first binding,
// the Murn switch, and the resource refresh after a change. A subclass gives its install marks,
// its lists and how they load.
//
// Owned by a std::shared_ptr: a running action keeps the store alive. UI thread.
class MurnHubStore : public QObject, public std::enable_shared_from_this<MurnHubStore> {
    Q_OBJECT
    Q_PROPERTY(qint64 currentPage READ currentPage NOTIFY currentPageChanged)
    Q_PROPERTY(QString keyword READ keyword NOTIFY keywordChanged)
    Q_PROPERTY(std::optional<QString> activeMurnId READ activeMurnId NOTIFY activeMurnIdChanged)
    Q_PROPERTY(std::optional<QString> activeMurnDirName READ activeMurnDirName NOTIFY
                   activeMurnDirNameChanged)

public:
    // Reloads the named Murn directory's namespace in the resource registry.
    using ResourcesChanged = std::function<QCoro::Task<>(QString dirName)>;

    ~MurnHubStore() override;

    qint64 currentPage() const { return _currentPage; }
    const QString& keyword() const { return _keyword; }
    const std::optional<QString>& activeMurnId() const { return _activeMurnId; }
    const std::optional<QString>& activeMurnDirName() const { return _activeMurnDirName; }

    // The first successful call binds the store to the active Murn, reads its install marks and
    // loads the lists; later calls do nothing. Without any Murn the next call retries.
    QCoro::Task<> initialize();
    // Binds the store to the Murn now active, reads its install marks and marks the lists by
    // them. Nothing without any Murn.
    QCoro::Task<> onMurnSwitch();
    // Reloads page 1 after 300 ms without another keyword.
    void setKeyword(const QString& keyword);
    void dispose();

Q_SIGNALS:
    void currentPageChanged();
    void keywordChanged();
    void activeMurnIdChanged();
    void activeMurnDirNameChanged();

protected:
    // `storeName` begins the store's log lines.
    MurnHubStore(QString storeName, std::shared_ptr<MurnStore> murnStore,
                 ResourcesChanged resourcesChanged, QObject* parent);

    // The Murn served now, bound as the active one; none without any Murn.
    QCoro::Task<std::optional<models::MurnProfile>> _ensureActiveMurn();
    // Awaits the resource refresh, then the Murn store's figures of the Murn in that directory;
    // a failed refresh (a missing callback too) is only logged as
    // "<storeName>: resource refresh failed for <dirName>".
    QCoro::Task<> _notifyMurnResourcesChanged(QString dirName);
    void setCurrentPage(qint64 value);
    // A refresh asked while a load runs: the load takes it (once) when it ends.
    void deferRefresh() { _refreshPending = true; }
    bool takeDeferredRefresh();

    // "加载失败，请检查网络后重试": what a failed listing load shows.
    static QString loadFailedText();

private:
    // The served Murn's install marks; failures are logged.
    virtual QCoro::Task<> _refreshInstalledIds() = 0;
    // What the first binding loads after the marks.
    virtual QCoro::Task<> _loadLists() = 0;
    // What a Murn switch does after the marks.
    virtual QCoro::Task<> _markLists() = 0;
    // Reloads page 1 now, without awaiting it.
    virtual void _startRefresh() = 0;

    void setActiveMurn(const models::MurnProfile& profile);

    QString _storeName;
    std::shared_ptr<MurnStore> _murnStore;
    ResourcesChanged _resourcesChanged;
    qint64 _currentPage = 1;
    QString _keyword;
    std::optional<QString> _activeMurnId;
    std::optional<QString> _activeMurnDirName;
    QTimer* _keywordTimer;
    bool _initialized = false;
    bool _refreshPending = false;
};

}  // namespace quintarel
