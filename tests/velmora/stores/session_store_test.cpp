#include "velmora/stores/session_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "devserver/http_types.h"
#include "support/auth_store_fixture.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/session/session_manager.h"
#include "velmora/core/session/session_storage.h"

namespace {

using framework::Json;
using testing_support::runTask;
using testing_support::waitUntil;
using velmora::Session;
using velmora::SessionMessage;
using velmora::SessionStore;

const QString kSavePath = QStringLiteral("/user/saveUserSession");
const QString kPagePath = QStringLiteral("/user/queryUserSessionPage");

// The signed-in demo account's session store over the stand-in, a session database in a
// temporary folder and a temporary home (the account directory lies below it).
class SessionStoreTest : public testing_support::AuthStoreTest {
protected:
    void SetUp() override {
        AuthStoreTest::SetUp();
        _home = qgetenv("HOME");
        qputenv("HOME", _dir.path().toUtf8());
        velmora::UnifiedPathService::instance().clearCache();
        loginDemo();
        userId = store->userId();
        api = std::make_shared<models::SessionApi>(dio);
        storage = std::make_unique<velmora::SessionStorage>(_dir.filePath("sessions.db"));
        manager = std::make_unique<velmora::SessionManager>(QStringLiteral("sandbox-1"), *storage);
        sessions = makeStore(std::chrono::milliseconds(30));
    }

    void TearDown() override {
        if (sessions) runTask(sessions->dispose());
        sessions.reset();
        manager.reset();
        storage.reset();
        qputenv("HOME", _home);
        velmora::UnifiedPathService::instance().clearCache();
        AuthStoreTest::TearDown();
    }

    std::unique_ptr<SessionStore> makeStore(std::chrono::milliseconds debounce) {
        return std::make_unique<SessionStore>(api, *storage, QString::number(userId), debounce);
    }

    // A conversation of the signed-in account under its personal agent 17.
    Session chat(const QString& question, qint64 owner = -1) {
        Session s = Session::create(QStringLiteral("随访计划"));
        s.userId = owner == -1 ? userId : owner;
        s.twinId = -1;
        s.sandboxConfig = Json{{"murnId", "17"}};
        s.addMessage(message(s.id + "-u", "user", question));
        s.addMessage(message(s.id + "-a", "assistant", QStringLiteral("两周一次。")));
        return s;
    }

    static SessionMessage message(const QString& id, const QString& role, const QString& text) {
        SessionMessage m;
        m.id = id;
        m.role = role;
        m.content = text;
        m.timestamp = QDateTime::currentDateTime();
        return m;
    }

    QList<devserver::RecordedRequest> saves() const { return server->requestsTo(kSavePath); }
    static QString text(const Json& value) {
        return QString::fromStdString(value.get<std::string>());
    }

    void attach() {
        binding = sessions->attachToSessionManager(
            *manager, QStringLiteral("sandbox-1"), [] { return qint64(-1); },
            [this] { return userId; });
    }

