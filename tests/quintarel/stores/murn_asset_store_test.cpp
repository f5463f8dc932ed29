#include "quintarel/stores/murn_asset_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include "quintarel/core/murn/murn_directory_service.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"

namespace quintarel {
namespace {

using testing_support::contentOf;
using testing_support::runTask;

class MurnAssetStoreTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        directory = std::make_shared<MurnDirectoryService>(path());
        store = std::make_shared<MurnAssetStore>(directory);
    }
    QString memoryFile() const {
        return QString::fromUtf8(contentOf(path("murns/m/memory/MEMORY.md")));
    }
    QString userFile() const {
        return QString::fromUtf8(contentOf(path("murns/m/memory/USER.md")));
    }
    void loadWith(const QString& memory, const QString& user = QString()) {
        runTask(directory->writeMemory("m", memory));
        runTask(directory->writeUserProfile("m", user));
        runTask(store->loadFromDisk("m"));
    }

    std::shared_ptr<MurnDirectoryService> directory;
    std::shared_ptr<MurnAssetStore> store;
};

const QString kAppendSeparator = QStringLiteral("\n\n---\n\n");

TEST_F(MurnAssetStoreTest, TheMemoryFilesAreReadableByTheUserOnly) {
    runTask(directory->initializeMurnDirectories("m"));
    runTask(store->loadFromDisk("m"));
    ASSERT_TRUE(runTask(store->addMemoryEntry("prefers short answers", "user")).written);
    ASSERT_TRUE(runTask(store->replaceMemoryContent("# Murn Memory\n- a fact", "memory")).written);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther;
    for (const char* file : {"murns/m/memory/MEMORY.md", "murns/m/memory/USER.md"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(QFile::permissions(path(file)) & others, QFileDevice::Permissions());
        EXPECT_TRUE(QFile::permissions(path(file)) & QFileDevice::ReadOwner);
    }
}

TEST_F(MurnAssetStoreTest, LoadsBothFilesAndNotifiesEachValue) {
    runTask(directory->initializeMurnDirectories("m"));
    QSignalSpy memorySpy(store.get(), &MurnAssetStore::memoryContentChanged);
    QSignalSpy userSpy(store.get(), &MurnAssetStore::userProfileContentChanged);
    QSignalSpy loadingSpy(store.get(), &MurnAssetStore::isLoadingChanged);
    testing_support::LogCapture log;
    runTask(store->loadFromDisk("m"));
    EXPECT_TRUE(store->memoryContent().startsWith("# Murn Memory"));
    EXPECT_TRUE(store->userProfileContent().startsWith("# User Profile"));
    EXPECT_EQ(store->loadedDirName(), "m");
    EXPECT_FALSE(store->isLoading());
    EXPECT_EQ(memorySpy.count(), 1);
    EXPECT_EQ(userSpy.count(), 1);
    EXPECT_EQ(loadingSpy.count(), 2) << "true while loading, then false";
    EXPECT_TRUE(
        log.contains(QStringLiteral("MurnAssetStore: loaded assets for m (memory=%1, user=%2)")
                         .arg(store->memoryContent().size())
                         .arg(store->userProfileContent().size())));

    runTask(store->loadFromDisk("missing"));
    EXPECT_EQ(store->memoryContent(), "");
    EXPECT_EQ(store->userProfileContent(), "");
}

TEST_F(MurnAssetStoreTest, AFailedLoadKeepsWhatWasReadAndEndsLoading) {
    testing_support::writeFile(path("murns/m/memory/MEMORY.md"), "记忆");
    testing_support::writeFile(path("murns/m/memory/USER.md"), QByteArray("\xff\xfe", 2));
    testing_support::LogCapture log;
    runTask(store->loadFromDisk("m"));
    EXPECT_EQ(store->memoryContent(), "记忆");
    EXPECT_EQ(store->userProfileContent(), "");
    EXPECT_FALSE(store->isLoading());
    EXPECT_TRUE(log.contains("MurnAssetStore.loadFromDisk failed"));
}

TEST_F(MurnAssetStoreTest, OnlyTheLatestOfOverlappingLoadsSetsTheTexts) {
    runTask(directory->writeMemory("a", "memory of a"));
    runTask(directory->writeMemory("b", "memory of b"));
    runTask(directory->writeUserProfile("b", "user of b"));
    QCoro::Task<> first = store->loadFromDisk("a");
    QCoro::Task<> second = store->loadFromDisk("b");
    runTask(std::move(first));
    runTask(std::move(second));
    EXPECT_FALSE(store->isLoading());
    EXPECT_EQ(store->loadedDirName(), "b");
    EXPECT_EQ(store->memoryContent(), "memory of b");
    EXPECT_EQ(store->userProfileContent(), "user of b");

    QCoro::Task<MemoryWriteResult> append = store->addMemoryEntry("note for b");
    QCoro::Task<> switched = store->loadFromDisk("a");
    EXPECT_TRUE(runTask(std::move(append)).written);
    runTask(std::move(switched));
    EXPECT_EQ(store->memoryContent(), "memory of a") << "b's note stays in b's file";
    EXPECT_EQ(runTask(directory->readMemory("b")), "memory of b" + kAppendSeparator + "note for b");
}

TEST_F(MurnAssetStoreTest, AppendsAreCappedAtTwoThousandTwoHundredCharacters) {
    loadWith(QString(2000, u'a'));
    EXPECT_EQ(runTask(store->addMemoryEntry(QString(193, u'b'))), (MemoryWriteResult{true, {}}));
    EXPECT_EQ(memoryFile().size(), 2200);
    EXPECT_EQ(store->memoryContent(), QString(2000, u'a') + kAppendSeparator + QString(193, u'b'));

    loadWith(QString(2000, u'a'));
    testing_support::LogCapture log;
    const MemoryWriteResult refused = runTask(store->addMemoryEntry(QString(194, u'b')));
    const QString message = QStringLiteral(
        "MEMORY.md 容量超限：当前 2000 字符，追加后 2201 字符，最大允许 2200 字符。");
    EXPECT_EQ(refused, (MemoryWriteResult{false, message}));
    EXPECT_EQ(memoryFile(), QString(2000, u'a'));
    EXPECT_EQ(store->memoryContent(), QString(2000, u'a'));
    EXPECT_TRUE(log.contains("MurnAssetStore.addMemoryEntry failed: " + message));
}

TEST_F(MurnAssetStoreTest, ReplacementsMayNotGrowPastTheCapButMayShortenALongerFile) {
    struct Case {
        int current;
        int replacement;
        bool written;
    };
    const Case cases[] = {{100, 2200, true},
                          {100, 2201, false},
                          {3000, 2900, true},
                          {3000, 3000, true},
                          {3000, 3001, false}};
    for (const Case& c : cases) {
        loadWith(QString(c.current, u'a'));
        const MemoryWriteResult result =
            runTask(store->replaceMemoryContent(QString(c.replacement, u'b')));
        EXPECT_EQ(result.written, c.written) << c.current << " → " << c.replacement;
        EXPECT_EQ(memoryFile().size(), c.written ? c.replacement : c.current);
        if (!c.written) {
            EXPECT_EQ(result.reason,
                      QStringLiteral("MEMORY.md 容量超限：新内容 %1 字符，最大允许 2200 字符。")
                          .arg(c.replacement));
        }
    }
}

TEST_F(MurnAssetStoreTest, UserProfileHasNoLimitAndStillGetsTheSeparator) {
    loadWith(QString(), QString());
    ASSERT_TRUE(runTask(store->addMemoryEntry(QString(5000, u'u'), "user")).written);
    EXPECT_EQ(userFile(), kAppendSeparator + QString(5000, u'u'));
    EXPECT_EQ(store->userProfileContent(), userFile());
    ASSERT_TRUE(runTask(store->replaceMemoryContent(QString(9000, u'v'), "user")).written);
    EXPECT_EQ(userFile(), QString(9000, u'v'));
    ASSERT_TRUE(runTask(store->replaceMemoryContent("other", "anything-else")).written);
    EXPECT_EQ(memoryFile(), "other") << "any other target is MEMORY.md";
}

TEST_F(MurnAssetStoreTest, TheScannerRefusesTextForBothFiles) {
    loadWith("memory", "user");
    const QString hidden = QStringLiteral("note") + QChar(0x200B);
    for (const QString& target : {QStringLiteral("memory"), QStringLiteral("user")}) {
        testing_support::LogCapture log;
        const MemoryWriteResult append = runTask(store->addMemoryEntry(hidden, target));
        const MemoryWriteResult replace = runTask(store->replaceMemoryContent(hidden, target));
        const QString file = target == "user" ? "USER.md" : "MEMORY.md";
        EXPECT_FALSE(append.written);
        EXPECT_FALSE(replace.written);
        ASSERT_TRUE(append.reason);
        EXPECT_TRUE(
            log.contains("MurnAssetStore: write rejected for " + file + ": " + *append.reason));
        EXPECT_TRUE(log.contains("MurnAssetStore.replaceMemoryContent failed"));
    }
    EXPECT_EQ(memoryFile(), "memory");
    EXPECT_EQ(userFile(), "user");
}

TEST_F(MurnAssetStoreTest, NothingIsWrittenBeforeAMurnIsLoaded) {
    testing_support::LogCapture log;
    EXPECT_EQ(runTask(store->addMemoryEntry("x")), MemoryWriteResult{});
    EXPECT_EQ(runTask(store->replaceMemoryContent("x")), MemoryWriteResult{});
    EXPECT_TRUE(log.contains("MurnAssetStore.addMemoryEntry: no murn loaded, skipping"));
    EXPECT_EQ(log.lines().size(), 1) << "the replacement says nothing";
    EXPECT_FALSE(QFile::exists(path("murns")));
}

TEST_F(MurnAssetStoreTest, AFailedWriteChangesNeitherFileNorValue) {
    loadWith("previous");
    QSignalSpy memorySpy(store.get(), &MurnAssetStore::memoryContentChanged);
    // A file where the memory folder was: the write cannot even begin.
    ASSERT_TRUE(QDir().rename(path("murns/m/memory"), path("murns/m/memory-away")));
    testing_support::writeFile(path("murns/m/memory"), "in the way");
    const MemoryWriteResult result = runTask(store->replaceMemoryContent("next"));
    QFile::remove(path("murns/m/memory"));
    ASSERT_TRUE(QDir().rename(path("murns/m/memory-away"), path("murns/m/memory")));
    EXPECT_FALSE(result.written);
    EXPECT_TRUE(result.reason && !result.reason->isEmpty());
    EXPECT_EQ(memoryFile(), "previous");
    EXPECT_EQ(store->memoryContent(), "previous");
    EXPECT_EQ(memorySpy.count(), 0);
}

TEST_F(MurnAssetStoreTest, TheFrozenContextHoldsTheTextsOfTheLastSnapshot) {
    runTask(directory->initializeMurnDirectories("m"));
    runTask(store->loadFromDisk("m"));
    store->captureSessionSnapshot();
    const QString fresh = store->buildFrozenContext("person", "小助手");
    EXPECT_TRUE(
        fresh.startsWith("---\n\n## 工作区记忆（person 小助手）\n\n> 以下是你在\"person "
                         "小助手\"工作区积累的专属记忆"));
    EXPECT_TRUE(fresh.contains("### 用户画像\n\n# User Profile"));
    EXPECT_FALSE(fresh.contains("### 个人记忆")) << "the memory template is no real content";
    EXPECT_TRUE(fresh.endsWith("\n\n---\n"));

    ASSERT_TRUE(runTask(store->addMemoryEntry("偏好晨间查房")).written);
    EXPECT_EQ(store->buildFrozenContext("person", "小助手"), fresh)
        << "frozen until the next snapshot";
    store->captureSessionSnapshot();
    const QString grown = store->buildFrozenContext("", "小助手");
    EXPECT_TRUE(grown.contains("（小助手）"));
    EXPECT_TRUE(grown.contains("### 用户画像\n\n# User Profile"));
    EXPECT_TRUE(grown.contains("\n\n### 个人记忆\n\n# Murn Memory"));
    EXPECT_TRUE(grown.contains("偏好晨间查房\n\n---\n"));
    EXPECT_TRUE(store->buildFrozenContext("person", "").contains("（默认助理）"));
}

TEST_F(MurnAssetStoreTest, RealContentIsTextBeyondTheTemplates) {
    const QString placeholder = QStringLiteral("<!-- 等待平台内容填充 -->");
    struct Case {
        QString text;
        bool real;
    };
    const Case cases[] = {
        {"", false},
        {" \n\t", false},
        {"anything", true},
        {"# Title\n" + placeholder, false},
        {"# Title\n" + placeholder + "\n## 2024-01-01\n- x", true},
        {"# Title\n" + placeholder + "\n---\nnote", true},
        {"# Title\n" + placeholder + "\n^S\nentry", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MurnAssetStore::hasRealContent(c.text), c.real) << c.text.toStdString();
    EXPECT_EQ(MurnAssetStore(directory).buildFrozenContext("p", "n"), "");
}

TEST_F(MurnAssetStoreTest, TheTextFormListsTheThreeValues) {
    loadWith("m1", "u1");
    EXPECT_EQ(store->toString(),
              "memoryContent: m1,\nuserProfileContent: u1,\nisLoading: false\n    ");
}

}  // namespace
}  // namespace quintarel
