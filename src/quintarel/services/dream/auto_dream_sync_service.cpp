#include "quintarel/services/dream/auto_dream_sync_service.h"

#include <QHash>
#include <QLoggingCategory>
#include <QUuid>
#include <algorithm>
#include <exception>

#include "framework/core/clock.h"
#include "models/murn/murn_values.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/core/murn/murn_file_io.h"
#include "quintarel/core/murn/murn_path_component.h"
#include "quintarel/network/murn_cloud_api.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/services/dream/auto_dream_meta_queue.h"
#include "quintarel/services/dream/auto_dream_repository.h"
#include "quintarel/stores/murn_store.h"

namespace quintarel {

using framework::Json;
using models::MurnDreamSyncRunEntity;
using models::MurnProfile;

namespace {

constexpr int kSyncAccountPushLimit = 20;
constexpr int kSyncMurnPushLimit = 100;
constexpr qint64 kSyncPullLimit = 10;

struct SyncPushBatch {
    QString scope;
    std::optional<qint64> murnId;
    QList<AutoDreamRunRecord> runs;
};

QString syncError(const std::exception& e) { return QString::fromUtf8(e.what()); }

std::optional<qint64> syncOptMs(const std::optional<QDateTime>& time) {
    if (!time) return std::nullopt;
    return time->toMSecsSinceEpoch();
}

// Server times: milliseconds above 0; anything else is none.
std::optional<QDateTime> syncDateFromMs(std::optional<qint64> ms) {
    if (!ms || *ms <= 0) return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*ms);
}

bool syncIsBlank(const std::optional<QString>& text) { return !text || text->trimmed().isEmpty(); }

std::optional<MurnProfile> syncResolveProfile(const AutoDreamRunRecord& run,
                                              const QHash<QString, MurnProfile>& index,
                                              const QList<MurnProfile>& local) {
    const QString dir = run.murnId.value_or(QString()).trimmed();
    if (dir.isEmpty()) return std::nullopt;
    if (const auto it = index.constFind(dir); it != index.constEnd()) return *it;
    for (const MurnProfile& p : local) {
        if (p.dir == dir) return p;
    }
    return std::nullopt;
}

MurnDreamSyncRunEntity syncEntityOf(const AutoDreamRunRecord& run,
                                    const std::optional<MurnProfile>& profile,
                                    const QString& markdown) {
    MurnDreamSyncRunEntity entity;
    entity.id = run.id;
    entity.scope = run.scope;
    if (profile) entity.murnId = profile->id;
    entity.murnDirName = profile ? profile->dir : run.murnId.value_or(QString());
    entity.status = autoDreamStatusName(run.status);
    entity.syncStatus = autoDreamSyncStatusName(run.syncStatus);
    entity.scheduledFor = run.scheduledFor.toMSecsSinceEpoch();
    entity.startedAt = run.startedAt.toMSecsSinceEpoch();
    entity.completedAt = syncOptMs(run.completedAt);
    entity.syncedAt = syncOptMs(run.syncedAt);
    entity.syncAttempts = run.syncAttempts;
    entity.summary = run.summary;
    entity.outputMarkdown = markdown;
    entity.resultJson = run.resultJson;
    entity.errorMessage = run.error;
    entity.syncError = run.syncError;
    entity.metadata = run.inputWatermark
                          ? Json{{"inputWatermark", run.inputWatermark->toMSecsSinceEpoch()}}
                          : Json::object();
    return entity;
}

AutoDreamRunRecord syncRecordFromCloud(const MurnDreamSyncRunEntity& run,
                                       const std::optional<QString>& murnDir) {
    const QDateTime now = framework::Clock::now();
    AutoDreamRunRecord record;
    record.id = run.id;
    record.scope = run.scope;
    record.murnId = run.scope == QLatin1String("murn") ? murnDir : std::nullopt;
    record.status = autoDreamStatusFromName(run.status);
    record.syncStatus = AutoDreamSyncStatus::synced;
    record.scheduledFor = syncDateFromMs(run.scheduledFor).value_or(now);
    record.startedAt = syncDateFromMs(run.startedAt).value_or(now);
    record.syncedAt = syncDateFromMs(run.syncedAt).value_or(now);
    record.completedAt = syncDateFromMs(run.completedAt);
    const auto watermark = run.metadata.find("inputWatermark");
    if (watermark != run.metadata.end())
        record.inputWatermark = syncDateFromMs(models::murn_read::optionalTolerantInt(*watermark));
    record.summary = run.summary;
    record.resultJson = run.resultJson;
    record.error = run.errorMessage;
    record.syncAttempts = run.syncAttempts;
    record.syncError = run.syncError;
    record.createdAt = syncDateFromMs(run.startedAt).value_or(now);
    record.updatedAt = now;
    return record;
}

std::optional<MurnDreamSyncRunEntity> syncLatestCompleted(
    const QList<MurnDreamSyncRunEntity>& runs) {
    std::optional<MurnDreamSyncRunEntity> latest;
    qint64 latestTime = 0;
    for (const MurnDreamSyncRunEntity& run : runs) {
        if (run.status != QLatin1String("completed") || syncIsBlank(run.outputMarkdown)) continue;
        const qint64 time = run.completedAt.value_or(run.startedAt);
        if (!latest || time > latestTime) {
            latest = run;
            latestTime = time;
        }
    }
    return latest;
}

}  // namespace

