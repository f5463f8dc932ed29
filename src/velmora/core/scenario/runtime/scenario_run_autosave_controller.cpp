#include "velmora/core/scenario/runtime/scenario_run_autosave_controller.h"

#include <chrono>
#include <optional>

#include "framework/platform/async_mutex.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/schedule_clock.h"

namespace velmora {

namespace {

constexpr std::chrono::milliseconds kDebounce{1500};
constexpr std::chrono::milliseconds kRetry{250};
const QString kDraftChanged = QStringLiteral("creative-draft-changed");
const QString kPageDispose = QStringLiteral("page-dispose");

}  // namespace

// Shared with the running flushes, so a controller destroyed during a save leaves them a valid
// state to finish on.
struct ScenarioRunAutosaveController::State {
    ScenarioRunAutosaveController::Save save;
    framework::ScheduleClock* clock;
    framework::AsyncMutex saving;  // held while a save is in flight
    std::unique_ptr<framework::ScheduleTimer> timer;
    bool disposed = false;
    std::optional<QString> pendingReason;
};

namespace {

using AutosaveState = ScenarioRunAutosaveController::State;

QCoro::Task<> saveUnderLock(std::shared_ptr<AutosaveState> state, bool immediate, QString reason) {
    const framework::AsyncMutex::Guard guard = co_await state->saving.lock();
    auto saving = state->save(immediate, std::move(reason));
    co_await std::move(saving);
}

void startTimer(const std::shared_ptr<AutosaveState>& state, std::chrono::milliseconds delay,
                bool immediate);

// The flush of a timer: saves unless a save is in flight, in which case it tries again later.
QCoro::Task<> timedFlush(std::shared_ptr<AutosaveState> state, bool immediate) {
    if (state->disposed) co_return;
    state->timer.reset();
    if (state->saving.isLocked()) {
        startTimer(state, kRetry, immediate);
        co_return;
    }
    auto saving = saveUnderLock(state, immediate, state->pendingReason.value_or(kDraftChanged));
    co_await std::move(saving);
}

void startTimer(const std::shared_ptr<AutosaveState>& state, std::chrono::milliseconds delay,
                bool immediate) {
    std::weak_ptr<AutosaveState> weak = state;
    state->timer = state->clock->singleShot(delay, [weak, immediate] {
        if (const std::shared_ptr<AutosaveState> alive = weak.lock()) {
            framework::fireAndForget(timedFlush(alive, immediate),
                                     QStringLiteral("Scenario run autosave"));
        }
    });
}

}  // namespace

ScenarioRunAutosaveController::ScenarioRunAutosaveController(Save save,
                                                             framework::ScheduleClock& clock)
    : _state(std::make_shared<State>()) {
    _state->save = std::move(save);
    _state->clock = &clock;
}

ScenarioRunAutosaveController::~ScenarioRunAutosaveController() { dispose(); }

void ScenarioRunAutosaveController::markDirty() {
    if (_state->disposed) return;
    _state->pendingReason = kDraftChanged;
    startTimer(_state, kDebounce, false);
}

QCoro::Task<> ScenarioRunAutosaveController::flushNow() {
    const std::shared_ptr<State> state = _state;
    if (state->disposed) co_return;
    state->pendingReason = kPageDispose;
    state->timer.reset();
    auto saving = saveUnderLock(state, true, kPageDispose);
    co_await std::move(saving);
}

void ScenarioRunAutosaveController::dispose() {
    _state->disposed = true;
    _state->timer.reset();
}

bool ScenarioRunAutosaveController::isSaving() const { return _state->saving.isLocked(); }

bool ScenarioRunAutosaveController::isDisposed() const { return _state->disposed; }

}  // namespace velmora
