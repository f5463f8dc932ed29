#include "client/app/registration/agent_stores_registration.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "client/app/composition_root.h"
#include "framework/data/app_repository.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/language_store.h"
#include "models/api/harness_api.h"
#include "models/api/session_api.h"
#include "support/auth_store_fixture.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/session/session_manager.h"
#include "velmora/core/session/session_storage.h"
#include "velmora/services/harness_store.h"
#include "velmora/services/harness_sync_service.h"
#include "velmora/stores/resource_observability_store.h"
#include "velmora/stores/resource_registry_store.h"
#include "velmora/stores/session_store.h"

namespace {

using testing_support::runTask;

int manifestQueries(const devserver::DevServer& server) {
    return int(server.requestsTo(QStringLiteral("/workbench/queryHarnessRuntimeManifest")).size());
}

class AgentStoresRegistrationTest : public testing_support::AuthStoreTest {
protected:
    void TearDown() override {
        client::CompositionRoot::reset();
        framework::getIt().reset();
        AuthStoreTest::TearDown();
    }
};

TEST_F(AgentStoresRegistrationTest, TheLoginRegistersTheStoresAndTheTeardownReleasesThem) {
    auto& locator = framework::getIt();
    loginDemo();
    const qint64 userId = store->userId();
    locator.registerSingleton(std::make_shared<models::SessionApi>(dio));
    auto languages = std::make_shared<framework::LanguageStore>(
        std::make_shared<framework::AppRepository>(prefs));
    locator.registerSingleton(languages);
    locator.registerSingleton(prefStore);
    QTemporaryDir systemDir;
    velmora::HarnessSyncOptions options;
    options.systemDir = systemDir.path();
    locator.registerSingleton(std::make_shared<velmora::HarnessSyncService>(
        std::make_shared<models::HarnessApi>(dio), prefs, nullptr, options));
    // The module's start-up steps build the global chat over the whole agent framework; this
    // test is about its login and teardown steps.
    client::RegistrationModule module = client::agentStoresRegistration();
    module.startup.clear();
    runTask(client::CompositionRoot::bootstrap({module}, {}));

    runTask(client::CompositionRoot::postLogin(QString::number(userId)));
    ASSERT_TRUE(locator.isRegistered<velmora::ResourceRegistryStore>());
    ASSERT_TRUE(locator.isRegistered<velmora::ResourceObservabilityStore>());
    ASSERT_TRUE(locator.isRegistered<velmora::SessionStore>());
    ASSERT_TRUE(locator.isRegistered<velmora::HarnessStore>());
    ASSERT_TRUE(testing_support::waitUntil([&] { return manifestQueries(*server) == 1; }));
    EXPECT_EQ(server->requestsTo(QStringLiteral("/workbench/queryHarnessRuntimeManifest"))
                  .first()
                  .body["languageType"],
              languages->languageType());
    const auto registryStore = locator.get<velmora::ResourceRegistryStore>();

    // A save still in its debounce reaches the server before the store goes.
    QTemporaryDir dir;
    velmora::SessionStorage storage(dir.filePath("sessions.db"));
    velmora::SessionManager manager(QStringLiteral("sandbox-1"), storage);
    locator.get<velmora::SessionStore>()->attachToSessionManager(
        manager, QStringLiteral("sandbox-1"), [] { return qint64(-1); }, [] { return qint64(-1); });
    velmora::Session session = velmora::Session::create(QStringLiteral("t"));
    session.userId = userId;
    session.sandboxConfig = framework::Json{{"murnId", "17"}};
    velmora::SessionMessage question;
    question.id = session.id + "-u";
    question.role = QStringLiteral("user");
    question.content = QStringLiteral("问");
    question.timestamp = QDateTime::currentDateTime();
    session.addMessage(question);
    manager.saveSession(session);

    runTask(client::CompositionRoot::teardownAccount());
    EXPECT_EQ(server->requestsTo(QStringLiteral("/user/saveUserSession")).size(), 1);
    EXPECT_FALSE(locator.isRegistered<velmora::SessionStore>());
    EXPECT_FALSE(locator.isRegistered<velmora::ResourceObservabilityStore>());
    EXPECT_FALSE(locator.isRegistered<velmora::HarnessStore>());
    ASSERT_TRUE(locator.isRegistered<velmora::ResourceRegistryStore>()) << "kept for the next";

    // Without a harness sync service there is no harness store to register or sync.
    locator.unregister<velmora::HarnessSyncService>();
    runTask(client::CompositionRoot::postLogin(QString::number(userId)));
    EXPECT_EQ(locator.get<velmora::ResourceRegistryStore>(), registryStore);
    EXPECT_TRUE(locator.isRegistered<velmora::SessionStore>());
    EXPECT_FALSE(locator.isRegistered<velmora::HarnessStore>());
    runTask(client::CompositionRoot::teardownAccount());
    EXPECT_EQ(manifestQueries(*server), 1);
}

}  // namespace
