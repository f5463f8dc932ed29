#include "velmora/core/session/session_storage.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "framework/core/errors.h"
#include "framework/data/sqlite/sqlite_row.h"
#include "support/log_capture.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"
#include "support/toast_recorder.h"
#include "velmora/support/app_data_home.h"
#include "velmora/support/home_dir_fixture.h"

namespace {

using framework::Json;
using velmora::Session;
using velmora::SessionMessage;
using velmora::SessionStorage;

struct Row {
    qint64 rowid;
    QString id;
    QString content;
    bool operator==(const Row&) const = default;
};

SessionMessage message(const QString& id, const QString& content, qint64 ms = 1000) {
    SessionMessage m;
    m.id = id;
    m.role = QStringLiteral("user");
    m.content = content;
    m.timestamp = QDateTime::fromMSecsSinceEpoch(ms);
    return m;
}

Session sessionWith(const QString& id, QList<SessionMessage> messages, qint64 updatedMs = 5000) {
    Session s;
    s.id = id;
    s.title = QStringLiteral("Title ") + id;
    s.createdAt = QDateTime::fromMSecsSinceEpoch(1000);
    s.updatedAt = QDateTime::fromMSecsSinceEpoch(updatedMs);
    s.messages = std::move(messages);
    return s;
}

QList<QString> idsOf(const QList<SessionMessage>& messages) {
    QList<QString> ids;
    for (const auto& m : messages) ids.append(m.id);
    return ids;
}

class SessionStorageTest : public testing_support::TempDirTest {
protected:
    QString file() const { return path(QStringLiteral("sessions.db")); }

