#include "quintarel/services/murn_sedimentation_service.h"

#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QDir>
#include <QStringList>
#include <chrono>

#include "framework/platform/service_locator.h"
#include "framework/platform/unsaved_work.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/core/murn/shared_knowledge_service.h"
#include "quintarel/data/murn_db_migration.h"
#include "quintarel/data/murn_repository.h"
#include "quintarel/services/memory_extractor.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/support/murn_db_fixture.h"
#include "quintarel/support/murn_profiles.h"
#include "support/log_capture.h"
#include "support/manual_schedule_clock.h"
#include "support/run_task.h"
#include "support/toast_recorder.h"
#include "velmora/data/storage/account_database.h"
#include "velmora/stores/chat_history_writer.h"
#include "velmora/stores/chat_store.h"

namespace quintarel {
namespace {

using models::MurnActivity;
using models::MurnActivityType;
using testing_support::runTask;

constexpr qint64 kMurn = 5;

// Answers a scripted text and records the calls; the first call can be held for a while.
class ScriptedExtractor : public MemoryExtractor {
public:
    QCoro::Task<QString> extract(QList<MurnActivity> activities, QString, QString existing,
                                 std::optional<MurnMemoryProfile>) override {
        const int call = ++calls;
        events.append(QStringLiteral("start %1").arg(call));
        if (call == 1 && holdFirst.count() > 0) co_await QCoro::sleepFor(holdFirst);
        events.append(QStringLiteral("end %1").arg(call));
        lastExisting = existing;
        lastCount = activities.size();
        co_return answer.isEmpty() ? QStringLiteral("## 重点事项\n- 第%1次整理").arg(call) : answer;
    }
    int calls = 0;
    QStringList events;
    QString answer;
    QString lastExisting;
    qsizetype lastCount = 0;
    std::chrono::milliseconds holdFirst{0};
};

// The activity the Murn chat page deposits after a completed turn.
MurnActivity chatTurn(const QString& murnName, int userMessages, const QString& lastAnswer) {
    const QString answer = lastAnswer.size() > 200 ? lastAnswer.left(200) + "…" : lastAnswer;
    return MurnActivity(
        MurnActivityType::homeConversation,
        QStringLiteral("**和%1 对话** — %2 轮\n\n%3").arg(murnName).arg(userMessages).arg(answer),
        userMessages > 4,
        {.metadata = {{"sandbox_id", "sb-1"}, {"message_count", userMessages * 2}}});
}

class MurnSedimentationServiceTest : public quintarel_testing::MurnDbTest {
protected:
    void SetUp() override {
        MurnDbTest::SetUp();
        MurnDbMigration::run(*db);
        directory = std::make_shared<MurnDirectoryService>(path("accounts/7"));
        repository = std::make_shared<MurnRepository>(db);
        store = std::make_shared<MurnStore>(directory, repository, nullptr);
        shared = std::make_shared<SharedKnowledgeService>(
            path("accounts/shared"), "t",
            std::make_shared<testing_support::ManualScheduleClock>(QDateTime::currentDateTime()));
        runTask(shared->init());
        runTask(directory->initializeMurnDirectories("m"));
        runTask(store->initialize({quintarel_testing::customMurn(kMurn, "m")}));
        runTask(store->refreshSummary(kMurn));
        extractor = std::make_shared<ScriptedExtractor>();
        MurnSedimentationService::setMemoryExtractor(extractor);
        service = std::make_shared<MurnSedimentationService>(directory, repository, shared, store);
    }
    void TearDown() override { MurnSedimentationService::setMemoryExtractor(nullptr); }

    void setPrivacy(models::PrivacyLevel level) {
        auto profile = *store->findMurn(kMurn);
        profile.config.privacyLevel = level;
        store->upsertMurnProfile(profile);
    }
    qint64 versions() { return count("murn_memories"); }
    void deposit(MurnActivityType type, const QString& content = "内容", bool trigger = false) {
        runTask(service->deposit(MurnActivity(type, content, trigger), kMurn));
    }

