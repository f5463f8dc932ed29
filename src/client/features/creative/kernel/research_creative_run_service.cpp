#include "client/features/creative/kernel/research_creative_run_service.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <memory>

#include "client/features/creative/kernel/creative_workbench_bootstrap.h"
#include "framework/config/config.h"
#include "framework/core/errors.h"
#include "framework/platform/async_mutex.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"
#include "velmora/core/worker_thread.h"

namespace client {

using framework::Json;
using velmora::ScenarioRun;

namespace {

constexpr qint64 kCardWorkflowScenarioType = 8;

// One open at a time per account root: two bench pages starting together would otherwise
// migrate and create side by side.
framework::AsyncMutex& openLock(const QString& root) {
    static QHash<QString, std::shared_ptr<framework::AsyncMutex>> locks;
    std::shared_ptr<framework::AsyncMutex>& lock = locks[root];
    if (!lock) lock = std::make_shared<framework::AsyncMutex>();
    return *lock;
}

// A coroutine of its own, so the resolver's lambda captures nothing a suspended frame could
// outlive.
QCoro::Task<QString> accountFolderOf(qint64 userId) {
    if (userId <= 0) throw framework::StateError("creative_bench.author_unavailable");
    co_return QString::number(userId);
}

Json workflowStage() { return Json{{"workflowStage", "creative-workbench"}}; }

// The legacy entries moved to <root>/runs, or the failure that stopped the listing.
struct LegacyMoves {
    QList<QString> destinations;
    QString failure;
};

// Renames every directory of <root>/<language>/runs up to <root>/runs; links and files stay.
struct MoveLegacyRunDirectories {
    QString root;
    QString language;

    LegacyMoves operator()() const {
        LegacyMoves moves;
        const QDir legacy(QDir(root).filePath(language + QStringLiteral("/runs")));
        if (!legacy.exists()) return moves;
        const QString runs = QDir(root).filePath(QStringLiteral("runs"));
        if (!QDir().mkpath(runs)) {
            moves.failure = QStringLiteral("Cannot create directory: ") + runs;
            return moves;
        }
        const QStringList names =
            legacy.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
        for (const QString& name : names) {
            const QString destination = QDir(runs).filePath(name);
            if (QFileInfo::exists(destination)) continue;
            if (!QDir().rename(legacy.filePath(name), destination)) {
                moves.failure = QStringLiteral("Cannot move ") + legacy.filePath(name);
                return moves;
            }
            moves.destinations.append(destination);
        }
        return moves;
    }
};

// Removes <root>/<language>/runs when empty, then <root>/<language> when empty.
struct RemoveEmptyLegacyFolders {
    QString root;
    QString language;