    // The message rows of a session as another connection sees them, in row order.
    QList<Row> rows(const QString& sessionId) {
        SQLite::Database raw(file().toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement q(raw,
                            "SELECT rowid, id, content FROM messages WHERE session_id = ? "
                            "ORDER BY rowid");
        q.bind(1, sessionId.toStdString());
        QList<Row> out;
        while (q.executeStep()) {
            out.append({q.getColumn(0).getInt64(), QString::fromUtf8(q.getColumn(1).getText()),
                        QString::fromUtf8(q.getColumn(2).getText())});
        }
        return out;
    }
    void execRaw(const char* sql) {
        SQLite::Database raw(file().toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        raw.exec(sql);
    }

    SessionStorage storage{file()};
};

TEST_F(SessionStorageTest, ARoundTripKeepsThePartsTheDatabaseHoldsInSavedOrder) {
    SessionMessage tool = message(QStringLiteral("m2"), QStringLiteral("result"), 900);
    tool.role = QStringLiteral("tool");
    tool.toolCallId = QString();
    tool.isStreaming = true;
    tool.isThinking = true;
    tool.metadata = Json{{"toolName", "grep"}, {"a", {1, 2.5}}};
    tool.parts = QList<Json>{Json{{"type", "text"}}, Json(3)};
    tool.reasoningContent = QStringLiteral("why");
    SessionMessage call = message(QStringLiteral("m1"), QString(), 900);
    call.role = QStringLiteral("assistant");
    call.toolCalls = QList<Json>{Json{{"id", "c1"}, {"function", {{"arguments", {{"a", 1}}}}}}};
    SessionMessage empty = message(QStringLiteral("m3"), QStringLiteral("e"), 800);
    empty.toolCalls = QList<Json>{};
    empty.parts = QList<Json>{};
    empty.metadata = Json::object();

    Session s = sessionWith(QStringLiteral("s1"), {call, tool, empty});
    s.parentId = QStringLiteral("p");
    s.product = 3;
    s.twinId = 4;
    s.userId = 5;
    s.workspacePath = QStringLiteral("/w");
    s.currentAgentId = QStringLiteral("general");
    s.currentModelId = QStringLiteral("m");
    s.sandboxConfig = Json{{"x", 1}};
    s.toolCallHistory = {Json{{"id", "c1"}}};
    storage.saveSession(s);
    EXPECT_EQ(s.summary, (velmora::SessionSummary{3, 1, 1, 1}));

    SessionStorage fresh(file());
    const auto back = fresh.loadSession(QStringLiteral("s1"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title, s.title);
    EXPECT_EQ(back->createdAt, s.createdAt);
    EXPECT_EQ(back->parentId, QStringLiteral("p"));
    EXPECT_EQ(back->summary, s.summary);
    EXPECT_EQ(back->product, 3);
    EXPECT_EQ(back->userId, 5);
    EXPECT_FALSE(back->workspacePath || back->currentAgentId || back->currentModelId ||
                 back->sandboxConfig);
    EXPECT_TRUE(back->toolCallHistory.isEmpty());
    // Saved order, although the timestamps would sort them otherwise.
    ASSERT_EQ(idsOf(back->messages), (QList<QString>{"m1", "m2", "m3"}));
    SessionMessage expectedTool = tool;
    expectedTool.isStreaming = false;
    EXPECT_EQ(back->messages[1], expectedTool);
    EXPECT_EQ(back->messages[0], call);
    EXPECT_FALSE(back->messages[2].toolCalls || back->messages[2].parts ||
                 back->messages[2].metadata);
}

// A leading U+FEFF is a character of the text: a session read back, saved and read again keeps
// it in its title, its messages' texts and the JSON of their columns.
TEST_F(SessionStorageTest, TextsThatBeginWithAByteOrderMarkSurviveASecondRoundTrip) {
    const QString bom(QChar(0xFEFF));
    SessionMessage m = message(bom + QStringLiteral("m1"), bom + QStringLiteral("问"));
    m.reasoningContent = bom;
    m.toolCallId = bom + QStringLiteral("c1");
    m.metadata = Json{{(bom + QStringLiteral("key")).toStdString(), (bom + "v").toStdString()}};
    m.parts = QList<Json>{Json{{"text", (bom + QStringLiteral("部分")).toStdString()}}};
    Session s = sessionWith(bom + QStringLiteral("s1"), {m});
    s.title = bom + QStringLiteral("标题");
    storage.saveSession(s);

    std::optional<Session> once = SessionStorage(file()).loadSession(s.id);
    ASSERT_TRUE(once);
    EXPECT_EQ(once->title, s.title);
    ASSERT_EQ(once->messages.size(), 1);
    EXPECT_EQ(once->messages[0], m);
    once->title += QStringLiteral("!");
    SessionStorage(file()).saveSession(*once);
    const std::optional<Session> twice = SessionStorage(file()).loadSession(s.id);
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->title, s.title + QStringLiteral("!"));
    ASSERT_EQ(twice->messages.size(), 1);
    EXPECT_EQ(twice->messages[0], m);
}

TEST_F(SessionStorageTest, SavingAfterAnAppendWritesOnlyWhatChangedAndARewriteKeepsTheRowsExact) {
    Session s =
        sessionWith(QStringLiteral("s"), {message("a", "1"), message("b", "2"), message("c", "3")});
    storage.saveSession(s);
    const QList<Row> first = rows(QStringLiteral("s"));

    // Prefix path: the rows of a and c stay as they were, b is updated in place, d appended.
    s.messages[1].content = QStringLiteral("2 edited");
    s.messages.append(message("d", "4"));
    storage.saveSession(s);
    const QList<Row> second = rows(QStringLiteral("s"));
    ASSERT_EQ(second.size(), 4);
    EXPECT_EQ(second[0], first[0]);
    EXPECT_EQ(second[1], (Row{first[1].rowid, "b", "2 edited"}));
    EXPECT_EQ(second[2], first[2]);
    EXPECT_EQ(second[3].id, QStringLiteral("d"));

    // Not a prefix (a message removed, the order changed): delete and insert in list order.
    s.messages = {message("c", "3"), message("a", "1"), message("e", "5")};
    storage.saveSession(s);
    const QList<Row> third = rows(QStringLiteral("s"));
    ASSERT_EQ(third.size(), 3);
    EXPECT_EQ(QList<QString>({third[0].id, third[1].id, third[2].id}),
              (QList<QString>{"c", "a", "e"}));

    // Fewer messages than before: exactly the new set.
    s.messages = {message("c", "3")};
    storage.saveSession(s);
    EXPECT_EQ(rows(QStringLiteral("s")).size(), 1);
    EXPECT_EQ(idsOf(SessionStorage(file()).loadSession(QStringLiteral("s"))->messages),
              QList<QString>{"c"});
}

TEST_F(SessionStorageTest, ACommitOfAnotherConnectionEndsTheMemoryOfWhatWasWritten) {
    Session s = sessionWith(QStringLiteral("s"), {message("a", "1"), message("b", "2")});
    storage.saveSession(s);
    SessionStorage other(file());
    Session theirs = sessionWith(QStringLiteral("s"), {message("x", "9")});
    other.saveSession(theirs);

    s.messages.append(message("c", "3"));
    storage.saveSession(s);
    const QList<Row> now = rows(QStringLiteral("s"));
    EXPECT_EQ(QList<QString>({now[0].id, now[1].id, now[2].id}), (QList<QString>{"a", "b", "c"}));
    EXPECT_EQ(now.size(), 3);
}

TEST_F(SessionStorageTest, AMessageIdOfAnotherSessionFailsTheSaveAndChangesNothing) {
    Session one = sessionWith(QStringLiteral("one"), {message("shared", "mine")});
    storage.saveSession(one);
    Session two = sessionWith(QStringLiteral("two"), {message("t1", "x")});
    storage.saveSession(two);
    const QList<Row> before = rows(QStringLiteral("two"));

    two.title = QStringLiteral("renamed");
    two.messages = {message("t1", "changed"), message("shared", "theirs")};
    try {
        storage.saveSession(two);
        FAIL() << "saved";
    } catch (const framework::StateError& e) {
        EXPECT_STREQ(e.what(), "Message shared of session two is already stored under session one");
    }
    EXPECT_EQ(rows(QStringLiteral("one")), QList<Row>({{rows("one")[0].rowid, "shared", "mine"}}));
    EXPECT_EQ(rows(QStringLiteral("two")), before);
    EXPECT_EQ(storage.loadSession(QStringLiteral("two"))->title, QStringLiteral("Title two"));
    // The prefix path meets the same guard.
    two = *storage.loadSession(QStringLiteral("two"));
    two.messages.append(message("shared", "theirs"));
    EXPECT_THROW(storage.saveSession(two), framework::StateError);
    EXPECT_EQ(rows(QStringLiteral("two")), before);
}

TEST_F(SessionStorageTest, ArchivedSessionsAreFoundOnlyById) {
    Session active = sessionWith(QStringLiteral("active"), {message("a1", "x")}, 2000);
    Session newer =
        sessionWith(QStringLiteral("newer"), {message("n1", "x"), message("n2", "y")}, 3000);
    Session archived = sessionWith(QStringLiteral("archived"), {message("z1", "x")}, 4000);
    archived.isArchived = true;
    for (Session* s : {&active, &newer, &archived}) storage.saveSession(*s);
    const auto all = SessionStorage(file()).loadAllSessions();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].id, QStringLiteral("newer"));
    EXPECT_EQ(idsOf(all[0].messages), (QList<QString>{"n1", "n2"}));
    EXPECT_EQ(idsOf(all[1].messages), QList<QString>{"a1"});
    const auto found = storage.loadSession(QStringLiteral("archived"));
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->isArchived);
    testing_support::LogCapture log;
    EXPECT_FALSE(storage.loadSession(QStringLiteral("nobody")));
    EXPECT_TRUE(log.contains(QStringLiteral("Session not found: nobody")));
}

