#include "velmora/core/scenario/runtime/scenario_run_repository_v2.h"

#include <simdjson.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "framework/core/errors.h"
#include "framework/platform/user_only_files.h"
#include "velmora/core/path/safe_path_component.h"
#include "velmora/core/provider/providers/provider_errors.h"
#include "velmora/core/scenario/scenario_logging.h"
#include "velmora/core/session/session.h"
#include "velmora/core/worker_thread.h"

namespace velmora {
namespace {

using framework::Json;

constexpr int kListedRuns = 20;

QString runFolderOf(const QString& root, const QString& runId) {
    return QDir(root).filePath(QStringLiteral("runs/") + runId);
}

// Written into both files by every save: a pair whose numbers differ was torn by a save that
// stopped between its two writes.
constexpr const char* kSaveGenerationKey = "saveGeneration";

// A number no earlier save of this process used, rising with the clock across processes. UI
// thread.
qint64 nextSaveGeneration() {
    static qint64 last = 0;
    last = std::max(last + 1, QDateTime::currentMSecsSinceEpoch() * 1000);
    return last;
}

// The "state.json" map for fromJson: none when the file was never written, an empty map when it
// is unreadable (readJsonNow warns), so only a missing file falls back to "run.json". None as well
// when "run.json" carries a save generation that "state.json" does not match: "run.json" is
// written first and holds the whole record, so it alone is the newer save. A pair written before
// generations (none in "run.json") is read as it always was.
std::optional<Json> runStateFileOf(const QString& folder, const Json& runFile) {
    const QString path = QDir(folder).filePath(QStringLiteral("state.json"));
    if (!QFileInfo::exists(path)) return std::nullopt;
    Json state = AtomicFileStore::readJsonNow(path).value_or(Json::object());
    const auto generation = runFile.find(kSaveGenerationKey);
    if (generation == runFile.end()) return state;
    const auto stateGeneration = state.find(kSaveGenerationKey);
    if (stateGeneration != state.end() && *stateGeneration == *generation) return state;
    qCWarning(lcVelmoraScenario).noquote()
        << QStringLiteral("scenario run ") + folder +
               QStringLiteral("：state.json 与 run.json 不是同一次保存，按 run.json 读取");
    return std::nullopt;
}

// Both file maps, built on a worker with the run folders: encoding a large state takes
// milliseconds.
struct RunFilePreparation {
    ScenarioRun run;
    QString root;
    QString folder;
    qint64 generation = 0;
    struct Result {
        Json runFile;
        Json stateFile;
        QString error;
        std::optional<framework::JsonFormatError> tooDeep;
    };
    std::shared_ptr<Result> operator()() const {
        auto result = std::make_shared<Result>();
        try {
            result->runFile = run.toRunJson();
            result->stateFile = run.toStateJson();
            result->runFile[kSaveGenerationKey] = generation;
            result->stateFile[kSaveGenerationKey] = generation;
            // A file the reader would refuse is never written: the run keeps its last save.
            framework::json::checkNestingOf(result->runFile, "run.json");
            framework::json::checkNestingOf(result->stateFile, "state.json");
            framework::makeUserOnlyFolder(root);
            framework::makeUserOnlyFolder(QDir(root).filePath(QStringLiteral("runs")));
            framework::makeUserOnlyFolder(folder);
        } catch (const framework::JsonFormatError& e) {
            result->tooDeep = e;
        } catch (const std::exception& e) {
            result->error = QString::fromUtf8(e.what());
        }
        return result;
    }
};

struct RunSubfolderCreation {
    QString folder;
    QString operator()() const {
        for (const char* name : {"workspace", "assets", "sync"}) {
            if (!QDir(folder).mkpath(QString::fromLatin1(name))) {
                return QStringLiteral("Cannot create folder: ") + QDir(folder).filePath(name);
            }
        }
        return {};
    }
};

struct RunLoading {
    QString folder;
    std::optional<ScenarioRun> operator()() const {
        return ScenarioRunRepositoryV2::loadRunNow(folder);
    }
};

// What listing needs of a run before it reads the whole record.
struct ListedRunCandidate {
    QString folder;
    QString runId;
    qint64 updatedAt = 0;
};

// The keys of "run.json" that decide whether a run is listed and where it sorts, copied out of
// simdjson's tree: the rest of the file (its state above all) is skipped at parse speed. A
// repeated key keeps its last value, as the full reading does; a file that does not parse is
// read again the full way, which warns.
std::optional<Json> listedRunKeysOf(simdjson::dom::parser& parser, const QString& path) {
    QFile file(path);
    if (!file.exists()) return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) return AtomicFileStore::readJsonNow(path);
    const QByteArray bytes = file.readAll();
    simdjson::dom::element root;
    // simdjson would copy from the null pointer an empty text may hold.
    if (bytes.isEmpty() || parser.parse(bytes.constData(), std::size_t(bytes.size())).get(root)) {
        return AtomicFileStore::readJsonNow(path);
    }
    simdjson::dom::object object;
    if (root.get(object)) return std::nullopt;
    Json keys = Json::object();
    for (const simdjson::dom::key_value_pair field : object) {
        if (field.key == "runId" || field.key == "scenarioId" || field.key == "benchId" ||
            field.key == "updatedAt" || field.key == "projectId" ||
            field.key == kSaveGenerationKey) {
            keys[std::string(field.key)] =
                framework::json::parse(QByteArray::fromStdString(simdjson::to_string(field.value)));
        }
    }
    return keys;
}

// Read by the record's own rules, so that a mistyped key skips the run as loading it would.
std::optional<ListedRunCandidate> listedRunCandidate(simdjson::dom::parser& parser,
                                                     const QString& folder, const QString& benchId,
                                                     const QString& scenarioId,
                                                     const std::optional<qint64>& projectId) {
    try {
        const std::optional<Json> keys =
            listedRunKeysOf(parser, QDir(folder).filePath(QStringLiteral("run.json")));
        if (!keys) return std::nullopt;
        Json stateKeys = Json::object();
        if (keys->value("benchId", Json()).is_null()) {
            // A bench id only in "state.json" counts as well.
            if (const std::optional<Json> state = runStateFileOf(folder, *keys)) {
                if (const auto it = state->find("benchId"); it != state->end()) {
                    stateKeys["benchId"] = *it;
                }
            }
        }
        const ScenarioRun run = ScenarioRun::fromJson(*keys, stateKeys);
        const std::optional<QString> bench =
            run.benchId ? run.benchId : ScenarioRunRepositoryV2::legacyBenchId(run.scenarioId);
        if (bench != benchId || run.scenarioId != scenarioId) return std::nullopt;
        if (projectId && run.projectId != projectId) return std::nullopt;
        return ListedRunCandidate{folder, run.runId, run.updatedAt.microsSinceEpoch};
    } catch (const std::exception&) {
        return std::nullopt;  // loading it would fail as well
    }
}

struct RunListing {
    QString root;
    QString benchId;
    QString scenarioId;
    std::optional<qint64> projectId;
    struct Result {
        QList<ScenarioRun> runs;
        QString error;
    };
    Result operator()() const {
        Result result;
        const QString runsFolder = QDir(root).filePath(QStringLiteral("runs"));
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path runsPath(runsFolder.toStdU16String());
        if (!fs::exists(runsPath, ec)) return result;
        fs::directory_iterator it(runsPath, ec);
        QList<ListedRunCandidate> candidates;
        simdjson::dom::parser parser;
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            const QString name = QString::fromStdU16String(it->path().filename().u16string());
            std::error_code statusError;
            if (!fs::is_directory(it->symlink_status(statusError)) || statusError) continue;
            if (name.startsWith(u'.') || name.contains(QStringLiteral(".migrated"))) continue;
            if (auto candidate = listedRunCandidate(parser, QDir(runsFolder).filePath(name),
                                                    benchId, scenarioId, projectId)) {
                candidates.append(std::move(*candidate));
            }
        }
        if (ec) {
            result.error = QStringLiteral("Cannot list ") + runsFolder + QStringLiteral(": ") +
                           QString::fromStdString(ec.message());
            return result;
        }
        std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
            return a.updatedAt != b.updatedAt ? a.updatedAt > b.updatedAt : a.runId > b.runId;
        });
        for (const ListedRunCandidate& candidate : candidates) {
            if (result.runs.size() == kListedRuns) break;
            if (auto run = ScenarioRunRepositoryV2::loadRunNow(candidate.folder)) {
                result.runs.append(std::move(*run));
            }
        }
        return result;
    }
};

}  // namespace