    void operator()() const {
        const QString languageDir = QDir(root).filePath(language);
        const QString legacy = QDir(languageDir).filePath(QStringLiteral("runs"));
        if (!QDir().rmdir(legacy)) return;  // not empty: left as it is
        QDir().rmdir(languageDir);
    }
};

}  // namespace

ResearchCreativeRunService::ResearchCreativeRunService(velmora::ScopedRunRootResolver roots,
                                                       LanguageCodeSource languageCode)
    : _roots(roots), _repository(roots), _languageCode(std::move(languageCode)) {}

velmora::ScopedRunRootResolver ResearchCreativeRunService::_defaultRootResolver(
    framework::AuthStore& auth) {
    return velmora::ScopedRunRootResolver([&auth] { return accountFolderOf(auth.userId()); });
}

std::optional<QString> ResearchCreativeRunService::_activeLanguageCode(
    framework::ServiceLocator& locator) {
    if (!locator.isRegistered<framework::LanguageStore>()) return std::nullopt;
    const QString locale = locator.get<framework::LanguageStore>()->locale().trimmed();
    if (locale.isEmpty()) return std::nullopt;
    qsizetype end = locale.size();
    for (const QChar separator : {u'-', u'_'}) {
        const qsizetype at = locale.indexOf(separator);
        if (at >= 0 && at < end) end = at;
    }
    return locale.left(end);
}

bool ResearchCreativeRunService::_isCompatible(const ScenarioRun& run,
                                               const CreativeWorkbenchLaunch& launch,
                                               const QString& workspacePath) {
    const velmora::ScenarioSubjectRef& subject = launch.binding.subject;
    if (run.metaSchemaVersion < 2 || !run.scope) return false;
    if (run.ownerUserId != subject.profileId) return false;
    if (run.workspaceId != subject.workspaceId) return false;
    if (run.workspacePath != workspacePath) return false;
    if (run.scenarioVersion != launch.composition.scenario.version) return false;
    if (!run.hostContext.is_object()) return false;
    const Json& host = run.hostContext;
    const auto profileType = host.find("profileType");
    if (profileType == host.end() || !profileType->is_string() ||
        *profileType != subject.profileType.toStdString()) {
        return false;
    }
    const auto profileId = host.find("profileId");
    if (profileId == host.end() || !profileId->is_number_integer() ||
        profileId->get<qint64>() != subject.profileId) {
        return false;
    }
    const auto digest = host.find("sapCompositionDigest");
    return digest != host.end() && digest->is_string() &&
           *digest == launch.composition.auditDigest().toStdString();
}

QCoro::Task<ScenarioRun> ResearchCreativeRunService::openOrCreate(
    const CreativeWorkbenchLaunch& launch, QString workspacePath) {
    const QString root = co_await _roots.accountRoot();
    framework::AsyncMutex::Guard guard = co_await openLock(root).lock();
    co_await _migrateLegacyLanguagePartition();
    std::optional<qint64> anyProject;
    const QList<ScenarioRun> runs =
        co_await _repository.listRuns(kBenchId, launch.composition.scenario.id, anyProject);
    for (const ScenarioRun& run : runs) {
        if (_isCompatible(run, launch, workspacePath)) co_return run;
    }
    co_return co_await _create(launch, std::move(workspacePath));
}

QCoro::Task<ScenarioRun> ResearchCreativeRunService::_create(const CreativeWorkbenchLaunch& launch,
                                                             QString workspacePath) {
    const velmora::ScenarioSubjectRef& subject = launch.binding.subject;
    const velmora::VelmicScenario& scenario = launch.composition.scenario;
    Json activated = Json::array();
    for (const QString& id : launch.activation.receipt.activatedProviders) {
        activated.push_back(id);
    }
    Json host = Json::object();
    host["module"] = "creative_bench";
    host["profileType"] = subject.profileType;
    host["profileId"] = subject.profileId;
    host["workspaceId"] = subject.workspaceId;
    host["workspacePath"] = workspacePath;
    host["sapComposition"] = launch.composition.toAuditSnapshot();
    host["sapCompositionDigest"] = launch.composition.auditDigest();
    host["sapActivatedProviders"] = std::move(activated);
    Json snapshot = scenario.toJson();
    snapshot["contentHash"] = ScenarioRun::computeScenarioContentHash(scenario);

    velmora::ScenarioRunRepositoryV2::NewRun values;
    values.benchId = kBenchId;
    values.context = workflowStage();
    values.hostContext = std::move(host);
    values.ownerUserId = subject.profileId;
    values.scenarioId = scenario.id;
    values.scenarioSnapshot = std::move(snapshot);
    values.scenarioType = kCardWorkflowScenarioType;
    values.scenarioVersion = scenario.version;
    values.state = Json{{"schemaVersion", "creative_bench_run/v1"}};
    values.stepState = workflowStage();
    values.workspaceId = subject.workspaceId;
    values.product = framework::Config::productLine;
    const ScenarioRun created = co_await _repository.createRun(std::move(values));
    ScenarioRun run = created.copyWith(
        {.workspacePath = workspacePath, .updatedAt = velmora::MicroDateTime::now()});
    co_await _repository.saveRun(run);
    co_return run;
}

QCoro::Task<> ResearchCreativeRunService::_migrateLegacyLanguagePartition() {
    const std::optional<QString> code = _languageCode ? _languageCode() : std::nullopt;
    const QString language = code ? code->trimmed().toLower() : QString();
    if (language.isEmpty()) co_return;
    const QString root = co_await _roots.accountRoot();
    MoveLegacyRunDirectories move{root, language};
    const LegacyMoves moves = co_await velmora::runOnWorker(std::move(move));
    if (!moves.failure.isEmpty()) throw framework::IoError(moves.failure);
    for (const QString& destination : moves.destinations) {
        const std::optional<ScenarioRun> run =
            co_await _repository.loadRunFromDirectory(destination);
        if (!run || run->scope != velmora::ScenarioRunScope::account) continue;
        // Named: g++ destroys a temporary argument of a call inside co_await twice.
        ScenarioRun relocated =
            run->copyWith({.workspacePath = QDir(destination).filePath("workspace")});
        co_await _repository.saveRun(std::move(relocated));
    }
    RemoveEmptyLegacyFolders cleanUp{root, language};
    co_await velmora::runOnWorker(std::move(cleanUp));
}

QCoro::Task<ScenarioRun> ResearchCreativeRunService::persistRuntime(
    std::optional<Json> draftSnapshot, ScenarioRun run, QString sandboxId, QString sessionId) {
    Json state = run.state.is_object() ? run.state : Json::object();
    if (draftSnapshot) state["creativeDraft"] = std::move(*draftSnapshot);
    ScenarioRun updated = run.copyWith({.sessionId = std::move(sessionId),
                                        .sandboxId = std::move(sandboxId),
                                        .status = velmora::ScenarioRunStatus::draft,
                                        .state = std::move(state),
                                        .updatedAt = velmora::MicroDateTime::now(),
                                        .clearLastError = true});
    co_await _repository.saveRun(updated);
    co_return updated;
}

}  // namespace client
