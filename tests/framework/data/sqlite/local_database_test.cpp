#include "framework/data/sqlite/local_database.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <functional>
#include <memory>

#include "framework/core/errors.h"
#include "framework/data/sqlite/embedding_provider.h"
#include "framework/data/sqlite/local_audio_provider.h"
#include "framework/data/sqlite/local_biosignal_provider.h"
#include "framework/data/sqlite/local_chat_history_provider.h"
#include "framework/data/sqlite/local_check_history_provider.h"
#include "framework/data/sqlite/local_res_provider.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"

namespace {

using testing_support::runTask;

constexpr QFileDevice::Permissions kUserOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The file's mode bits, without Qt's "User" flags (the current user's view of them).
QFileDevice::Permissions fileMode(const QString& file) {
    return QFile::permissions(file) &
           ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

// Column names and declared types of a table, as SQLite reports them from the file.
QString tableColumns(const QString& path, const QString& table) {
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement q(db, "SELECT name, type FROM pragma_table_info(?)");
    q.bind(1, table.toStdString());
    QStringList columns;
    while (q.executeStep()) {
        columns << QString::fromStdString(q.getColumn(0).getString()) + QLatin1Char(' ') +
                       QString::fromStdString(q.getColumn(1).getString());
    }
    return columns.join(QStringLiteral(", "));
}

struct FileCase {
    const char* fileName;
    const char* table;
    const char* columns;
    std::function<void(const QString& dir)> open;
};

template <class Provider>
std::function<void(const QString&)> opener() {
    return [](const QString& dir) {
        Provider provider(dir);
        runTask(provider.open());
    };
}

class LocalFiles : public testing_support::TempDirTest {};

// Peers and later versions read these files: names, tables and column layouts are fixed.
TEST_F(LocalFiles, EachProviderCreatesItsTableInItsOwnUserOnlyFile) {
    const FileCase cases[] = {
        {"embedding.db", "embedding_v2", "id INTEGER, type INTEGER, dataId INTEGER, vector BLOB",
         opener<framework::EmbeddingProvider>()},
        {"audio.db", "audio_v8",
         "id INTEGER, clinicalId INTEGER, dataId INTEGER, path TEXT, title TEXT, text TEXT, "
         "duration INTEGER, size INTEGER, date INTEGER, status INTEGER",
         opener<framework::LocalAudioProvider>()},
        {"res_v1.db", "res_v1",
         "id INTEGER, objectId INTEGER, dataId INTEGER, path TEXT, title TEXT, content TEXT, "
         "type INTEGER, stat INTEGER, size INTEGER, date INTEGER, status INTEGER",
         opener<framework::LocalResProvider>()},
        {"chat_history_v1.db", "chat_history_v2",
         "id TEXT, jsonData TEXT, type INTEGER, tableType INTEGER, modeType INTEGER, "
         "tplId INTEGER, keyId INTEGER, createTime BIGINT, status INTEGER, accountId INTEGER",
         opener<framework::LocalChatHistoryProvider>()},
        {"check_history_v1.db", "check_history_v1",
         "id TEXT, jsonData TEXT, type INTEGER, tableType INTEGER, tplId INTEGER, "
         "createTime BIGINT, status INTEGER",
         opener<framework::LocalCheckHistoryProvider>()},
        {"local_biosignal_v2.db", "biosignal_v2",
         "id INTEGER, uuid TEXT, twinId INTEGER, dataId INTEGER, code TEXT, path TEXT, "
         "title TEXT, merchant TEXT, date INTEGER, status INTEGER",
         opener<framework::LocalBiosignalProvider>()},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.fileName);
        c.open(path());
        c.open(path());  // a second open of an existing file keeps its table
        const QString file = path(QString::fromLatin1(c.fileName));
        ASSERT_TRUE(QFile::exists(file));
        EXPECT_EQ(fileMode(file), kUserOnly);
        EXPECT_EQ(tableColumns(file, QString::fromLatin1(c.table)), QString::fromLatin1(c.columns));
    }
    EXPECT_EQ(QDir(path()).entryList(QDir::Files).size(), 6);
}

TEST_F(LocalFiles, CheckHistoryOpenAnswersTheFullPath) {
    framework::LocalCheckHistoryProvider provider(path());
    EXPECT_EQ(runTask(provider.open()), path(QStringLiteral("check_history_v1.db")));
}

// Cleaners empty the cache directory: only what can be rebuilt lies there.
TEST_F(LocalFiles, NoDirectoryMeansTheDataFolderAndTheCacheOnlyForWhatCanBeRebuilt) {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    ASSERT_NE(data, cache);
    const struct {
        const char* fileName;
        framework::LocalDatabase::Holds holds;
        QString folder;
    } cases[] = {
        {"chat_history_v1.db", framework::LocalDatabase::Holds::userData, data},
        {"local_biosignal_v2.db", framework::LocalDatabase::Holds::userData, data},
        {"embedding.db", framework::LocalDatabase::Holds::rebuildable, cache},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        const framework::LocalDatabase db(QString::fromLatin1(c.fileName), "SELECT 1", {}, c.holds);
        EXPECT_EQ(db.path(), c.folder + u'/' + QString::fromLatin1(c.fileName));
    }
}

// A file an earlier version wrote into the cache directory is read from the data folder.
TEST_F(LocalFiles, AChatHistoryLeftInTheCacheIsMovedIntoTheDataFolder) {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ASSERT_TRUE(QDir().mkpath(cache));
    {
        framework::LocalChatHistoryProvider earlier(cache);
        runTask(earlier.open());
        earlier.insert(QStringLiteral("m1"), QStringLiteral("{}"), 1, 14, 0, 2, 3, 100, 7);
    }
    framework::LocalChatHistoryProvider provider;
    runTask(provider.open());
    EXPECT_EQ(provider.listByKeyId(3, 2, 14, 7).size(), 1);
    EXPECT_FALSE(QFile::exists(cache + QStringLiteral("/chat_history_v1.db")));
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("/chat_history_v1.db")));
    for (const QString& folder : {cache, data}) {
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            QFile::remove(folder + QStringLiteral("/chat_history_v1.db") + suffix);
        }
    }
}

