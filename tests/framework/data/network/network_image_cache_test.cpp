#include "framework/data/network/network_image_cache.h"

#include <gtest/gtest.h>

#include "support/executable_paths.h"
#include "support/probe_process.h"

namespace {

// The probe's answer reaches the network thread as the application goes. An access manager
// that went with the application's children, after its event machinery, left that thread's
// objects behind (a leak the sanitizer build reports), and a fetch whose reply finished but
// was not resumed yet stayed suspended.
TEST(NetworkImageCacheTest, AFetchInFlightAtExitEndsAndTheCacheGoesBeforeTheApplication) {
    const std::optional<testing_support::ProbeRun> run =
        testing_support::runProbe(testing_support::besideExecutable(IMAGE_CACHE_EXIT_PROBE));
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->endedWithZero) << run->output.toStdString();
}

}  // namespace
