#include "framework/data/sqlite/local_chat_history_provider.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include "framework/core/clock.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"

namespace {

using framework::LocalChatHistory;

class ChatHistoryProviderTest : public testing_support::TempDirTest {
protected:
    void SetUp() override { testing_support::runTask(provider.open()); }

    static constexpr qint64 kAccount = 3;

    void add(const QString& id, int tableType, qint64 tplId, qint64 keyId, qint64 createTime,
             qint64 account = kAccount) {
        provider.insert(id, QStringLiteral("{\"text\":\"%1\"}").arg(id), 3, tableType, 2, tplId,
                        keyId, createTime, account);
    }

    QStringList ids(qint64 keyId, qint64 tplId, int tableType, qint64 account = kAccount) {
        QStringList out;
        for (const auto& row : provider.listByKeyId(keyId, tplId, tableType, account))
            out << *row.id;
        return out;
    }

    framework::LocalChatHistoryProvider provider{path()};
};

TEST_F(ChatHistoryProviderTest, ASecondInsertOfAnIdLeavesTheFirstRow) {
    provider.insert(QStringLiteral("m1"), QStringLiteral("{\"a\":1}"), 3, 14, 2, 5, 9, 100, 3);
    provider.insert(QStringLiteral("m1"), QStringLiteral("{\"a\":2}"), 4, 14, 2, 5, 9, 200, 3);
    const auto rows = provider.listByKeyId(9, 5, 14, 3);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0],
              (LocalChatHistory{QStringLiteral("m1"), QStringLiteral("{\"a\":1}"), 3, 100, 0}));
}

TEST_F(ChatHistoryProviderTest, ListByKeyIdShowsTheNewest200OldestFirstSkippingOtherStatuses) {
    {
        // 205 rows of one conversation in one transaction (one sync instead of 205), m0 the
        // newest and the newest of them not of status 0.
        SQLite::Database db(path(QStringLiteral("chat_history_v1.db")).toStdString(),
                            SQLite::OPEN_READWRITE);
        SQLite::Transaction transaction(db);
        SQLite::Statement insert(
            db, "INSERT INTO chat_history_v2 VALUES (?, '{}', 3, 14, 2, 5, 9, ?, ?, 3)");
        for (int i = 0; i < 205; ++i) {
            insert.bind(1, QStringLiteral("m%1").arg(i).toStdString());
            insert.bind(2, 1000 - i);
            insert.bind(3, i == 0 ? 1 : 0);
            insert.exec();
            insert.reset();
        }
        transaction.commit();
    }
    add(QStringLiteral("otherKey"), 14, 5, 8, 1);
    add(QStringLiteral("otherTpl"), 14, 6, 9, 1);
    add(QStringLiteral("otherTable"), 13, 5, 9, 1);
    const QStringList listed = ids(9, 5, 14);
    ASSERT_EQ(listed.size(), 200);
    EXPECT_EQ(listed.first(), QStringLiteral("m200"));  // past 200 the oldest stay out
    EXPECT_EQ(listed.last(), QStringLiteral("m1"));     // m0 is newest but not status 0
}

TEST_F(ChatHistoryProviderTest, DeleteByKeyIdRemovesOnlyTableTypeFourteen) {
    add(QStringLiteral("gone"), 14, 5, -1, 1);
    add(QStringLiteral("otherTable"), 13, 5, -1, 2);
    add(QStringLiteral("otherTpl"), 14, 6, -1, 3);
    add(QStringLiteral("otherKey"), 14, 5, 2, 4);
    add(QStringLiteral("otherAccount"), 14, 5, -1, 5, 4);
    provider.deleteByKeyId(-1, 5, kAccount);
    EXPECT_EQ(ids(-1, 5, 14, 4), QStringList{QStringLiteral("otherAccount")});
    EXPECT_TRUE(ids(-1, 5, 14).isEmpty());
    EXPECT_EQ(ids(-1, 5, 13), QStringList{QStringLiteral("otherTable")});
    EXPECT_EQ(ids(-1, 6, 14), QStringList{QStringLiteral("otherTpl")});
    EXPECT_EQ(ids(2, 5, 14), QStringList{QStringLiteral("otherKey")});
}

TEST_F(ChatHistoryProviderTest, EachAccountSeesOnlyItsRowsAndOlderRowsNone) {
    {
        // A file of the version before accounts: the table without the column.
        SQLite::Database db(path(QStringLiteral("old.db")).toStdString(),
                            SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec(
            "CREATE TABLE chat_history_v2 (id TEXT PRIMARY KEY, jsonData TEXT NOT NULL, type "
            "INTEGER NOT NULL, tableType INTEGER NOT NULL, modeType INTEGER NOT NULL, tplId "
            "INTEGER NOT NULL, keyId INTEGER NOT NULL, createTime BIGINT NOT NULL, status INTEGER "
            "NOT NULL)");
        db.exec("INSERT INTO chat_history_v2 VALUES ('old', '{}', 3, 14, 2, 5, 9, 1, 0)");
    }
    // In place of the fixture's file (its open handle keeps the old inode).
    QFile::remove(path(QStringLiteral("chat_history_v1.db")));
    ASSERT_TRUE(
        QFile::rename(path(QStringLiteral("old.db")), path(QStringLiteral("chat_history_v1.db"))));
    framework::LocalChatHistoryProvider migrated{path()};
    testing_support::runTask(migrated.open());
    migrated.insert(QStringLiteral("mine"), QStringLiteral("{}"), 3, 14, 2, 5, 9, 2, 3);
    migrated.insert(QStringLiteral("theirs"), QStringLiteral("{}"), 3, 14, 2, 5, 9, 3, 4);
    const auto idsOf = [&](qint64 account) {
        QStringList out;
        for (const auto& row : migrated.listByKeyId(9, 5, 14, account)) out << *row.id;
        return out;
    };
    EXPECT_EQ(idsOf(3), QStringList{QStringLiteral("mine")});
    EXPECT_EQ(idsOf(4), QStringList{QStringLiteral("theirs")});
    EXPECT_TRUE(idsOf(-2).isEmpty());
    EXPECT_EQ(QFile(path(QStringLiteral("chat_history_v1.db"))).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
}

TEST(LocalChatHistoryRecord, FromMapDefaultsNullsAndChecksTheUnkeptColumns) {
    const QDateTime now(QDate(2024, 5, 1), QTime(9, 7));
    framework::Clock::setFixed(now);
    const LocalChatHistory h = LocalChatHistory::fromMap({{"id", QStringLiteral("m1")},
                                                          {"jsonData", QVariant()},
                                                          {"type", QVariant()},
                                                          {"createTime", QVariant()},
                                                          {"status", QVariant()},
                                                          {"keyId", qint64(3)}});
    EXPECT_EQ(h.id, QStringLiteral("m1"));
    EXPECT_FALSE(h.jsonData.has_value());
    EXPECT_EQ(h.createTime, now.toMSecsSinceEpoch());
    framework::Clock::setFixed(std::nullopt);
    EXPECT_EQ(h.status, 0);
    EXPECT_THROW(LocalChatHistory::fromMap({{"id", QStringLiteral("m1")}, {"tplId", "5"}}),
                 framework::RowTypeError);
}

}  // namespace