AutoDreamSyncService::AutoDreamSyncService(qint64 userId, std::shared_ptr<MurnCloudApi> cloud,
                                           std::shared_ptr<MurnDirectoryService> directory,
                                           std::shared_ptr<AutoDreamRepository> repository,
                                           std::shared_ptr<MurnStore> murnStore,
                                           std::shared_ptr<AutoDreamMetaQueue> metaQueue)
    : userId_(userId),
      cloud_(std::move(cloud)),
      directory_(std::move(directory)),
      repository_(std::move(repository)),
      murnStore_(std::move(murnStore)),
      metaQueue_(std::move(metaQueue)) {}

QCoro::Task<> AutoDreamSyncService::start() {
    try {
        QCoro::Task<int> reset = repository_->resetSyncingRuns();
        co_await std::move(reset);
    } catch (const std::exception& e) {
        qCWarning(lcQuintarel).noquote()
            << "AutoDreamSyncService: syncing runs not reset (non-fatal): " + syncError(e);
    }
}

std::optional<QString> AutoDreamSyncService::resolveMurnDirName(
    const MurnDreamSyncRunEntity& run, const std::optional<QString>& fallbackDir,
    const QList<MurnProfile>& localMurns) {
    const QString given = run.murnDirName.trimmed();
    if (!given.isEmpty() && isSafePathComponent(given)) return given;
    if (fallbackDir) return fallbackDir;
    if (run.murnId) {
        for (const MurnProfile& p : localMurns) {
            if (p.id == *run.murnId) return p.dir;
        }
    }
    return std::nullopt;
}

QCoro::Task<AutoDreamSyncSummary> AutoDreamSyncService::pushPendingRuns() {
    const std::shared_ptr<AutoDreamSyncService> self = shared_from_this();
    if (pushing_) {
        pushAgain_ = true;
        framework::Completer<AutoDreamSyncSummary> after;
        pushAgainWaiters_.append(after);
        co_return co_await after.future();
    }
    pushing_ = true;
    QCoro::Task<AutoDreamSyncSummary> firstPush = pushOnce();
    const AutoDreamSyncSummary first = co_await std::move(firstPush);
    while (pushAgain_) {
        pushAgain_ = false;
        const QList<framework::Completer<AutoDreamSyncSummary>> waiters =
            std::exchange(pushAgainWaiters_, {});
        QCoro::Task<AutoDreamSyncSummary> again = pushOnce();
        const AutoDreamSyncSummary summary = co_await std::move(again);
        for (framework::Completer<AutoDreamSyncSummary> waiter : waiters) waiter.complete(summary);
    }
    pushing_ = false;
    co_return first;
}

