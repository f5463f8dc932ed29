#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "framework/platform/completer.h"
#include "models/harness/harness_package_kind.h"
#include "velmora/services/harness_package_candidate.h"
#include "velmora/services/harness_package_decision.h"

namespace velmora {

struct HarnessInstalledPackageRecord;

// The rules applied to each manifest package before anything is installed, and the per-folder
// lock of installations. Stateless but for the process-wide lock table. UI thread.
class HarnessPackageInstallCoordinator {
public:
    // Never throws; an unusable entry or record is an invalidCandidate decision.
    HarnessPackageDecision decide(const HarnessPackageCandidate& candidate,
                                  const HarnessInstalledPackageRecord* record) const;

    // -1, 0 or 1; none when either text is not a version ("v"-prefixed dotted numbers with an
    // optional "-prerelease" and ignored "+build").
    static std::optional<int> compareVersions(const QString& a, const QString& b);
    static bool isVersion(const QString& text);

    // merchant + "|" + language code + "|" + kind + "|" + id; knowledge bases use "-" for the
    // language, since they are stored per tenant only.
    static QString scopeKey(models::HarnessPackageKind kind, const QString& languageCode,
                            const QString& merchant, const QString& id);

    // Runs `action` after every earlier action of the same key has finished, first come first
    // served, and returns its result or rethrows its error. Not re-entrant for one key.
    template <class T>
    static QCoro::Task<T> runLocked(QString scopeKey, std::function<QCoro::Task<T>()> action);

    // Keys with queued or running actions (for tests of the table's clean-up).
    static qsizetype lockedKeyCount();

private:
    // One queued action: it completes its gate when done; the next waits on it.
    struct Gate {
        framework::Completer<bool> done;
    };
    static QHash<QString, std::shared_ptr<Gate>>& tails();
    static QCoro::Task<> waitFor(std::shared_ptr<Gate> previous);
    static void release(const QString& scopeKey, const std::shared_ptr<Gate>& gate);
};

template <class T>
QCoro::Task<T> HarnessPackageInstallCoordinator::runLocked(QString scopeKey,
                                                           std::function<QCoro::Task<T>()> action) {
    std::shared_ptr<Gate> previous = tails().value(scopeKey);
    auto gate = std::make_shared<Gate>();
    tails().insert(scopeKey, gate);
    auto waiting = waitFor(previous);
    co_await waiting;
    std::exception_ptr failure;
    std::optional<T> result;
    try {
        auto run = action();
        result.emplace(co_await run);
    } catch (...) {
        failure = std::current_exception();
    }
    release(scopeKey, gate);
    if (failure) std::rethrow_exception(failure);
    co_return std::move(*result);
}

}  // namespace velmora
