#include "framework/data/network/object_storage_client.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/data/network/object_storage_signing.h"
#include "framework/data/network/xml_to_json.h"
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

TEST_F(ObjectStorageClientTest, ListingPagesWithFoldersAndDownloadsAreCapped) {
    const auto demo = issued("demo");
    for (const char* key : {"demo/a.csv", "demo/b.csv", "demo/c.csv", "demo/sub/d.csv"}) {
        server->objectStore().putObject("band", key, "12345");
    }
    auto c = client(demo);
    const framework::ObjectListing first = runTask(c.list("demo/", "/", 2));
    EXPECT_EQ(first.contents,
              (QList<framework::ObjectListing::Entry>{{"demo/a.csv", 5}, {"demo/b.csv", 5}}));
    EXPECT_TRUE(first.isTruncated);
    EXPECT_EQ(first.nextMarker, "demo/b.csv");
    const framework::ObjectListing rest = runTask(c.list("demo/", "/", 2, first.nextMarker));
    EXPECT_EQ(rest.contents, (QList<framework::ObjectListing::Entry>{{"demo/c.csv", 5}}));
    EXPECT_EQ(rest.commonPrefixes, QStringList{"demo/sub/"});
    EXPECT_FALSE(rest.isTruncated);
    EXPECT_THROW(runTask(c.list("other/")), ObjectStorageError) << "another tenant's folder";

    runTask(c.get("demo/a.csv", dir.filePath("a.csv"), 5));
    QFile a(dir.filePath("a.csv"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), "12345");
    EXPECT_THROW(runTask(c.get("demo/b.csv", dir.filePath("b.csv"), 4)), ObjectStorageError);
    EXPECT_FALSE(QFile::exists(dir.filePath("b.csv"))) << "nothing is left of a refused download";
}

TEST(XmlToJsonTest, KeepsDocumentOrderAndTurnsRepeatedNamesIntoLists) {
    EXPECT_EQ(framework::json::dump(framework::xmlToJson(
                  "<R><Name>b</Name><C><K>x</K></C><C><K>y</K></C><P/><Z>1</Z></R>")),
              R"({"R":{"Name":"b","C":[{"K":"x"},{"K":"y"}],"P":"","Z":"1"}})");
    QByteArray deep;
    for (int i = 0; i < framework::kXmlMaxDepth + 1; ++i) deep += "<a>";
    for (const QByteArray& bad :
         {QByteArray("<a><b></a>"), QByteArray(""), deep, QByteArray("<a/>junk<")}) {
        EXPECT_THROW(framework::xmlToJson(bad), framework::JsonFormatError) << bad.left(40).data();
    }
    EXPECT_THROW(framework::ObjectListing::fromXml("<Other/>"), framework::JsonTypeError);
}

}  // namespace
