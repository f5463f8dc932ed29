#include "framework/data/sqlite/local_res_provider.h"

#include <SQLiteCpp/Exception.h>
#include <gtest/gtest.h>

#include "support/print_to.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"

namespace {

using framework::LocalRes;

LocalRes resource(qint64 objectId, qint64 dataId, qint64 date, const QString& title) {
    LocalRes r;
    r.objectId = objectId;
    r.dataId = dataId;
    r.path = QStringLiteral("/pics/%1.jpg").arg(date);
    r.title = title;
    r.content = QStringLiteral("c");
    r.type = 1;
    r.stat = 0;
    r.size = 2048;
    r.date = date;
    r.status = 1;
    return r;
}

class ResProviderTest : public testing_support::TempDirTest {
protected:
    void SetUp() override { testing_support::runTask(provider.open()); }

    QList<qint64> statuses() {
        QList<qint64> out;
        for (const LocalRes& r : provider.listAll()) out << *r.status;
        return out;
    }

    framework::LocalResProvider provider{path()};
};

TEST_F(ResProviderTest, InsertItemStoresEveryFieldAndDefaultsAnEmptyTitle) {
    LocalRes item = resource(5, 6, 100, QString(""));
    provider.insertItem(item);
    EXPECT_EQ(item.title, QStringLiteral("本地资源"));
    const auto rows = provider.listAll();
    ASSERT_EQ(rows.size(), 1);
    LocalRes expected = item;
    expected.id = rows[0].id;
    EXPECT_TRUE(rows[0].id.has_value());
    EXPECT_EQ(rows[0], expected);
}

TEST_F(ResProviderTest, AnAbsentFieldFailsWithTheConstraintError) {
    LocalRes item = resource(5, 6, 100, QStringLiteral("x"));
    item.title.reset();
    EXPECT_THROW(provider.insertItem(item), SQLite::Exception);
    item = resource(5, 6, 100, QStringLiteral("x"));
    item.size.reset();
    EXPECT_THROW(provider.insertItem(item), SQLite::Exception);
    EXPECT_TRUE(provider.listAll().isEmpty());
}

TEST_F(ResProviderTest, StatusUpdatesMatchTheObjectAndTheDateOrDataId) {
    for (auto r :
         {resource(1, 10, 300, "a"), resource(1, 20, 200, "b"), resource(2, 10, 100, "c")}) {
        provider.insertItem(r);
    }
    EXPECT_EQ(statuses(), (QList<qint64>{1, 1, 1}));  // newest date first
    provider.updateStatusByDate(300, 2, 4);           // date of object 1 only
    EXPECT_EQ(statuses(), (QList<qint64>{1, 1, 1}));
    provider.updateStatusByDate(300, 1, 4);
    EXPECT_EQ(statuses(), (QList<qint64>{4, 1, 1}));
    provider.updateStatusByDataId(10, 2, 3);
    EXPECT_EQ(statuses(), (QList<qint64>{4, 1, 3}));
}

}  // namespace
