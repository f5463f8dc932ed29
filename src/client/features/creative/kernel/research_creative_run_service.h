#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/scenario/runtime/scenario_run.h"
#include "velmora/core/scenario/runtime/scenario_run_repository_v2.h"
#include "velmora/core/scenario/runtime/scoped_run_root_resolver.h"

namespace framework {
class AuthStore;
class ServiceLocator;
}  // namespace framework

namespace client {

struct CreativeWorkbenchLaunch;

// The one scenario run the card-workflow bench keeps per compatible launch, in the account's
// run root; it records the bench's sandbox, session and current draft. Every change is saved
// before the new record is returned.
class ResearchCreativeRunService {
public:
    using LanguageCodeSource = std::function<std::optional<QString>()>;

    // Runs through a repository over `roots`; the migration looks below the same account root.
    ResearchCreativeRunService(velmora::ScopedRunRootResolver roots,
                               LanguageCodeSource languageCode);

    static inline const QString kBenchId = QStringLiteral("creative");

    // Migrates the legacy partition, then gives the newest compatible run of the launch's
    // scenario or creates one. Opens of one account root run one at a time. The launch must
    // outlive the task.
    QCoro::Task<velmora::ScenarioRun> openOrCreate(const CreativeWorkbenchLaunch& launch,
                                                   QString workspacePath);
    // Stores the draft snapshot ({"spec", "revision"}) under "creativeDraft" when given, the
    // sandbox and session, status draft, and clears the last error.
    QCoro::Task<velmora::ScenarioRun> persistRuntime(std::optional<framework::Json> draftSnapshot,
                                                     velmora::ScenarioRun run, QString sandboxId,
                                                     QString sessionId);

    static bool _isCompatible(const velmora::ScenarioRun& run,
                              const CreativeWorkbenchLaunch& launch, const QString& workspacePath);
    // Moves <root>/<language>/runs/* up to <root>/runs/; entries already there stay put.
    QCoro::Task<> _migrateLegacyLanguagePartition();

    // The account run root of the logged-in user: framework::StateError
    // "creative_bench.author_unavailable" for a user id of 0 or less. The store must outlive it.
    static velmora::ScopedRunRootResolver _defaultRootResolver(framework::AuthStore& auth);
    // The part of the registered LanguageStore's locale before "-" or "_", or none.
    static std::optional<QString> _activeLanguageCode(framework::ServiceLocator& locator);

private:
    QCoro::Task<velmora::ScenarioRun> _create(const CreativeWorkbenchLaunch& launch,
                                              QString workspacePath);

    velmora::ScopedRunRootResolver _roots;
    velmora::ScenarioRunRepositoryV2 _repository;
    LanguageCodeSource _languageCode;
};

}  // namespace client
