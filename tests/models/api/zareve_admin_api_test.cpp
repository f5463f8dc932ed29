#include "models/api/zareve_admin_api.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "framework/core/json/format_error.h"
#include "framework/data/network/drisk_dio_exception.h"
#include "models/json_literal.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::Json;
using models_test::j;
using testing_support::runTask;

class ZareveAdminApiTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        api = std::make_shared<models::ZareveAdminApi>(dioClient);
        login();
    }

    void answerWith(const char* path, const QByteArray& body) {
        devserver::Fault fault;
        fault.body = body;
        server->injectFault(QString::fromLatin1(path), fault);
    }

    // A command as the client sends it; the stand-in recomputes the digest, so the one sent
    // here is only echoed back by a server that ignores it.
    static Json command(const char* clientRequestId, const char* operation = "create",
                        std::optional<qint64> expectedVersion = {},
                        const char* resourceId = "drug-1") {
        Json c = Json::object();
        c["clientRequestId"] = clientRequestId;
        c["libraryId"] = "lib-1";
        c["operation"] = operation;
        if (expectedVersion) c["expectedVersion"] = *expectedVersion;
        c["resource"] = j(R"({"resourceId":"","resourceType":"drug","name":"阿司匹林",
                        "payload":{"dose":"100mg"}})");
        c["resource"]["resourceId"] = resourceId;
        c["requestDigest"] = "sha256:sent";
        return c;
    }

    Json sync(const Json& sent) { return runTask(api->syncZareveResourceDraft(sent)); }

    std::shared_ptr<models::ZareveAdminApi> api;
};

TEST_F(ZareveAdminApiTest, SyncsADraftListsItAndAnswersItsReceipt) {
    Json sent = command("a/b c");
    sent["resource"]["tags"] = j(R"({"specialtyProfile":"cardiology","origin":"agent"})");
    const Json receipt = sync(sent);
    EXPECT_EQ(receipt["status"], "succeeded");
    EXPECT_EQ(receipt["resourceVersion"], 1);
    EXPECT_EQ(receipt["requestDigest"],
              "sha256:f23747101baa4321ec6bfa4d7f19cd480168aeb4dfac06134aefa42b8011056e")
        << "SHA-256 of the signed fields in canonical JSON, whatever digest was sent";
    EXPECT_EQ(server->requestsTo(QStringLiteral("/workbench/syncZareveResourceDraft")).last().body,
              sent)
        << "the command goes out unchanged";

    const auto resources =
        runTask(api->queryZareveResources(j(R"({"current":1,"size":100,"libraryId":"lib-1"})")));
    ASSERT_EQ(resources.size(), 1);
    EXPECT_EQ(resources[0].resourceVersion, 1) << "from the server's currentVersion";
    EXPECT_EQ(resources[0].payload, j(R"({"dose":"100mg"})")) << "from payloadJson";
    EXPECT_EQ(resources[0].lifecycleStatus, models::ZareveResourceLifecycleStatus::draft);
    EXPECT_EQ(resources[0].tags, (QList<QString>{"cardiology", "agent"})) << "sent as an object";
    EXPECT_FALSE(resources[0].updatedAt.isEmpty());

    const Json again = runTask(
        api->queryZareveResourceSyncReceipt(QStringLiteral("lib-1"), QStringLiteral("a/b c")));
    EXPECT_EQ(again, receipt) << "the slash stayed inside the one encoded segment";
    try {
        runTask(
            api->queryZareveResourceSyncReceipt(QStringLiteral("lib-1"), QStringLiteral("other")));
        ADD_FAILURE() << "an unknown request id had a receipt";
    } catch (const framework::DriskDioException& e) {
        EXPECT_EQ(e.text(), QStringLiteral("回执不存在"));
    }
}