TEST_F(LocalFiles, AnExistingFileIsNarrowedToTheUser) {
    const QString file = path(QStringLiteral("res_v1.db"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(
        QFile::setPermissions(file, kUserOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    framework::LocalResProvider provider(path());
    runTask(provider.open());
    EXPECT_EQ(fileMode(file), kUserOnly);
}

// The start-up open does not wait; an operation that comes first opens the file itself.
TEST_F(LocalFiles, AnOperationBeforeOpenOpensTheFile) {
    framework::EmbeddingProvider provider(path());
    provider.insertEmbedding(7, 1, 3, {0.5f});
    runTask(provider.open());
    EXPECT_EQ(provider.queryEmbeddings(1, 3).size(), 1);
}

TEST_F(LocalFiles, AFileThatCannotBeOpenedIsReportedAndRetriedLater) {
    const QString dir = path(QStringLiteral("cache"));
    {
        QFile blocker(dir);  // a plain file where the directory should be
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    framework::LocalChatHistoryProvider provider(dir);
    try {
        runTask(provider.open());
        FAIL() << "open succeeded";
    } catch (const framework::IoError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            QStringLiteral("cannot open chat_history_v1.db at ") + dir))
            << e.what();
    }
    EXPECT_THROW(provider.listByKeyId(1, 1, 1, 3), framework::IoError);

    ASSERT_TRUE(QFile::remove(dir));
    ASSERT_TRUE(QDir().mkpath(dir));
    EXPECT_TRUE(provider.listByKeyId(1, 1, 1, 3).isEmpty());
}

TEST_F(LocalFiles, AFileThatIsNotADatabaseIsReported) {
    {
        QFile f(path(QStringLiteral("audio.db")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    framework::LocalAudioProvider provider(path());
    EXPECT_THROW(runTask(provider.open()), framework::IoError);
}

}  // namespace
