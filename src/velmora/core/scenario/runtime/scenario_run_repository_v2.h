#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/scenario/runtime/atomic_file_store.h"
#include "velmora/core/scenario/runtime/scenario_run.h"
#include "velmora/core/scenario/runtime/scoped_run_root_resolver.h"

namespace velmora {

// Scenario runs as folders <run root>/runs/<runId> holding "run.json", "state.json",
// workspace/, assets/ and sync/. There is no index: listing reads the folders. The run root,
// runs/ and every run folder are user-only (0700): run records name patients. UI thread; the
// file work runs on workers. The repository must outlive the tasks it gives.
class ScenarioRunRepositoryV2 {
public:
    explicit ScenarioRunRepositoryV2(ScopedRunRootResolver rootResolver);

    struct NewRun {
        QString benchId;
        framework::Json context = framework::Json::object();
        framework::Json hostContext = framework::Json::object();
        std::optional<qint64> ownerUserId;
        QString scenarioId;
        framework::Json scenarioSnapshot = framework::Json::object();
        qint64 scenarioType = 0;
        QString scenarioVersion;
        framework::Json state = framework::Json::object();
        framework::Json stepState = framework::Json::object();
        std::optional<QString> workspaceId;
        std::optional<qint64> product;
        std::optional<qint64> projectId;
    };

    // A new account-scoped draft run with a random id, saved before it is given.
    QCoro::Task<ScenarioRun> createRun(NewRun values);
    // Under the lock of the run id: the run folder, "run.json", "state.json", then workspace/,
    // assets/ and sync/. Both files carry the save's "saveGeneration"; a reader takes a pair whose
    // generations differ (a save stopped between them) from "run.json" alone. Throws
    // InvalidArgumentError for a run without scope (nothing written) or with an id that cannot
    // stand as a folder name, framework::JsonFormatError naming the file when either file would
    // nest deeper than the JSON reader reads (nothing written, a warning logged), and
    // framework::IoError when a write fails.
    QCoro::Task<void> saveRun(ScenarioRun run);
    QCoro::Task<QString> runDirectoryPath(ScenarioRun run);
    // The newest 20 runs of the bench and scenario (by updatedAt, then runId, descending),
    // read on a worker. A run counts for the bench of its benchId, or without one for its
    // scenario's legacy bench. A project id, when given, keeps only that project's runs before
    // the limit, so that other projects' runs cannot hide them. Throws framework::IoError when
    // the runs folder cannot be listed.
    QCoro::Task<QList<ScenarioRun>> listRuns(QString benchId, QString scenarioId,
                                             std::optional<qint64> projectId = std::nullopt);
    // None, with a warning, when the record cannot be built or its runId is not the folder's
    // name; none without one when there is no "run.json".
    QCoro::Task<std::optional<ScenarioRun>> loadRunFromDirectory(QString directory);

    // loadRunFromDirectory's work, for callers already on a worker. Any thread.
    static std::optional<ScenarioRun> loadRunNow(const QString& directory);
    // The bench of a scenario id that predates "benchId", or none.
    static std::optional<QString> legacyBenchId(const QString& scenarioId);

private:
    QCoro::Task<QString> runRoot(const ScenarioRun& run);

    ScopedRunRootResolver _rootResolver;
    AtomicFileStore _fileStore;
};

}  // namespace velmora
