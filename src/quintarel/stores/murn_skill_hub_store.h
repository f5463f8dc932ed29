#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "framework/constants/harness_package_group.h"
#include "models/murn/murn_profile.h"
#include "quintarel/core/asset/models/skill_entry.h"
#include "quintarel/models/market_skill.h"
#include "quintarel/stores/hub_active_murn.h"

class QTimer;

namespace quintarel {

class MurnDirectoryService;
class MurnStore;
class SkillMarketApi;
class SkillRegistry;
class SkillRepository;

// The skill side of the hub: the market pages loaded so far with their filters, the install
// marks of the active Murn's skills, install and uninstall with per-item progress, and the
// Murn's own skills. Failures never reach the screens: a failed load sets marketError, a
// failed install or uninstall marks its item. The lists signal by row (appended, one changed,
// reset) besides their NOTIFY.
//
// Owned by a std::shared_ptr: a running action keeps the store alive. Actions interleave at
// their awaits. UI thread.
class MurnSkillHubStore : public QObject, public std::enable_shared_from_this<MurnSkillHubStore> {
    Q_OBJECT
    Q_PROPERTY(
        QList<quintarel::MarketSkillItem> marketSkills READ marketSkills NOTIFY marketSkillsChanged)
    Q_PROPERTY(bool isLoadingMarket READ isLoadingMarket NOTIFY isLoadingMarketChanged)
    Q_PROPERTY(bool hasMoreMarket READ hasMoreMarket NOTIFY hasMoreMarketChanged)
    Q_PROPERTY(qint64 currentPage READ currentPage NOTIFY currentPageChanged)
    Q_PROPERTY(std::optional<QString> marketError READ marketError NOTIFY marketErrorChanged)
    Q_PROPERTY(QString keyword READ keyword NOTIFY keywordChanged)
    Q_PROPERTY(std::optional<framework::HarnessPackageGroup::Entry> selectedCategory READ
                   selectedCategory NOTIFY selectedCategoryChanged)
    Q_PROPERTY(QString selectedVisibility READ selectedVisibility NOTIFY selectedVisibilityChanged)
    Q_PROPERTY(QList<quintarel::SkillEntry> mySkills READ mySkills NOTIFY mySkillsChanged)
    Q_PROPERTY(bool isLoadingMy READ isLoadingMy NOTIFY isLoadingMyChanged)
    Q_PROPERTY(QString selectedMySource READ selectedMySource NOTIFY selectedMySourceChanged)
    Q_PROPERTY(std::optional<QString> activeMurnId READ activeMurnId NOTIFY activeMurnIdChanged)
    Q_PROPERTY(std::optional<QString> activeMurnDirName READ activeMurnDirName NOTIFY
                   activeMurnDirNameChanged)
    Q_PROPERTY(QSet<QString> installedMarketSkillIds READ installedMarketSkillIds NOTIFY
                   installedMarketSkillIdsChanged)

public:
    using ResourcesChanged = HubResourcesChanged;

    // `directory` rewrites a replaced skill's SKILL.md when a market install fails.
    MurnSkillHubStore(std::shared_ptr<MurnStore> murnStore, std::shared_ptr<SkillMarketApi> market,
                      ResourcesChanged resourcesChanged, std::shared_ptr<SkillRegistry> registry,
                      std::shared_ptr<SkillRepository> repository,
                      std::shared_ptr<MurnDirectoryService> directory, QObject* parent = nullptr);
    ~MurnSkillHubStore() override;

    const QList<MarketSkillItem>& marketSkills() const { return _marketSkills; }
    bool isLoadingMarket() const { return _isLoadingMarket; }
    bool hasMoreMarket() const { return _hasMoreMarket; }
    qint64 currentPage() const { return _currentPage; }
    const std::optional<QString>& marketError() const { return _marketError; }
    const QString& keyword() const { return _keyword; }
    std::optional<framework::HarnessPackageGroup::Entry> selectedCategory() const {
        return _selectedCategory;
    }
    const QString& selectedVisibility() const { return _selectedVisibility; }
    const QList<SkillEntry>& mySkills() const { return _mySkills; }
    bool isLoadingMy() const { return _isLoadingMy; }
    const QString& selectedMySource() const { return _selectedMySource; }
    const std::optional<QString>& activeMurnId() const { return _activeMurnId; }
    const std::optional<QString>& activeMurnDirName() const { return _activeMurnDirName; }
    const QSet<QString>& installedMarketSkillIds() const { return _installedMarketSkillIds; }

    // The first successful call binds the store to the active Murn and loads everything; later
    // calls do nothing. Without any Murn (or when the switch fails) the next call retries.
    QCoro::Task<> initialize();
    // Page 1 again (refresh) or the next page. A refresh asked while a load runs runs after it.
    QCoro::Task<> loadMarket(bool refresh);
    QCoro::Task<> loadMore();
    QCoro::Task<> loadMySkills();
    void setCategory(std::optional<framework::HarnessPackageGroup::Entry> category);
    void setVisibility(const QString& visibility);
    // Reloads page 1 after 300 ms without another keyword.
    void setKeyword(const QString& keyword);
    void setMySource(const QString& source);
    // mySkills of the selected origin: "all", "user", "agent", "autoLearned" or "market".
    QList<SkillEntry> filteredMySkills() const;