    qint64 userId = -1;
    std::shared_ptr<models::SessionApi> api;
    std::unique_ptr<velmora::SessionStorage> storage;
    std::unique_ptr<velmora::SessionManager> manager;
    std::unique_ptr<SessionStore> sessions;
    std::shared_ptr<velmora::SessionSyncBinding> binding;

private:
    QTemporaryDir _dir;
    QByteArray _home;
};

TEST_F(SessionStoreTest, SavesWithinTheDebounceSendOneRequestWithTheLastState) {
    attach();
    Session s = chat(QStringLiteral("第一问"));
    manager->saveSession(s);
    s.messages[0].content = QStringLiteral("第二问");
    manager->saveSession(s);
    s.messages[0].content = QStringLiteral("第三问");
    manager->saveSession(s);
    ASSERT_TRUE(waitUntil([&] { return !sessions->sessions().isEmpty(); }));
    ASSERT_EQ(saves().size(), 1);
    const Json body = saves().first().body;
    QStringList keys;
    for (const auto& [key, value] : body.items()) keys << QString::fromStdString(key);
    EXPECT_EQ(keys, QStringList({"id", "uuid", "title", "model", "tableType", "userId", "twinId",
                                 "prompts", "message", "keyId", "detail", "product"}));
    EXPECT_EQ(body["id"], -1);
    EXPECT_EQ(text(body["uuid"]), s.id);
    EXPECT_EQ(body["keyId"], 17) << "the personal agent of the sandbox";
    EXPECT_EQ(body["tableType"], 43);
    EXPECT_EQ(body["userId"], userId);
    EXPECT_TRUE(text(body["prompts"]).contains("第三问"));
    EXPECT_EQ(text(body["message"]), "两周一次。");
    const Json detail = framework::json::parse(text(body["detail"]));
    EXPECT_EQ(detail["uuid"], s.id.toStdString());
    EXPECT_EQ(detail["murnId"], "17");
    EXPECT_EQ(sessions->sessions().first().uuid, s.id);
    EXPECT_EQ(sessions->latestSession()->keyId, 17);
}

TEST_F(SessionStoreTest, SessionsWithoutKeyIdOrConversationAreNeitherSentNorListed) {
    testing_support::LogCapture log;
    Session noKey = chat(QStringLiteral("问"));
    noKey.sandboxConfig = Json{{"murnId", "abc"}};
    runTask(sessions->upsertSession(-1, userId, -1, noKey));
    EXPECT_TRUE(
        log.contains("Skipping murn session cloud sync: missing keyId for session " + noKey.id));

    Session toolsOnly = chat(QStringLiteral("问"));
    toolsOnly.messages = {message("t1", "system", "sys"), message("t2", "tool", "{}")};
    runTask(sessions->upsertSession(-1, userId, -1, toolsOnly));

    runTask(sessions->upsertSession(-1, -1, -1, chat(QStringLiteral("问"))));
    EXPECT_TRUE(log.contains("Skipping cloud sync: invalid userId=-1 twinId=-1"));

    EXPECT_TRUE(saves().isEmpty());
    EXPECT_TRUE(sessions->sessions().isEmpty());
    EXPECT_FALSE(log.contains("Session upserted to server: "));
}

TEST_F(SessionStoreTest, ASaveDuringAnUpsertInFlightIsSentAfterIt) {
    server->injectFault(kSavePath, devserver::Fault{.delayMs = 300});
    Session s = chat(QStringLiteral("先问"));
    QCoro::Task<> first = sessions->upsertSession(-1, userId, -1, s);
    ASSERT_TRUE(waitUntil([&] { return saves().size() == 1; }));
    s.messages[0].content = QStringLiteral("后问");
    runTask(sessions->upsertSession(-1, userId, -1, s));
    runTask(std::move(first));
    ASSERT_EQ(saves().size(), 2);
    EXPECT_TRUE(text(saves().last().body["prompts"]).contains("后问"));
    const auto stored = runTask(api->querySessionByUuid(userId, -1, s.id));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->prompts.contains("后问")) << "the later state is the server's";
    EXPECT_EQ(sessions->sessions().size(), 1);
}

TEST_F(SessionStoreTest, DisposeSendsThePendingUpsertsThenCleansUpOldLocalSessions) {
    sessions = makeStore(std::chrono::hours(1));
    attach();
    Session old = chat(QStringLiteral("旧"));
    old.updatedAt = QDateTime::currentDateTime().addDays(-31);
    storage->saveSession(old);
    const Session pending = chat(QStringLiteral("待发送"));
    manager->saveSession(pending);
    EXPECT_TRUE(saves().isEmpty());

    runTask(sessions->dispose());
    ASSERT_EQ(saves().size(), 1);
    EXPECT_EQ(text(saves().first().body["uuid"]), pending.id);
    EXPECT_FALSE(storage->loadSession(old.id)) << "30 days without an update";
    EXPECT_TRUE(storage->loadSession(pending.id));

    manager->saveSession(pending);
    EXPECT_EQ(saves().size(), 1) << "the binding is detached";
    sessions.reset();
}

TEST_F(SessionStoreTest, ASyncFailingMidwayLosesNothing) {
    attach();
    Session first = chat(QStringLiteral("第一个"));
    Session second = chat(QStringLiteral("第二个"));
    Session foreign = chat(QStringLiteral("别人的"), userId + 1);
    storage->saveSession(foreign);
    server->injectFault(kSavePath, devserver::Fault{.httpStatus = 503, .after = 1});
    testing_support::LogCapture log;
    manager->saveSession(first);
    ASSERT_TRUE(waitUntil([&] { return log.contains("Session upserted to server: " + first.id); }));
    manager->saveSession(second);
    ASSERT_TRUE(waitUntil(
        [&] { return log.contains("Session server upsert failed (non-critical): " + second.id); }));
    EXPECT_EQ(saves().size(), 2);

    const auto local = storage->loadSession(second.id);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->messages, second.messages) << "whole in the local database";

    server->injectFault(kPagePath, devserver::Fault{.closeSocket = true, .times = 2});
    runTask(sessions->initialize(userId, -1));
    EXPECT_TRUE(sessions->isOffline());
    EXPECT_TRUE(sessions->errorMessage());
    QStringList listed;
    for (const auto& s : sessions->sessions()) listed << s.uuid;
    listed.sort();
    QStringList own{first.id, second.id};
    own.sort();
    EXPECT_EQ(listed, own) << "only the signed-in account's";

    manager->saveSession(second);
    ASSERT_TRUE(
        waitUntil([&] { return log.contains("Session upserted to server: " + second.id); }));
    EXPECT_EQ(saves().size(), 3);
    EXPECT_TRUE(runTask(api->querySessionByUuid(userId, -1, second.id))) << "reached the server";
}

