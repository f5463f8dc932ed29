#include "agent_benches/scholar/runtime/scholar_workbench_controller.h"

#include <exception>
#include <vector>

#include "agent_benches/agent_benches_logging.h"
#include "agent_benches/scholar/runtime/scholar_bench_bootstrap.h"
#include "agent_benches/scholar/runtime/scholar_bench_runtime.h"
#include "framework/core/errors.h"
#include "framework/platform/completer.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/owner_bound.h"

namespace agent_benches {

// One launch, awaited by any number of waiters; it never fails them.
struct ScholarWorkbenchController::Launch {
    bool finished = false;
    // Set when nobody will take the runtime over any more.
    bool abandoned = false;
    std::shared_ptr<ScholarBenchRuntime> runtime;
    std::optional<QString> error;
    std::vector<framework::Completer<bool>> waiters;

    void finish(std::shared_ptr<ScholarBenchRuntime> result, std::optional<QString> failure) {
        finished = true;
        runtime = std::move(result);
        error = std::move(failure);
        for (framework::Completer<bool>& waiter : std::exchange(waiters, {})) waiter.complete(true);
    }
    QCoro::Task<std::shared_ptr<ScholarBenchRuntime>> result() {
        if (!finished) {
            framework::Completer<bool> done;
            waiters.push_back(done);
            auto answer = done.future();
            co_await answer;
        }
        co_return runtime;
    }
};

namespace {

QString launchFailureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const framework::StateError& e) {
        return QStringLiteral("Bad state: ") + QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

QCoro::Task<> disposeQuietly(std::shared_ptr<ScholarBenchRuntime> runtime) {
    try {
        co_await runtime->disposeChain();
    } catch (const std::exception& e) {
        qCWarning(lcAgentBenches) << "Research bench disposal failed:" << e.what();
    }
}

// Owns what it uses, so the launch ends and is given back also without its controller.
QCoro::Task<std::shared_ptr<ScholarWorkbenchController::Launch>> runLaunch(
    std::shared_ptr<ScholarBenchBootstrap> bootstrap,
    std::shared_ptr<ScholarWorkbenchController::Launch> launch,
    ScholarBenchWorkspaceBinding binding) {
    std::shared_ptr<ScholarBenchRuntime> runtime;
    std::optional<QString> error;
    try {
        runtime = co_await bootstrap->launch(std::move(binding));
    } catch (...) {
        error = launchFailureText(std::current_exception());
    }
    launch->finish(runtime, error);
    if (runtime && launch->abandoned) co_await disposeQuietly(runtime);
    co_return launch;
}

}  // namespace

ScholarWorkbenchController::ScholarWorkbenchController(
    std::shared_ptr<ScholarBenchBootstrap> bootstrap, QObject* parent)
    : QObject(parent), _bootstrap(std::move(bootstrap)) {}

ScholarWorkbenchController::~ScholarWorkbenchController() {
    if (_launch) {
        _launch->abandoned = true;
        if (_launch->runtime)
            framework::fireAndForget(disposeQuietly(_launch->runtime),
                                     QStringLiteral("research bench disposal"));
    }
}

QCoro::Task<> ScholarWorkbenchController::open(ScholarBenchWorkspaceBinding binding) {
    if (_binding && _binding->subject.profileId == binding.subject.profileId && _launch &&
        !_error) {
        co_return;
    }
    std::optional<QCoro::Task<std::shared_ptr<Launch>>> running;
    int generation = 0;
    QCoro::Task<> closing = close();
    const int closed = _generation;
    co_await framework::bindAwait(this, std::move(closing), [&] {
        // A close or open that came in meanwhile wins.
        if (_generation != closed) return;
        generation = ++_generation;
        _binding = binding;
        _error.reset();
        auto launch = std::make_shared<Launch>();
        _launch = launch;
        running.emplace(runLaunch(_bootstrap, launch, binding));
        Q_EMIT changed();
    });
    if (!running) co_return;
    co_await framework::bindAwait(
        this, std::move(*running), [this, generation](std::shared_ptr<Launch> done) {
            if (generation != _generation) {
                done->abandoned = true;
                if (done->runtime)
                    framework::fireAndForget(disposeQuietly(done->runtime),
                                             QStringLiteral("research bench disposal"));
                return;
            }
            if (done->runtime) {
                _runtime = done->runtime;
            } else {
                _error = done->error;
                _launch.reset();
            }
            Q_EMIT changed();
        });
}

QCoro::Task<> ScholarWorkbenchController::close() {
    std::shared_ptr<Launch> launch = std::exchange(_launch, nullptr);
    ++_generation;
    _runtime.reset();
    _binding.reset();
    _error.reset();
    Q_EMIT changed();
    if (!launch) co_return;
    launch->abandoned = true;
    const std::shared_ptr<ScholarBenchRuntime> runtime = co_await launch->result();
    if (runtime) co_await disposeQuietly(runtime);
}

QCoro::Task<> ScholarWorkbenchController::retry() {
    if (_binding && !_launch) co_await open(*_binding);
}

}  // namespace agent_benches
