#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {
class MessageStore;
struct ToolMetadata;
}  // namespace velmora

namespace agent_benches {

using framework::Json;

class ZareveBenchDraftController;
class ZareveTaskLauncherController;

enum class ZareveChineseSourceBatchStage {
    discoveringCandidates,
    initialPublisherVerification,
    replayVerification,
    readyForReview
};
enum class ZareveChineseSourceBatchStageState { running, succeeded, failed };
QString zareveWireName(ZareveChineseSourceBatchStage value);
QString zareveWireName(ZareveChineseSourceBatchStageState value);

// The progress of a Chinese publisher source batch, as its tool reports it.
class ZareveChineseSourceBatchDiagnostics {
public:
    ZareveChineseSourceBatchDiagnostics(ZareveChineseSourceBatchStage stage,
                                        ZareveChineseSourceBatchStageState state,
                                        qint64 discoveredCount, qint64 initiallyVerifiedCount,
                                        qint64 replayVerifiedCount, qint64 failedCount,
                                        QList<Json> failures = {});

    // The value of a tool's "zareveChineseBatchDiagnostics" entry; none for anything that does
    // not read (unknown names, counters that are not integers).
    static std::optional<ZareveChineseSourceBatchDiagnostics> fromToolEntry(const Json& entry);

    ZareveChineseSourceBatchStage stage() const { return _stage; }
    ZareveChineseSourceBatchStageState state() const { return _state; }
    qint64 discoveredCount() const { return _discoveredCount; }
    qint64 initiallyVerifiedCount() const { return _initiallyVerifiedCount; }
    qint64 replayVerifiedCount() const { return _replayVerifiedCount; }
    qint64 failedCount() const { return _failedCount; }
    const QList<Json>& failures() const { return _failures; }

    Json toJson() const;
    // The one line the task card shows.
    QString businessSummary() const;
    bool operator==(const ZareveChineseSourceBatchDiagnostics&) const = default;

private:
    ZareveChineseSourceBatchStage _stage;
    ZareveChineseSourceBatchStageState _state;
    qint64 _discoveredCount;
    qint64 _initiallyVerifiedCount;
    qint64 _replayVerifiedCount;
    qint64 _failedCount;
    QList<Json> _failures;
};

// Turns the bench chat's tool results into task failures and batch diagnostics. It occupies the
// one tool-metadata listener slot of the store it is attached to, and reacts only to the tools
// the launch registered: a plug-in tool under a bench name drives nothing. UI thread only.
class ZareveTaskFailureBridge {
public:
    using BatchChanged = std::function<void()>;
    using DiagnosticsChanged = std::function<void(const ZareveChineseSourceBatchDiagnostics&)>;

    ZareveTaskFailureBridge(ZareveTaskLauncherController& launcher,
                            BatchChanged onChineseBatchChanged,
                            DiagnosticsChanged onChineseDiagnostics, QSet<QString> launchToolIds);
    ~ZareveTaskFailureBridge();
    ZareveTaskFailureBridge(const ZareveTaskFailureBridge&) = delete;
    ZareveTaskFailureBridge& operator=(const ZareveTaskFailureBridge&) = delete;

    // Takes the store's listener slot; the same store again does nothing.
    void attach(velmora::MessageStore* store);
    // Frees the slot of the attached store. Safe to repeat.
    void dispose();
    velmora::MessageStore* attachedStore() const;

    // Errors of the launcher reach the caller.
    void onToolMetadata(const QString& toolName, const velmora::ToolMetadata& metadata);

private:
    ZareveTaskLauncherController& _launcher;
    BatchChanged _onChineseBatchChanged;
    DiagnosticsChanged _onChineseDiagnostics;
    QSet<QString> _launchToolIds;
    QPointer<velmora::MessageStore> _store;
};

// Marks the running task draftReady once the bench's draft controller holds a draft.
class ZareveTaskDeliveryBridge {
public:
    ZareveTaskDeliveryBridge(ZareveBenchDraftController& drafts,
                             ZareveTaskLauncherController& launcher);
    ~ZareveTaskDeliveryBridge();
    ZareveTaskDeliveryBridge(const ZareveTaskDeliveryBridge&) = delete;
    ZareveTaskDeliveryBridge& operator=(const ZareveTaskDeliveryBridge&) = delete;

    // Once only: later notifications are ignored.
    void dispose();
    bool disposed() const { return _disposed; }

private:
    void _onDraftsChanged();

    QPointer<ZareveBenchDraftController> _drafts;
    ZareveTaskLauncherController& _launcher;
    QMetaObject::Connection _listener;
    bool _disposed = false;
};

}  // namespace agent_benches
