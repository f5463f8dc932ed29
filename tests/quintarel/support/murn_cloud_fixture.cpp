#include "quintarel/support/murn_cloud_fixture.h"

#include "devserver/endpoints/json_record_store.h"
#include "framework/data/sqlite/sqlite_database.h"
#include "models/api/murn_api.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/data/murn_db_migration.h"
#include "quintarel/data/murn_repository.h"
#include "quintarel/network/murn_cloud_api.h"
#include "quintarel/stores/murn_store.h"
#include "support/manual_schedule_clock.h"
#include "support/run_task.h"
#include "velmora/data/storage/account_database.h"

namespace quintarel_testing {

void MurnCloudTest::SetUp() {
    NetworkTest::SetUp();
    login();
    userId = server->database().demoAccountId();
    murnApi = std::make_shared<models::MurnApi>(dioClient);
    cloud = std::make_shared<quintarel::MurnCloudApi>(murnApi);
    const QString file = path(QStringLiteral("account_v3.db"));
    db = std::make_shared<velmora::AccountDatabase>(framework::openSqliteDatabase(file, false),
                                                    file);
    quintarel::MurnDbMigration::run(*db);
    directory = std::make_shared<quintarel::MurnDirectoryService>(accountDir());
    testing_support::runTask(directory->initMurnsRoot());
    repository = std::make_shared<quintarel::MurnRepository>(db);
    store = std::make_shared<quintarel::MurnStore>(directory, repository, nullptr);
    clock = std::make_shared<testing_support::ManualScheduleClock>(QDateTime::currentDateTime());
}

void MurnCloudTest::TearDown() {
    store.reset();
    repository.reset();
    db.reset();
    NetworkTest::TearDown();
}

framework::Json MurnCloudTest::seedServerRecord(const char* kind, framework::Json record) {
    record["ownerId"] = userId;
    return devserver::JsonRecordStore(server->database(), QString::fromLatin1(kind)).insert(record);
}

models::MurnProfile MurnCloudTest::saveServerProfile(models::MurnProfile profile) {
    profile.id = 0;
    profile.userId = QString::number(userId);
    return *testing_support::runTask(cloud->saveProfile(profile));
}

QString MurnCloudTest::memoryText(const QString& dir) {
    return testing_support::runTask(directory->readMemory(dir));
}

}  // namespace quintarel_testing
