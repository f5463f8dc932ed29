#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>

namespace framework {
class ScheduleClock;
}

namespace velmora {

// Saves a scenario run 1500 ms after the last change, so that a burst of edits causes one save
// ("creative-draft-changed"), and at once when the page goes away (flushNow, "page-dispose"). At
// most one save is in flight: a timer that meets a running save tries again every 250 ms, and
// flushNow waits for the running save and then saves once more, so the last edit is never lost;
// dispose never cancels a save that flushNow waits for. A timer-started save that fails is
// logged (non-fatal); the next markDirty starts over. The clock must outlive the controller.
// UI thread only.
class ScenarioRunAutosaveController {
public:
    using Save = std::function<QCoro::Task<void>(bool immediate, QString reason)>;

    ScenarioRunAutosaveController(Save save, framework::ScheduleClock& clock);
    ~ScenarioRunAutosaveController();
    ScenarioRunAutosaveController(const ScenarioRunAutosaveController&) = delete;
    ScenarioRunAutosaveController& operator=(const ScenarioRunAutosaveController&) = delete;

    void markDirty();
    // Completes when its own save completes; a failed save fails it.
    QCoro::Task<> flushNow();
    // No more saves start, except those a flushNow already waits for.
    void dispose();

    bool isSaving() const;
    bool isDisposed() const;

    struct State;

private:
    std::shared_ptr<State> _state;
};

}  // namespace velmora