    std::shared_ptr<MurnDirectoryService> directory;
    std::shared_ptr<MurnRepository> repository;
    std::shared_ptr<MurnStore> store;
    std::shared_ptr<SharedKnowledgeService> shared;
    std::shared_ptr<ScriptedExtractor> extractor;
    std::shared_ptr<MurnSedimentationService> service;
};

TEST_F(MurnSedimentationServiceTest, AnUnknownMurnStoresNothing) {
    testing_support::LogCapture log;
    runTask(service->deposit(MurnActivity(MurnActivityType::userAnnotation, "x", true), 99));
    EXPECT_TRUE(log.contains("MurnSedimentationService: Murn 99 not found"));
    EXPECT_EQ(count("murn_activities"), 0);
}

TEST_F(MurnSedimentationServiceTest, AChatTurnOfMoreThanFourMessagesUpdatesTheMemoryAtOnce) {
    runTask(repository->upsertMemory(kMurn, "x", {}));  // an update just now
    runTask(store->refreshSummary(kMurn));
    runTask(service->deposit(chatTurn("小助", 4, QString(300, u'答')), kMurn));
    EXPECT_EQ(extractor->calls, 0) << "four messages: the update rule decides, and says no";
    runTask(service->deposit(chatTurn("小助", 5, "好的"), kMurn));
    EXPECT_EQ(extractor->calls, 1);
    const auto stored = runTask(repository->getRecentActivities(kMurn, 2));
    EXPECT_EQ(stored[1].content, "**和小助 对话** — 4 轮\n\n" + QString(200, u'答') + "…");
    EXPECT_EQ(stored[1].metadata["sandbox_id"], "sb-1");
}

TEST_F(MurnSedimentationServiceTest, StrictPrivacyMasksNamesOfClientAndTaskActivitiesOnly) {
    using models::PrivacyLevel;
    const struct {
        PrivacyLevel level;
        MurnActivityType type;
        const char* content;
        const char* stored;
    } cases[] = {
        {PrivacyLevel::strict, MurnActivityType::clientConversation, "张三（男）复诊",
         "[患者]（男）复诊"},
        {PrivacyLevel::strict, MurnActivityType::homeConversation, "张三（男）复诊",
         "张三（男）复诊"},
        {PrivacyLevel::standard, MurnActivityType::clientConversation, "张三（男）复诊",
         "张三（男）复诊"},
        {PrivacyLevel::strict, MurnActivityType::velmicTaskCompleted, "seen John Smith today",
         "seen [患者] today"},
        {PrivacyLevel::strict, MurnActivityType::velmicTaskCompleted, "seen John today",
         "seen John today"},
    };
    for (const auto& c : cases) {
        const MurnActivity activity(c.type, QString::fromUtf8(c.content), false);
        EXPECT_EQ(MurnSedimentationService::applyPrivacyFilter(activity, c.level).content,
                  QString::fromUtf8(c.stored))
            << c.content;
    }
    setPrivacy(PrivacyLevel::strict);
    deposit(MurnActivityType::clientConversation, "李四：血压高");
    EXPECT_EQ(runTask(repository->getRecentActivities(kMurn, 1))[0].content, "[患者]：血压高");
}

TEST_F(MurnSedimentationServiceTest, DeferredActivitiesFollowTheUpdateRule) {
    auto bare = std::make_shared<MurnStore>(directory, repository, nullptr);
    runTask(bare->initialize({}));
    bare->upsertMurnProfile(quintarel_testing::customMurn(kMurn, "m"));
    auto noSummary =
        std::make_shared<MurnSedimentationService>(directory, repository, shared, bare);
    runTask(
        noSummary->deposit(MurnActivity(MurnActivityType::homeConversation, "a", false), kMurn));
    EXPECT_EQ(extractor->calls, 0) << "no summary entry: the count is 0";

    runTask(store->refreshSummary(kMurn));
    deposit(MurnActivityType::homeConversation);
    EXPECT_EQ(extractor->calls, 1) << "no memory version yet and one activity today";

    db->execute("UPDATE murn_memories SET updated_at = ?",
                QDateTime::currentMSecsSinceEpoch() - 23 * 3'600'000);
    runTask(store->refreshSummary(kMurn));
    const qint64 today = store->workspaceSummaries()[kMurn].todayActivityCount;
    for (qint64 n = today + 1; n < 10; ++n) deposit(MurnActivityType::roundsReminder);
    EXPECT_EQ(extractor->calls, 1) << "nine today, last update 23 hours ago";
    deposit(MurnActivityType::homeConversation);
    EXPECT_EQ(extractor->calls, 2) << "the tenth activity of the day";
}

TEST_F(MurnSedimentationServiceTest, OtherTypesAndTheTriggerFlagAlwaysUpdate) {
    const MurnActivityType always[] = {
        MurnActivityType::userAnnotation, MurnActivityType::clientConversation,
        MurnActivityType::knowledgeCard, MurnActivityType::velmicTaskCompleted};
    for (const auto type : always) deposit(type);
    db->execute("UPDATE murn_memories SET updated_at = ?", QDateTime::currentMSecsSinceEpoch());
    runTask(store->refreshSummary(kMurn));
    deposit(MurnActivityType::homeConversation, "触发", true);
    EXPECT_EQ(extractor->calls, 5);
    EXPECT_EQ(versions(), 5);
    EXPECT_EQ(runTask(directory->readMemory("m")), "## 重点事项\n- 第5次整理");
    EXPECT_TRUE(runTask(directory->readMemoryEntries("m")).contains("第5次整理"));
    runTask(service->forceUpdateMemory(kMurn));
    EXPECT_EQ(extractor->calls, 6) << "forced, whatever the rule says";
    runTask(service->forceUpdateMemory(404));
    EXPECT_EQ(extractor->calls, 6);
}

TEST_F(MurnSedimentationServiceTest, AScannerRefusalChangesNothing) {
    extractor->answer = "## 重点事项\n- key sk-abcdefghijklmnopqrstuvwxyz0123456789";
    const QString before = runTask(directory->readMemory("m"));
    testing_support::LogCapture log;
    deposit(MurnActivityType::userAnnotation);
    EXPECT_EQ(runTask(directory->readMemory("m")), before);
    EXPECT_EQ(versions(), 0);
    EXPECT_EQ(runTask(directory->readMemoryEntries("m")), "");
    EXPECT_TRUE(
        log.contains("Memory write refused for Murn 5 (scope: personal): the security "
                     "scanner rejected the text: "));
}

TEST_F(MurnSedimentationServiceTest, SharedWriteScopesWriteTheOrganisationFileOnly) {
    auto config = runTask(directory->readConfig(kMurn, "m"));
    config.writeScope = models::MurnKnowledgeScope::organizational;
    config.orgId = "o1";
    runTask(directory->writeConfig("m", config));
    const QString memory = runTask(directory->readMemory("m"));
    deposit(MurnActivityType::userAnnotation);
    EXPECT_EQ(runTask(shared->readMemory(models::MurnKnowledgeScope::organizational, "o1")),
              "## 重点事项\n- 第1次整理");
    EXPECT_EQ(runTask(directory->readMemory("m")), memory);
    EXPECT_EQ(runTask(directory->readMemoryEntries("m")), "");
    EXPECT_EQ(versions(), 1);

    config.writeScope = models::MurnKnowledgeScope::global;
    runTask(directory->writeConfig("m", config));
    const QString global = runTask(shared->readMemory(models::MurnKnowledgeScope::global));
    testing_support::LogCapture log;
    deposit(MurnActivityType::userAnnotation);
    EXPECT_EQ(versions(), 1) << "nothing further is recorded";
    EXPECT_EQ(runTask(shared->readMemory(models::MurnKnowledgeScope::global)), global);
}

TEST_F(MurnSedimentationServiceTest, AScopeThatCannotBeWrittenIsRefusedBeforeTheModelIsAsked) {
    const struct {
        models::MurnKnowledgeScope scope;
        std::optional<QString> orgId;
        const char* reason;
    } cases[] = {
        {models::MurnKnowledgeScope::global, std::nullopt,
         "(scope: global): global knowledge is read-only"},
        {models::MurnKnowledgeScope::organizational, std::nullopt,
         "(scope: organizational): orgId is required for organizational scope"},
        {models::MurnKnowledgeScope::organizational, QString("../o1"),
         "(scope: organizational): orgId is required for organizational scope"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        auto config = runTask(directory->readConfig(kMurn, "m"));
        config.writeScope = c.scope;
        config.orgId = c.orgId;
        runTask(directory->writeConfig("m", config));
        const int callsBefore = extractor->calls;
        testing_support::LogCapture log;
        deposit(MurnActivityType::userAnnotation);
        EXPECT_EQ(extractor->calls, callsBefore);
        EXPECT_TRUE(log.contains(QStringLiteral("Memory write refused for Murn 5 ") + c.reason));
        EXPECT_FALSE(log.contains("security scanner"));
        EXPECT_EQ(versions(), 0);
    }
}

TEST_F(MurnSedimentationServiceTest, AMuchShorterTextKeepsTheOldMemoryAsASnapshot) {
    const QString rich = "## 重点事项\n" + QString(200, u'记');
    runTask(directory->writeMemory("m", rich));
    deposit(MurnActivityType::userAnnotation);
    EXPECT_EQ(runTask(directory->readMemory("m")), "## 重点事项\n- 第1次整理");
    const QStringList snapshots =
        QDir(directory->murnMemorySnapshotsDir("m")).entryList(QDir::Files);
    ASSERT_EQ(snapshots.size(), 1);
}

TEST_F(MurnSedimentationServiceTest, OverlappingUpdatesOfOneMurnRunInArrivalOrder) {
    extractor->holdFirst = std::chrono::milliseconds(150);
    auto first =
        service->deposit(MurnActivity(MurnActivityType::userAnnotation, "一", false), kMurn);
    auto second =
        service->deposit(MurnActivity(MurnActivityType::userAnnotation, "二", false), kMurn);
    runTask(std::move(first));
    runTask(std::move(second));
    EXPECT_EQ(extractor->events, (QStringList{"start 1", "end 1", "start 2", "end 2"}));
    EXPECT_EQ(extractor->lastExisting, "## 重点事项\n- 第1次整理")
        << "the second saw the first's text";
    EXPECT_EQ(runTask(directory->readMemory("m")), "## 重点事项\n- 第2次整理");
}

// A turn's memory entry that the account file cannot take (a full disk) is kept by the chat's
// history writer: the answer is marked unsaved with the cause, the quit question names it, and
// the entry is stored once, by a retry, when the file takes writes again.
TEST_F(MurnSedimentationServiceTest, AMemoryEntryThatCannotBeWrittenIsKeptAndWrittenOnceItCanBe) {
    framework::ServiceLocator locator;
    auto chat = std::make_shared<velmora::ChatStore>(locator);
    chat->addMessage({.id = "a1", .role = "assistant", .content = "答"});
    velmora::ChatHistoryWriter writer(chat);
    const qint64 pages = db->query("PRAGMA page_count").first().value("page_count").toLongLong();
    db->query(("PRAGMA max_page_count = " + std::to_string(pages)).c_str());
    testing_support::ToastRecorder toasts;
    const MurnActivity turn(MurnActivityType::homeConversation, QString(20000, u'长'), false);
    runTask(writer.keep("a1", [this, turn] { return service->deposit(turn, kMurn); }));

    EXPECT_EQ(count("murn_activities"), 0);
    EXPECT_EQ(writer.unsavedCount(), 1);
    const std::optional<QString> mark = chat->messages().first().saveFailure;
    ASSERT_TRUE(mark);
    EXPECT_TRUE(mark->contains("磁盘空间已满")) << mark->toStdString();
    EXPECT_TRUE(framework::UnsavedWork::pending().contains(
        velmora::ChatHistoryWriter::kUnsavedDescription));
    ASSERT_EQ(toasts.toasts.size(), 1);
    EXPECT_TRUE(toasts.toasts.first().contains("磁盘空间已满"));

    runTask(writer.retry());
    EXPECT_EQ(count("murn_activities"), 0) << "still full: kept again";
    EXPECT_EQ(writer.unsavedCount(), 1);
    EXPECT_EQ(toasts.toasts.size(), 1) << "one toast per cause";

    db->query("PRAGMA max_page_count = 1073741823");
    runTask(writer.retry());
    EXPECT_EQ(count("murn_activities"), 1);
    EXPECT_EQ(writer.unsavedCount(), 0);
    EXPECT_EQ(chat->messages().first().saveFailure, std::nullopt);
    EXPECT_FALSE(framework::UnsavedWork::pending().contains(
        velmora::ChatHistoryWriter::kUnsavedDescription));
    runTask(writer.retry());
    EXPECT_EQ(count("murn_activities"), 1) << "written once";
}

TEST_F(MurnSedimentationServiceTest, TheMemoryProfileFallsBackToTheMurnAndItsLanguage) {
    auto profile = quintarel_testing::customMurn(kMurn, "m");
    profile.language = 2;
    profile.product = 1;
    const auto config = models::MurnConfig::defaults(kMurn);
    const auto consult = MurnSedimentationService::buildMemoryProfile({}, profile, config);
    EXPECT_EQ(consult.languageLabel, "类型 #咨询");
    EXPECT_EQ(consult.languageCode, "cst");
    EXPECT_EQ(consult.productLineName, "科研");
    profile.language = 17;
    const auto other = MurnSedimentationService::buildMemoryProfile({}, profile, config);
    EXPECT_EQ(other.languageLabel, "类型 #助手");
    EXPECT_EQ(other.languageCode, "zh");

    MurnActivity older(MurnActivityType::homeConversation, "a", false,
                       {.timestamp = QDateTime::currentDateTime().addSecs(-60),
                        .metadata = {{"murn_name", "旧"}}});
    MurnActivity newer(
        MurnActivityType::homeConversation, "b", false,
        {.metadata = {
             {"murn_name", " 新 "}, {"used_skill_names", "b, a,,a"}, {"product_line", "8"}}});
    const auto fromMetadata =
        MurnSedimentationService::buildMemoryProfile({older, newer}, profile, config);
    EXPECT_EQ(fromMetadata.murnName, "新");
    EXPECT_EQ(fromMetadata.usedSkillNames, (QList<QString>{"a", "b"}));
    EXPECT_EQ(fromMetadata.productLineName, "数疗");
}

}  // namespace
}  // namespace quintarel
