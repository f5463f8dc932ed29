#include "quintarel/support/murn_pages_fixture.h"

#include "framework/data/auth_repository.h"
#include "framework/stores/auth_store.h"
#include "models/api/murn_api.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/core/murn/murn_file_io.h"
#include "quintarel/data/murn_repository.h"
#include "quintarel/network/murn_cloud_api.h"
#include "quintarel/stores/murn_asset_store.h"
#include "quintarel/stores/murn_store.h"
#include "support/run_task.h"
#include "velmora/data/storage/account_database.h"

namespace quintarel_testing {

using testing_support::runTask;

void MurnPagesTest::SetUp() {
    HubScreenTest::SetUp();
    runTask(services.murns->initialize({first, second}));
    pages.murns = services.murns;
    pages.repository = std::make_shared<quintarel::MurnRepository>(db);
    pages.assets = std::make_shared<quintarel::MurnAssetStore>(directory);
    runTask(pages.assets->loadFromDisk(first.dir));
    pages.directory = directory;
    pages.skills = services.registry;
    pages.cloud =
        std::make_shared<quintarel::MurnCloudApi>(std::make_shared<models::MurnApi>(dioClient));
    pages.auth = std::make_shared<framework::AuthStore>(
        std::make_shared<framework::AuthRepository>(authApi, prefs));
    pages.auth->resumeStoredSession(server->database().demoAccountId());
    pages.hub = services;
}

void MurnPagesTest::TearDown() {
    pages = {};
    HubScreenTest::TearDown();
}

void MurnPagesTest::writeMemory(const QString& text) {
    quintarel::writeMurnFile(directory->murnMemoryFilePath(first.dir), text);
    runTask(pages.assets->loadFromDisk(first.dir));
}

}  // namespace quintarel_testing
