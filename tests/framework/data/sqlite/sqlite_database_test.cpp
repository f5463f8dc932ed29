#include "framework/data/sqlite/sqlite_database.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <future>
#include <thread>

#include "support/temp_dir_fixture.h"
#include "support/test_files.h"
#include "support/toast_recorder.h"

namespace {

using framework::openOwnSqliteDatabase;
using framework::openSqliteDatabase;

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QFileDevice::Permissions modeOf(const QString& file) {
    return QFile::permissions(file) &
           ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

qint64 rowCount(SQLite::Database& db, const char* table) {
    SQLite::Statement q(db, std::string("SELECT count(*) FROM ") + table);
    q.executeStep();
    return q.getColumn(0).getInt64();
}

class OwnSqliteDatabaseTest : public testing_support::TempDirTest {
public:
    QString file() const { return path(QStringLiteral("own.db")); }
    // The files beside the database that hold a set-aside copy.
    QStringList setAside() const {
        return QDir(path()).entryList({QStringLiteral("own.db.damaged-*")}, QDir::Files);
    }
    // A database of 400 rows with an index, in the rollback journal so every page is in the file.
    void writeHealthyDatabase() const {
        SQLite::Database db(file().toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)");
        db.exec("CREATE INDEX notes_body ON notes(body)");
        SQLite::Transaction t(db);
        for (int i = 0; i < 400; ++i) {
            db.exec("INSERT INTO notes (body) VALUES ('note " + std::to_string(i) +
                    std::string(200, 'x') + "')");
        }
        t.commit();
    }
};

TEST_F(OwnSqliteDatabaseTest, AMissingFileIsCreatedUserOnlyWithItsJournalFiles) {
    testing_support::ToastRecorder toasts;
    auto db = openOwnSqliteDatabase(file(), QStringLiteral("笔记"));
    db->exec("PRAGMA journal_mode = WAL");
    db->exec("CREATE TABLE t (x)");
    EXPECT_EQ(modeOf(file()), kOwnerOnly);
    ASSERT_TRUE(QFileInfo::exists(file() + "-wal"));
    EXPECT_EQ(modeOf(file() + "-wal"), kOwnerOnly);
    EXPECT_EQ(modeOf(file() + "-shm"), kOwnerOnly);
    EXPECT_TRUE(toasts.toasts.isEmpty());
    EXPECT_TRUE(setAside().isEmpty());
}

TEST_F(OwnSqliteDatabaseTest, AHealthyFileKeepsItsDataAndIsNarrowedToTheUser) {
    writeHealthyDatabase();
    QFile::setPermissions(file(), kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    testing_support::ToastRecorder toasts;
    auto db = openOwnSqliteDatabase(file(), QStringLiteral("笔记"));
    EXPECT_EQ(rowCount(*db, "notes"), 400);
    EXPECT_EQ(modeOf(file()), kOwnerOnly);
    EXPECT_TRUE(toasts.toasts.isEmpty());
    EXPECT_TRUE(setAside().isEmpty());
}

TEST_F(OwnSqliteDatabaseTest, ADamagedFileIsSetAsideWholeAndTheUserIsToldOnce) {
    struct Case {
        const char* name;
        std::function<void(const OwnSqliteDatabaseTest&)> damage;
    };
    const Case cases[] = {
        {"an empty file",
         [](const OwnSqliteDatabaseTest& t) { testing_support::writeFile(t.file(), {}); }},
        {"not a database",
         [](const OwnSqliteDatabaseTest& t) {
             testing_support::writeFile(t.file(), QByteArray(8192, 'z'));
         }},
        {"pages overwritten",
         [](const OwnSqliteDatabaseTest& t) {
             t.writeHealthyDatabase();
             QFile f(t.file());
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // Past the header and the schema page: the table's and the index's pages.
             ASSERT_TRUE(f.seek(3 * 4096));
             f.write(QByteArray(6 * 4096, '\x5a'));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file());
        for (const QString& old : setAside()) QFile::remove(path(old));
        c.damage(*this);
        const QByteArray damaged = testing_support::contentOf(file());

        testing_support::ToastRecorder toasts;
        auto db = openOwnSqliteDatabase(file(), QStringLiteral("笔记"));
        db->exec("CREATE TABLE fresh (x)");
        EXPECT_EQ(rowCount(*db, "fresh"), 0);
        EXPECT_EQ(modeOf(file()), kOwnerOnly);

        const QStringList aside = setAside();
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(testing_support::contentOf(path(aside.first())), damaged);
        ASSERT_EQ(toasts.toasts.size(), 1);
        EXPECT_TRUE(toasts.toasts.first().contains(QStringLiteral("笔记")));
        EXPECT_TRUE(toasts.toasts.first().contains(path(aside.first())));
        db.reset();

        // The fresh file is healthy: opening it again sets nothing aside.
        testing_support::ToastRecorder again;
        openOwnSqliteDatabase(file(), QStringLiteral("笔记"));
        EXPECT_TRUE(again.toasts.isEmpty());
        EXPECT_EQ(setAside().size(), 1);
    }
}

// Only what SQLite says of the content counts as damage: a failure to open is reported and the
// thing at the path stays where it is.
TEST_F(OwnSqliteDatabaseTest, AFailureToOpenIsNotTakenForDamage) {
    ASSERT_TRUE(QDir().mkpath(file()));
    testing_support::writeFile(file() + "/inside.txt", "kept");
    testing_support::ToastRecorder toasts;
    EXPECT_ANY_THROW(openOwnSqliteDatabase(file(), QStringLiteral("笔记")));
    EXPECT_TRUE(setAside().isEmpty());
    EXPECT_EQ(testing_support::contentOf(file() + "/inside.txt"), QByteArray("kept"));
    EXPECT_TRUE(toasts.toasts.isEmpty());
}

TEST_F(OwnSqliteDatabaseTest, AWriterWaitsForAnotherConnectionsLockInsteadOfFailing) {
    auto first = openSqliteDatabase(file(), false);
    first->exec("PRAGMA journal_mode = WAL");
    first->exec("CREATE TABLE saves (n INTEGER)");
    auto second = openSqliteDatabase(file(), false);

    std::promise<void> locked;
    std::promise<void> release;
    std::thread holder([&] {
        SQLite::Transaction t(*first, SQLite::TransactionBehavior::IMMEDIATE);
        first->exec("INSERT INTO saves VALUES (1)");
        locked.set_value();
        release.get_future().wait();
        t.commit();
    });
    locked.get_future().wait();
    // The lock goes while the second connection waits for it.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        release.set_value();
    });
    EXPECT_NO_THROW(second->exec("INSERT INTO saves VALUES (2)"));
    releaser.join();
    holder.join();
    EXPECT_EQ(rowCount(*second, "saves"), 2);
}

}  // namespace

namespace {

// A database whose rows lie only in its "-wal" file, as a running application leaves it.
class SqliteMoveTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(path("snapshot")));
        auto db = openSqliteDatabase(path("snapshot/live.db"), false);
        db->exec("PRAGMA journal_mode=WAL");
        db->exec("PRAGMA wal_autocheckpoint=0");
        db->exec("CREATE TABLE t (x INTEGER)");
        db->exec("PRAGMA wal_checkpoint(TRUNCATE)");
        db->exec("INSERT INTO t VALUES (1), (2), (3)");
        for (const QString& suffix : kParts) {
            ASSERT_TRUE(QFile::copy(path("snapshot/live.db") + suffix, path("snap" + suffix)));
        }
    }
    void placeSnapshot(const QString& file) {
        for (const QString& suffix : kParts) {
            ASSERT_TRUE(QFile::copy(path("snap" + suffix), file + suffix));
        }
    }
    static inline const QString kParts[] = {QString(), QStringLiteral("-wal"),
                                            QStringLiteral("-shm")};
};

