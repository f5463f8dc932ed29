#include "velmora/core/session/session_manager.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <stdexcept>

#include "framework/core/errors.h"
#include "support/log_capture.h"
#include "support/temp_dir_fixture.h"
#include "velmora/core/session/session_storage.h"

namespace {

using velmora::Session;
using velmora::SessionManager;
using velmora::SessionStorage;

class SessionManagerTest : public testing_support::TempDirTest {
protected:
    QString file() const { return path(QStringLiteral("sessions.db")); }
    std::optional<std::string> checkpoint() {
        SQLite::Database raw(file().toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement q(raw, "SELECT value FROM kv_store WHERE key = 'recovery_0_0_0'");
        if (!q.executeStep()) return std::nullopt;
        return q.getColumn(0).getString();
    }
    QList<QString> listIds() const {
        QList<QString> ids;
        for (const auto& s : manager.sessions()) ids.append(s.id);
        return ids;
    }

    // `raw` takes the write lock; the storage's own connection then fails its next write at
    // once instead of waiting the application's busy time-out out.
    void holdWriteLock(SQLite::Database& raw) {
        storage.db().setBusyTimeout(0);
        raw.exec("PRAGMA busy_timeout = 0");
        raw.exec("BEGIN IMMEDIATE");
    }

    SessionStorage storage{file()};
    SessionManager manager{QStringLiteral("sandbox-1"), storage};
};

TEST_F(SessionManagerTest, CreateStoresThenListsAndSelects) {
    QSignalSpy current(&manager, &SessionManager::currentSessionChanged);
    const Session created = manager.createSession(QStringLiteral("Intake"));
    EXPECT_EQ(manager.currentSession(), created);
    EXPECT_EQ(listIds(), QList<QString>{created.id});
    EXPECT_EQ(current.count(), 1);
    EXPECT_TRUE(storage.loadSession(created.id));
    EXPECT_FALSE(checkpoint());  // creating writes no checkpoint

    const Session second = manager.createSession();
    EXPECT_EQ(listIds(), (QList<QString>{second.id, created.id}));
}

TEST_F(SessionManagerTest, AFailedCreateOrForkLeavesListAndCurrentAlone) {
    const Session first = manager.createSession(QStringLiteral("A"));
    // Another connection holds the write lock: the next write fails.
    SQLite::Database raw(file().toStdString(), SQLite::OPEN_READWRITE);
    holdWriteLock(raw);
    EXPECT_ANY_THROW(manager.createSession(QStringLiteral("B")));
    EXPECT_ANY_THROW(manager.forkSession());
    EXPECT_EQ(listIds(), QList<QString>{first.id});
    EXPECT_EQ(manager.currentSession(), first);
    raw.exec("ROLLBACK");
}

TEST_F(SessionManagerTest, SelectAppendsOnlyUnknownIdsAndKeepsTheObjectGiven) {
    const Session a = manager.createSession(QStringLiteral("A"));
    Session sameId = a;
    sameId.title = QStringLiteral("other object");
    manager.selectSession(sameId);
    EXPECT_EQ(manager.sessions().size(), 1);
    EXPECT_EQ(manager.currentSession()->title, QStringLiteral("other object"));
    Session stranger = Session::create(QStringLiteral("S"));
    testing_support::LogCapture log;
    manager.selectSession(stranger);
    EXPECT_EQ(listIds(), (QList<QString>{a.id, stranger.id}));
    EXPECT_TRUE(log.contains(QStringLiteral("Session not in list, adding it")));
}

TEST_F(SessionManagerTest, LoadReplacesInPlaceOrPutsFirstAndMissingChangesNothing) {
    Session stored = Session::create(QStringLiteral("Stored"));
    storage.saveSession(stored);
    const Session other = manager.createSession(QStringLiteral("Other"));
    const auto loaded = manager.loadSession(stored.id);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(listIds(), (QList<QString>{stored.id, other.id}));
    EXPECT_EQ(manager.currentSession(), stored);
    EXPECT_FALSE(manager.loadSession(QStringLiteral("missing")));
    EXPECT_EQ(manager.currentSession(), stored);
}

TEST_F(SessionManagerTest, ForkNeedsACurrentSession) {
    try {
        manager.forkSession();
        FAIL() << "forked";
    } catch (const framework::StateError& e) {
        EXPECT_STREQ(e.what(), "No current session to fork");
    }
    const Session source = manager.createSession(QStringLiteral("Plan"));
    const Session fork = manager.forkSession();
    EXPECT_EQ(fork.title, QStringLiteral("Plan (fork #1)"));
    EXPECT_EQ(fork.parentId, source.id);
    EXPECT_EQ(manager.currentSession(), fork);
    EXPECT_EQ(listIds(), (QList<QString>{fork.id, source.id}));
    EXPECT_EQ(storage.loadSession(fork.id)->parentId, source.id);
}

TEST_F(SessionManagerTest, SavingWhenNoneIsCurrentMakesItCurrentAndWritesTheCheckpoint) {
    Session s = Session::create(QStringLiteral("Checkpointed"));
    s.currentAgentId = QStringLiteral("general");
    manager.saveSession(s);
    EXPECT_EQ(manager.currentSession(), s);
    EXPECT_EQ(manager.currentSession()->summary, (velmora::SessionSummary{0, 0, 0, 0}));
    const auto text = checkpoint();
    ASSERT_TRUE(text);
    const auto j = framework::Json::parse(*text);
    EXPECT_EQ(j["sessionId"], s.id.toStdString());
    EXPECT_EQ(j["lastAgentId"], "general");
    EXPECT_TRUE(j["workingDirectory"].is_null());
    EXPECT_EQ(j["messageCount"], 0);
    QList<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.append(it.key());
    EXPECT_EQ(keys, (QList<std::string>{"sessionId", "title", "createdAt", "lastActivityAt",
                                        "messageCount", "lastAgentId", "workingDirectory"}));
}

TEST_F(SessionManagerTest, SavingAnotherSessionLeavesTheCurrentOneAndStillCallsListeners) {
    const Session current = manager.createSession(QStringLiteral("Current"));
    QList<QString> calls;
    int calledAfterRemoval = 0;
    quint64 second = 0;
    manager.addSessionSavedListener([&](Session saved) -> QCoro::Task<> {
        calls.append(QStringLiteral("first ") + saved.title);
        manager.removeSessionSavedListener(second);
        manager.addSessionSavedListener([&](Session) -> QCoro::Task<> {
            ++calledAfterRemoval;
            co_return;
        });
        co_return;
    });
    manager.addSessionSavedListener([](Session) -> QCoro::Task<> {
        throw std::runtime_error("sync failed");
        co_return;
    });
    second = manager.addSessionSavedListener([&](Session saved) -> QCoro::Task<> {
        calls.append(QStringLiteral("second ") + saved.title);
        co_return;
    });

    testing_support::LogCapture log;
    Session other = Session::create(QStringLiteral("Other"));
    manager.saveSession(other);
    QCoreApplication::processEvents();
    EXPECT_EQ(manager.currentSession(), current);
    EXPECT_EQ(listIds(), (QList<QString>{other.id, current.id}));
    EXPECT_FALSE(checkpoint());
    // The listeners of one save are those present when it began.
    EXPECT_EQ(calls,
              (QList<QString>{QStringLiteral("first Other"), QStringLiteral("second Other")}));
    EXPECT_EQ(calledAfterRemoval, 0);
    EXPECT_TRUE(
        log.contains(QStringLiteral("onSessionSaved listener failed (non-critical): sync failed")));

    manager.dispose();
    EXPECT_TRUE(manager.sessions().isEmpty());
    EXPECT_FALSE(manager.currentSession());
}

TEST_F(SessionManagerTest, AFailedSaveReachesTheCallerAndChangesNothing) {
    const Session current = manager.createSession(QStringLiteral("Current"));
    int listened = 0;
    manager.addSessionSavedListener([&](Session) -> QCoro::Task<> {
        ++listened;
        co_return;
    });
    Session broken = current;
    broken.title = QStringLiteral("renamed");
    SQLite::Database raw(file().toStdString(), SQLite::OPEN_READWRITE);
    holdWriteLock(raw);
    EXPECT_ANY_THROW(manager.saveSession(broken));
    raw.exec("ROLLBACK");
    QCoreApplication::processEvents();
    EXPECT_EQ(manager.currentSession()->title, QStringLiteral("Current"));
    EXPECT_EQ(listened, 0);
    EXPECT_FALSE(checkpoint());
}

}  // namespace
