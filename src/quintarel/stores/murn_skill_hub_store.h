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
#include "quintarel/stores/murn_hub_store.h"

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
class MurnSkillHubStore : public MurnHubStore {
    Q_OBJECT
    Q_PROPERTY(
        QList<quintarel::MarketSkillItem> marketSkills READ marketSkills NOTIFY marketSkillsChanged)
    Q_PROPERTY(bool isLoadingMarket READ isLoadingMarket NOTIFY isLoadingMarketChanged)
    Q_PROPERTY(bool hasMoreMarket READ hasMoreMarket NOTIFY hasMoreMarketChanged)
    Q_PROPERTY(std::optional<QString> marketError READ marketError NOTIFY marketErrorChanged)
    Q_PROPERTY(std::optional<framework::HarnessPackageGroup::Entry> selectedCategory READ
                   selectedCategory NOTIFY selectedCategoryChanged)
    Q_PROPERTY(QString selectedVisibility READ selectedVisibility NOTIFY selectedVisibilityChanged)
    Q_PROPERTY(QList<quintarel::SkillEntry> mySkills READ mySkills NOTIFY mySkillsChanged)
    Q_PROPERTY(bool isLoadingMy READ isLoadingMy NOTIFY isLoadingMyChanged)
    Q_PROPERTY(QString selectedMySource READ selectedMySource NOTIFY selectedMySourceChanged)
    Q_PROPERTY(QSet<QString> installedMarketSkillIds READ installedMarketSkillIds NOTIFY
                   installedMarketSkillIdsChanged)

public:
    // `directory` rewrites a replaced skill's SKILL.md when a market install fails.
    MurnSkillHubStore(std::shared_ptr<MurnStore> murnStore, std::shared_ptr<SkillMarketApi> market,
                      ResourcesChanged resourcesChanged, std::shared_ptr<SkillRegistry> registry,
                      std::shared_ptr<SkillRepository> repository,
                      std::shared_ptr<MurnDirectoryService> directory, QObject* parent = nullptr);
    ~MurnSkillHubStore() override;

    const QList<MarketSkillItem>& marketSkills() const { return _marketSkills; }
    bool isLoadingMarket() const { return _isLoadingMarket; }
    bool hasMoreMarket() const { return _hasMoreMarket; }
    const std::optional<QString>& marketError() const { return _marketError; }
    std::optional<framework::HarnessPackageGroup::Entry> selectedCategory() const {
        return _selectedCategory;
    }
    const QString& selectedVisibility() const { return _selectedVisibility; }
    const QList<SkillEntry>& mySkills() const { return _mySkills; }
    bool isLoadingMy() const { return _isLoadingMy; }
    const QString& selectedMySource() const { return _selectedMySource; }
    const QSet<QString>& installedMarketSkillIds() const { return _installedMarketSkillIds; }

    // Page 1 again (refresh) or the next page. A refresh asked while a load runs runs after it.
    QCoro::Task<> loadMarket(bool refresh);
    QCoro::Task<> loadMore();
    QCoro::Task<> loadMySkills();
    void setCategory(std::optional<framework::HarnessPackageGroup::Entry> category);
    void setVisibility(const QString& visibility);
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
    // The server's detail of a market item for the active Murn, with the item's install state
    // and local id; the item with its description as content when the fetch fails or finds
    // nothing. Never throws.
    QCoro::Task<MarketSkillDetail> skillDetail(MarketSkillItem item);
    // Deletes one of mySkills; failures propagate.
    QCoro::Task<> removeMySkill(SkillEntry skill);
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
    void marketErrorChanged();
    void selectedCategoryChanged();
    void selectedVisibilityChanged();
    void mySkillsChanged();
    void mySkillsReset();
    void mySkillsAppended(int first, int count);
    void isLoadingMyChanged();
    void selectedMySourceChanged();
    void installedMarketSkillIdsChanged();

private:
    QCoro::Task<> _refreshInstalledIds() override;
    // The market's page 1 and the Murn's own skills.
    QCoro::Task<> _loadLists() override;
    // The listed market skills marked by the install marks, then the Murn's own skills again.
    QCoro::Task<> _markLists() override;
    void _startRefresh() override;
    // The one install path: the server's text, the memory gate, a same-named local skill
    // replaced (given back when the create fails), the create, the marks of the served Murn.
    QCoro::Task<SkillEntry> _installInto(QString marketSkillId, QString murnId, QString dirName);
    // Deletes every live skill of the Murn installed from that market item; logs failures.
    QCoro::Task<> _deleteByMarketId(QString murnId, QString dirName, QString marketSkillId);
    // The item as the install marks say it is.
    MarketSkillItem _markedItem(const MarketSkillItem& item) const;
    void _setItemState(const QString& marketSkillId, InstallState state,
                       std::optional<QString> localSkillId = std::nullopt);

    void setMarketSkills(QList<MarketSkillItem> items);
    void appendMarketSkills(const QList<MarketSkillItem>& items);
    void setIsLoadingMarket(bool value);
    void setHasMoreMarket(bool value);
    void setMarketError(std::optional<QString> value);
    void setMySkills(QList<SkillEntry> skills);
    void appendMySkill(const SkillEntry& skill);
    void setIsLoadingMy(bool value);
    void setInstalledMarketSkillIds(QSet<QString> ids);

    std::shared_ptr<SkillMarketApi> _market;
    std::shared_ptr<SkillRegistry> _registry;
    std::shared_ptr<SkillRepository> _repository;
    std::shared_ptr<MurnDirectoryService> _directory;

    QList<MarketSkillItem> _marketSkills;
    bool _isLoadingMarket = false;
    bool _hasMoreMarket = true;
    std::optional<QString> _marketError;
    std::optional<framework::HarnessPackageGroup::Entry> _selectedCategory;
    QString _selectedVisibility = QStringLiteral("all");
    QList<SkillEntry> _mySkills;
    bool _isLoadingMy = false;
    QString _selectedMySource = QStringLiteral("all");
    QSet<QString> _installedMarketSkillIds;

    QSet<QString> _installedNames;
    QHash<QString, QString> _localIdByName;
    QHash<QString, QString> _localIdByMarketId;
};

}  // namespace quintarel