QCoro::Task<QString> AutoDreamSyncService::pushedText(AutoDreamRunRecord run) {
    // The run's own copy; the current DREAM.md only when the copy is gone.
    const bool murnRun = run.scope == QLatin1String("murn");
    const QString dir = run.murnId.value_or(QString());
    QString copyName = run.id;
    if (murnRun) {
        const QString suffix = u':' + dir;
        copyName = !dir.isEmpty() && run.id.endsWith(suffix)
                       ? run.id.chopped(suffix.size()) + QStringLiteral("__") + dir
                       : QString();
    }
    if (!copyName.isEmpty() && isSafePathComponent(copyName)) {
        try {
            QCoro::Task<QString> reading =
                readMurnFileOnWorker(directory_->dreamRunMarkdownPath(copyName));
            const QString copy = co_await std::move(reading);
            if (!copy.isEmpty()) co_return copy;
        } catch (const std::exception& e) {
            qCWarning(lcQuintarel).noquote()
                << "AutoDreamSyncService: run copy unreadable (non-fatal): " + syncError(e);
        }
    }
    if (!murnRun) {
        QCoro::Task<QString> current = directory_->readAccountDream();
        co_return co_await std::move(current);
    }
    if (!isSafePathComponent(dir)) co_return QString();
    QCoro::Task<QString> current = directory_->readMurnDream(dir);
    co_return co_await std::move(current);
}

QCoro::Task<AutoDreamSyncSummary> AutoDreamSyncService::pushOnce() {
    if (userId_ <= 0) co_return AutoDreamSyncSummary{};
    QList<SyncPushBatch> batches;
    QList<MurnProfile> local;
    QHash<QString, MurnProfile> index;
    try {
        QCoro::Task<QList<AutoDreamRunRecord>> accountRuns =
            repository_->listPendingSyncRuns(kSyncAccountPushLimit, QStringLiteral("account"));
        const QList<AutoDreamRunRecord> account = co_await std::move(accountRuns);
        QCoro::Task<QList<AutoDreamRunRecord>> murnRuns =
            repository_->listPendingSyncRuns(kSyncMurnPushLimit, QStringLiteral("murn"));
        const QList<AutoDreamRunRecord> murn = co_await std::move(murnRuns);
        if (account.isEmpty() && murn.isEmpty()) co_return AutoDreamSyncSummary{};

        local = murnStore_->murns();
        for (const MurnProfile& p : local) index.insert(p.dir, p);
        try {
            QCoro::Task<QList<MurnProfile>> query = cloud_->queryProfiles(userId_);
            for (const MurnProfile& p : co_await std::move(query)) {
                if (!index.contains(p.dir)) index.insert(p.dir, p);
            }
        } catch (const std::exception& e) {
            qCWarning(lcQuintarel).noquote()
                << "AutoDreamSyncService: failed to load cloud murn profiles: " + syncError(e);
        }

        if (!account.isEmpty()) batches.append({QStringLiteral("account"), std::nullopt, account});
        QList<qint64> groupOrder;
        QHash<qint64, QList<AutoDreamRunRecord>> groups;
        for (const AutoDreamRunRecord& run : murn) {
            const std::optional<MurnProfile> profile = syncResolveProfile(run, index, local);
            if (!profile) {
                const QString text =
                    QStringLiteral("AutoDreamSyncService: skip run ") + run.id +
                    QStringLiteral(" because murn profile could not be resolved for ") +
                    run.murnId.value_or(QStringLiteral("unknown"));
                qCWarning(lcQuintarel).noquote() << text;
                QCoro::Task<> marking = repository_->markRunSyncFailed(run.id, text);
                co_await std::move(marking);
                continue;
            }
            if (!groups.contains(profile->id)) groupOrder.append(profile->id);
            groups[profile->id].append(run);
        }
        for (qint64 id : groupOrder) batches.append({QStringLiteral("murn"), id, groups.value(id)});
    } catch (const std::exception& e) {
        qCWarning(lcQuintarel).noquote()
            << "AutoDreamSyncService.pushPendingRuns failed: " + syncError(e);
        co_return AutoDreamSyncSummary{};
    }

    AutoDreamSyncSummary summary;
    for (const SyncPushBatch& batch : batches) {
        QStringList taken;
        QString failure;
        try {
            QList<MurnDreamSyncRunEntity> entities;
            for (const AutoDreamRunRecord& run : batch.runs) {
                const std::optional<MurnProfile> profile =
                    batch.scope == QLatin1String("murn") ? syncResolveProfile(run, index, local)
                                                         : std::nullopt;
                QCoro::Task<QString> reading = pushedText(run);
                const QString markdown = co_await std::move(reading);
                if (markdown.trimmed().isEmpty()) continue;
                entities.append(syncEntityOf(run, profile, markdown));
                taken.append(run.id);
            }
            if (entities.isEmpty()) continue;
            for (const QString& id : taken) {
                QCoro::Task<> marking = repository_->markRunSyncing(id);
                co_await std::move(marking);
            }
            models::MurnDreamSyncPushRequest request;
            request.userId = userId_;
            request.opId = QUuid::createUuid().toString(QUuid::WithoutBraces);
            request.scope = batch.scope;
            request.murnId = batch.murnId;
            request.runs = entities;
            QCoro::Task<std::optional<models::MurnDreamSyncPushResult>> pushing =
                cloud_->pushDreamSync(std::move(request));
            const std::optional<models::MurnDreamSyncPushResult> reply =
                co_await std::move(pushing);
            if (!reply) throw std::runtime_error("Dream sync push returned empty result");
            const qsizetype accepted =
                std::clamp<qint64>(reply->runsCount, 0, qint64(entities.size()));
            summary.pushedRuns += int(accepted);
            for (qsizetype i = 0; i < taken.size(); ++i) {
                if (i < accepted) {
                    QCoro::Task<> synced = repository_->markRunSynced(taken[i]);
                    co_await std::move(synced);
                } else {
                    QCoro::Task<> partial = repository_->markRunSyncFailed(
                        taken[i], QStringLiteral("Dream sync push partially succeeded: %1/%2")
                                      .arg(accepted)
                                      .arg(entities.size()));
                    co_await std::move(partial);
                }
            }
            continue;
        } catch (const std::exception& e) {
            failure = syncError(e);
        }
        qCWarning(lcQuintarel).noquote()
            << QStringLiteral("AutoDreamSyncService: push batch ") + batch.scope +
                   (batch.murnId ? u':' + QString::number(*batch.murnId) : QString()) +
                   QStringLiteral(" failed: ") + failure;
        try {
            for (const QString& id : taken) {
                QCoro::Task<> marking = repository_->markRunSyncFailed(id, failure);
                co_await std::move(marking);
            }
        } catch (const std::exception& e) {
            qCWarning(lcQuintarel).noquote()
                << "AutoDreamSyncService.pushPendingRuns failed: " + syncError(e);
            co_return AutoDreamSyncSummary{};
        }
    }
    co_return summary;
}

