#include "quintarel/app/murn_initializer.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <algorithm>
#include <exception>

#include "framework/config/config.h"
#include "framework/core/errors.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/service_locator.h"
#include "framework/platform/system_schedule_clock.h"
#include "models/api/murn_api.h"
#include "quintarel/app/dream_module.h"
#include "quintarel/app/murn_hub_module.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/core/murn/shared_knowledge_service.h"
#include "quintarel/data/murn_db_migration.h"
#include "quintarel/data/murn_repository.h"
#include "quintarel/data/murn_session_repository.h"
#include "quintarel/models/default_config_record.h"
#include "quintarel/models/onboarding_prefs.h"
#include "quintarel/network/murn_cloud_api.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/services/daily_report_task.h"
#include "quintarel/services/learning/murn_session_search.h"
#include "quintarel/services/murn_config_service.h"
#include "quintarel/services/murn_context_activator.h"
#include "quintarel/services/murn_sedimentation_service.h"
#include "quintarel/stores/extended_workspace_store.h"
#include "quintarel/stores/murn_asset_store.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/sync/murn_sync_store.h"
#include "velmora/core/murn/murn_tool_context.h"
#include "velmora/core/murn/nudge_engine.h"
#include "velmora/core/murn/session_fts_service.h"
#include "velmora/core/registry/resource_registry.h"

