#include "velmora/core/scenario/runtime/scenario_run_autosave_controller.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <deque>
#include <stdexcept>

#include "framework/platform/completer.h"
#include "support/log_capture.h"
#include "support/manual_schedule_clock.h"
#include "support/run_task.h"

namespace {

using namespace std::chrono_literals;
using testing_support::runTask;
using velmora::ScenarioRunAutosaveController;

const QDateTime kStart(QDate(2026, 3, 3), QTime(9, 0), Qt::UTC);

// A save that records its call (time from the start, immediate, reason) and, while `hold` is
// set, runs until the test finishes it.
class ScriptedSaves {
public:
    explicit ScriptedSaves(testing_support::ManualScheduleClock& clock) : _clock(clock) {}

    ScenarioRunAutosaveController::Save save() {
        return [this](bool immediate, QString reason) { return run(immediate, std::move(reason)); };
    }
    void finish(bool succeeded = true) {
        framework::Completer<bool> gate = gates.front();
        gates.pop_front();
        gate.complete(succeeded);
    }

    QStringList calls;
    std::deque<framework::Completer<bool>> gates;
    bool hold = false;

private:
    QCoro::Task<void> run(bool immediate, QString reason) {
        calls.append(QStringLiteral("%1 %2 %3")
                         .arg(kStart.msecsTo(_clock.now()))
                         .arg(immediate ? "immediate" : "debounced", reason));
        if (!hold) co_return;
        framework::Completer<bool> gate;
        gates.push_back(gate);
        const bool succeeded = co_await gate.future();
        if (!succeeded) throw std::runtime_error("disk full");
    }

    testing_support::ManualScheduleClock& _clock;
};

class ScenarioRunAutosaveTest : public ::testing::Test {
protected:
    testing_support::ManualScheduleClock clock{kStart};
    ScriptedSaves saves{clock};
    ScenarioRunAutosaveController autosave{saves.save(), clock};
};

TEST_F(ScenarioRunAutosaveTest, ABurstOfEditsEndsInOneDebouncedSave) {
    for (int i = 0; i < 10; ++i) {
        autosave.markDirty();
        clock.advance(100ms);
    }
    clock.advance(1399ms);
    EXPECT_TRUE(saves.calls.isEmpty());
    clock.advance(1ms);
    EXPECT_EQ(saves.calls, QStringList{"2400 debounced creative-draft-changed"});
    clock.advance(5s);
    EXPECT_EQ(saves.calls.size(), 1);
}

TEST_F(ScenarioRunAutosaveTest, FlushNowDuringTheDebounceSavesAtOnceInstead) {
    autosave.markDirty();
    clock.advance(500ms);
    runTask(autosave.flushNow());
    clock.advance(5s);
    EXPECT_EQ(saves.calls, QStringList{"500 immediate page-dispose"});
}

TEST_F(ScenarioRunAutosaveTest, ClosingDuringASaveWaitsForItAndSavesTheLastEditOnceMore) {
    saves.hold = true;
    autosave.markDirty();
    clock.advance(1500ms);
    ASSERT_TRUE(autosave.isSaving());

    // The page closes: flushNow, then the rest is torn down.
    QCoro::Task<> closing = autosave.flushNow();
    autosave.dispose();
    clock.advance(300ms);
    EXPECT_EQ(saves.calls.size(), 1);
    saves.finish();
    ASSERT_EQ(saves.calls.size(), 2);
    EXPECT_EQ(saves.calls[1], QStringLiteral("1800 immediate page-dispose"));
    EXPECT_FALSE(closing.isReady());
    saves.finish();
    runTask(std::move(closing));
    EXPECT_FALSE(autosave.isSaving());

    // Disposed: nothing more is saved.
    autosave.markDirty();
    runTask(autosave.flushNow());
    clock.advance(5s);
    EXPECT_EQ(saves.calls.size(), 2);
}

TEST_F(ScenarioRunAutosaveTest, ADebounceThatMeetsARunningSaveRetriesEvery250Ms) {
    saves.hold = true;
    QCoro::Task<> flushing = autosave.flushNow();
    autosave.markDirty();
    clock.advance(1500ms);
    clock.advance(250ms);
    EXPECT_EQ(clock.pendingDelays(), std::vector<std::chrono::milliseconds>{250ms});
    saves.finish();
    runTask(std::move(flushing));
    EXPECT_EQ(saves.calls.size(), 1);
    saves.hold = false;
    clock.advance(250ms);
    EXPECT_EQ(saves.calls,
              (QStringList{"0 immediate page-dispose", "2000 debounced creative-draft-changed"}));
}

TEST_F(ScenarioRunAutosaveTest, FailedSavesReachTheCallerOrTheLogAndTheNextEditStartsOver) {
    saves.hold = true;
    QCoro::Task<> flushing = autosave.flushNow();
    saves.finish(false);
    EXPECT_THROW(runTask(std::move(flushing)), std::runtime_error);
    EXPECT_FALSE(autosave.isSaving());

    testing_support::LogCapture log;
    autosave.markDirty();
    clock.advance(1500ms);
    saves.finish(false);
    EXPECT_TRUE(log.contains(QStringLiteral("Scenario run autosave (non-fatal): disk full")));
    EXPECT_FALSE(autosave.isSaving());
    saves.hold = false;
    autosave.markDirty();
    clock.advance(1500ms);
    EXPECT_EQ(saves.calls.size(), 3);
}

}  // namespace
