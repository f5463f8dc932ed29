#include "quintarel/stores/murn_skill_hub_store.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <exception>
#include <utility>

#include "framework/core/errors.h"
#include "framework/platform/fire_and_forget.h"
#include "quintarel/core/learning/memory_security_scanner.h"
#include "quintarel/core/learning/skill_registry.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/data/skill_repository.h"
#include "quintarel/network/skill_market_api.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/stores/hub_store_text.h"
#include "quintarel/stores/murn_store.h"

namespace quintarel {

namespace {

QString hubFailure(const std::exception_ptr& error) { return framework::errorText(error); }

}  // namespace

MurnSkillHubStore::MurnSkillHubStore(std::shared_ptr<MurnStore> murnStore,
                                     std::shared_ptr<SkillMarketApi> market,
                                     ResourcesChanged resourcesChanged,
                                     std::shared_ptr<SkillRegistry> registry,
                                     std::shared_ptr<SkillRepository> repository,
                                     std::shared_ptr<MurnDirectoryService> directory,
                                     QObject* parent)
    : MurnHubStore(QStringLiteral("MurnSkillHubStore"), std::move(murnStore),
                   std::move(resourcesChanged), parent),
      _market(std::move(market)),
      _registry(std::move(registry)),
      _repository(std::move(repository)),
      _directory(std::move(directory)) {
    connect(this, &MurnSkillHubStore::marketSkillsReset, this,
            &MurnSkillHubStore::marketSkillsChanged);
    connect(this, &MurnSkillHubStore::marketSkillsAppended, this,
            &MurnSkillHubStore::marketSkillsChanged);
    connect(this, &MurnSkillHubStore::marketSkillChanged, this,
            &MurnSkillHubStore::marketSkillsChanged);
    connect(this, &MurnSkillHubStore::mySkillsReset, this, &MurnSkillHubStore::mySkillsChanged);
    connect(this, &MurnSkillHubStore::mySkillsAppended, this, &MurnSkillHubStore::mySkillsChanged);
}

MurnSkillHubStore::~MurnSkillHubStore() = default;

QCoro::Task<> MurnSkillHubStore::_loadLists() {
    QCoro::Task<> market = loadMarket(true);
    co_await std::move(market);
    QCoro::Task<> mine = loadMySkills();
    co_await std::move(mine);
}

QCoro::Task<> MurnSkillHubStore::_refreshInstalledIds() {
    if (!activeMurnId()) co_return;
    const QString murnId = *activeMurnId();
    try {
        QCoro::Task<QSet<QString>> names = _repository->findInstalledSkillNames(murnId);
        _installedNames = co_await std::move(names);
        qCDebug(lcQuintarel).noquote() << QStringLiteral(
                                              "MurnSkillHubStore: found %1 installed skill names "
                                              "for murn %2")
                                              .arg(_installedNames.size())
                                              .arg(murnId);
        QCoro::Task<QSet<QString>> ids = _repository->findInstalledMarketSkillIds(murnId);
        QSet<QString> marketIds = co_await std::move(ids);
        qCDebug(lcQuintarel).noquote()
            << QStringLiteral("MurnSkillHubStore: found %1 installed market skills for murn %2")
                   .arg(marketIds.size())
                   .arg(murnId);
        setInstalledMarketSkillIds(std::move(marketIds));
        _localIdByName.clear();
        _localIdByMarketId.clear();
        QCoro::Task<QList<SkillEntry>> all = _repository->findAll(murnId);
        const QList<SkillEntry> entries = co_await std::move(all);
        for (const SkillEntry& entry : entries) {
            if (entry.marketSkillId) _localIdByMarketId.insert(*entry.marketSkillId, entry.id);
            _localIdByName.insert(entry.name, entry.id);
        }
    } catch (...) {
        qCCritical(lcQuintarel).noquote() << "MurnSkillHubStore: _refreshInstalledIds failed: " +
                                                 hubFailure(std::current_exception());
    }
}

MarketSkillItem MurnSkillHubStore::_markedItem(const MarketSkillItem& item) const {
    if (!_installedMarketSkillIds.contains(item.id) && !_installedNames.contains(item.name))
        return item.copyWithState(InstallState::notInstalled, std::nullopt, true);
    std::optional<QString> localId = item.localSkillId;
    if (_localIdByMarketId.contains(item.id))
        localId = _localIdByMarketId.value(item.id);
    else if (_localIdByName.contains(item.name))
        localId = _localIdByName.value(item.name);
    return item.copyWithState(InstallState::installed, localId);
}

QCoro::Task<> MurnSkillHubStore::loadMarket(bool refresh) {
    const auto self = shared_from_this();
    if (_isLoadingMarket) {
        // Only the last refresh asked meanwhile runs, once this load ends.
        if (refresh) deferRefresh();
        co_return;
    }
    if (refresh) {
        setCurrentPage(1);
        setHasMoreMarket(true);
        setMarketError(std::nullopt);
    }
    if (!_hasMoreMarket) co_return;
    setIsLoadingMarket(true);
    try {
        std::optional<QString> category;
        if (_selectedCategory) category = framework::HarnessPackageGroup::id(*_selectedCategory);
        QCoro::Task<MarketSkillPage> query = _market->queryList(
            category, activeMurnId(), keyword().isEmpty() ? std::nullopt : std::optional(keyword()),
            currentPage(),
            _selectedVisibility == u"all" ? std::nullopt : std::optional(_selectedVisibility));
        const MarketSkillPage page = co_await std::move(query);
        QList<MarketSkillItem> items;
        items.reserve(page.items.size());
        for (const MarketSkillItem& item : page.items) {
            const bool installed =
                _installedMarketSkillIds.contains(item.id) || _installedNames.contains(item.name);
            items.append(installed ? _markedItem(item) : item);
        }
        if (refresh) {
            setMarketSkills(std::move(items));
        } else {
            appendMarketSkills(items);
        }
        setCurrentPage(currentPage() + 1);
        setHasMoreMarket(page.hasMore());
    } catch (...) {
        qCWarning(lcQuintarel).noquote()
            << "MurnSkillHubStore: loadMarket failed: " + hubFailure(std::current_exception());
        setMarketError(loadFailedText());
    }
    setIsLoadingMarket(false);
    if (takeDeferredRefresh()) {
        QCoro::Task<> again = loadMarket(true);
        co_await std::move(again);
    }
}

QCoro::Task<> MurnSkillHubStore::loadMore() {
    QCoro::Task<> next = loadMarket(false);
    co_await std::move(next);
}

QCoro::Task<> MurnSkillHubStore::loadMySkills() {
    const auto self = shared_from_this();
    QCoro::Task<std::optional<models::MurnProfile>> ensure = _ensureActiveMurn();
    co_await std::move(ensure);
    if (!activeMurnId()) co_return;
    setIsLoadingMy(true);
    try {
        QCoro::Task<QList<SkillEntry>> all = _repository->findAll(*activeMurnId());
        setMySkills(co_await std::move(all));
    } catch (...) {
        qCWarning(lcQuintarel).noquote()
            << "MurnSkillHubStore: loadMySkills failed: " + hubFailure(std::current_exception());
    }
    setIsLoadingMy(false);
}

void MurnSkillHubStore::_startRefresh() {
    framework::fireAndForget(loadMarket(true), QStringLiteral("MurnSkillHubStore.loadMarket"));
}

void MurnSkillHubStore::setCategory(std::optional<framework::HarnessPackageGroup::Entry> category) {
    if (_selectedCategory != category) {
        _selectedCategory = category;
        Q_EMIT selectedCategoryChanged();
    }
    _startRefresh();
}

void MurnSkillHubStore::setVisibility(const QString& visibility) {
    if (_selectedVisibility != visibility) {
        _selectedVisibility = visibility;
        Q_EMIT selectedVisibilityChanged();
    }
    _startRefresh();
}

void MurnSkillHubStore::setMySource(const QString& source) {
    if (_selectedMySource == source) return;
    _selectedMySource = source;
    Q_EMIT selectedMySourceChanged();
}

QList<SkillEntry> MurnSkillHubStore::filteredMySkills() const {
    if (_selectedMySource == u"all") return _mySkills;
    QList<SkillEntry> shown;
    for (const SkillEntry& skill : _mySkills) {
        if (skillSourceName(skillSourceOf(skill)) == _selectedMySource) shown.append(skill);
    }
    return shown;
}

QCoro::Task<SkillEntry> MurnSkillHubStore::_installInto(QString marketSkillId, QString murnId,
                                                        QString dirName) {
    const auto self = shared_from_this();
    // The text names the skill for its folder and the agent; the listing titles it for people.
    std::optional<QString> title;
    for (const MarketSkillItem& item : std::as_const(_marketSkills)) {
        if (item.id != marketSkillId) continue;
        if (!item.displayName.isEmpty()) title = item.displayName;
        break;
    }
    QCoro::Task<InstallResult> install = _market->install(marketSkillId, murnId);
    const InstallResult result = co_await std::move(install);
    SkillEntry entry = _parseSkillContent(result.skillContent, murnId, marketSkillId);
    entry.displayName = title;
    // Market text becomes the agent's instructions: it passes the memory gate first.
    const ScanResult scan = MemorySecurityScanner::scan(entry.content);
    if (!scan.passed) throw framework::StateError(scan.reason.value_or(QStringLiteral("refused")));

    QCoro::Task<std::optional<SkillEntry>> lookup = _repository->findByName(murnId, entry.name);
    std::optional<SkillEntry> replaced = co_await std::move(lookup);
    // Only a local skill is replaced; a market one of the name makes the create refuse.
    if (replaced && replaced->marketSkillId) replaced.reset();
    if (replaced) {
        QCoro::Task<> archive = _repository->softDelete(replaced->id);
        co_await std::move(archive);
        qCWarning(lcQuintarel).noquote()
            << "MurnSkillHubStore: overwriting skill \"" + entry.name + "\" (was: local)";
    }

    std::exception_ptr createFailure;
    SkillEntry created;
    try {
        QCoro::Task<SkillEntry> create = _registry->create(murnId, dirName, entry);
        created = co_await std::move(create);
    } catch (...) {
        createFailure = std::current_exception();
    }
    if (createFailure) {
        // The replaced skill comes back whole: its row live again, its file from the row.
        if (replaced) {
            QCoro::Task<> revive = _repository->restore(replaced->id);
            co_await std::move(revive);
            QCoro::Task<> rewrite =
                _directory->writeSkillFile(dirName, replaced->name, replaced->toSkillMarkdown());
            co_await std::move(rewrite);
        }
        std::rethrow_exception(createFailure);
    }

    if (murnId == activeMurnId()) {
        QSet<QString> ids = _installedMarketSkillIds;
        ids.insert(marketSkillId);
        setInstalledMarketSkillIds(std::move(ids));
        _localIdByMarketId.insert(marketSkillId, created.id);
        _installedNames.insert(created.name);
        _localIdByName.insert(created.name, created.id);
        _setItemState(marketSkillId, InstallState::installed, created.id);
        if (replaced) {
            QList<SkillEntry> kept = _mySkills;
            kept.removeIf([&](const SkillEntry& s) { return s.id == replaced->id; });
            if (kept.size() != _mySkills.size()) setMySkills(std::move(kept));
        }
        appendMySkill(created);
    }
    QCoro::Task<> notify = _notifyMurnResourcesChanged(dirName);
    co_await std::move(notify);
    qCInfo(lcQuintarel).noquote() << "MurnSkillHubStore: installed " + marketSkillId + " → " +
                                         created.name + " (murn: " + murnId + u')';
    co_return created;
}

QCoro::Task<> MurnSkillHubStore::installSkill(QString marketSkillId) {
    const auto self = shared_from_this();
    QCoro::Task<std::optional<models::MurnProfile>> ensure = _ensureActiveMurn();
    co_await std::move(ensure);
    if (!activeMurnId() || !activeMurnDirName()) {
        qCWarning(lcQuintarel).noquote()
            << "MurnSkillHubStore: install skipped, no active murn for " + marketSkillId;
        co_return;
    }
    _setItemState(marketSkillId, InstallState::installing);
    try {
        QCoro::Task<SkillEntry> install =
            _installInto(marketSkillId, *activeMurnId(), *activeMurnDirName());
        co_await std::move(install);
    } catch (...) {
        qCWarning(lcQuintarel).noquote() << "MurnSkillHubStore: install failed: " + marketSkillId +
                                                " " + hubFailure(std::current_exception());
        _setItemState(marketSkillId, InstallState::error);
    }
}

QCoro::Task<> MurnSkillHubStore::installSkillToMurn(QString marketSkillId, QString murnId,
                                                    QString dirName) {
    const auto self = shared_from_this();
    try {
        QCoro::Task<SkillEntry> install = _installInto(marketSkillId, murnId, dirName);
        co_await std::move(install);
    } catch (...) {
        qCWarning(lcQuintarel).noquote() << "MurnSkillHubStore: installSkillToMurn failed: " +
                                                hubFailure(std::current_exception());
        throw;
    }
}

QCoro::Task<std::optional<QString>> MurnSkillHubStore::publishSkill(SkillEntry skill,
                                                                    QString description,
                                                                    QString displayName,
                                                                    QString visibility) {
    const auto self = shared_from_this();
    try {
        QCoro::Task<std::optional<QString>> publish = _market->publish(
            skill.category, skill.content, description, displayName, skill.tags, visibility);
        const std::optional<QString> marketSkillId = co_await std::move(publish);
        if (!marketSkillId) co_return std::nullopt;
        QCoro::Task<> store = _repository->updateMarketSkillId(skill.id, marketSkillId);
        co_await std::move(store);
        for (int row = 0; row < _mySkills.size(); ++row) {
            if (_mySkills.at(row).id != skill.id) continue;
            QList<SkillEntry> changed = _mySkills;
            changed[row] = changed.at(row).copyWith(std::nullopt, std::nullopt, marketSkillId);
            setMySkills(std::move(changed));
            break;
        }
        qCInfo(lcQuintarel).noquote()
            << "MurnSkillHubStore: published " + skill.name + " → " + *marketSkillId;
        co_return marketSkillId;
    } catch (...) {
        qCWarning(lcQuintarel).noquote()
            << "MurnSkillHubStore: publishSkill failed: " + hubFailure(std::current_exception());
        throw;
    }
}

QCoro::Task<MarketSkillDetail> MurnSkillHubStore::skillDetail(MarketSkillItem item) {
    const auto self = shared_from_this();
    MarketSkillDetail fallback;
    static_cast<MarketSkillItem&>(fallback) = item;
    fallback.content = item.description;
    try {
        QCoro::Task<std::optional<MarketSkillDetail>> fetch =
            _market->getDetail(item.id, activeMurnId());
        std::optional<MarketSkillDetail> detail = co_await std::move(fetch);
        if (!detail) co_return fallback;
        detail->installState = item.installState;
        detail->localSkillId = item.localSkillId;
        co_return *detail;
    } catch (...) {
        qCWarning(lcQuintarel).noquote()
            << "hub detail failed (non-fatal):" << hubFailure(std::current_exception());
    }
    co_return fallback;
}

QCoro::Task<> MurnSkillHubStore::_deleteByMarketId(QString murnId, QString dirName,
                                                   QString marketSkillId) {
    try {
        QCoro::Task<QList<SkillEntry>> all = _repository->findAll(murnId);
        const QList<SkillEntry> entries = co_await std::move(all);
        for (const SkillEntry& entry : entries) {
            if (entry.marketSkillId != marketSkillId) continue;
            QCoro::Task<> removal = _registry->deleteSkill(murnId, dirName, entry.name);
            co_await std::move(removal);
        }
    } catch (...) {
        qCWarning(lcQuintarel).noquote() << "MurnSkillHubStore: _deleteByMarketId failed: " +
                                                hubFailure(std::current_exception());
    }
}

QCoro::Task<> MurnSkillHubStore::uninstallSkill(QString marketSkillId) {
    const auto self = shared_from_this();
    QCoro::Task<std::optional<models::MurnProfile>> ensure = _ensureActiveMurn();
    co_await std::move(ensure);
    if (!activeMurnId() || !activeMurnDirName()) {
        qCWarning(lcQuintarel).noquote()
            << "MurnSkillHubStore: uninstall skipped, no active murn for " + marketSkillId;
        co_return;
    }
    const QString murnId = *activeMurnId();
    const QString dirName = *activeMurnDirName();
    const auto found =
        std::find_if(_marketSkills.cbegin(), _marketSkills.cend(),
                     [&](const MarketSkillItem& i) { return i.id == marketSkillId; });
    if (found == _marketSkills.cend()) co_return;
    const MarketSkillItem item = *found;
    _setItemState(marketSkillId, InstallState::uninstalling);

    try {
        QCoro::Task<> server = _market->uninstall(marketSkillId, murnId);
        co_await std::move(server);
    } catch (...) {
        qCWarning(lcQuintarel).noquote() << "MurnSkillHubStore: server uninstall failed "
                                            "(non-fatal): " +
                                                hubFailure(std::current_exception());
    }

    try {
        // Only the market's own live skill goes; a user's skill that shares the name stays.
        bool deleted = false;
        if (item.localSkillId) {
            QCoro::Task<std::optional<SkillEntry>> byId = _repository->findById(*item.localSkillId);
            const std::optional<SkillEntry> row = co_await std::move(byId);
            if (row && row->marketSkillId == marketSkillId) {
                QCoro::Task<std::optional<SkillEntry>> byName =
                    _repository->findByName(murnId, row->name);
                const std::optional<SkillEntry> live = co_await std::move(byName);
                if (live && live->id == row->id) {
                    QCoro::Task<> removal = _registry->deleteSkill(murnId, dirName, row->name);
                    co_await std::move(removal);
                    deleted = true;
                }
            }
        }
        if (!deleted) {
            QCoro::Task<> byMarket = _deleteByMarketId(murnId, dirName, marketSkillId);
            co_await std::move(byMarket);
        }
        // The names and both maps follow the rows, so a later page marks the item rightly.
        QCoro::Task<> marks = _refreshInstalledIds();
        co_await std::move(marks);
        QSet<QString> ids = _installedMarketSkillIds;
        ids.remove(marketSkillId);
        setInstalledMarketSkillIds(std::move(ids));
        _localIdByMarketId.remove(marketSkillId);
        _setItemState(marketSkillId, InstallState::notInstalled);
        QList<SkillEntry> kept = _mySkills;
        kept.removeIf([&](const SkillEntry& s) { return s.marketSkillId == marketSkillId; });
        if (kept.size() != _mySkills.size()) setMySkills(std::move(kept));
        QCoro::Task<> notify = _notifyMurnResourcesChanged(dirName);
        co_await std::move(notify);
        qCInfo(lcQuintarel).noquote() << "MurnSkillHubStore: uninstalled " + marketSkillId;
    } catch (...) {
        qCWarning(lcQuintarel).noquote()
            << "MurnSkillHubStore: uninstall failed: " + marketSkillId + " " +
                   hubFailure(std::current_exception());
        _setItemState(marketSkillId, InstallState::error);
    }
}

QCoro::Task<> MurnSkillHubStore::removeMySkill(SkillEntry skill) {
    const auto self = shared_from_this();
    if (!activeMurnId() || !activeMurnDirName()) co_return;
    const QString dirName = *activeMurnDirName();
    try {
        QCoro::Task<> removal = _registry->deleteSkill(*activeMurnId(), dirName, skill.name);
        co_await std::move(removal);
        QList<SkillEntry> kept = _mySkills;
        kept.removeIf([&](const SkillEntry& s) { return s.id == skill.id; });
        setMySkills(std::move(kept));
        _installedNames.remove(skill.name);
        _localIdByName.remove(skill.name);
        if (skill.marketSkillId) {
            QSet<QString> ids = _installedMarketSkillIds;
            ids.remove(*skill.marketSkillId);
            setInstalledMarketSkillIds(std::move(ids));
            _localIdByMarketId.remove(*skill.marketSkillId);
            _setItemState(*skill.marketSkillId, InstallState::notInstalled);
        }
        QCoro::Task<> notify = _notifyMurnResourcesChanged(dirName);
        co_await std::move(notify);
    } catch (...) {
        qCWarning(lcQuintarel).noquote()
            << "MurnSkillHubStore: removeMySkill failed: " + hubFailure(std::current_exception());
        throw;
    }
}

QCoro::Task<> MurnSkillHubStore::_markLists() {
    for (int row = 0; row < _marketSkills.size(); ++row) {
        const MarketSkillItem marked = _markedItem(_marketSkills.at(row));
        if (marked.installState == _marketSkills.at(row).installState &&
            marked.localSkillId == _marketSkills.at(row).localSkillId)
            continue;
        _marketSkills[row] = marked;
        Q_EMIT marketSkillChanged(row);
    }
    QCoro::Task<> mine = loadMySkills();
    co_await std::move(mine);
}

QString MurnSkillHubStore::toString() const {
    QList<QString> marketIds;
    for (const MarketSkillItem& item : _marketSkills) marketIds.append(item.id);
    const auto names = [](const QList<SkillEntry>& skills) {
        QList<QString> out;
        for (const SkillEntry& skill : skills) out.append(skill.name);
        return out;
    };
    return HubStoreText()
        .addList(QStringLiteral("marketSkills"), marketIds)
        .add(QStringLiteral("isLoadingMarket"), _isLoadingMarket)
        .add(QStringLiteral("hasMoreMarket"), _hasMoreMarket)
        .add(QStringLiteral("currentPage"), currentPage())
        .add(QStringLiteral("marketError"), _marketError)
        .add(QStringLiteral("keyword"), keyword())
        .add(QStringLiteral("selectedCategory"), _selectedCategory)
        .add(QStringLiteral("selectedVisibility"), _selectedVisibility)
        .addList(QStringLiteral("mySkills"), names(_mySkills))
        .add(QStringLiteral("isLoadingMy"), _isLoadingMy)
        .add(QStringLiteral("selectedMySource"), _selectedMySource)
        .add(QStringLiteral("activeMurnId"), activeMurnId())
        .add(QStringLiteral("activeMurnDirName"), activeMurnDirName())
        .addSet(QStringLiteral("installedMarketSkillIds"), _installedMarketSkillIds)
        .addList(QStringLiteral("filteredMySkills"), names(filteredMySkills()))
        .text();
}

void MurnSkillHubStore::_setItemState(const QString& marketSkillId, InstallState state,
                                      std::optional<QString> localSkillId) {
    for (int row = 0; row < _marketSkills.size(); ++row) {
        if (_marketSkills.at(row).id != marketSkillId) continue;
        _marketSkills[row] = _marketSkills.at(row).copyWithState(
            state, std::move(localSkillId), state == InstallState::notInstalled);
        Q_EMIT marketSkillChanged(row);
        return;
    }
}

void MurnSkillHubStore::setMarketSkills(QList<MarketSkillItem> items) {
    _marketSkills = std::move(items);
    Q_EMIT marketSkillsReset();
}

void MurnSkillHubStore::appendMarketSkills(const QList<MarketSkillItem>& items) {
    if (items.isEmpty()) return;
    const int first = static_cast<int>(_marketSkills.size());
    _marketSkills.append(items);
    Q_EMIT marketSkillsAppended(first, static_cast<int>(items.size()));
}

void MurnSkillHubStore::setIsLoadingMarket(bool value) {
    if (_isLoadingMarket == value) return;
    _isLoadingMarket = value;
    Q_EMIT isLoadingMarketChanged();
}

void MurnSkillHubStore::setHasMoreMarket(bool value) {
    if (_hasMoreMarket == value) return;
    _hasMoreMarket = value;
    Q_EMIT hasMoreMarketChanged();
}

void MurnSkillHubStore::setMarketError(std::optional<QString> value) {
    if (_marketError == value) return;
    _marketError = std::move(value);
    Q_EMIT marketErrorChanged();
}

void MurnSkillHubStore::setMySkills(QList<SkillEntry> skills) {
    _mySkills = std::move(skills);
    Q_EMIT mySkillsReset();
}

void MurnSkillHubStore::appendMySkill(const SkillEntry& skill) {
    _mySkills.append(skill);
    Q_EMIT mySkillsAppended(static_cast<int>(_mySkills.size()) - 1, 1);
}

void MurnSkillHubStore::setIsLoadingMy(bool value) {
    if (_isLoadingMy == value) return;
    _isLoadingMy = value;
    Q_EMIT isLoadingMyChanged();
}

void MurnSkillHubStore::setInstalledMarketSkillIds(QSet<QString> ids) {
    if (_installedMarketSkillIds == ids) return;
    _installedMarketSkillIds = std::move(ids);
    Q_EMIT installedMarketSkillIdsChanged();
}

}  // namespace quintarel
