#include "client/app/guarded_application.h"

#include <gtest/gtest.h>

#include "support/executable_paths.h"
#include "support/print_to.h"
#include "support/probe_process.h"

namespace {

// The probe throws from a timer, from an event-bus listener and, with a value that is no
// std::exception, from a queued call; a process that went on to its end exits with 0.
TEST(GuardedApplicationTest, AnExceptionThatReachesTheEventLoopIsLoggedShownAndSurvived) {
    const std::optional<testing_support::ProbeRun> run =
        testing_support::runProbe(testing_support::besideExecutable(UNCAUGHT_ERROR_PROBE));
    ASSERT_TRUE(run);
    const QString& output = run->output;
    EXPECT_TRUE(run->endedWithZero) << output.toStdString();
    EXPECT_TRUE(output.contains("still running")) << output.toStdString();

    struct Case {
        const char* name;
        const char* logged;
        const char* shown;
    };
    const Case cases[] = {
        {"timer", "Uncaught error: a timer failed (framework::StateError)",
         "toast: a timer failed"},
        {"listener", "Uncaught error: a listener failed (std::runtime_error)",
         "toast: a listener failed"},
        {"not a std::exception", "Uncaught error: 未知错误 (int)", "toast: 未知错误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(output.contains(QString::fromUtf8(c.logged))) << output.toStdString();
        EXPECT_TRUE(output.contains(QString::fromUtf8(c.shown))) << output.toStdString();
    }
}

}  // namespace
