#include "client/features/creative/kernel/creative_workbench_controller.h"

#include <QDateTime>
#include <QUuid>
#include <algorithm>
#include <exception>

#include "agent_benches/creative/graph/creative_bench_decompiler.h"
#include "agent_benches/creative/preview/creative_workflow_card_adapter.h"
#include "agent_benches/creative/spec/creative_spec_wire_codec.h"
#include "client/features/creative/creative_bench_logging.h"
#include "framework/platform/async_mutex.h"
#include "framework/platform/owner_bound.h"

namespace client {

using agent_benches::CreativeBenchDraftAccess;
using agent_benches::CreativeBenchResourceException;
using agent_benches::CreativeSpec;
using framework::Json;

namespace {

// One local write, after every write scheduled before it. Owns copies of what it touches, so it
// may finish after the controller.
QCoro::Task<> writeInTurn(std::shared_ptr<framework::AsyncMutex> writes,
                          SharedPreferencesCreativeLocalDraftStore store, QString key,
                          QString text) {
    framework::AsyncMutex::Guard turn = co_await writes->lock();
    try {
        co_await store.write(std::move(key), std::move(text));
    } catch (const std::exception& e) {
        qCWarning(lcCreativeBench).noquote()
            << QStringLiteral("Local form copy not written (non-fatal): ") +
                   QString::fromUtf8(e.what());
    }
}

// Waits until every write scheduled so far has finished.
QCoro::Task<> drained(std::shared_ptr<framework::AsyncMutex> writes) {
    framework::AsyncMutex::Guard turn = co_await writes->lock();
}

agent_benches::CreativeCardPtr card(QString key, agent_benches::CreativeCardKind kind,
                                    QString content, std::optional<QString> dataKey) {
    agent_benches::CreativeCard c;
    c.cardKey = std::move(key);
    c.kind = kind;
    c.content = std::move(content);
    c.dataKey = std::move(dataKey);
    c.required = true;
    return std::make_shared<const agent_benches::CreativeCard>(std::move(c));
}

agent_benches::CreativeDraftMetadata metadataOf(const CreativeSpec& spec) {
    agent_benches::CreativeDraftMetadata metadata;
    metadata.name = spec.title;
    metadata.subName = spec.subtitle;
    metadata.intro = spec.intro;
    metadata.minutes = spec.estimatedMinutes;
    return metadata;
}

}  // namespace

CreativeWorkbenchController::CreativeWorkbenchController(
    ResearchCreativeCloudServices cloud, CreativeWorkbenchContext context,
    SharedPreferencesCreativeLocalDraftStore localDrafts, QObject* parent)
    : QObject(parent),
      _cloud(std::move(cloud)),
      _key{context.profileId, context.scope, context.scenarioVersion},
      _localDrafts(std::move(localDrafts)),
      _editor(defaultForm()),
      _writes(std::make_shared<framework::AsyncMutex>()) {
    _debounce.setSingleShot(true);
    _debounce.setInterval(kLocalSaveDebounceMs);
    connect(&_debounce, &QTimer::timeout, this, [this] {
        framework::bindTo(
            this, saveLocal(), [] {}, QStringLiteral("Local form save"));
    });
    _newSaveScope();
}

CreativeWorkbenchController::~CreativeWorkbenchController() { _releasePreview(); }

CreativeSpec CreativeWorkbenchController::defaultForm() {
    CreativeSpec spec;
    spec.title = QStringLiteral("未命名表单");
    spec.scenario = QStringLiteral("research");
    spec.intent = QStringLiteral("collect");
    spec.estimatedMinutes = 1;
    spec.safety = {QStringLiteral("LOW"), false, false};
    spec.cards = {card(QStringLiteral("question_1"), agent_benches::CreativeCardKind::input,
                       QStringLiteral("请填写内容"), QStringLiteral("answer")),
                  card(QStringLiteral("end"), agent_benches::CreativeCardKind::end,
                       QStringLiteral("感谢填写"), std::nullopt)};
    return spec;
}

bool CreativeWorkbenchController::isReadOnly() const {
    return _reviewLock || _access != CreativeBenchDraftAccess::editable;
}

bool CreativeWorkbenchController::canFork() const { return authorState().canFork(); }

agent_benches::CreativeWorkbenchAuthorState CreativeWorkbenchController::authorState() const {
    return {_session, _access, _reviewLock};
}

bool CreativeWorkbenchController::previewRestartRequired() const {
    return _previewArtifact && _previewArtifact->revision != _editor.revisionNumber();
}

QString CreativeWorkbenchController::localDraftKey() const { return _key.value(); }

void CreativeWorkbenchController::_requireEditable() const {
    if (isReadOnly()) throw CreativeBenchResourceException("creative_bench.draft.read_only");
}

void CreativeWorkbenchController::_markDirtyAndScheduleLocalSave() {
    _unsaved = true;
    _debounce.start();  // restarts a running timer
}

void CreativeWorkbenchController::_newSaveScope() {
    _saveScope = QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QCoro::Task<> CreativeWorkbenchController::saveLocal() {
    // The form as it is now, whatever changes before the write's turn comes.
    QString text = QString::fromUtf8(_editor.current().canonicalJson());
    QString key = _key.value();
    co_await writeInTurn(_writes, _localDrafts, std::move(key), std::move(text));
}

QCoro::Task<> CreativeWorkbenchController::flushLocalSave() {
    const bool pending = _debounce.isActive();
    _debounce.stop();
    std::shared_ptr<framework::AsyncMutex> writes = _writes;
    if (_unsaved || pending) co_await saveLocal();
    co_await drained(std::move(writes));
}

bool CreativeWorkbenchController::_pushDecoded(const QString& text) {
    try {
        _editor.replace(agent_benches::CreativeSpecWireCodec::decodeJson(text.toUtf8()));
    } catch (const std::exception&) {
        return false;
    }
    _unsaved = true;
    return true;
}

QCoro::Task<bool> CreativeWorkbenchController::restore() {
    QString key = _key.value();
    const std::optional<QString> stored = co_await _localDrafts.read(std::move(key));
    co_return stored&& _pushDecoded(*stored);
}

QCoro::Task<bool> CreativeWorkbenchController::restoreFromRunSnapshot(Json snapshot) {
    const auto spec = snapshot.is_object() ? snapshot.find("spec") : snapshot.end();
    if (spec == snapshot.end() || !spec->is_string()) co_return false;
    const QString text = framework::json::utf8Text(spec->get<std::string>());
    co_return !text.trimmed().isEmpty() && _pushDecoded(text);
}

Json CreativeWorkbenchController::snapshotForRun() const {
    Json snapshot = Json::object();
    snapshot["spec"] = QString::fromUtf8(_editor.current().canonicalJson());
    snapshot["revision"] = _editor.revisionNumber();
    return snapshot;
}

void CreativeWorkbenchController::replace(CreativeSpec spec) {
    _requireEditable();
    _editor.replace(std::move(spec));
    _markDirtyAndScheduleLocalSave();
}

void CreativeWorkbenchController::undo() {
    _requireEditable();
    _editor.undo();
    _markDirtyAndScheduleLocalSave();
}

void CreativeWorkbenchController::redo() {
    _requireEditable();
    _editor.redo();
    _markDirtyAndScheduleLocalSave();
}

QCoro::Task<> CreativeWorkbenchController::createNew() {
    _generationCompleted = false;
    _releasePreview();
    _editor.replace(defaultForm());
    _session = {};
    _access = CreativeBenchDraftAccess::editable;
    _reviewLock = false;
    _publication.reset();
    _prepared.reset();
    _markDirtyAndScheduleLocalSave();
    _newSaveScope();
    Q_EMIT changed();
    co_return;
}

void CreativeWorkbenchController::acceptRuntimeDelivery(const CreativeSpec& spec) {
    if (isReadOnly()) return;
    _generationCompleted = true;
    _editor.replace(spec);
    _markDirtyAndScheduleLocalSave();
    // A delivered form is a new form: saving it creates a new cloud draft.
    _session = {};
    _publication.reset();
    _prepared.reset();
    _newSaveScope();
    Q_EMIT changed();
}

QCoro::Task<> CreativeWorkbenchController::openCloudDraft(QString draftId) {
    const agent_benches::CreativeBenchOpenedDraft opened = co_await _cloud.resources->open(draftId);
    if (opened.access == CreativeBenchDraftAccess::unavailable) {
        throw CreativeBenchResourceException("creative_bench.draft.unavailable");
    }
    CreativeSpec spec = agent_benches::CreativeBenchDecompiler().decode(opened.detail);
    _generationCompleted = false;
    _releasePreview();
    _editor.replace(std::move(spec));
    _session = {opened.detail.draftId, opened.detail.revision, _editor.revisionNumber()};
    _access = opened.access;
    _reviewLock = opened.detail.status != 2;
    _publication = agent_benches::CreativeBenchPublicationSnapshot{opened.detail};
    _prepared.reset();
    _unsaved = false;
    _newSaveScope();
    Q_EMIT changed();
}

QCoro::Task<> CreativeWorkbenchController::forkCloudDraft() {
    if (!canFork() || !_session.draftId) {
        throw CreativeBenchResourceException("creative_bench.draft.fork_denied");
    }
    QString requestId =
        QStringLiteral("creative-bench-fork-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString source = *_session.draftId;
    const agent_benches::CreativeDraftReceipt receipt =
        co_await _cloud.resources->fork(std::move(requestId), std::move(source));
    co_await openCloudDraft(receipt.draftId);
    if (_access != CreativeBenchDraftAccess::editable) {
        throw CreativeBenchResourceException("creative_bench.draft.fork_not_editable");
    }
}

QCoro::Task<bool> CreativeWorkbenchController::saveCloudDraft() {
    _requireEditable();
    // Undo and an edit give a revision number again with other content, and every save of it
    // expects another server revision: the id names all three.
    QString requestId = agent_benches::CreativeBenchCloudDraftService::saveRequestId(
        _saveScope, _editor.revisionNumber(), QString::fromUtf8(_editor.current().canonicalJson()),
        _session.draftId ? _session.serverRevision : std::nullopt);
    agent_benches::CreativeDraftMetadata metadata = metadataOf(_editor.current());
    agent_benches::CreativeBenchCloudDraftSession session = _session;
    const agent_benches::CreativeBenchCloudDraftSaveResult result =
        co_await _cloud.draftService->save(std::move(requestId), _editor, std::move(metadata),
                                           std::move(session));
    if (!result.isSaved()) {
        Q_EMIT changed();
        co_return false;
    }
    _session = result.session;
    _unsaved = false;
    co_await refreshPublicationStatus();
    Q_EMIT changed();
    co_return true;
}

QCoro::Task<> CreativeWorkbenchController::refreshPublicationStatus() {
    if (!_session.draftId) co_return;
    QString draftId = *_session.draftId;
    const agent_benches::CreativeBenchPublicationSnapshot snapshot =
        co_await _cloud.publicationStatus->refresh(std::move(draftId));
    _publication = snapshot;
    _access = agent_benches::creativeDraftAccessOf(snapshot.detail.status);
}

QCoro::Task<QList<agent_benches::CreativeDraftSummary>>
CreativeWorkbenchController::loadCloudHistory() {
    const agent_benches::CreativeDraftPage page = co_await _cloud.resources->queryMine();
    co_return page.summaries;
}

QCoro::Task<bool> CreativeWorkbenchController::prepareReview() {
    _requireEditable();
    if (!_session.draftId || _session.localRevision != _editor.revisionNumber()) {
        Q_EMIT changed();
        co_return false;
    }
    QString draftId = *_session.draftId;
    _prepared = co_await _cloud.resources->prepareReview(std::move(draftId));
    Q_EMIT changed();
    co_return true;
}

QCoro::Task<bool> CreativeWorkbenchController::submitPreparedReview() {
    if (!_prepared) {
        Q_EMIT changed();
        co_return false;
    }
    agent_benches::CreativeBenchReviewPreparation preparation = *_prepared;
    QString requestId = QStringLiteral("creative-bench-submit-") + preparation.detail.draftId +
                        u'-' + QString::number(preparation.detail.revision);
    co_await _cloud.resources->submitPreparedReview(std::move(requestId), std::move(preparation));
    _reviewLock = true;
    _prepared.reset();
    co_await refreshPublicationStatus();
    Q_EMIT changed();
    co_return true;
}

QCoro::Task<bool> CreativeWorkbenchController::runCurrentPreview() {
    const CreativeSpec& spec = _editor.current();
    agent_benches::CreativeWorkflowArtifactBuildResult built =
        agent_benches::CreativeWorkflowArtifactBuilder().build(spec, _editor.revisionNumber());
    std::unique_ptr<agent_benches::CreativeWorkflowCardAdapter> session;
    if (!built.artifact) {
        _previewBlock = built.code;
    } else if (std::any_of(spec.cards.begin(), spec.cards.end(), [](const auto& c) {
                   return c->kind == agent_benches::CreativeCardKind::image;
               })) {
        // No asset resolver is wired, so an image card could not show.
        _previewBlock = QStringLiteral("creative_asset.resolver_unavailable");
    } else {
        session = agent_benches::CreativeWorkflowCardAdapter::open(built.artifact->graph).adapter;
        if (!session) _previewBlock = QStringLiteral("creative_bench.preview_session_rejected");
    }
    if (!session) {
        Q_EMIT changed();
        co_return false;
    }
    _releasePreview();
    _previewArtifact = std::move(built.artifact);
    _preview = std::move(session);
    _previewBlock.reset();
    ++_previewCount;
    _previewKey = QStringLiteral("local-preview-") + QString::number(_previewCount) + u'-' +
                  QString::number(QDateTime::currentMSecsSinceEpoch() * 1000);
    _previewMessages = connect(_preview.get(), &models::LocalCardMessageSource::messageAdded, this,
                               [this] { Q_EMIT changed(); });
    Q_EMIT changed();
    co_return true;
}

void CreativeWorkbenchController::_releasePreview() {
    disconnect(_previewMessages);
    if (_preview) {
        _preview->dispose();
        _preview.reset();
    }
}

QCoro::Task<> CreativeWorkbenchController::dispose() {
    co_await flushLocalSave();
    _releasePreview();
}

}  // namespace client