TEST_F(ZareveAdminApiTest, AnswersRepeatsAndConflictsWithTheirOwnReceipts) {
    const Json created = sync(command("c1"));
    EXPECT_EQ(sync(command("c1")), created) << "a repeat gets the stored receipt";
    EXPECT_EQ(sync(command("c2", "update", 1))["resourceVersion"], 2);

    struct Case {
        const char* name;
        Json sent;
        const char* status;
        Json resourceVersion;
    };
    const Case cases[] = {
        {"a create that finds the resource", command("c3"), "conflict", 2},
        {"an update from a stale version", command("c4", "update", 1), "conflict", 2},
        {"an update of a missing resource", command("c5", "update", 0, "drug-9"), "conflict",
         nullptr},
        {"a request id reused for another body", command("c1", "update", 2), "failed", Json()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json receipt = sync(c.sent);
        EXPECT_EQ(receipt["status"], c.status);
        EXPECT_EQ(receipt.value("resourceVersion", Json()), c.resourceVersion);
        if (std::string_view(c.status) == "failed") {
            EXPECT_EQ(receipt["errorCode"], "zareve_sync_request_id_reused");
        }
    }
    EXPECT_EQ(sync(command("c3"))["remoteResource"]["currentVersion"], 2)
        << "a conflict shows what the server holds";
    const auto resources =
        runTask(api->queryZareveResources(j(R"({"current":1,"size":100,"libraryId":"lib-1"})")));
    ASSERT_EQ(resources.size(), 1) << "no conflict or refusal wrote a resource";
    EXPECT_EQ(resources[0].resourceVersion, 2);
    EXPECT_EQ(
        runTask(api->queryZareveResourceSyncReceipt(QStringLiteral("lib-1"), QStringLiteral("c1"))),
        created)
        << "the refused reuse did not replace the first receipt";
}

TEST_F(ZareveAdminApiTest, RefusesIdentityKeysAtAnyDepthAndReviewKeysAtTheTop) {
    struct Case {
        const char* name;
        const char* pointer;
        bool refused;
    };
    const Case cases[] = {
        {"a nested patient id", "/resource/payload/cohort/0/patientId", true},
        {"a workspace path beside the command", "/workspacePath", true},
        {"a lifecycle of the resource", "/resource/lifecycleStatus", true},
        {"an approval of the command", "/approved", true},
        {"a drug's approval inside the payload", "/resource/payload/approved", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json sent = command(QByteArray::number(++n).constData());
        sent[Json::json_pointer(c.pointer)] = "x";
        try {
            EXPECT_EQ(sync(sent)["status"], "succeeded");
            EXPECT_FALSE(c.refused);
        } catch (const framework::DriskDioException& e) {
            EXPECT_TRUE(c.refused);
            EXPECT_EQ(e.text(), QStringLiteral("参数错误: 受保护字段"));
        }
    }
}

TEST_F(ZareveAdminApiTest, KeepsALibraryToTheAccountThatFirstSyncedToIt) {
    sync(command("c1"));
    server->database().addAccount(QStringLiteral("13700000009"), QStringLiteral("other123456"), 1,
                                  200, QStringLiteral("外人"));
    loginAs(QStringLiteral("13700000009"), QStringLiteral("other123456"));
    const auto refused = [&](auto task) {
        try {
            runTask(std::move(task));
            return QString();
        } catch (const framework::DriskDioException& e) {
            return e.text();
        }
    };
    const QString forbidden = QStringLiteral("无权访问该知识库");
    EXPECT_EQ(refused(api->syncZareveResourceDraft(command("c2", "update", 1))), forbidden);
    EXPECT_EQ(refused(api->queryZareveResources(j(R"({"libraryId":"lib-1"})"))), forbidden);
    EXPECT_EQ(
        refused(api->queryZareveResourceSyncReceipt(QStringLiteral("lib-1"), QStringLiteral("c1"))),
        forbidden);
    Json own = command("c3");
    own["libraryId"] = "lib-2";
    EXPECT_EQ(sync(own)["status"], "succeeded") << "another library is free to claim";
}

TEST_F(ZareveAdminApiTest, ListsResourcesPageByPage) {
    for (const char* id : {"r1", "r2", "r3"}) sync(command(id, "create", {}, id));
    const auto page = [&](int current, int size) {
        Json query = j(R"({"libraryId":"lib-1"})");
        query["current"] = current;
        query["size"] = size;
        QStringList ids;
        for (const auto& r : runTask(api->queryZareveResources(query))) ids << r.resourceId;
        return ids;
    };
    EXPECT_EQ(page(1, 2), (QStringList{"r1", "r2"}));
    EXPECT_EQ(page(2, 2), QStringList{"r3"});
    EXPECT_TRUE(page(3, 2).isEmpty());
}

TEST_F(ZareveAdminApiTest, AdaptsServerRecordsAndFailsOnTheFirstUnreadableOne) {
    answerWith("/workbench/queryZareveResources",
               R"({"code":200,"data":{"records":[{"resourceId":"a","name":"n","updatedAt":"t",
               "currentVersion":3,"payloadJson":"text","status":"published"},5,"x"]}})");
    const auto adapted = runTask(api->queryZareveResources(Json::object()));
    ASSERT_EQ(adapted.size(), 1);
    EXPECT_EQ(adapted[0].resourceVersion, 3);
    EXPECT_EQ(adapted[0].payload, Json::object());
    EXPECT_EQ(adapted[0].lifecycleStatus, models::ZareveResourceLifecycleStatus::published)
        << "a server status stands in for an absent lifecycle";
    EXPECT_EQ(adapted[0].reviewStatus, models::ZareveReviewStatus::unknown);

    answerWith("/workbench/queryZareveResources",
               R"({"code":200,"data":[{"resourceId":"a","name":"n","updatedAt":"t"}]})");
    EXPECT_EQ(runTask(api->queryZareveResources(Json::object()))[0].lifecycleStatus,
              models::ZareveResourceLifecycleStatus::draft);
    answerWith("/workbench/queryZareveResources", R"({"code":200,"data":{"items":[{}]}})");
    EXPECT_TRUE(runTask(api->queryZareveResources(Json::object())).isEmpty());
    answerWith("/workbench/queryZareveResources",
               R"({"code":200,"data":[{"resourceId":"a","name":"n"}]})");
    EXPECT_THROW(runTask(api->queryZareveResources(Json::object())), framework::FormatError);
    EXPECT_TRUE(appStore->logs().contains(QStringLiteral("Zareve updatedAt is required")));
}

TEST_F(ZareveAdminApiTest, RefusesRepliesOfTheWrongShape) {
    answerWith("/workbench/syncZareveResourceDraft", R"({"code":200,"data":[1]})");
    try {
        runTask(api->syncZareveResourceDraft(command("c1")));
        ADD_FAILURE() << "a list was taken as a receipt";
    } catch (const framework::FormatError& e) {
        EXPECT_STREQ(e.what(), "Zareve admin API data must be an object");
    }

    devserver::Fault failure;
    failure.envelopeCode = 500;
    failure.errorMsg = QStringLiteral("资源同步失败");
    server->injectFault(QStringLiteral("/workbench/syncZareveResourceDraft"), failure);
    EXPECT_THROW(runTask(api->syncZareveResourceDraft(command("c1"))),
                 framework::DriskDioException);
    EXPECT_TRUE(appStore->logs().contains(QStringLiteral("资源同步失败")));
}

}  // namespace
