#include "framework/data/network/network_image_cache.h"

#include <gtest/gtest.h>

#include <QUrl>

#include "framework/config/config.h"
#include "support/config_snapshot.h"
#include "support/executable_paths.h"
#include "support/print_to.h"
#include "support/probe_process.h"
#include "support/run_task.h"
#include "support/unanswering_server.h"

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

// A picture named by a message or a card on an outside host is refused when that host is a
// loopback or private address, before any connection; the deployment's own hosts are not
// concerned.
TEST(NetworkImageCacheTest, APictureOnALoopbackOrPrivateAddressIsRefusedBeforeConnecting) {
    const testing_support::ConfigSnapshot config;
    framework::Config::baseUrl = QStringLiteral("https://api.deployment.example/api/v1");
    framework::Config::uploadUrl = framework::Config::baseUrl;
    framework::Config::wssUrl = QStringLiteral("wss://api.deployment.example/websocket");
    framework::Config::plainHttpImageHosts.clear();
    qunsetenv("WORKSTATION_WEB_FETCH_ALLOW_LOOPBACK");
    testing_support::UnansweringServer silent;
    const QString port = QString::number(QUrl(silent.url()).port());
    for (const QString& address :
         {silent.url(QStringLiteral("https")) + "/p.png", "https://localhost:" + port + "/p.png",
          "https://[::ffff:127.0.0.1]:" + port + "/p.png", QStringLiteral("https://10.0.0.1/p.png"),
          QStringLiteral("https://169.254.169.254/latest/p.png")}) {
        SCOPED_TRACE(address.toStdString());
        EXPECT_EQ(testing_support::runTask(framework::NetworkImageCache::instance().fetch(address)),
                  std::nullopt);
    }
    EXPECT_EQ(silent.connections(), 0);
}

}  // namespace
