#include "agent_benches/zareve/zareve_task_bridges.h"

#include <array>

#include "agent_benches/zareve/authoring/zareve_authoring_runtime.h"
#include "agent_benches/zareve/common/zareve_wire_names.h"
#include "agent_benches/zareve/zareve_task_launcher.h"
#include "velmora/core/tool/tool_execution_result.h"
#include "velmora/stores/message_store.h"

namespace agent_benches {

namespace {

constexpr std::array<const char*, 4> kChineseBatchStageNames = {
    "discoveringCandidates", "initialPublisherVerification", "replayVerification",
    "readyForReview"};
constexpr std::array<const char*, 3> kChineseBatchStateNames = {"running", "succeeded", "failed"};

const QString kPipelineToolId = QStringLiteral("zareve_run_pipeline");
const QString kChineseBatchToolId = QStringLiteral("zareve_build_chinese_source_batch");

QString chineseBatchStageLabel(ZareveChineseSourceBatchStage stage) {
    switch (stage) {
        case ZareveChineseSourceBatchStage::discoveringCandidates:
            return QStringLiteral("发现候选");
        case ZareveChineseSourceBatchStage::initialPublisherVerification:
            return QStringLiteral("出版者初次核验");
        case ZareveChineseSourceBatchStage::replayVerification:
            return QStringLiteral("重放核验");
        case ZareveChineseSourceBatchStage::readyForReview:
            return QStringLiteral("待审核");
    }
    return {};
}

// A JSON integer that fits int64; a real number such as 2.0 is not one.
std::optional<qint64> chineseBatchCounter(const Json& entry, const char* key) {
    try {
        return framework::json::requireWholeInt(entry, key);
    } catch (const framework::JsonTypeError&) {
        return std::nullopt;
    }
}

std::optional<QString> chineseBatchName(const Json& entry, const char* key) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_string()) return std::nullopt;
    return it->get<QString>();
}

}  // namespace

QString zareveWireName(ZareveChineseSourceBatchStage value) {
    return zareveNameOf(kChineseBatchStageNames, value);
}
QString zareveWireName(ZareveChineseSourceBatchStageState value) {
    return zareveNameOf(kChineseBatchStateNames, value);
}

ZareveChineseSourceBatchDiagnostics::ZareveChineseSourceBatchDiagnostics(
    ZareveChineseSourceBatchStage stage, ZareveChineseSourceBatchStageState state,
    qint64 discoveredCount, qint64 initiallyVerifiedCount, qint64 replayVerifiedCount,
    qint64 failedCount, QList<Json> failures)
    : _stage(stage),
      _state(state),
      _discoveredCount(discoveredCount),
      _initiallyVerifiedCount(initiallyVerifiedCount),
      _replayVerifiedCount(replayVerifiedCount),
      _failedCount(failedCount),
      _failures(std::move(failures)) {}

std::optional<ZareveChineseSourceBatchDiagnostics>
ZareveChineseSourceBatchDiagnostics::fromToolEntry(const Json& entry) {
    if (!entry.is_object()) return std::nullopt;
    const auto stageName = chineseBatchName(entry, "stage");
    const auto stateName = chineseBatchName(entry, "state");
    if (!stageName || !stateName) return std::nullopt;
    const auto stage =
        zareveValueNamed<ZareveChineseSourceBatchStage>(kChineseBatchStageNames, *stageName);
    const auto state =
        zareveValueNamed<ZareveChineseSourceBatchStageState>(kChineseBatchStateNames, *stateName);
    const auto discovered = chineseBatchCounter(entry, "discoveredCount");
    const auto initially = chineseBatchCounter(entry, "initiallyVerifiedCount");
    const auto replay = chineseBatchCounter(entry, "replayVerifiedCount");
    const auto failed = chineseBatchCounter(entry, "failedCount");
    if (!stage || !state || !discovered || !initially || !replay || !failed) return std::nullopt;
    return ZareveChineseSourceBatchDiagnostics(*stage, *state, *discovered, *initially, *replay,
                                               *failed);
}

Json ZareveChineseSourceBatchDiagnostics::toJson() const {
    Json j = Json::object();
    j["stage"] = zareveWireName(_stage);
    j["state"] = zareveWireName(_state);
    j["discoveredCount"] = _discoveredCount;
    j["initiallyVerifiedCount"] = _initiallyVerifiedCount;
    j["replayVerifiedCount"] = _replayVerifiedCount;
    j["failedCount"] = _failedCount;
    Json failures = Json::array();
    for (const Json& failure : _failures) failures.push_back(failure);
    j["failures"] = std::move(failures);
    return j;
}

