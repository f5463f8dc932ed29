#include "framework/platform/network_image_cache.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace {

// The probe's answer reaches the network thread as the application goes. An access manager
// that went with the application's children, after its event machinery, left that thread's
// objects behind (a leak the sanitizer build reports), and a fetch whose reply finished but
// was not resumed yet stayed suspended.
TEST(NetworkImageCacheTest, AFetchInFlightAtExitEndsAndTheCacheGoesBeforeTheApplication) {
    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QStringLiteral(IMAGE_CACHE_EXIT_PROBE), {});
    ASSERT_TRUE(probe.waitForFinished(60000));
    const std::string output = probe.readAll().toStdString();
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(probe.exitCode(), 0) << output;
}

}  // namespace