TEST_F(SessionStoreTest, ServerFailuresFallBackToTheLocalListOrKeepTheListed) {
    runTask(sessions->initialize(userId, -1));
    ASSERT_EQ(sessions->sessions().size(), 20);
    EXPECT_TRUE(sessions->hasMore());
    EXPECT_FALSE(sessions->isOffline());
    const auto listed = sessions->sessions();
    dio->dio().options().receiveTimeout = std::chrono::milliseconds(200);
    const struct {
        const char* name;
        devserver::Fault fault;
    } faults[] = {
        {"503", {.httpStatus = 503}},
        {"500 without a message", {.envelopeCode = 500}},
        {"dropped", {.closeSocket = true, .times = 2}},  // the client retries once
        {"too late", {.delayMs = 1500}},
    };
    for (const auto& f : faults) {
        server->injectFault(kPagePath, f.fault);
        runTask(sessions->loadSessions(userId, -1));
        EXPECT_EQ(sessions->sessions(), listed) << f.name << ": no local sessions";
        EXPECT_TRUE(sessions->isOffline()) << f.name;
        EXPECT_TRUE(sessions->errorMessage()) << f.name;
        EXPECT_FALSE(sessions->isLoading()) << f.name;
    }
}

TEST_F(SessionStoreTest, RestoresTheAccountsLocalCopyElseTheServersAndCachesIt) {
    Session own = chat(QStringLiteral("本地"));
    storage->saveSession(own);
    EXPECT_EQ(runTask(sessions->restoreSession(userId, -1, own.id))->messages, own.messages);
    EXPECT_TRUE(server
                    ->requestsTo("/user/queryUserSessionByUuid/" + QString::number(userId) +
                                 "/-1/" + own.id)
                    .isEmpty());

    // The server holds a session whose local copy is empty or another account's.
    const Session remote = chat(QStringLiteral("云端"));
    runTask(sessions->upsertSession(-1, userId, -1, remote));
    Session empty = remote;
    empty.messages.clear();
    storage->saveSession(empty);
    const auto restored = runTask(sessions->restoreSession(userId, -1, remote.id));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->messages.size(), 2);
    EXPECT_EQ(storage->loadSession(remote.id)->messages.size(), 2) << "cached locally";

    Session foreign = chat(QStringLiteral("别人"), userId + 1);
    foreign.id = QStringLiteral("shared-") + remote.id;
    storage->saveSession(foreign);
    Session mine = remote;
    mine.id = foreign.id;
    runTask(sessions->upsertSession(-1, userId, -1, mine));
    const auto fromServer = runTask(sessions->restoreSession(userId, -1, foreign.id));
    ASSERT_TRUE(fromServer);
    EXPECT_EQ(fromServer->messages.first().content, "云端");
    EXPECT_EQ(storage->loadSession(foreign.id)->userId, userId + 1) << "left alone";

    testing_support::LogCapture log;
    EXPECT_FALSE(runTask(sessions->restoreSession(userId, -1, QStringLiteral("unknown"))));
    EXPECT_TRUE(log.contains("Session not found in cloud: unknown"));
}

TEST_F(SessionStoreTest, ARestoredSessionDropsPathsOutsideTheAccountDirectory) {
    const QString accountDir =
        velmora::UnifiedPathService::instance().getAccountDir(QString::number(userId));
    ASSERT_TRUE(QDir().mkpath(accountDir + "/files"));
    Session s = chat(QStringLiteral("附件"));
    s.workspacePath = QDir::tempPath();
    s.messages[0].metadata =
        Json{{"attachments",
              Json::array({Json{{"localPath", (accountDir + "/files/a.pdf").toStdString()},
                                {"sourcePath", "/etc/hosts"}}})}};
    runTask(sessions->upsertSession(-1, userId, -1, s));
    const auto restored = runTask(sessions->restoreSession(userId, -1, s.id));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->workspacePath, std::nullopt);
    EXPECT_EQ((*restored->messages[0].metadata)["attachments"],
              Json::array({Json{{"localPath", (accountDir + "/files/a.pdf").toStdString()}}}));

    // A detail of the wrong types restores nothing.
    models::SessionSaveRequest broken;
    broken.uuid = QStringLiteral("broken-detail");
    broken.keyId = 17;
    broken.prompts = QStringLiteral(R"([{"role":"user","content":"x"}])");
    broken.detail = QStringLiteral(R"({"uuid":"broken-detail","product":"two"})");
    broken.userId = userId;
    runTask(api->saveSession(broken));
    testing_support::LogCapture log;
    EXPECT_FALSE(runTask(sessions->restoreSession(userId, -1, broken.uuid)));
    EXPECT_TRUE(log.contains("Failed to restore session from cloud: "));
}

}  // namespace
