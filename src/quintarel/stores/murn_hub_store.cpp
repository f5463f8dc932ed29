#include "quintarel/stores/murn_hub_store.h"

#include <QTimer>
#include <algorithm>
#include <utility>

#include "framework/core/errors.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/stores/murn_store.h"

namespace quintarel {

namespace {

constexpr int kHubKeywordDebounceMs = 300;

}  // namespace

MurnHubStore::MurnHubStore(QString storeName, std::shared_ptr<MurnStore> murnStore,
                           ResourcesChanged resourcesChanged, QObject* parent)
    : QObject(parent),
      _storeName(std::move(storeName)),
      _murnStore(std::move(murnStore)),
      _resourcesChanged(std::move(resourcesChanged)),
      _keywordTimer(new QTimer(this)) {
    _keywordTimer->setSingleShot(true);
    _keywordTimer->setInterval(kHubKeywordDebounceMs);
    connect(_keywordTimer, &QTimer::timeout, this, &MurnHubStore::_startRefresh);
}

MurnHubStore::~MurnHubStore() = default;

QString MurnHubStore::loadFailedText() { return QStringLiteral("加载失败，请检查网络后重试"); }

QCoro::Task<std::optional<models::MurnProfile>> MurnHubStore::_ensureActiveMurn() {
    std::optional<models::MurnProfile> profile = _murnStore->activeMurn();
    if (!profile) {
        profile = _murnStore->defaultMurn();
        if (!profile && !_murnStore->murns().isEmpty()) profile = _murnStore->murns().first();
        if (!profile) co_return std::nullopt;
        QCoro::Task<> switching = _murnStore->switchMurn(profile->id);
        co_await std::move(switching);
    }
    setActiveMurn(*profile);
    co_return profile;
}

QCoro::Task<> MurnHubStore::initialize() {
    const auto self = shared_from_this();
    if (_initialized) co_return;
    _initialized = true;
    QCoro::Task<std::optional<models::MurnProfile>> ensure = _ensureActiveMurn();
    const std::optional<models::MurnProfile> murn = co_await std::move(ensure);
    if (!murn) {
        _initialized = false;
        qCWarning(lcQuintarel).noquote() << _storeName + ": initialize skipped, no active murn";
        co_return;
    }
    QCoro::Task<> marks = _refreshInstalledIds();
    co_await std::move(marks);
    QCoro::Task<> lists = _loadLists();
    co_await std::move(lists);
}

QCoro::Task<> MurnHubStore::onMurnSwitch() {
    const auto self = shared_from_this();
    QCoro::Task<std::optional<models::MurnProfile>> ensure = _ensureActiveMurn();
    const std::optional<models::MurnProfile> murn = co_await std::move(ensure);
    if (!murn) co_return;
    QCoro::Task<> marks = _refreshInstalledIds();
    co_await std::move(marks);
    QCoro::Task<> lists = _markLists();
    co_await std::move(lists);
}

void MurnHubStore::setKeyword(const QString& keyword) {
    if (_keyword != keyword) {
        _keyword = keyword;
        Q_EMIT keywordChanged();
    }
    _keywordTimer->start();
}

void MurnHubStore::dispose() { _keywordTimer->stop(); }

QCoro::Task<> MurnHubStore::_notifyMurnResourcesChanged(QString dirName) {
    try {
        if (!_resourcesChanged) throw framework::StateError(QStringLiteral("no callback"));
        QCoro::Task<> reload = _resourcesChanged(dirName);
        co_await std::move(reload);
    } catch (...) {
        qCWarning(lcQuintarel).noquote() << _storeName + ": resource refresh failed for " +
                                                dirName + " " +
                                                framework::errorText(std::current_exception());
    }
    // The Murn's figures (its skill and agent counts) follow the change.
    const QList<models::MurnProfile>& murns = _murnStore->murns();
    const auto changed =
        std::find_if(murns.cbegin(), murns.cend(),
                     [&](const models::MurnProfile& m) { return m.dir == dirName; });
    if (changed == murns.cend()) co_return;
    QCoro::Task<> recount = _murnStore->refreshSummary(changed->id);
    co_await std::move(recount);
}

void MurnHubStore::setCurrentPage(qint64 value) {
    if (_currentPage == value) return;
    _currentPage = value;
    Q_EMIT currentPageChanged();
}

bool MurnHubStore::takeDeferredRefresh() { return std::exchange(_refreshPending, false); }

void MurnHubStore::setActiveMurn(const models::MurnProfile& profile) {
    const QString id = QString::number(profile.id);
    if (_activeMurnId != id) {
        _activeMurnId = id;
        Q_EMIT activeMurnIdChanged();
    }
    if (_activeMurnDirName != profile.dir) {
        _activeMurnDirName = profile.dir;
        Q_EMIT activeMurnDirNameChanged();
    }
}

}  // namespace quintarel