TEST_F(SessionStorageTest, DeletingOldSessionsIsStrictAndTakesTheirMessages) {
    Session old = sessionWith(QStringLiteral("old"), {message("o1", "x")}, 1000);
    Session edge = sessionWith(QStringLiteral("edge"), {message("e1", "x")}, 2000);
    storage.saveSession(old);
    storage.saveSession(edge);
    EXPECT_EQ(storage.deleteSessionsOlderThan(QDateTime::fromMSecsSinceEpoch(1000)), 0);
    EXPECT_EQ(storage.deleteSessionsOlderThan(QDateTime::fromMSecsSinceEpoch(2000)), 1);
    EXPECT_FALSE(storage.loadSession(QStringLiteral("old")));
    EXPECT_TRUE(rows(QStringLiteral("old")).isEmpty());
    EXPECT_TRUE(storage.loadSession(QStringLiteral("edge")));
    // The deleted session can be saved again from scratch.
    storage.saveSession(old);
    EXPECT_EQ(rows(QStringLiteral("old")).size(), 1);
}

TEST_F(SessionStorageTest, AnOldDatabaseGainsTheNewMessageColumns) {
    execRaw(
        "CREATE TABLE sessions (id TEXT PRIMARY KEY, title TEXT NOT NULL, created_at INTEGER NOT "
        "NULL, updated_at INTEGER NOT NULL, parent_id TEXT, is_archived INTEGER NOT NULL DEFAULT "
        "0, "
        "summary TEXT, product INTEGER NOT NULL DEFAULT 0, twin_id INTEGER NOT NULL DEFAULT 0, "
        "user_id INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE messages (id TEXT PRIMARY KEY, session_id TEXT NOT NULL, role TEXT NOT NULL, "
        "content TEXT NOT NULL, timestamp INTEGER NOT NULL, is_streaming INTEGER NOT NULL DEFAULT "
        "0, "
        "metadata TEXT);"
        "INSERT INTO sessions (id, title, created_at, updated_at, summary) "
        "VALUES ('s', 't', 1, 2, '{broken');"
        "INSERT INTO messages (id, session_id, role, content, timestamp, metadata) "
        "VALUES ('m', 's', 'user', 'hi', 3, '[1]');");
    testing_support::LogCapture log;
    const auto s = storage.loadSession(QStringLiteral("s"));
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->summary);
    EXPECT_TRUE(log.contains(QStringLiteral("Failed to parse session summary: ")));
    ASSERT_EQ(s->messages.size(), 1);
    EXPECT_FALSE(s->messages[0].isThinking);
    EXPECT_FALSE(s->messages[0].metadata);
    EXPECT_FALSE(s->messages[0].reasoningContent);
}