QCoro::Task<QList<MurnDreamSyncRunEntity>> AutoDreamSyncService::pullRuns(
    QString scope, std::optional<qint64> murnId) {
    QList<MurnDreamSyncRunEntity> merged;
    for (const QString& status : {QString(), QStringLiteral("synced"), QStringLiteral("pending")}) {
        models::MurnDreamSyncPullRequest request;
        request.userId = userId_;
        request.scope = scope;
        request.murnId = murnId;
        request.syncStatus = status;
        request.cursor = 0;
        request.limit = kSyncPullLimit;
        QCoro::Task<std::optional<models::MurnDreamSyncPullResult>> pulling =
            cloud_->pullDreamSync(std::move(request));
        const std::optional<models::MurnDreamSyncPullResult> reply = co_await std::move(pulling);
        if (!reply) continue;
        for (const MurnDreamSyncRunEntity& run : reply->runs) {
            if (run.id.isEmpty()) continue;
            const auto same = std::find_if(merged.begin(), merged.end(),
                                           [&run](const auto& m) { return m.id == run.id; });
            if (same == merged.end()) {
                merged.append(run);
            } else {
                *same = run;
            }
        }
    }
    co_return merged;
}

QCoro::Task<AutoDreamSyncSummary> AutoDreamSyncService::restoreLatestFromCloud(
    bool overwriteLocal) {
    if (userId_ < 1) co_return AutoDreamSyncSummary{};
    const std::shared_ptr<AutoDreamSyncService> self = shared_from_this();
    // A run writing the same files goes first or waits.
    QCoro::Task<framework::AsyncMutex::Guard> excluding = metaQueue_->runExclusion().lock();
    const framework::AsyncMutex::Guard exclusion = co_await std::move(excluding);
    AutoDreamSyncSummary summary;
    QString failure;
    try {
        QCoro::Task<> init = metaQueue_->initDreamRoot();
        co_await std::move(init);
        QCoro::Task<QList<MurnDreamSyncRunEntity>> accountPull =
            pullRuns(QStringLiteral("account"), std::nullopt);
        const std::optional<MurnDreamSyncRunEntity> account =
            syncLatestCompleted(co_await std::move(accountPull));
        if (account) {
            QCoro::Task<bool> restoring = restoreRun(*account, overwriteLocal, std::nullopt);
            if (co_await std::move(restoring)) summary.restoredAccountRuns = 1;
        }
        const QList<MurnProfile> murns = murnStore_->murns();
        for (const MurnProfile& murn : murns) {
            QCoro::Task<QList<MurnDreamSyncRunEntity>> murnPull =
                pullRuns(QStringLiteral("murn"), murn.id);
            const std::optional<MurnDreamSyncRunEntity> latest =
                syncLatestCompleted(co_await std::move(murnPull));
            if (!latest) continue;
            QCoro::Task<bool> restoring = restoreRun(*latest, overwriteLocal, murn);
            if (co_await std::move(restoring)) ++summary.restoredMurnRuns;
        }
        co_return summary;
    } catch (const std::exception& e) {
        failure = syncError(e);
    }
    qCWarning(lcQuintarel).noquote()
        << "AutoDreamSyncService.restoreLatestFromCloud failed: " + failure;
    co_return summary;
}