ScenarioRunRepositoryV2::ScenarioRunRepositoryV2(ScopedRunRootResolver rootResolver)
    : _rootResolver(std::move(rootResolver)) {}

std::optional<QString> ScenarioRunRepositoryV2::legacyBenchId(const QString& scenarioId) {
    static const std::array<std::pair<const char*, const char*>, 7> kLegacyBenches = {{
        {"profile-bench", "profile"},
        {"vertex-bench", "vertex"},
        {"clinical-mdt-v3", "mdt"},
        {"decision-bench", "decision"},
        {"document-bench", "documentation"},
        {"quality-bench", "qc"},
        {"cohort", "cohort"},
    }};
    for (const auto& [scenario, bench] : kLegacyBenches) {
        if (scenarioId == QLatin1String(scenario)) return QString::fromLatin1(bench);
    }
    return std::nullopt;
}

QCoro::Task<QString> ScenarioRunRepositoryV2::runRoot(const ScenarioRun& run) {
    if (!run.scope) {
        throw InvalidArgumentError(
            QStringLiteral("run"),
            QStringLiteral("run ") + run.runId + QStringLiteral(" 无 scope，无法解析 v2 目录"));
    }
    // The id becomes a folder name: "../../x" would write outside runs/.
    if (!isSafePathComponent(run.runId)) {
        throw InvalidArgumentError(QStringLiteral("runId"),
                                   QStringLiteral("runId 不能作为安全目录名: ") + run.runId);
    }
    auto resolving = _rootResolver.rootFor(*run.scope, run.profileKey);
    co_return co_await std::move(resolving);
}