TEST_F(SessionStorageTest, ARowOfTheWrongTypeFailsTheRead) {
    Session s = sessionWith(QStringLiteral("s"), {message("m", "x")});
    storage.saveSession(s);
    execRaw("UPDATE messages SET timestamp = 'soon' WHERE id = 'm'");
    EXPECT_THROW(SessionStorage(file()).loadSession(QStringLiteral("s")), framework::RowTypeError);
}

TEST_F(SessionStorageTest, TheFileIsTheUsersOnlyAndAFailedOpeningIsTriedAgain) {
    SessionStorage elsewhere(path(QStringLiteral("later/sessions.db")));
    EXPECT_ANY_THROW(elsewhere.saveKV(QStringLiteral("k"), QStringLiteral("v")));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("later"))));
    elsewhere.saveKV(QStringLiteral("k"), QStringLiteral("v"));

    // A schema step that fails (an index on a view) leaves no handle behind.
    execRaw("CREATE VIEW sessions AS SELECT 1 AS id");
    EXPECT_ANY_THROW(storage.loadAllSessions());
    execRaw("DROP VIEW sessions");
    EXPECT_TRUE(storage.loadAllSessions().isEmpty());
    storage.saveKV(QStringLiteral("recovery_0_0_0"), QStringLiteral("{}"));

    const auto permissions = QFile::permissions(file());
    EXPECT_TRUE(permissions.testFlags(QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_FALSE(permissions &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
    SQLite::Database raw(file().toStdString(), SQLite::OPEN_READONLY);
    EXPECT_EQ(raw.execAndGet("PRAGMA journal_mode").getString(), "wal");
    EXPECT_EQ(raw.execAndGet("SELECT value FROM kv_store WHERE key = 'recovery_0_0_0'").getString(),
              "{}");
}

TEST_F(SessionStorageTest, ADamagedFileIsSetAsideOnceAndSavesGoOnInAFreshOne) {
    testing_support::writeFile(file(), QByteArray(4096, 'q'));
    testing_support::ToastRecorder toasts;
    Session s = sessionWith(QStringLiteral("s"), {message("m", "after")});
    storage.saveSession(s);
    ASSERT_TRUE(SessionStorage(file()).loadSession(QStringLiteral("s")));

    const QStringList aside =
        QDir(path()).entryList({QStringLiteral("sessions.db.damaged-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(testing_support::contentOf(path(aside.first())), QByteArray(4096, 'q'));
    ASSERT_EQ(toasts.toasts.size(), 1);
    EXPECT_TRUE(toasts.toasts.first().contains(QStringLiteral("会话记录")));
}

// HOME is a temporary folder, so the data and cache folders of the test mode lie inside it.
class SessionStorageFileTest : public velmora_testing::HomeDirTest {};

TEST_F(SessionStorageFileTest, TheFileLiesBesideTheInstanceLockAndAnEarlierOneMovesThereOnce) {
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString cacheFolder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    ASSERT_TRUE(dataFolder.startsWith(path()) && cacheFolder.startsWith(path()));
    const QString earlier = QDir(cacheFolder).filePath(QStringLiteral("velmic_sessions_v2.db"));
    {
        ASSERT_TRUE(QDir().mkpath(cacheFolder));
        SessionStorage old(earlier);
        Session s = sessionWith(QStringLiteral("kept"), {message("m", "from the cache folder")});
        old.saveSession(s);
    }

    const QString moved = SessionStorage::defaultPath();
    EXPECT_EQ(moved, QDir(dataFolder).filePath(QStringLiteral("velmic_sessions_v2.db")));
    EXPECT_FALSE(QFileInfo::exists(earlier));
    EXPECT_EQ(QFile::permissions(dataFolder) & (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());
    const auto back = SessionStorage(moved).loadSession(QStringLiteral("kept"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->messages.first().content, QStringLiteral("from the cache folder"));

    // A file left in the cache folder later never replaces the one in use.
    testing_support::writeFile(earlier, QByteArray("stale"));
    EXPECT_EQ(SessionStorage::defaultPath(), moved);
    EXPECT_TRUE(QFileInfo::exists(earlier));
    EXPECT_TRUE(SessionStorage(moved).loadSession(QStringLiteral("kept")));
}

// Tests of one process share the process-wide storage: each temporary home must bring its own
// file, or a message id saved by an earlier test refuses a later test's save.
TEST(SessionStorageTemporaryHome, EachHomeOpensItsOwnFileAndSeesNoOtherHomesSessions) {
    for (const QString& id : {QStringLiteral("first"), QStringLiteral("second")}) {
        SCOPED_TRACE(id.toStdString());
        const QTemporaryDir dir;
        const velmora_testing::AppDataHome home(dir.path());
        SessionStorage& storage = SessionStorage::instance();
        EXPECT_FALSE(storage.loadSession(QStringLiteral("first")));
        Session s = sessionWith(id, {message("m1", "same id in every home")});
        ASSERT_NO_THROW(storage.saveSession(s));
        const QString file = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                                 .filePath(QStringLiteral("velmic_sessions_v2.db"));
        EXPECT_TRUE(file.startsWith(dir.path()));
        ASSERT_TRUE(QFileInfo::exists(file));
        EXPECT_TRUE(SessionStorage(file).loadSession(id));
    }
}

}  // namespace
