#include "framework/data/sqlite/local_biosignal_provider.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>

#include "framework/core/clock.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"

namespace {

using framework::LocalBiosignal;
using framework::LocalBiosignalProvider;

class BiosignalProviderTest : public testing_support::TempDirTest {
protected:
    void SetUp() override { testing_support::runTask(provider.open()); }

    void store(const QString& uuid, const QString& path, qint64 date,
               const QString& title = QStringLiteral("t")) {
        provider.insert(uuid, 11, 22, QStringLiteral("无编号"), path, title, QStringLiteral("m1"),
                        date);
    }

    LocalBiosignalProvider provider{path()};
};

TEST_F(BiosignalProviderTest, InsertStoresStatusOneAndDefaultsAnEmptyTitle) {
    store(QStringLiteral("u1"), QStringLiteral("/data/s1"), 1000, QString());
    const auto row = provider.queryByUuid(QStringLiteral("u1"));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->title, QStringLiteral("本地监测数据"));
    EXPECT_EQ(row->status, 1);
    EXPECT_EQ(row->twinId, 11);
    EXPECT_EQ(row->dataId, 22);
    EXPECT_EQ(row->code, QStringLiteral("无编号"));
    EXPECT_EQ(row->merchant, QStringLiteral("m1"));
    EXPECT_EQ(row->date, 1000);
    EXPECT_TRUE(row->id.has_value());
}

TEST_F(BiosignalProviderTest, QueryByPathAnswersTheFirstMatchOrNothing) {
    store(QStringLiteral("u1"), QStringLiteral("/data/same"), 1);
    store(QStringLiteral("u2"), QStringLiteral("/data/same"), 2);
    EXPECT_FALSE(provider.queryByPath(QStringLiteral("/data/other")).has_value());
    const auto row = provider.queryByPath(QStringLiteral("/data/same"));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->uuid, QStringLiteral("u1"));
    EXPECT_FALSE(provider.queryByUuid(QStringLiteral("u3")).has_value());
}

TEST_F(BiosignalProviderTest, ListAllIsNewestFirstAndDeleteRemovesOneRow) {
    store(QStringLiteral("old"), QStringLiteral("/a"), 100);
    store(QStringLiteral("new"), QStringLiteral("/b"), 300);
    store(QStringLiteral("mid"), QStringLiteral("/c"), 200);
    QStringList order;
    for (const auto& row : provider.listAll()) order << *row.uuid;
    EXPECT_EQ(order, (QStringList{"new", "mid", "old"}));

    provider.deleteById(*provider.queryByUuid(QStringLiteral("mid"))->id);
    EXPECT_EQ(provider.listAll().size(), 2);
    EXPECT_FALSE(provider.queryByUuid(QStringLiteral("mid")).has_value());
}

TEST_F(BiosignalProviderTest, UpdateStatusByUuidIgnoresAnEmptyUuid) {
    store(QString(), QStringLiteral("/a"), 1);
    store(QStringLiteral("u1"), QStringLiteral("/b"), 2);
    provider.updateStatusByUuid(QString(), 4);
    EXPECT_EQ(provider.queryByPath(QStringLiteral("/a"))->status, 1);
    provider.updateStatusByUuid(QStringLiteral("u1"), 4);
    EXPECT_EQ(provider.queryByUuid(QStringLiteral("u1"))->status, 4);
    EXPECT_EQ(provider.queryByPath(QStringLiteral("/a"))->status, 1);
}

TEST_F(BiosignalProviderTest, RowsSurviveANewProviderOverTheSameFile) {
    store(QStringLiteral("u1"), QStringLiteral("/a"), 1);
    LocalBiosignalProvider reopened(path());
    testing_support::runTask(reopened.open());
    EXPECT_EQ(reopened.listAll(), provider.listAll());
}

TEST_F(BiosignalProviderTest, InsertAllStoresEveryRowWithStatusOneAndPathsAreIndexed) {
    QList<LocalBiosignal> rows;
    for (int i = 0; i < 3; ++i) {
        LocalBiosignal row;
        row.uuid = QStringLiteral("u%1").arg(i);
        row.path = QStringLiteral("/s/%1").arg(i);
        row.date = i;
        row.status = 4;
        rows.append(row);
    }
    provider.insertAll(rows);
    provider.insertAll({});
    ASSERT_EQ(provider.listAll().size(), 3);
    const auto second = provider.queryByPath(QStringLiteral("/s/1"));
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->status, 1);
    EXPECT_EQ(second->title, QStringLiteral("本地监测数据"));

    SQLite::Database file(
        QDir(path()).filePath(QLatin1String(LocalBiosignalProvider::kFileName)).toStdString());
    SQLite::Statement index(file,
                            "SELECT sql FROM sqlite_master WHERE type = 'index' AND "
                            "name = 'biosignal_v2_path'");
    ASSERT_TRUE(index.executeStep());
    EXPECT_NE(index.getColumn(0).getString().find("(path)"), std::string::npos);
}

TEST(LocalBiosignalRecord, SessionName) {
    const struct {
        std::optional<QString> path;
        QString expected;
    } cases[] = {
        {QStringLiteral("/data/sessions/2024.json"), QStringLiteral("2024")},
        {QStringLiteral("/data/a.b.c"), QStringLiteral("a")},
        {QStringLiteral("plainname"), QStringLiteral("plainname")},
        {QStringLiteral("name.ext"), QStringLiteral("name")},
        {QStringLiteral("/data/dir/"), QString()},
    };
    for (const auto& c : cases) {
        LocalBiosignal b;
        b.path = c.path;
        EXPECT_EQ(b.sessionName(), c.expected) << c.path->toStdString();
    }
    framework::Clock::setFixed(QDateTime(QDate(2024, 5, 1), QTime(9, 7, 5)));
    for (const std::optional<QString>& none :
         {std::optional<QString>(), std::optional(QString())}) {
        LocalBiosignal b;
        b.path = none;
        EXPECT_EQ(b.sessionName(), QStringLiteral("20240501090705"));
    }
    framework::Clock::setFixed(std::nullopt);
}

TEST(LocalBiosignalRecord, DateStr) {
    LocalBiosignal b;
    EXPECT_EQ(b.dateStr(), QStringLiteral("/"));
    b.date = 0;
    EXPECT_EQ(b.dateStr(), QStringLiteral("/"));
    const QDateTime local(QDate(2024, 5, 1), QTime(9, 7));
    b.date = local.toMSecsSinceEpoch();
    EXPECT_EQ(b.dateStr(), QStringLiteral("2024/05/01 09:07"));
}

}  // namespace
