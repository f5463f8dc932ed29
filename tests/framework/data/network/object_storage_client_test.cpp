#include "framework/data/network/object_storage_client.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/data/network/object_storage_signing.h"
#include "support/dev_server_fixture.h"
#include "support/run_task.h"

namespace {

using framework::ObjectStorageClient;
using framework::ObjectStorageError;
using testing_support::runTask;

// Vectors computed apart from this code (Python's hmac and hashlib).
TEST(ObjectStorageSigningTest, MatchesIndependentlyComputedVectors) {
    const QByteArray body = "a,b\n1,2\n";
    framework::ObjectStorageRequest put{
        .method = "PUT",
        .bucket = "band",
        .key = "m1\\3\\band_data\\7\\12\\12_20240102.csv",
        .query = {},
        .contentType = "text/csv",
        .contentSha256 = framework::object_storage::sha256Hex(body),
        .date = "20240102T030405Z",
        .securityToken = "tok",
    };
    EXPECT_EQ(put.contentSha256,
              "492d5ea496056f1a6a6592241032fab764c321596317930b4fa0e1e8bc3b7470");
    EXPECT_EQ(framework::object_storage::signature("secret", put),
              "9860bfa271af7ea0849f2706f17933cde58cc8d8e6dfdbbb438602c03a4bab3f");

    framework::ObjectStorageRequest list{
        .method = "GET",
        .bucket = "band",
        .key = "",
        .query = {{"prefix", "m1/"}, {"max-keys", "2"}, {"delimiter", "/"}},
        .contentType = "",
        .contentSha256 = framework::object_storage::sha256Hex({}),
        .date = "20240102T030405Z",
        .securityToken = "tok",
    };
    EXPECT_EQ(framework::object_storage::signature("secret", list),
              "17f1ff8361dc773a76b54d9f756c9a7dd79a3c52c4941d5880be56295e8660a7")
        << "the query is sorted by name and encoded";
    EXPECT_EQ(framework::object_storage::encodeKey("a b/ü\\c"), "a%20b/%C3%BC%5Cc");
}

class ObjectStorageClientTest : public testing_support::DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        QFile f(dir.filePath("day.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x\n1\n");
    }
    ObjectStorageClient client(framework::AliyunOssCredentials c) {
        return ObjectStorageClient(server->objectStoreUrl(), "band", [c] { return c; });
    }
    framework::AliyunOssCredentials issued(const QString& tenant) {
        return framework::AliyunOssCredentials::fromJson(
            server->objectStore().issueCredentials(tenant));
    }
    // The store's answer to an upload, "ok" when it took it.
    std::string answer(ObjectStorageClient c, const QString& key) {
        try {
            runTask(c.putFile(key, dir.filePath("day.csv")));
            return "ok";
        } catch (const ObjectStorageError& e) {
            return std::to_string(e.status()) +
                   (QString::fromUtf8(e.what()).contains("AccessDenied") ? " AccessDenied"
                    : QString::fromUtf8(e.what()).contains("Expired")    ? " ExpiredToken"
                                                                      : " SignatureDoesNotMatch");
        }
    }
    QTemporaryDir dir;
};

TEST_F(ObjectStorageClientTest, TheStoreChecksTokenTenantAndSignature) {
    const auto demo = issued("demo");
    EXPECT_EQ(answer(client(demo), "demo\\band_data\\7\\1\\day.csv"), "ok");
    EXPECT_EQ(server->objectStore().object("band", "demo\\band_data\\7\\1\\day.csv"), "x\n1\n");
    EXPECT_EQ(answer(client(demo), "demo/sub/day.csv"), "ok");

    EXPECT_EQ(answer(client(demo), "other\\band_data\\day.csv"), "403 AccessDenied")
        << "a key outside the token's tenant";
    EXPECT_EQ(answer(client(demo), "demonstration\\day.csv"), "403 AccessDenied");
    auto forged = demo;
    forged.accessKeySecret = "guess";
    EXPECT_EQ(answer(client(forged), "demo\\day.csv"), "403 SignatureDoesNotMatch");
    auto unknown = demo;
    unknown.securityToken = "nobody";
    EXPECT_EQ(answer(client(unknown), "demo\\day.csv"), "403 AccessDenied");

    server->objectStore().setCredentialLifetime(-1);
    EXPECT_EQ(answer(client(issued("demo")), "demo\\day.csv"), "403 ExpiredToken");

    framework::Clock::setFixed(QDateTime::currentDateTimeUtc().addSecs(-901));
    EXPECT_EQ(answer(client(demo), "demo\\day.csv"), "403 AccessDenied") << "a stale x-date";
    framework::Clock::setFixed(std::nullopt);
}

TEST_F(ObjectStorageClientTest, PlainHttpOnlyToLoopbackAndAMissingFileFails) {
    EXPECT_THROW(ObjectStorageClient("http://example.org/oss", "band", {}), framework::StateError);
    EXPECT_THROW(ObjectStorageClient("https://example.org/oss", "", {}), framework::StateError);
    EXPECT_NO_THROW(ObjectStorageClient("https://example.org/oss", "band", {}));
    EXPECT_THROW(runTask(client(issued("demo")).putFile("demo\\x", dir.filePath("missing.csv"))),
                 framework::IoError);
}

}  // namespace
