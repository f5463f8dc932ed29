#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "quintarel/models/auto_dream_meta.h"
#include "quintarel/services/dream/auto_dream_event.h"

namespace quintarel {

class AutoDreamMetaQueue;
class AutoDreamScheduler;
class AutoDreamSyncService;

// What the screens see of the dream consolidation: the running state from the broadcast events
// and the meta, the settings, the last run's candidate texts and the cloud sync flag; its
// actions run a dream, change the settings and sync with the cloud through the scheduler and
// the sync service. UI thread; owned through a shared pointer, which a running action holds.
class AutoDreamStore : public QObject, public std::enable_shared_from_this<AutoDreamStore> {
    Q_OBJECT
    Q_PROPERTY(quintarel::AutoDreamStatus status READ status NOTIFY statusChanged)
    Q_PROPERTY(std::optional<QString> activeRunId READ activeRunId NOTIFY activeRunIdChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(std::optional<QString> message READ message NOTIFY messageChanged)
    Q_PROPERTY(std::optional<QDateTime> lastEventAt READ lastEventAt NOTIFY lastEventAtChanged)
    Q_PROPERTY(
        std::optional<QDateTime> lastCompletedAt READ lastCompletedAt NOTIFY lastCompletedAtChanged)
    Q_PROPERTY(std::optional<QString> lastPromptMessage READ lastPromptMessage NOTIFY
                   lastPromptMessageChanged)
    Q_PROPERTY(std::optional<quintarel::AutoDreamPhaseCheckpoint> phaseCheckpoint READ
                   phaseCheckpoint NOTIFY phaseCheckpointChanged)
    Q_PROPERTY(std::optional<QString> lastManifestHash READ lastManifestHash NOTIFY
                   lastManifestHashChanged)
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    Q_PROPERTY(QStringList triggerTimes READ triggerTimes NOTIFY triggerTimesChanged)
    Q_PROPERTY(QStringList cardCandidates READ cardCandidates NOTIFY cardCandidatesChanged)
    Q_PROPERTY(QStringList formCandidates READ formCandidates NOTIFY formCandidatesChanged)
    Q_PROPERTY(QStringList reportMaterials READ reportMaterials NOTIFY reportMaterialsChanged)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool isCloudSyncing READ isCloudSyncing NOTIFY isCloudSyncingChanged)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY statusChanged)
    Q_PROPERTY(bool hasOutputCandidates READ hasOutputCandidates NOTIFY outputCandidatesChanged)

public:
    // `syncService` answers the registered sync service, or none; it is asked at each action,
    // since the service is registered after the store.
    AutoDreamStore(std::shared_ptr<AutoDreamMetaQueue> metaQueue,
                   std::shared_ptr<AutoDreamEventStream> events,
                   std::shared_ptr<AutoDreamScheduler> scheduler,
                   std::function<std::shared_ptr<AutoDreamSyncService>()> syncService,
                   QObject* parent = nullptr);

    AutoDreamStatus status() const { return status_; }
    const std::optional<QString>& activeRunId() const { return activeRunId_; }
    double progress() const { return progress_; }
    const std::optional<QString>& message() const { return message_; }
    const std::optional<QDateTime>& lastEventAt() const { return lastEventAt_; }
    const std::optional<QDateTime>& lastCompletedAt() const { return lastCompletedAt_; }
    const std::optional<QString>& lastPromptMessage() const { return lastPromptMessage_; }
    const std::optional<AutoDreamPhaseCheckpoint>& phaseCheckpoint() const {
        return phaseCheckpoint_;
    }
    const std::optional<QString>& lastManifestHash() const { return lastManifestHash_; }
    bool enabled() const { return enabled_; }
    const QStringList& triggerTimes() const { return triggerTimes_; }
    const QStringList& cardCandidates() const { return cardCandidates_; }
    const QStringList& formCandidates() const { return formCandidates_; }
    const QStringList& reportMaterials() const { return reportMaterials_; }
    const std::optional<QString>& errorMessage() const { return errorMessage_; }
    bool isCloudSyncing() const { return isCloudSyncing_; }
    // A run that has not ended: scheduled through persisting.
    bool isRunning() const;
    bool hasOutputCandidates() const;

    // Reloads the state from the meta.
    QCoro::Task<> initialize();
    QCoro::Task<> generateNow();
    QCoro::Task<> setEnabled(bool enabled);
    QCoro::Task<> setTriggerTimes(QStringList times);
    // Nothing without a registered sync service; a failure reaches the caller.
    QCoro::Task<> pushPendingToCloud();
    QCoro::Task<> restoreFromCloud();
    void handleEvent(const AutoDreamEvent& event);
    // Ends the event subscription; the values stay.
    void dispose();

Q_SIGNALS:
    void statusChanged();
    void activeRunIdChanged();
    void progressChanged();
    void messageChanged();
    void lastEventAtChanged();
    void lastCompletedAtChanged();
    void lastPromptMessageChanged();
    void phaseCheckpointChanged();
    void lastManifestHashChanged();
    void enabledChanged();
    void triggerTimesChanged();
    void cardCandidatesChanged();
    void formCandidatesChanged();
    void reportMaterialsChanged();
    void errorMessageChanged();
    void isCloudSyncingChanged();
    void outputCandidatesChanged();

private:
    template <class T>
    void assign(T& field, T value, void (AutoDreamStore::*changed)()) {
        if (field == value) return;
        field = std::move(value);
        Q_EMIT(this->*changed)();
    }
    void setCandidates(QStringList& list, const framework::Json& value,
                       void (AutoDreamStore::*changed)());
    void setCloudSyncing(bool value);
    void applyMeta(const AutoDreamMeta& meta);

    std::shared_ptr<AutoDreamMetaQueue> metaQueue_;
    std::shared_ptr<AutoDreamEventStream> events_;
    std::shared_ptr<AutoDreamScheduler> scheduler_;
    std::function<std::shared_ptr<AutoDreamSyncService>()> syncService_;
    QMetaObject::Connection subscription_;

    AutoDreamStatus status_ = AutoDreamStatus::idle;
    std::optional<QString> activeRunId_;
    double progress_ = 0;
    std::optional<QString> message_;
    std::optional<QDateTime> lastEventAt_;
    std::optional<QDateTime> lastCompletedAt_;
    std::optional<QString> lastPromptMessage_;
    std::optional<AutoDreamPhaseCheckpoint> phaseCheckpoint_;
    std::optional<QString> lastManifestHash_;
    bool enabled_ = true;
    QStringList triggerTimes_ = AutoDreamSettings().triggerTimes;
    QStringList cardCandidates_;
    QStringList formCandidates_;
    QStringList reportMaterials_;
    std::optional<QString> errorMessage_;
    bool isCloudSyncing_ = false;
};

}  // namespace quintarel