QCoro::Task<bool> AutoDreamSyncService::restoreRun(MurnDreamSyncRunEntity run, bool overwriteLocal,
                                                   std::optional<MurnProfile> fallback) {
    const std::optional<QDateTime> cloudCompletedAt = syncDateFromMs(run.completedAt);
    const bool murnRun = run.scope == QLatin1String("murn");
    const std::optional<QString> dir =
        murnRun ? resolveMurnDirName(run, fallback ? std::optional(fallback->dir) : std::nullopt,
                                     murnStore_->murns())
                : std::nullopt;
    if (murnRun && (!dir || !isSafePathComponent(*dir))) co_return false;
    if (!overwriteLocal) {
        QCoro::Task<std::optional<QDateTime>> localLast = repository_->lastCompletedAt(
            murnRun ? QStringLiteral("murn") : QStringLiteral("account"), dir);
        const std::optional<QDateTime> local = co_await std::move(localLast);
        if (local && cloudCompletedAt && *local >= *cloudCompletedAt) co_return false;
        if (!cloudCompletedAt) {
            // Without a completion time the cloud run cannot be shown to be newer.
            QCoro::Task<QString> existing =
                murnRun ? directory_->readMurnDream(*dir) : directory_->readAccountDream();
            if (!(co_await std::move(existing)).isEmpty()) co_return false;
        }
    }
    const QString text = run.outputMarkdown.value_or(QString()).trimmed();
    if (text.isEmpty()) co_return false;
    if (murnRun) {
        QCoro::Task<> writing = directory_->writeMurnDream(*dir, text);
        co_await std::move(writing);
        QCoro::Task<> inserting = repository_->insertRun(syncRecordFromCloud(run, dir));
        co_await std::move(inserting);
        co_return true;
    }
    QCoro::Task<> writing = directory_->writeAccountDream(text);
    co_await std::move(writing);
    QCoro::Task<> inserting = repository_->insertRun(syncRecordFromCloud(run, std::nullopt));
    co_await std::move(inserting);
    const Json manifest = run.resultJson.value("manifest", Json());
    std::optional<QString> hash;
    if (manifest.is_object() && manifest.contains("hash") && !manifest["hash"].is_null())
        hash = models::murn_read::textForm(manifest["hash"]);
    QCoro::Task<AutoDreamMeta> updating = metaQueue_->update(
        [cloudCompletedAt, hash, summary = run.summary](const AutoDreamMeta& meta) {
            return meta.copyWith({.clearActiveRunId = true,
                                  .lastCompletedAt = cloudCompletedAt,
                                  .lastManifestHash = hash,
                                  .lastPromptMessage = summary,
                                  .status = AutoDreamStatus::completed,
                                  .nextSince = cloudCompletedAt});
        });
    co_await std::move(updating);
    co_return true;
}

}  // namespace quintarel