void moveTo(const QString& from, const QString& to) { ASSERT_TRUE(QFile::rename(from, to)); }

void writeJunk(const QString& file) { testing_support::writeFile(file, QByteArray(100, 'j')); }

// A kill at any step of the move, then a start: every row is at the target and nothing is left.
TEST_F(SqliteMoveTest, AMoveCutShortAtAnyStepIsFinishedWithEveryRow) {
    {
        ASSERT_TRUE(QFile::copy(path("snap"), path("mainonly.db")));
        SQLite::Database alone(path("mainonly.db").toStdString(), SQLite::OPEN_READONLY);
        ASSERT_EQ(rowCount(alone, "t"), 0) << "the rows must lie in the -wal file";
    }
    const struct {
        const char* name;
        std::function<void(const QString& from, const QString& to)> killedAt;
    } cases[] = {
        {"not started", [](const QString&, const QString&) {}},
        {"the wal at its temporary name",
         [](const QString& from, const QString& to) { moveTo(from + "-wal", to + "-wal.moving"); }},
        {"the wal moved, the shm at its temporary name",
         [](const QString& from, const QString& to) {
             moveTo(from + "-wal", to + "-wal");
             moveTo(from + "-shm", to + "-shm.moving");
         }},
        {"the companions moved",
         [](const QString& from, const QString& to) {
             moveTo(from + "-wal", to + "-wal");
             moveTo(from + "-shm", to + "-shm");
         }},
        {"the main file at its temporary name",
         [](const QString& from, const QString& to) {
             moveTo(from + "-wal", to + "-wal");
             moveTo(from + "-shm", to + "-shm");
             moveTo(from, to + ".moving");
         }},
        {"torn copies across disks",
         [](const QString&, const QString& to) {
             writeJunk(to + "-wal.moving");
             writeJunk(to + ".moving");
         }},
        {"the wal copied across disks, its source not yet removed",
         [](const QString& from, const QString& to) { QFile::copy(from + "-wal", to + "-wal"); }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = path(QStringLiteral("case%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(folder + "/cache") && QDir().mkpath(folder + "/data"));
        const QString from = folder + "/cache/x.db";
        const QString to = folder + "/data/x.db";
        placeSnapshot(from);
        c.killedAt(from, to);
        EXPECT_TRUE(framework::moveSqliteDatabase(from, to));
        EXPECT_TRUE(QDir(folder + "/cache").isEmpty());
        EXPECT_EQ(QDir(folder + "/data").entryList(QDir::Files),
                  (QStringList{"x.db", "x.db-shm", "x.db-wal"}));
        SQLite::Database moved(to.toStdString(), SQLite::OPEN_READONLY);
        EXPECT_EQ(rowCount(moved, "t"), 3);
    }
}

TEST_F(SqliteMoveTest, AFileInUseAtTheTargetStaysAndNothingMovesWhenNothingIsThere) {
    ASSERT_TRUE(QDir().mkpath(path("cache")) && QDir().mkpath(path("data")));
    placeSnapshot(path("data/x.db"));
    testing_support::writeFile(path("cache/x.db"), QByteArray("stale"));
    EXPECT_FALSE(framework::moveSqliteDatabase(path("cache/x.db"), path("data/x.db")));
    EXPECT_FALSE(framework::moveSqliteDatabase(path("cache/none.db"), path("data/none.db")));
    EXPECT_EQ(testing_support::contentOf(path("cache/x.db")), QByteArray("stale"));
    SQLite::Database kept(path("data/x.db").toStdString(), SQLite::OPEN_READONLY);
    EXPECT_EQ(rowCount(kept, "t"), 3);
    EXPECT_FALSE(QFile::exists(path("data/none.db")));
}

}  // namespace