QString ZareveChineseSourceBatchDiagnostics::businessSummary() const {
    const QString counts = QStringLiteral("发现 %1 条，初次核验 %2 条，重放核验 %3 条")
                               .arg(_discoveredCount)
                               .arg(_initiallyVerifiedCount)
                               .arg(_replayVerifiedCount);
    switch (_state) {
        case ZareveChineseSourceBatchStageState::failed:
            return chineseBatchStageLabel(_stage) + QStringLiteral("未完成：") + counts +
                   QStringLiteral("，失败 %1 条。").arg(_failedCount);
        case ZareveChineseSourceBatchStageState::succeeded:
            return QStringLiteral("中文出版者题录已进入待审核：") + counts + QStringLiteral("。");
        case ZareveChineseSourceBatchStageState::running:
            return chineseBatchStageLabel(_stage) + QStringLiteral("进行中：已") + counts +
                   QStringLiteral("。");
    }
    return {};
}

ZareveTaskFailureBridge::ZareveTaskFailureBridge(ZareveTaskLauncherController& launcher,
                                                 BatchChanged onChineseBatchChanged,
                                                 DiagnosticsChanged onChineseDiagnostics,
                                                 QSet<QString> launchToolIds)
    : _launcher(launcher),
      _onChineseBatchChanged(std::move(onChineseBatchChanged)),
      _onChineseDiagnostics(std::move(onChineseDiagnostics)),
      _launchToolIds(std::move(launchToolIds)) {}

ZareveTaskFailureBridge::~ZareveTaskFailureBridge() { dispose(); }

void ZareveTaskFailureBridge::attach(velmora::MessageStore* store) {
    if (store == _store.data() && store) return;
    dispose();
    _store = store;
    if (!store) return;
    store->setToolMetadataListener(
        [this](const QString& toolName, const velmora::ToolMetadata& metadata) {
            onToolMetadata(toolName, metadata);
        });
}

void ZareveTaskFailureBridge::dispose() {
    if (_store) _store->setToolMetadataListener(nullptr);
    _store.clear();
}

velmora::MessageStore* ZareveTaskFailureBridge::attachedStore() const { return _store.data(); }

void ZareveTaskFailureBridge::onToolMetadata(const QString& toolName,
                                             const velmora::ToolMetadata& metadata) {
    if (!_launchToolIds.contains(toolName)) return;
    const Json& extra = metadata.extra;
    if (!extra.is_object()) return;
    if (toolName == kPipelineToolId) {
        const auto code = extra.find("zareveTaskFailureCode");
        if (code != extra.end() && code->is_string() && !code->get<QString>().isEmpty())
            _launcher.reportRuntimeFailure(code->get<QString>());
        return;
    }
    if (toolName != kChineseBatchToolId) return;
    const auto entry = extra.find("zareveChineseBatchDiagnostics");
    if (entry != extra.end()) {
        const auto diagnostics = ZareveChineseSourceBatchDiagnostics::fromToolEntry(*entry);
        if (diagnostics && _onChineseDiagnostics) _onChineseDiagnostics(*diagnostics);
    }
    const auto batchId = extra.find("zareveChineseBatchId");
    if (batchId != extra.end() && batchId->is_string() && _onChineseBatchChanged)
        _onChineseBatchChanged();
}

ZareveTaskDeliveryBridge::ZareveTaskDeliveryBridge(ZareveBenchDraftController& drafts,
                                                   ZareveTaskLauncherController& launcher)
    : _drafts(&drafts), _launcher(launcher) {
    // The launcher as context: a destroyed launcher ends the connection.
    _listener = QObject::connect(&drafts, &ZareveBenchDraftController::changed, &launcher,
                                 [this] { _onDraftsChanged(); });
}

ZareveTaskDeliveryBridge::~ZareveTaskDeliveryBridge() { QObject::disconnect(_listener); }

void ZareveTaskDeliveryBridge::dispose() {
    if (_disposed) return;
    _disposed = true;
    QObject::disconnect(_listener);
}

void ZareveTaskDeliveryBridge::_onDraftsChanged() {
    if (_disposed || !_drafts || !_drafts->hasDraft()) return;
    _launcher.markDraftReady();
}

}  // namespace agent_benches
