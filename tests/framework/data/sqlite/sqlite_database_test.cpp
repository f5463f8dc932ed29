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
