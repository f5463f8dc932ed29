#include "quintarel/stores/murn_store.h"

#include <QStringList>
#include <exception>
#include <stdexcept>

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "framework/platform/fire_and_forget.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/core/murn/murn_path_component.h"
#include "quintarel/data/murn_repository.h"
#include "quintarel/models/default_config_record.h"
#include "quintarel/network/murn_cloud_api.h"
#include "quintarel/quintarel_logging.h"

namespace quintarel {

namespace {

QString optionalText(const std::optional<QString>& value) {
    return value ? *value : QStringLiteral("null");
}

QString optionalId(std::optional<qint64> id) {
    return id ? QString::number(*id) : QStringLiteral("null");
}

QString profileText(const std::optional<models::MurnProfile>& profile) {
    return profile ? profile->toString() : QStringLiteral("null");
}

QString profilesText(const QList<models::MurnProfile>& profiles) {
    QStringList parts;
    for (const auto& p : profiles) parts.append(p.toString());
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

}  // namespace

MurnStore::MurnStore(std::shared_ptr<MurnDirectoryService> directory,
                     std::shared_ptr<MurnRepository> repository,
                     std::shared_ptr<framework::PreferenceStore> preferences, QObject* parent)
    : QObject(parent),
      _directory(std::move(directory)),
      _repository(std::move(repository)),
      _preferences(std::move(preferences)) {
    connect(this, &MurnStore::murnsChanged, this, &MurnStore::activeMurnChanged);
    connect(this, &MurnStore::activeMurnIdChanged, this, &MurnStore::activeMurnChanged);
    connect(this, &MurnStore::activeMurnIdChanged, this, &MurnStore::activeMurnSummaryChanged);
    connect(this, &MurnStore::workspaceSummariesChanged, this,
            &MurnStore::activeMurnSummaryChanged);
}

std::optional<models::MurnProfile> MurnStore::findMurn(qint64 id) const {
    for (const auto& profile : _murns) {
        if (profile.id == id) return profile;
    }
    return std::nullopt;
}

std::optional<models::MurnProfile> MurnStore::activeMurn() const {
    if (!_activeMurnId) return std::nullopt;
    return findMurn(*_activeMurnId);
}

std::optional<models::MurnProfile> MurnStore::defaultMurn() const {
    std::optional<models::MurnProfile> inactive;
    for (const auto& profile : _murns) {
        if (profile.type != models::MurnType::defaultPrivate) continue;
        if (profile.isActive) return profile;
        if (!inactive) inactive = profile;
    }
    return inactive;
}

QList<models::MurnProfile> MurnStore::customMurns() const {
    QList<models::MurnProfile> out;
    for (const auto& profile : _murns) {
        if (profile.type == models::MurnType::custom) out.append(profile);
    }
    return out;
}

std::optional<models::MurnWorkspaceSummary> MurnStore::activeMurnSummary() const {
    if (!_activeMurnId) return std::nullopt;
    const auto it = _workspaceSummaries.constFind(*_activeMurnId);
    if (it == _workspaceSummaries.constEnd()) return std::nullopt;
    return *it;
}

std::optional<QString> MurnStore::activeMurnWorkspacePath() const {
    const auto murn = activeMurn();
    if (!murn) return std::nullopt;
    return _directory->murnZoneDir(murn->dir, QStringLiteral("workspace"));
}

std::optional<QString> MurnStore::activeMurnMemoryPath() const {
    const auto murn = activeMurn();
    if (!murn) return std::nullopt;
    return _directory->murnMemoryFilePath(murn->dir);
}

QCoro::Task<> MurnStore::initialize(QList<models::MurnProfile> profiles) {
    const auto self = shared_from_this();
    setIsLoading(true);
    setErrorMessage(std::nullopt);
    std::exception_ptr failure;
    try {
        setMurns(profiles);
        if (!_activeMurnId) {
            if (const auto fallback = defaultMurn()) setActiveMurnId(fallback->id);
        }
        for (const auto& profile : _murns) {
            framework::fireAndForget(_loadSummaryFor(profile.id, profile.dir),
                                     QStringLiteral("MurnStore summary load"));
        }
        QCoro::Task<> level = loadUserLevel();
        co_await std::move(level);
        qCInfo(lcQuintarel).noquote() << QStringLiteral(
                                             "MurnStore initialized: %1 murns (from cloud), "
                                             "active=%2")
                                             .arg(_murns.size())
                                             .arg(optionalId(_activeMurnId));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        setErrorMessage(QStringLiteral("加载助理列表失败：") + framework::errorText(failure));
        qCCritical(lcQuintarel).noquote()
            << "MurnStore.initialize failed: " + framework::errorText(failure);
    }
    setIsLoading(false);
}

QCoro::Task<std::optional<models::MurnProfile>> MurnStore::createMurn(
    QString accountId, std::shared_ptr<MurnCloudApi> cloud, NewMurnRequest request) {
    const auto self = shared_from_this();
    std::exception_ptr failure;
    try {
        if (!isSafePathComponent(request.dir))
            throw std::invalid_argument("unsafe directory name: " + request.dir.toStdString());
        models::MurnProfile profile;
        profile.userId = accountId;
        profile.name = request.name;
        profile.type = models::MurnType::custom;
        profile.dir = request.dir;
        profile.icon = request.icon;
        profile.description = request.description;
        profile.domains = request.domains;
        profile.product = request.product;
        profile.language = request.language;
        profile.color = request.color;
        profile.extWs = request.extWs;
        profile.createdAt = framework::Clock::now();
        profile.lastActiveAt = profile.createdAt;
        QCoro::Task<std::optional<models::MurnProfile>> save = cloud->saveProfile(profile);
        const std::optional<models::MurnProfile> answer = co_await std::move(save);
        if (!answer || answer->id <= 0) throw std::runtime_error("云端返回无效的 Murn ID");
        try {
            QCoro::Task<std::optional<models::MurnConfigEntity>> config =
                cloud->saveConfig(defaultConfigRecord(answer->id));
            co_await std::move(config);
        } catch (...) {
            qCWarning(lcQuintarel).noquote()
                << "MurnStore.createMurn: saveConfig failed (non-fatal): " +
                       framework::errorText(std::current_exception());
        }
        QCoro::Task<> dirs = _directory->initializeMurnDirectories(answer->dir);
        co_await std::move(dirs);
        QList<models::MurnProfile> next = _murns;
        next.append(*answer);
        setMurns(std::move(next));
        setSummary(answer->id, models::MurnWorkspaceSummary::empty(QString::number(answer->id)));
        qCInfo(lcQuintarel).noquote()
            << QStringLiteral("Murn created: %1 (%2)").arg(answer->name).arg(answer->id);
        co_return answer;
    } catch (...) {
        failure = std::current_exception();
    }
    setErrorMessage(QStringLiteral("创建助理失败：") + framework::errorText(failure));
    qCCritical(lcQuintarel).noquote()
        << "MurnStore.createMurn failed: " + framework::errorText(failure);
    co_return std::nullopt;
}

QCoro::Task<bool> MurnStore::deleteMurn(qint64 id) {
    const auto self = shared_from_this();
    const auto profile = findMurn(id);
    if (!profile) co_return false;
    if (profile->type == models::MurnType::defaultPrivate) {
        qCWarning(lcQuintarel).noquote()
            << QStringLiteral("Attempted to delete defaultPrivate Murn — rejected");
        co_return false;
    }
    std::exception_ptr failure;
    try {
        if (_activeMurnId == id) {
            if (const auto fallback = defaultMurn()) {
                QCoro::Task<> toDefault = switchMurn(fallback->id);
                co_await std::move(toDefault);
            }
        }
        QList<models::MurnProfile> next;
        for (const auto& p : _murns) {
            if (p.id != id) next.append(p);
        }
        setMurns(std::move(next));
        removeSummary(id);
        Q_EMIT murnDeleted(id);
        qCInfo(lcQuintarel).noquote() << QStringLiteral("Murn deleted: %1").arg(id);
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    setErrorMessage(QStringLiteral("删除助理失败：") + framework::errorText(failure));
    qCCritical(lcQuintarel).noquote()
        << "MurnStore.deleteMurn failed: " + framework::errorText(failure);
    co_return false;
}

QCoro::Task<> MurnStore::switchMurn(qint64 id) {
    const auto self = shared_from_this();
    if (_activeMurnId == id) co_return;
    setIsSwitching(true);
    try {
        setActiveMurnId(id);
        const auto profile = findMurn(id);
        _updateProfileLastActive(id);
        QCoro::Task<> load = _loadSummaryFor(id, profile ? profile->dir : QString());
        co_await std::move(load);
        qCInfo(lcQuintarel).noquote() << QStringLiteral("MurnStore: switched to %1").arg(id);
    } catch (...) {
        qCCritical(lcQuintarel).noquote()
            << "MurnStore.switchMurn failed: " + framework::errorText(std::current_exception());
    }
    setIsSwitching(false);
}

QCoro::Task<> MurnStore::refreshSummary(qint64 murnId) {
    const auto self = shared_from_this();
    const auto profile = findMurn(murnId);
    if (!profile) co_return;
    QCoro::Task<> load = _loadSummaryFor(murnId, profile->dir);
    co_await std::move(load);
}

QCoro::Task<> MurnStore::_loadSummaryFor(qint64 id, QString dirName) {
    const auto self = shared_from_this();
    if (dirName.isEmpty()) co_return;
    // Loads of one Murn may overlap; only the latest one started writes its figures.
    const quint64 load = ++_summaryLoads[id];
    std::exception_ptr failure;
    std::optional<models::MurnWorkspaceSummary> loaded;
    try {
        QCoro::Task<models::MurnWorkspaceSummary> summaryTask =
            _repository->getWorkspaceSummary(id);
        const models::MurnWorkspaceSummary summary = co_await std::move(summaryTask);
        QCoro::Task<qint64> diskTask = _directory->getDiskUsage(dirName);
        const qint64 disk = co_await std::move(diskTask);
        QCoro::Task<int> agentsTask = _directory->countPluginAgents(dirName);
        const int agents = co_await std::move(agentsTask);
        QCoro::Task<int> skillsTask = _directory->countSkills(dirName);
        const int skills = co_await std::move(skillsTask);
        loaded =
            summary.copyWith({.agentCount = agents, .skillCount = skills, .diskUsageBytes = disk});
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        qCWarning(lcQuintarel).noquote() << QStringLiteral("_loadSummaryFor failed: %1, %2")
                                                .arg(id)
                                                .arg(framework::errorText(failure));
        loaded = models::MurnWorkspaceSummary::empty(QString::number(id));
    }
    if (_summaryLoads.value(id) == load) setSummary(id, *loaded);
}

QCoro::Task<> MurnStore::depositActivity(models::MurnActivity activity) {
    const auto self = shared_from_this();
    try {
        QCoro::Task<> store = storeActivity(std::move(activity));
        co_await std::move(store);
    } catch (...) {
        qCCritical(lcQuintarel).noquote()
            << "depositActivity failed: " + framework::errorText(std::current_exception());
    }
}

QCoro::Task<> MurnStore::storeActivity(models::MurnActivity activity) {
    const auto self = shared_from_this();
    std::optional<qint64> target;
    if (activity.targetMurnId) {
        bool ok = false;
        const qint64 parsed = activity.targetMurnId->toLongLong(&ok);
        if (ok) target = parsed;
    }
    if (!target) target = _activeMurnId;
    if (!target) {
        qCWarning(lcQuintarel).noquote()
            << QStringLiteral("depositActivity: no active Murn to deposit into");
        co_return;
    }
    const auto profile = findMurn(*target);
    if (!profile) co_return;
    QCoro::Task<bool> insert = _repository->insertActivity(*target, activity);
    if (!co_await std::move(insert)) co_return;
    QCoro::Task<> log = _directory->appendDailyLog(profile->dir, activity.timestamp.date(),
                                                   activity.toMarkdownEntry());
    co_await std::move(log);
    const auto it = _workspaceSummaries.constFind(*target);
    if (it != _workspaceSummaries.constEnd()) {
        setSummary(*target, it->copyWith({.lastSessionAt = activity.timestamp,
                                          .todayActivityCount = it->todayActivityCount + 1,
                                          .totalActivityCount = it->totalActivityCount + 1}));
    }
}

QCoro::Task<> MurnStore::recordSession() {
    const auto self = shared_from_this();
    if (!_preferences) co_return;
    QCoro::Task<UserLevel> next = _userLevel.recordSession(_preferences);
    setUserLevel(co_await std::move(next));
}

QCoro::Task<> MurnStore::loadUserLevel() {
    const auto self = shared_from_this();
    if (!_preferences) co_return;
    QCoro::Task<UserLevel> loaded = UserLevel::load(_preferences);
    setUserLevel(co_await std::move(loaded));
}

void MurnStore::upsertMurnProfile(const models::MurnProfile& profile) {
    QList<models::MurnProfile> next = _murns;
    qsizetype index = -1;
    for (qsizetype i = 0; i < next.size(); ++i) {
        if (next[i].id == profile.id) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        next.append(profile);
    } else {
        next[index] = profile;
    }
    setMurns(std::move(next));
    if (_activeMurnId) return;
    if (profile.type == models::MurnType::defaultPrivate || _murns.size() == 1) {
        setActiveMurnId(profile.id);
        qCInfo(lcQuintarel).noquote()
            << QStringLiteral("MurnStore: activated synced murn %1").arg(profile.id);
    }
}

void MurnStore::setNeedsOnboarding() {
    if (_needsOnboarding) return;
    _needsOnboarding = true;
    Q_EMIT needsOnboardingChanged();
}

void MurnStore::_updateProfileLastActive(qint64 id) {
    for (qsizetype i = 0; i < _murns.size(); ++i) {
        if (_murns[i].id != id) continue;
        QList<models::MurnProfile> next = _murns;
        next[i] = next[i].copyWith({.lastActiveAt = framework::Clock::now()});
        setMurns(std::move(next));
        return;
    }
}

QString MurnStore::toString() const {
    QStringList summaries;
    for (auto it = _workspaceSummaries.constBegin(); it != _workspaceSummaries.constEnd(); ++it)
        summaries.append(QString::number(it.key()) + QStringLiteral(": ") + it->toString());
    const auto summary = activeMurnSummary();
    const QStringList lines = {
        QStringLiteral("murns: ") + profilesText(_murns),
        QStringLiteral("activeMurnId: ") + optionalId(_activeMurnId),
        QStringLiteral("isLoading: ") + (_isLoading ? "true" : "false"),
        QStringLiteral("isSwitching: ") + (_isSwitching ? "true" : "false"),
        QStringLiteral("errorMessage: ") + optionalText(_errorMessage),
        QStringLiteral("workspaceSummaries: {") + summaries.join(QStringLiteral(", ")) + "}",
        QStringLiteral("needsOnboarding: ") + (_needsOnboarding ? "true" : "false"),
        QStringLiteral("userLevel: ") + _userLevel.toStoredText(),
        QStringLiteral("defaultMurn: ") + profileText(defaultMurn()),
        QStringLiteral("activeMurn: ") + profileText(activeMurn()),
        QStringLiteral("customMurns: ") + profilesText(customMurns()),
        QStringLiteral("activeMurnWorkspacePath: ") + optionalText(activeMurnWorkspacePath()),
        QStringLiteral("activeMurnMemoryPath: ") + optionalText(activeMurnMemoryPath()),
        QStringLiteral("activeMurnSummary: ") +
            (summary ? summary->toString() : QStringLiteral("null")),
    };
    return lines.join(QStringLiteral(",\n")) + QStringLiteral("\n    ");
}

void MurnStore::setMurns(QList<models::MurnProfile> murns) {
    if (murns == _murns) return;
    _murns = std::move(murns);
    Q_EMIT murnsChanged();
}

void MurnStore::setActiveMurnId(std::optional<qint64> id) {
    if (id == _activeMurnId) return;
    _activeMurnId = id;
    Q_EMIT activeMurnIdChanged();
}

void MurnStore::setIsLoading(bool value) {
    if (value == _isLoading) return;
    _isLoading = value;
    Q_EMIT isLoadingChanged();
}

void MurnStore::setIsSwitching(bool value) {
    if (value == _isSwitching) return;
    _isSwitching = value;
    Q_EMIT isSwitchingChanged();
}

void MurnStore::setErrorMessage(std::optional<QString> message) {
    if (message == _errorMessage) return;
    _errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
}

void MurnStore::setSummary(qint64 id, const models::MurnWorkspaceSummary& summary) {
    const auto it = _workspaceSummaries.constFind(id);
    if (it != _workspaceSummaries.constEnd() && *it == summary) return;
    _workspaceSummaries.insert(id, summary);
    Q_EMIT workspaceSummariesChanged();
}

void MurnStore::removeSummary(qint64 id) {
    if (_workspaceSummaries.remove(id) > 0) Q_EMIT workspaceSummariesChanged();
}

void MurnStore::setUserLevel(const UserLevel& level) {
    if (level == _userLevel) return;
    _userLevel = level;
    Q_EMIT userLevelChanged();
}

}  // namespace quintarel
