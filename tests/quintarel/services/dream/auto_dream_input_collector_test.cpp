#include "quintarel/services/dream/auto_dream_input_collector.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>

#include "framework/core/clock.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/data/murn_db_migration.h"
#include "quintarel/data/murn_repository.h"
#include "quintarel/services/dream/auto_dream_repository.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/support/murn_db_fixture.h"
#include "quintarel/support/murn_profiles.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/test_files.h"

namespace quintarel {
namespace {

using framework::Json;
using models::MurnActivity;
using models::MurnActivityType;
using testing_support::runTask;

const QDateTime kCollectSince = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);

class AutoDreamInputCollectorTest : public quintarel_testing::MurnDbTest {
protected:
    void SetUp() override {
        MurnDbTest::SetUp();
        MurnDbMigration::run(*db);
        directory = std::make_shared<MurnDirectoryService>(path("account"));
        murnRepository = std::make_shared<MurnRepository>(db);
        dreamRepository = std::make_shared<AutoDreamRepository>(db);
        store = std::make_shared<MurnStore>(directory, murnRepository, nullptr);
        collector = std::make_unique<AutoDreamInputCollector>(store, directory, dreamRepository);
    }
    // A file below the account directory, modified `afterMs` after the window start.
    void put(const QString& relative, const QByteArray& bytes, qint64 afterMs = 1) {
        const QString file = path("account/" + relative);
        testing_support::writeFile(file, bytes);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            f.setFileTime(kCollectSince.addMSecs(afterMs), QFileDevice::FileModificationTime));
    }
    QStringList relativePaths(const QList<AutoDreamFileSnapshot>& files) {
        QStringList paths;
        for (const AutoDreamFileSnapshot& f : files) paths.append(f.relativePath);
        return paths;
    }
    AutoDreamInput collect() { return runTask(collector->collect("run-1", kCollectSince)); }

    std::shared_ptr<MurnDirectoryService> directory;
    std::shared_ptr<MurnRepository> murnRepository;
    std::shared_ptr<AutoDreamRepository> dreamRepository;
    std::shared_ptr<MurnStore> store;
    std::unique_ptr<AutoDreamInputCollector> collector;
};