QCoro::Task<QString> ScenarioRunRepositoryV2::runDirectoryPath(ScenarioRun run) {
    const QString root = co_await runRoot(run);
    co_return runFolderOf(root, run.runId);
}

QCoro::Task<void> ScenarioRunRepositoryV2::saveRun(ScenarioRun run) {
    if (!run.scope) {
        throw InvalidArgumentError(
            QStringLiteral("run"),
            QStringLiteral("ScenarioRunRepositoryV2 只能保存 v2 run（scope 非空）；run ") +
                run.runId + QStringLiteral(" 无 scope，请走 ScenarioRunRepository 或先迁移"));
    }
    const QString root = co_await runRoot(run);
    const QString folder = runFolderOf(root, run.runId);
    const QString runId = run.runId;
    auto saving = _fileStore.withLock(
        runId, [this, run = std::move(run), root, folder]() mutable -> QCoro::Task<void> {
            auto preparing =
                runOnWorker(RunFilePreparation{std::move(run), root, folder, nextSaveGeneration()});
            const auto files = co_await std::move(preparing);
            if (files->tooDeep) {
                qCWarning(lcVelmoraScenario).noquote()
                    << QStringLiteral("scenario run ") + folder + QStringLiteral(" 未保存：") +
                           QString::fromUtf8(files->tooDeep->what());
                throw *files->tooDeep;
            }
            if (!files->error.isEmpty()) throw framework::IoError(files->error);
            auto writingRun = _fileStore.writeJson(
                QDir(folder).filePath(QStringLiteral("run.json")), std::move(files->runFile));
            co_await std::move(writingRun);
            auto writingState = _fileStore.writeJson(
                QDir(folder).filePath(QStringLiteral("state.json")), std::move(files->stateFile));
            co_await std::move(writingState);
            auto creating = runOnWorker(RunSubfolderCreation{folder});
            const QString error = co_await std::move(creating);
            if (!error.isEmpty()) throw framework::IoError(error);
        });
    co_await std::move(saving);
}

