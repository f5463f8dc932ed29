#include "framework/platform/owner_bound.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <stdexcept>

#include "framework/platform/completer.h"
#include "support/network_fixture.h"
#include "support/run_task.h"

namespace {

using framework::Completer;
using testing_support::runTask;

QCoro::Task<int> answerOf(Completer<int> answer) { co_return co_await answer.future(); }

QCoro::Task<int> failing(Completer<int> answer) {
    co_await answer.future();
    throw std::runtime_error("no answer");
}

TEST(OwnerBoundTest, AContinuationRunsOnlyWhileItsOwnerExists) {
    struct Case {
        const char* name;
        bool ownerGoesFirst;
        std::optional<int> seen;
    };
    const Case cases[] = {{"owner still there", false, 7}, {"owner gone", true, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto owner = std::make_unique<QObject>();
        Completer<int> answer;
        std::optional<int> seen;
        framework::bindTo(
            owner.get(), answerOf(answer), [&](int value) { seen = value; },
            QStringLiteral("probe"));
        if (c.ownerGoesFirst) owner.reset();
        answer.complete(7);
        EXPECT_EQ(seen, c.seen);
    }
}

// A widget deletes its children after its own members are gone: a dialog it asked with, going
// down with it, ends the wait then, and the continuation must not run on the half-destroyed owner.
TEST(OwnerBoundTest, AWaitEndedByAChildGoingDownWithItsWidgetSkipsTheContinuation) {
    auto* owner = new QWidget;
    auto* dialog = new QObject(owner);
    bool ran = false;
    framework::bindTo(
        owner, framework::signalOrGone(dialog, &QObject::objectNameChanged),
        [&](bool) { ran = true; }, QStringLiteral("probe"));
    delete owner;
    EXPECT_FALSE(ran);
}

TEST(OwnerBoundTest, AFailureIsLoggedAsNonFatalAndSkipsTheContinuation) {
    testing_support::LogCapture log;
    QObject owner;
    Completer<int> answer;
    bool ran = false;
    framework::bindTo(
        &owner, failing(answer), [&](int) { ran = true; }, QStringLiteral("Probe request"));
    answer.complete(1);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.contains("Probe request (non-fatal): no answer"));
}

TEST(OwnerBoundTest, AWaitOnASignalEndsWhenTheSignalFiresOrTheObjectIsDestroyed) {
    struct Case {
        const char* name;
        bool fire;
        bool destroy;
        bool fired;
    };
    const Case cases[] = {
        {"signal", true, false, true},
        {"destroyed", false, true, false},
        // As an access manager torn down with the application deletes a reply that finished
        // in the last pass of the event loop: the queued resumption never runs.
        {"signal, then destroyed before the event loop runs", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* object = new QObject();
        std::optional<bool> unbound;
        auto waiting = [](QObject* o, std::optional<bool>* out) -> QCoro::Task<> {
            *out = co_await framework::signalOrGone(o, &QObject::objectNameChanged);
        }(object, &unbound);
        if (c.fire) object->setObjectName(QStringLiteral("fired"));
        if (c.destroy) {
            delete object;
            // Ended at once, without an event loop: nothing is left waiting on the object.
            EXPECT_TRUE(waiting.isReady());
        } else {
            runTask(std::move(waiting));
            delete object;
        }
        EXPECT_EQ(unbound, c.fired);
    }
}

}  // namespace
