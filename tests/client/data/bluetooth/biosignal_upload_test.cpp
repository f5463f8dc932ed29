#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "client/data/bluetooth/biosignal_service.h"
#include "client/data/item_api.h"
#include "framework/config/config.h"
#include "framework/data/network/object_storage_client.h"
#include "framework/data/sqlite/local_biosignal_provider.h"
#include "hardware/bluetooth/biosignal_plugin.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using client::BiosignalService;
using framework::ConnectivityKind;
using testing_support::runTask;

constexpr auto kBucket = "biosignal";

// Uploads of session files to the stand-in's object store, as the demo account.
class BiosignalUploadTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        framework::Config::connectivityResult = ConnectivityKind::wifi;
        ASSERT_TRUE(_dir.isValid());
        provider = std::make_shared<framework::LocalBiosignalProvider>(_dir.path());
        runTask(provider->open());
        service = std::make_unique<BiosignalService>(BiosignalService::Dependencies{
            .plugin = std::make_shared<hardware::BiosignalPlugin>(),
            .itemApi = std::make_shared<client::ItemApi>(dioClient),
            .provider = provider,
            .downloadsDir = downloads(),
            .storage =
                [this](framework::ObjectStorageClient::CredentialGetter credentials) {
                    return framework::ObjectStorageClient(server->objectStoreUrl(),
                                                          QLatin1String(kBucket), credentials);
                },
        });
    }
    void TearDown() override {
        framework::Config::connectivityResult = ConnectivityKind::none;
        NetworkTest::TearDown();
    }

    QString downloads() const { return _dir.filePath(QStringLiteral("Downloads")); }
    QString sessionDir() const {
        return QDir(downloads()).filePath(QStringLiteral("0_0_0_1/20261219120000000001"));
    }

    void writeFile(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(sessionDir());
        QFile file(QDir(sessionDir()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    std::optional<QByteArray> stored(const QString& key) const {
        return server->objectStore().object(QLatin1String(kBucket), key);
    }
    int credentialRequests() const {
        return int(server->requestsTo(QStringLiteral("/item/oss/getOssToken")).size());
    }

    std::shared_ptr<framework::LocalBiosignalProvider> provider;
    std::unique_ptr<BiosignalService> service;

private:
    QTemporaryDir _dir;
};

TEST_F(BiosignalUploadTest, AFolderUploadsEveryFileAndMarksOnlyTheOnesTheStoreTook) {
    writeFile(QStringLiteral("a.txt"), "1\t2\n");
    writeFile(QStringLiteral("b.json"), "[]");
    writeFile(QStringLiteral("old.json.done"), "1");
    QDir().mkpath(QDir(sessionDir()).filePath(QStringLiteral("sub")));
    const QString folderKey = QStringLiteral("demo\\7\\biosignal_data\\0_0_0_1\\s1");
    server->objectStore().setKeyFailing(folderKey + QStringLiteral("\\b.json"));

    EXPECT_FALSE(runTask(service->uploadData2Oss(sessionDir(), QStringLiteral("0_0_0_1\\s1"),
                                                 QStringLiteral("demo"), 7)))
        << "one file failed";
    EXPECT_EQ(stored(folderKey + QStringLiteral("\\a.txt")), QByteArray("1\t2\n"));
    EXPECT_EQ(stored(folderKey + QStringLiteral("\\old.json.done")), QByteArray("1"));
    EXPECT_FALSE(stored(folderKey + QStringLiteral("\\b.json")));
    const QDir dir(sessionDir());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("a.txt.done"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("b.json.done"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("old.json.done.done"))));
    EXPECT_EQ(service->cloudPath(), folderKey);

    server->objectStore().setKeyFailing(folderKey + QStringLiteral("\\b.json"), false);
    EXPECT_TRUE(runTask(service->uploadData2Oss(sessionDir(), QStringLiteral("0_0_0_1\\s1"),
                                                QStringLiteral("demo"), 7)));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("b.json.done"))));
}

TEST_F(BiosignalUploadTest, WithoutNetworkOrCredentialsNothingIsUploaded) {
    writeFile(QStringLiteral("a.txt"), "x");
    const QString file = QDir(sessionDir()).filePath(QStringLiteral("a.txt"));
    const auto upload = [&] {
        return runTask(
            service->uploadData2Oss(file, QStringLiteral("0_0_0_1\\s"), QStringLiteral("demo"), 0));
    };

    framework::Config::connectivityResult = ConnectivityKind::none;
    EXPECT_FALSE(upload());
    EXPECT_EQ(credentialRequests(), 0) << "no credentials are asked for without network";
    framework::Config::connectivityResult = ConnectivityKind::wifi;

    server->injectFault(QStringLiteral("/item/oss/getOssToken"), {.nullData = true});
    EXPECT_FALSE(upload()) << "no credentials";
    server->injectFault(QStringLiteral("/item/oss/getOssToken"), {.httpStatus = 500});
    EXPECT_FALSE(upload()) << "the credential request failed";
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".done")));

    EXPECT_FALSE(runTask(service->uploadData2Oss(QDir(downloads()).filePath("empty"),
                                                 QStringLiteral("x"), QStringLiteral("demo"), 0)))
        << "nothing to upload";

    // A project id of 0 leaves the project segment out; another tenant's root is refused.
    EXPECT_TRUE(upload());
    EXPECT_TRUE(stored(QStringLiteral("demo\\biosignal_data\\0_0_0_1\\s\\a.txt")));
    EXPECT_FALSE(runTask(
        service->uploadData2Oss(file, QStringLiteral("0_0_0_1\\s"), QStringLiteral("other"), 0)));
}

TEST_F(BiosignalUploadTest, SavedSideFilesLandInTheSessionFolderAndTheStore) {
    QList<models::MarkItemNodeData> marks(2);
    marks[0].text = QStringLiteral("开始");
    marks[0].timestamp = 10;
    marks[1].type = 1;
    marks[1].text = QStringLiteral("结束");
    runTask(service->saveMarks(sessionDir(), marks, QStringLiteral("demo")));
    QFile file(QDir(sessionDir()).filePath(QStringLiteral("marks.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto saved = framework::Json::parse(file.readAll().toStdString());
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1]["text"], "结束");
    EXPECT_TRUE(
        stored(QStringLiteral("demo\\biosignal_data\\0_0_0_1\\20261219120000000001\\marks.json")));

    QList<QList<models::BreathStageData>> stages{
        {{QStringLiteral("inhale"), QStringLiteral("nose"), 4, 0}}};
    EXPECT_TRUE(runTask(service->saveBreathState(sessionDir(), stages, QStringLiteral("demo"), 3)));
    EXPECT_TRUE(stored(QStringLiteral(
        "demo\\3\\biosignal_data\\0_0_0_1\\20261219120000000001\\breath_stage.json")));

    // A folder outside the Downloads folder is neither written nor uploaded.
    const QString outside = QDir(downloads()).filePath(QStringLiteral("../elsewhere/s"));
    EXPECT_FALSE(runTask(service->saveBreathState(outside, stages, QStringLiteral("demo"), 3)));
    EXPECT_FALSE(QFileInfo::exists(QDir(outside).filePath(QStringLiteral("breath_stage.json"))));
}

}  // namespace