QCoro::Task<ScenarioRun> ScenarioRunRepositoryV2::createRun(NewRun values) {
    const QString root = co_await _rootResolver.accountRoot();
    const MicroDateTime now = MicroDateTime::now();
    ScenarioRun run;
    run.runId = Session::_generateId();
    run.scenarioId = values.scenarioId;
    run.scenarioVersion = values.scenarioVersion;
    run.benchId = values.benchId;
    run.scenarioType = values.scenarioType;
    run.ownerUserId = values.ownerUserId;
    run.projectId = values.projectId;
    run.product = values.product;
    run.workspaceId = values.workspaceId;
    run.hostContext = std::move(values.hostContext);
    run.context = std::move(values.context);
    run.scenarioSnapshot = std::move(values.scenarioSnapshot);
    run.state = std::move(values.state);
    run.stepState = std::move(values.stepState);
    run.runtimeScope = ScenarioRuntimeScope::account;
    run.scope = ScenarioRunScope::account;
    run.status = ScenarioRunStatus::draft;
    run.host = QStringLiteral("research-desktop");
    run.metaSchemaVersion = 2;
    run.workspacePath = QDir(runFolderOf(root, run.runId)).filePath(QStringLiteral("workspace"));
    run.createdAt = now;
    run.updatedAt = now;
    run.lifecycle = RunLifecycle{now, 0, {}, {}, {}};
    auto saving = saveRun(run);
    co_await std::move(saving);
    co_return run;
}

QCoro::Task<QList<ScenarioRun>> ScenarioRunRepositoryV2::listRuns(QString benchId,
                                                                  QString scenarioId,
                                                                  std::optional<qint64> projectId) {
    const QString root = co_await _rootResolver.accountRoot();
    auto listing =
        runOnWorker(RunListing{root, std::move(benchId), std::move(scenarioId), projectId});
    const auto listed = co_await std::move(listing);
    if (!listed.error.isEmpty()) throw framework::IoError(listed.error);
    co_return listed.runs;
}

QCoro::Task<std::optional<ScenarioRun>> ScenarioRunRepositoryV2::loadRunFromDirectory(
    QString directory) {
    auto loading = runOnWorker(RunLoading{std::move(directory)});
    co_return co_await std::move(loading);
}

std::optional<ScenarioRun> ScenarioRunRepositoryV2::loadRunNow(const QString& directory) {
    const std::optional<Json> runFile =
        AtomicFileStore::readJsonNow(QDir(directory).filePath(QStringLiteral("run.json")));
    if (!runFile) return std::nullopt;
    try {
        ScenarioRun run = ScenarioRun::fromJson(*runFile, runStateFileOf(directory, *runFile));
        // A copied or edited folder must not pass for another run.
        if (run.runId != QFileInfo(directory).fileName()) {
            qCWarning(lcVelmoraScenario).noquote()
                << QStringLiteral("加载 scenario run 失败（") + directory +
                       QStringLiteral("）：runId ") + run.runId + QStringLiteral(" 与目录名不符");
            return std::nullopt;
        }
        return run;
    } catch (const std::exception& e) {
        qCWarning(lcVelmoraScenario).noquote() << QStringLiteral("加载 scenario run 失败（") +
                                                      directory + QStringLiteral("）：") +
                                                      QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

}  // namespace velmora