    QCoro::Task<> installSkill(QString marketSkillId);
    // Into any Murn of the user; the store's values change only for the served one. Fails as
    // the installation fails, leaving the market item's state alone.
    QCoro::Task<> installSkillToMurn(QString marketSkillId, QString murnId, QString dirName);
    // The market skill id the skill got, also stored on its row; none without one.
    QCoro::Task<std::optional<QString>> publishSkill(SkillEntry skill, QString description,
                                                     QString displayName, QString visibility);
    QCoro::Task<> uninstallSkill(QString marketSkillId);
    // Deletes one of mySkills; failures propagate.
    QCoro::Task<> removeMySkill(SkillEntry skill);
    QCoro::Task<> onMurnSwitch();
    void dispose();
    // The values in their declared order, one "name: value" per line; lists name their items'
    // ids (market skills) or names (own skills).
    QString toString() const;

    // A market SKILL.md text as a local skill entry of that Murn; never throws.
    static SkillEntry _parseSkillContent(const QString& text, const QString& murnId,
                                         const QString& marketSkillId);

Q_SIGNALS:
    void marketSkillsChanged();
    void marketSkillsReset();
    void marketSkillsAppended(int first, int count);
    void marketSkillChanged(int row);
    void isLoadingMarketChanged();
    void hasMoreMarketChanged();
    void currentPageChanged();
    void marketErrorChanged();
    void keywordChanged();
    void selectedCategoryChanged();
    void selectedVisibilityChanged();
    void mySkillsChanged();
    void mySkillsReset();
    void mySkillsAppended(int first, int count);
    void isLoadingMyChanged();
    void selectedMySourceChanged();
    void activeMurnIdChanged();
    void activeMurnDirNameChanged();
    void installedMarketSkillIdsChanged();

private:
    QCoro::Task<std::optional<models::MurnProfile>> _ensureActiveMurn();
    QCoro::Task<> _refreshInstalledIds();
    // The one install path: the server's text, the memory gate, a same-named local skill
    // replaced (given back when the create fails), the create, the marks of the served Murn.
    QCoro::Task<SkillEntry> _installInto(QString marketSkillId, QString murnId, QString dirName);
    QCoro::Task<> _notifyMurnResourcesChanged(QString dirName);
    // Deletes every live skill of the Murn installed from that market item; logs failures.
    QCoro::Task<> _deleteByMarketId(QString murnId, QString dirName, QString marketSkillId);
    // The item as the install marks say it is.
    MarketSkillItem _markedItem(const MarketSkillItem& item) const;
    void _setItemState(const QString& marketSkillId, InstallState state,
                       std::optional<QString> localSkillId = std::nullopt);
    void _startRefresh();

    void setMarketSkills(QList<MarketSkillItem> items);
    void appendMarketSkills(const QList<MarketSkillItem>& items);
    void setIsLoadingMarket(bool value);
    void setHasMoreMarket(bool value);
    void setCurrentPage(qint64 value);
    void setMarketError(std::optional<QString> value);
    void setMySkills(QList<SkillEntry> skills);
    void appendMySkill(const SkillEntry& skill);
    void setIsLoadingMy(bool value);
    void setActiveMurn(const models::MurnProfile& profile);
    void setInstalledMarketSkillIds(QSet<QString> ids);

    std::shared_ptr<MurnStore> _murnStore;
    std::shared_ptr<SkillMarketApi> _market;
    ResourcesChanged _resourcesChanged;
    std::shared_ptr<SkillRegistry> _registry;
    std::shared_ptr<SkillRepository> _repository;
    std::shared_ptr<MurnDirectoryService> _directory;

    QList<MarketSkillItem> _marketSkills;
    bool _isLoadingMarket = false;
    bool _hasMoreMarket = true;
    qint64 _currentPage = 1;
    std::optional<QString> _marketError;
    QString _keyword;
    std::optional<framework::HarnessPackageGroup::Entry> _selectedCategory;
    QString _selectedVisibility = QStringLiteral("all");
    QList<SkillEntry> _mySkills;
    bool _isLoadingMy = false;
    QString _selectedMySource = QStringLiteral("all");
    std::optional<QString> _activeMurnId;
    std::optional<QString> _activeMurnDirName;
    QSet<QString> _installedMarketSkillIds;

    QSet<QString> _installedNames;
    QHash<QString, QString> _localIdByName;
    QHash<QString, QString> _localIdByMarketId;
    QTimer* _keywordTimer;
    bool _initialized = false;
    bool _refreshPending = false;
};

}  // namespace quintarel