namespace quintarel {

namespace {

// The active-Murn reaction of the current login.
QMetaObject::Connection& reactionSlot() {
    static QMetaObject::Connection connection;
    return connection;
}

void disposeReaction() {
    QObject::disconnect(reactionSlot());
    reactionSlot() = {};
}

template <class T>
void remove(framework::ServiceLocator& locator) {
    if (locator.isRegistered<T>()) locator.unregister<T>();
}

std::shared_ptr<MurnHubModule> hubModule(framework::ServiceLocator& locator) {
    if (locator.isRegistered<MurnHubModule>()) return locator.get<MurnHubModule>();
    return std::make_shared<NoMurnHubModule>();
}

std::shared_ptr<DreamModule> dreamModule(framework::ServiceLocator& locator) {
    if (locator.isRegistered<DreamModule>()) return locator.get<DreamModule>();
    return std::make_shared<NoDreamModule>();
}

std::shared_ptr<framework::ScheduleClock> scheduleClock(framework::ServiceLocator& locator) {
    if (locator.isRegistered<framework::ScheduleClock>())
        return locator.get<framework::ScheduleClock>();
    return std::make_shared<framework::SystemScheduleClock>();
}

QCoro::Task<std::shared_ptr<framework::PreferenceStore>> preferences(
    framework::ServiceLocator& locator) {
    if (!locator.isRegistered<framework::PreferenceStore>())
        co_return std::shared_ptr<framework::PreferenceStore>();
    QCoro::Task<std::shared_ptr<framework::PreferenceStore>> get =
        locator.getAsync<framework::PreferenceStore>();
    co_return co_await std::move(get);
}

// Once the dream restore brought something back, the dream store reads it.
QCoro::Task<> restoreDreams(std::shared_ptr<DreamModule> dreams,
                            framework::ServiceLocator& locator) {
    QCoro::Task<DreamRestoreSummary> restore = dreams->restoreLatestFromCloud(locator);
    const DreamRestoreSummary summary = co_await std::move(restore);
    if (!summary.anyRestored()) co_return;
    QCoro::Task<> refresh = dreams->initializeStore(locator);
    co_await std::move(refresh);
}

QCoro::Task<> activateLogged(std::shared_ptr<MurnStore> store,
                             std::shared_ptr<MurnContextActivator> activator,
                             framework::ServiceLocator& locator) {
    std::shared_ptr<ExtendedWorkspaceStore> workspaces;
    if (locator.isRegistered<ExtendedWorkspaceStore>())
        workspaces = locator.get<ExtendedWorkspaceStore>();
    QCoro::Task<> activate =
        MurnInitializer::_activateCurrentMurnContext(store, activator, workspaces, locator);
    co_await std::move(activate);
}

}  // namespace

QCoro::Task<> MurnInitializer::initialize(QString accountDir, QString accountId,
                                          std::shared_ptr<velmora::AccountDatabase> db,
                                          int language, std::optional<QString> merchant) {
    framework::ServiceLocator& locator = framework::getIt();
    const qint64 productLine = framework::Config::productLine;
    qCInfo(lcQuintarel).noquote() << "MurnInitializer: starting for account " + accountId;

    if (!MurnDbMigration::isApplied(*db))
        qCInfo(lcQuintarel).noquote() << "MurnInitializer: applying DB migration";
    MurnDbMigration::run(*db);

    auto directory = std::make_shared<MurnDirectoryService>(accountDir);
    QCoro::Task<> murnsRoot = directory->initMurnsRoot();
    co_await std::move(murnsRoot);

    const auto clock = scheduleClock(locator);
    const QString tenant =
        merchant && !merchant->isEmpty() ? *merchant : framework::Config::defaultMerchant;
    const QString sharedDir =
        QFileInfo(accountDir).absoluteDir().filePath(QStringLiteral("shared"));
    auto shared = std::make_shared<SharedKnowledgeService>(sharedDir, tenant, clock);
    QCoro::Task<> sharedInit = shared->init();
    co_await std::move(sharedInit);

    auto repository = std::make_shared<MurnRepository>(db);
    auto sessionRepository = std::make_shared<MurnSessionRepository>(db);
    auto fts = std::make_shared<MurnSessionSearch>(sessionRepository);

    bool parsed = false;
    qint64 userId = accountId.toLongLong(&parsed);
    if (!parsed) userId = -1;
    const auto cloudAvailable = [&] {
        return userId > 0 && locator.isRegistered<models::MurnApi>();
    };

    QList<models::MurnProfile> profiles;
    if (cloudAvailable()) {
        auto cloud = std::make_shared<MurnCloudApi>(locator.get<models::MurnApi>());
        QCoro::Task<QList<models::MurnProfile>> ensure =
            _ensureDefaultMurn(accountId, cloud, directory, language, merchant.value_or(QString()),
                               productLine, userId);
        profiles = co_await std::move(ensure);
    } else {
        qCWarning(lcQuintarel).noquote()
            << "MurnInitializer: MurnApi not available, starting with empty murn list";
    }

    QCoro::Task<> previous = _unregisterAll(locator);
    co_await std::move(previous);

    const auto hub = hubModule(locator);
    const auto dreams = dreamModule(locator);
    locator.registerSingleton(directory);
    locator.registerSingleton(std::make_shared<ExtendedWorkspaceStore>(directory));
    locator.registerSingleton(repository);
    dreams->registerRepository(locator, db);
    hub->registerSkillRepository(locator, db);
    locator.registerSingleton(sessionRepository);
    locator.registerSingleton(fts);
    locator.registerSingleton<velmora::SessionFTSService>(fts);

    framework::fireAndForget(fts->rebuildIndex(), QStringLiteral("SessionFTSService.rebuildIndex"));

    hub->registerSkillRegistry(locator, directory);
    locator.registerSingleton(shared);

    QCoro::Task<std::shared_ptr<framework::PreferenceStore>> prefsTask = preferences(locator);
    const auto prefs = co_await std::move(prefsTask);
    auto store = std::make_shared<MurnStore>(directory, repository, prefs);
    locator.registerSingleton(store);
    auto sedimentation =
        std::make_shared<MurnSedimentationService>(directory, repository, shared, store);
    locator.registerSingleton(sedimentation);
    auto dailyReport = std::make_shared<DailyReportTask>(directory, repository, store, clock);
    locator.registerSingleton(dailyReport);

    dreams->registerServices(locator, store, directory);

    QCoro::Task<> fill = store->initialize(profiles);
    co_await std::move(fill);

    if (cloudAvailable()) {
        auto cloud = std::make_shared<MurnCloudApi>(locator.get<models::MurnApi>());
        locator.registerSingleton(cloud);
        locator.registerSingleton(std::make_shared<MurnConfigService>(cloud));
        if (locator.isRegistered<framework::DioClient>()) {
            MurnHubModule::ResourceChanged reload = [accountId](QString dirName) -> QCoro::Task<> {
                auto& current = framework::getIt();
                if (!current.isRegistered<velmora::ResourceRegistry>()) co_return;
                auto registry = current.get<velmora::ResourceRegistry>();
                QCoro::Task<> task = registry->reloadMurnNamespace(accountId, dirName);
                co_await std::move(task);
            };
            hub->registerHubStores(locator, {store, directory, std::move(reload),
                                             locator.get<framework::DioClient>(), prefs});
        } else {
            qCWarning(lcQuintarel).noquote()
                << "MurnInitializer: DioClient not registered, SkillMarketApi skipped";
        }
        auto sync = std::make_shared<MurnSyncStore>(store, cloud, directory, productLine,
                                                    repository, userId, clock, shared);
        locator.registerSingleton(sync);
        sedimentation->setSyncStore(sync);
        std::weak_ptr<MurnSyncStore> weakSync = sync;
        QObject::connect(store.get(), &MurnStore::murnDeleted, sync.get(), [weakSync](qint64 id) {
            if (auto s = weakSync.lock())
                framework::fireAndForget(s->recordDeletedMurn(id), QStringLiteral("MurnSyncStore"));
        });
        QCoro::Task<> bootstrap = sync->bootstrap();
        co_await std::move(bootstrap);
        sync->startPolling();

        dreams->registerCloudSync(locator, store, cloud, directory, userId);
        framework::fireAndForget(restoreDreams(dreams, locator),
                                 QStringLiteral("MurnInitializer dream restore"));
    }

    dailyReport->start();
    QCoro::Task<> dreamStore = dreams->initializeStore(locator);
    co_await std::move(dreamStore);
    dreams->startScheduler(locator);

    auto assets = std::make_shared<MurnAssetStore>(directory);
    locator.registerSingleton(assets);
    locator.registerSingleton(std::make_shared<velmora::NudgeEngine>());
    auto activator = std::make_shared<MurnContextActivator>(assets, shared, locator);
    locator.registerSingleton(activator);

    QCoro::Task<> activate = activateLogged(store, activator, locator);
    co_await std::move(activate);

    disposeReaction();
    std::weak_ptr<MurnStore> weakStore = store;
    std::weak_ptr<MurnContextActivator> weakActivator = activator;
    reactionSlot() =
        QObject::connect(store.get(), &MurnStore::activeMurnIdChanged, store.get(),
                         [weakStore, weakActivator, &locator] {
                             auto s = weakStore.lock();
                             auto a = weakActivator.lock();
                             if (!s || !a || !s->activeMurnId()) return;
                             framework::fireAndForget(activateLogged(s, a, locator),
                                                      QStringLiteral("Murn context activation"));
                         });

    qCInfo(lcQuintarel).noquote() << QStringLiteral(
                                         "MurnInitializer: done — %1 murns loaded, active=%2")
                                         .arg(store->murns().size())
                                         .arg(store->activeMurnId()
                                                  ? QString::number(*store->activeMurnId())
                                                  : QStringLiteral("null"));
}

QCoro::Task<> MurnInitializer::reset() {
    qCInfo(lcQuintarel).noquote() << "MurnInitializer: resetting";
    QCoro::Task<> all = _unregisterAll(framework::getIt());
    co_await std::move(all);
}

QCoro::Task<QList<models::MurnProfile>> MurnInitializer::_ensureDefaultMurn(
    QString accountId, std::shared_ptr<MurnCloudApi> cloud,
    std::shared_ptr<MurnDirectoryService> directory, int language, QString merchant,
    qint64 productLine, qint64 userId) {
    qCInfo(lcQuintarel).noquote()
        << QStringLiteral("MurnInitializer: fetching cloud murns for userId=%1").arg(userId);
    QList<models::MurnProfile> profiles;
    try {
        QCoro::Task<QList<models::MurnProfile>> query = cloud->queryProfiles(userId, productLine);
        profiles = co_await std::move(query);
    } catch (...) {
        qCCritical(lcQuintarel).noquote() << "MurnInitializer: failed to query cloud profiles: " +
                                                 framework::errorText(std::current_exception());
        co_return QList<models::MurnProfile>{};
    }
    try {
        const bool hasActiveDefault =
            std::any_of(profiles.begin(), profiles.end(), [](const models::MurnProfile& p) {
                return p.type == models::MurnType::defaultPrivate && p.isActive;
            });
        if (hasActiveDefault) {
            qCDebug(lcQuintarel).noquote()
                << QStringLiteral("MurnInitializer: %1 murns loaded from cloud")
                       .arg(profiles.size());
            for (const auto& profile : profiles) {
                QCoro::Task<> dirs = directory->initializeMurnDirectories(profile.dir);
                co_await std::move(dirs);
            }
            co_return profiles;
        }
        qCInfo(lcQuintarel).noquote()
            << QStringLiteral("MurnInitializer: creating default murn via API for userId=%1")
                   .arg(userId);
        std::optional<models::MurnProfile> created;
        try {
            QCoro::Task<std::optional<models::MurnProfile>> save = cloud->saveProfile(
                models::MurnProfile::defaultMurn(language, merchant, productLine, accountId));
            created = co_await std::move(save);
        } catch (...) {
            qCCritical(lcQuintarel).noquote()
                << "MurnInitializer: failed to create default murn on cloud: " +
                       framework::errorText(std::current_exception());
            co_return profiles;
        }
        if (!created || created->id <= 0) {
            qCCritical(lcQuintarel).noquote() << "MurnInitializer: cloud returned invalid murn id";
            co_return profiles;
        }
        try {
            QCoro::Task<std::optional<models::MurnConfigEntity>> config =
                cloud->saveConfig(defaultConfigRecord(created->id));
            co_await std::move(config);
        } catch (...) {
            qCWarning(lcQuintarel).noquote() << "MurnInitializer: saveConfig failed (non-fatal): " +
                                                    framework::errorText(std::current_exception());
        }
        QCoro::Task<> dirs = directory->initializeMurnDirectories(created->dir);
        co_await std::move(dirs);
        qCInfo(lcQuintarel).noquote()
            << QStringLiteral("MurnInitializer: default murn created → id=%1, dir=%2")
                   .arg(created->id)
                   .arg(created->dir);
        profiles.append(*created);
    } catch (...) {
        qCCritical(lcQuintarel).noquote() << "MurnInitializer: failed to prepare default murn: " +
                                                 framework::errorText(std::current_exception());
    }
    co_return profiles;
}

QCoro::Task<> MurnInitializer::_activateCurrentMurnContext(
    std::shared_ptr<MurnStore> store, std::shared_ptr<MurnContextActivator> activator,
    std::shared_ptr<ExtendedWorkspaceStore> workspaces, framework::ServiceLocator& locator) {
    const quint64 activation = activator->beginActivation();
    const std::optional<models::MurnProfile> murn = store->activeMurn();
    if (!murn) co_return;
    std::optional<models::MurnConfig> config;
    try {
        const std::shared_ptr<MurnDirectoryService> directory = locator.get<MurnDirectoryService>();
        QCoro::Task<models::MurnConfig> read = directory->readConfig(murn->id, murn->dir);
        config = co_await std::move(read);
    } catch (...) {
        qCWarning(lcQuintarel).noquote() << "MurnInitializer: failed to read murn config: " +
                                                framework::errorText(std::current_exception());
    }
    if (!activator->isCurrent(activation)) co_return;
    QCoro::Task<bool> activate = activator->activateForMurn(*murn, config, activation);
    if (!co_await std::move(activate)) co_return;
    if (locator.isRegistered<velmora::NudgeEngine>())
        locator.get<velmora::NudgeEngine>()->resetForSession();
    if (workspaces) {
        QCoro::Task<> load = workspaces->loadForMurn(murn->dir);
        co_await std::move(load);
        if (!activator->isCurrent(activation)) co_return;
    }
    const auto summary = store->activeMurnSummary();
    const bool isNew = summary && summary->totalActivityCount == 0;
    QCoro::Task<std::shared_ptr<framework::PreferenceStore>> prefsTask = preferences(locator);
    const auto prefs = co_await std::move(prefsTask);
    if (prefs) {
        QCoro::Task<bool> completed = OnboardingPrefs::hasCompleted(prefs);
        const bool done = co_await std::move(completed);
        if (isNew && !done) store->setNeedsOnboarding();
    }
    if (!activator->isCurrent(activation)) co_return;
    QCoro::Task<> session = store->recordSession();
    co_await std::move(session);
}

QCoro::Task<> MurnInitializer::_unregisterAll(framework::ServiceLocator& locator) {
    disposeReaction();
    const auto hub = hubModule(locator);
    const auto dreams = dreamModule(locator);
    QCoro::Task<> hubs = hub->releaseHubs(locator);
    co_await std::move(hubs);
    remove<MurnContextActivator>(locator);
    remove<velmora::MurnToolContext>(locator);
    remove<MurnAssetStore>(locator);
    remove<velmora::NudgeEngine>(locator);
    QCoro::Task<> skills = hub->releaseSkills(locator);
    co_await std::move(skills);
    remove<velmora::SessionFTSService>(locator);
    remove<MurnSessionSearch>(locator);
    remove<MurnSessionRepository>(locator);
    if (locator.isRegistered<DailyReportTask>()) {
        locator.get<DailyReportTask>()->stop();
        locator.unregister<DailyReportTask>();
    }
    QCoro::Task<> dreamServices = dreams->release(locator);
    co_await std::move(dreamServices);
    remove<MurnSedimentationService>(locator);
    remove<SharedKnowledgeService>(locator);
    remove<MurnStore>(locator);
    remove<MurnRepository>(locator);
    QCoro::Task<> dreamRepository = dreams->releaseRepository(locator);
    co_await std::move(dreamRepository);
    if (locator.isRegistered<MurnSyncStore>()) {
        locator.get<MurnSyncStore>()->stopPolling();
        locator.unregister<MurnSyncStore>();
    }
    remove<MurnConfigService>(locator);
    remove<MurnCloudApi>(locator);
    remove<MurnDirectoryService>(locator);
    remove<ExtendedWorkspaceStore>(locator);
}

}  // namespace quintarel