TEST_F(AutoDreamInputCollectorTest, AccountFilesAreChangedTextFilesOutsideTheSkippedFolders) {
    put("murns.md", "root note");
    put("dreams.md", "d");
    put("building.md", "b");
    put("docs/Notes.MD", "n", 5);
    put("docs/one.txt", "1");
    put("docs/max.csv", QByteArray(65'536, 'x'));
    put("docs/empty.md", "");
    put("docs/big.md", QByteArray(65'537, 'x'));
    put("docs/image.png", "png");
    put("docs/same-time.md", "s", 0);
    put("docs/broken.md", QByteArray("ok \xff\xfe bytes"), 3);
    for (const char* skipped : {"murns/a/file.md", "dream/DREAM.md", "skills/a/SKILL.md",
                                "x/build/out.md", ".git/HEAD.md", "p/plugins/x.md"})
        put(skipped, "s");

    const AutoDreamInput input = collect();
    QStringList paths = relativePaths(input.accountFiles);
    EXPECT_EQ(paths.mid(0, 2), (QStringList{"docs/Notes.MD", "docs/broken.md"}));
    paths.sort();
    EXPECT_EQ(paths, (QStringList{"building.md", "docs/Notes.MD", "docs/broken.md", "docs/max.csv",
                                  "docs/one.txt", "dreams.md", "murns.md"}));
    for (const AutoDreamFileSnapshot& f : input.accountFiles) {
        EXPECT_EQ(f.path, path("account/" + f.relativePath));
        if (f.relativePath == "docs/broken.md") {
            EXPECT_FALSE(f.preview);
        } else if (f.relativePath == "murns.md") {
            EXPECT_EQ(f.preview, "root note");
        }
    }
    EXPECT_EQ(input.totalChangedFiles(), 7);
}

TEST_F(AutoDreamInputCollectorTest, AMurnKeepsFortyOfItsFilesNewestFirstAndItsContextFiles) {
    store->upsertMurnProfile(quintarel_testing::customMurn(5, "m5"));
    for (int i = 0; i < 100; ++i) put(QString("murns/m5/notes/n%1.md").arg(i), "x", 10 + i);
    put("murns/m5/skills/s/SKILL.md", "skill");
    put("murns/m5/memory/MEMORY.md", QByteArray(70'000, 'm'));
    put("murns/m5/config/murn.yaml", "name: m5", -100'000);

    const AutoDreamInput input = collect();
    ASSERT_EQ(input.murns.size(), 1);
    const AutoDreamMurnInput& murn = input.murns.first();
    ASSERT_EQ(murn.files.size(), 40);
    for (qsizetype i = 1; i < murn.files.size(); ++i)
        EXPECT_GE(murn.files[i - 1].modifiedAt, murn.files[i].modifiedAt);
    EXPECT_EQ(relativePaths(murn.contextFiles), QStringList{"config/murn.yaml"});
    EXPECT_EQ(murn.contextFiles.first().preview, "name: m5");
    EXPECT_TRUE(input.accountFiles.isEmpty()) << "the Murn folder is not an account file";
}

TEST_F(AutoDreamInputCollectorTest, TheManifestDescribesWhatWasCollectedAndItsHash) {
    store->upsertMurnProfile(quintarel_testing::customMurn(5, "m5"));
    for (qint64 id = 1; id <= 6; ++id) {
        runTask(murnRepository->insertActivity(
            5, MurnActivity(MurnActivityType::homeConversation, "对话", id == 2,
                            {.id = id, .timestamp = kCollectSince.addSecs(id)})));
    }
    put("murns/m5/a.md", "aaaa", 20);
    put("murns/m5/b.md", "bb", 30);
    put("notes.md", "n", 40);
    AutoDreamRunRecord earlier;
    earlier.id = "old:m5";
    earlier.scope = "murn";
    earlier.murnId = "m5";
    earlier.status = AutoDreamStatus::completed;
    earlier.completedAt = kCollectSince;
    earlier.scheduledFor = earlier.startedAt = earlier.createdAt = earlier.updatedAt =
        kCollectSince;
    runTask(dreamRepository->insertRun(earlier));
    const QDateTime now = kCollectSince.addDays(1);
    framework::Clock::setFixed(now);
    const AutoDreamInput input = collect();
    framework::Clock::setFixed(std::nullopt);

    EXPECT_TRUE(input.murns.first().hasPreviousDream);
    EXPECT_EQ(input.collectedAt, now);
    const Json manifest = input.manifest.toJson();
    EXPECT_EQ(
        manifest["sources"][0].dump(),
        QStringLiteral(R"({"type":"activities","scope":"murn","murnId":"5","murnDirName":"m5",)"
                       R"("count":6,"from":%1,"to":%2,"refs":["activity:5:1","activity:5:2",)"
                       R"("activity:5:3","activity:5:4","activity:5:5"],)"
                       R"("metrics":{"hasPreviousDream":true,"highPriorityActivities":1}})")
            .arg(kCollectSince.addSecs(1).toMSecsSinceEpoch())
            .arg(kCollectSince.addSecs(6).toMSecsSinceEpoch())
            .toStdString());
    EXPECT_EQ(manifest["sources"][1]["refs"], (Json{"b.md", "a.md"}));
    EXPECT_EQ(manifest["sources"][1]["from"], kCollectSince.addMSecs(20).toMSecsSinceEpoch());
    EXPECT_EQ(manifest["sources"][1]["metrics"], (Json{{"maxBytes", 4}}));
    EXPECT_EQ(manifest["sources"][2].dump(),
              QStringLiteral(R"({"type":"files","scope":"account","murnId":null,)"
                             R"("murnDirName":null,"count":1,"from":%1,"to":%1,)"
                             R"("refs":["notes.md"],"metrics":{"containsWorkspaceData":true}})")
                  .arg(kCollectSince.addMSecs(40).toMSecsSinceEpoch())
                  .toStdString());
    EXPECT_EQ(manifest["totalActivities"], 6);
    EXPECT_EQ(manifest["totalChangedFiles"], 3);
    EXPECT_EQ(manifest["summary"].dump(), R"({"murnCount":1,"accountFileCount":1})");
    EXPECT_EQ(manifest["generatedAt"], now.toMSecsSinceEpoch());

    const QByteArray hashed =
        QStringLiteral(
            R"({"runId":"run-1","since":%1,"collectedAt":%2,)"
            R"("murns":[{"murnId":5,"activities":[1,2,3,4,5,6],"files":["b.md","a.md"]}],)"
            R"("accountFiles":["notes.md"]})")
            .arg(kCollectSince.toMSecsSinceEpoch())
            .arg(now.toMSecsSinceEpoch())
            .toUtf8();
    EXPECT_EQ(input.manifest.hash,
              QCryptographicHash::hash(hashed, QCryptographicHash::Md5).toHex());
}

TEST_F(AutoDreamInputCollectorTest, PreviousDreamsAreTrimmedToTheirLastTwelveThousandCharacters) {
    store->upsertMurnProfile(quintarel_testing::customMurn(5, "m5"));
    put("dream/DREAM.md", "\n  \n\t\n");
    QString murnDream = "A" + QString(12'000, u'梦');
    put("dream/murns/m5/DREAM.md", murnDream.toUtf8());
    const AutoDreamInput input = collect();
    EXPECT_EQ(input.historicalAccountDreamMarkdown, "");
    EXPECT_EQ(input.murns.first().historicalDreamMarkdown, QString(12'000, u'梦'));
    EXPECT_FALSE(input.murns.first().hasPreviousDream);
}

TEST_F(AutoDreamInputCollectorTest, AnUnsafeDirectoryIsSkippedAndStrictMurnsAreDesensitized) {
    models::MurnProfile escaping = quintarel_testing::customMurn(6, "..");
    store->upsertMurnProfile(escaping);
    models::MurnProfile strict = quintarel_testing::customMurn(7, "m7");
    strict.config.privacyLevel = models::PrivacyLevel::strict;
    store->upsertMurnProfile(strict);
    runTask(murnRepository->insertActivity(
        7, MurnActivity(MurnActivityType::clientConversation, "John Smith 血糖偏高", false,
                        {.id = 1, .timestamp = kCollectSince.addSecs(1)})));
    put("murns/m7/visit.md", "John Smith 复诊");
    put("account.md", "Mary Jones 出院");

    testing_support::LogCapture log;
    const AutoDreamInput input = collect();
    EXPECT_TRUE(log.contains("AutoDreamInputCollector: unsafe murn dir skipped"));
    ASSERT_EQ(input.murns.size(), 1);
    EXPECT_EQ(input.murns.first().dirName, "m7");
    EXPECT_EQ(input.murns.first().activities.first().content, "[患者] 血糖偏高");
    EXPECT_EQ(input.murns.first().files.first().preview, "[患者] 复诊");
    ASSERT_EQ(input.accountFiles.size(), 1);
    EXPECT_EQ(input.accountFiles.first().preview, "[患者] 出院");
    EXPECT_EQ(input.manifest.sources.size(), 3);
}

TEST(AutoDreamCollectorRulesTest, CompactCollapsesScriptWhiteSpaceAndCutsLongText) {
    EXPECT_EQ(AutoDreamInputCollector::compact(
                  QString::fromUtf16(u"\uFEFF a\t\n\u3000b\u00A0\u2003c\u0085d  ")),
              QString::fromUtf16(u"a b c\u0085d"));
    EXPECT_EQ(AutoDreamInputCollector::compact(QString(1'200, u'x')), QString(1'200, u'x'));
    EXPECT_EQ(AutoDreamInputCollector::compact(QString(1'201, u'x')), QString(1'200, u'x') + "...");
}

TEST(AutoDreamCollectorRulesTest, SkippedPathsAndTextLikeNames) {
    for (const char* skipped :
         {"skills/a/SKILL.md", "x/build/out.md", ".git/HEAD", "a\\dream\\b.md", "plugins/p.md"})
        EXPECT_TRUE(AutoDreamInputCollector::shouldSkipRelativePath(skipped)) << skipped;
    for (const char* kept : {"building.md", "dreams.md", "x/skills.md", "build"})
        EXPECT_FALSE(AutoDreamInputCollector::shouldSkipRelativePath(kept)) << kept;
    EXPECT_TRUE(AutoDreamInputCollector::isTextLike("Notes.MD"));
    EXPECT_TRUE(AutoDreamInputCollector::isTextLike("a/b.jsonl"));
    EXPECT_FALSE(AutoDreamInputCollector::isTextLike("image.png"));
}

}  // namespace
}  // namespace quintarel
