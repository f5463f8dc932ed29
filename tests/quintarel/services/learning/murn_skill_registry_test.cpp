#include "quintarel/services/learning/murn_skill_registry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUuid>
#include <functional>
#include <stdexcept>

#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/data/murn_db_migration.h"
#include "quintarel/data/skill_repository.h"
#include "quintarel/support/murn_db_fixture.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/test_files.h"
#include "velmora/data/storage/account_database.h"

namespace quintarel {
namespace {

using testing_support::runTask;

SkillEntry draft(const QString& name, const QString& description = "does things") {
    SkillEntry entry;
    entry.name = name;
    entry.description = description;
    entry.content = "1. step";
    entry.createdBy = "agent";
    entry.createdAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
    return entry;
}

class MurnSkillRegistryTest : public quintarel_testing::MurnDbTest {
protected:
    void SetUp() override {
        MurnDbTest::SetUp();
        MurnDbMigration::run(*db);
        directory = std::make_shared<MurnDirectoryService>(path("account"));
        repository = std::make_shared<SkillRepository>(db);
        registry = std::make_unique<MurnSkillRegistry>(directory, repository);
    }
    QString skillFile(const QString& name) { return directory->murnSkillFilePath("m7", name); }
    bool hasSkillFolder(const QString& name) {
        return QFileInfo(QFileInfo(skillFile(name)).path()).exists();
    }
    qint64 rowsNamed(const QString& name) {
        return db->query("SELECT id FROM murn_skills WHERE name = ?", name).size();
    }

    std::shared_ptr<MurnDirectoryService> directory;
    std::shared_ptr<SkillRepository> repository;
    std::unique_ptr<MurnSkillRegistry> registry;
};

TEST_F(MurnSkillRegistryTest, ACreatedSkillHasItsFileAndRow) {
    const SkillEntry stored = runTask(registry->create("7", "m7", draft("his-import")));
    EXPECT_EQ(stored.id.size(), 36);
    EXPECT_EQ(QUuid::fromString(stored.id).version(), QUuid::Random);
    EXPECT_EQ(stored.murnId, "7");
    EXPECT_EQ(QString::fromUtf8(testing_support::contentOf(skillFile("his-import"))),
              stored.toSkillMarkdown());
    const std::optional<SkillEntry> read = runTask(registry->get("7", "his-import"));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, stored);
    EXPECT_EQ(runTask(repository->findInstalledSkillNames("7")), QSet<QString>{"his-import"});
    EXPECT_TRUE(runTask(repository->findInstalledSkillNames("8")).isEmpty());
}

TEST_F(MurnSkillRegistryTest, RefusedCreatesWriteNothing) {
    runTask(registry->create("7", "m7", draft("taken", "first")));
    try {
        runTask(registry->create("7", "m7", draft("taken", "second")));
        FAIL() << "a second live skill of one name was stored";
    } catch (const SkillRegistryError& e) {
        EXPECT_EQ(e.kind(), SkillRegistryError::Kind::alreadyExists);
        EXPECT_STREQ(e.what(), "Skill \"taken\" already exists in murn 7.");
    }
    EXPECT_TRUE(testing_support::contentOf(skillFile("taken")).contains("first"));

    try {
        runTask(registry->create("7", "m7", draft("Bad_Name")));
        FAIL() << "a bad name was stored";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(),
                     "Invalid skill name \"Bad_Name\". Use lowercase letters, digits, and "
                     "hyphens only (≤64 chars).");
    }
    EXPECT_FALSE(hasSkillFolder("Bad_Name"));
    EXPECT_EQ(rowsNamed("Bad_Name"), 0);
}

TEST_F(MurnSkillRegistryTest, ADeletedNameCanBeCreatedAgainAsANewRow) {
    const SkillEntry first = runTask(registry->create("7", "m7", draft("again")));
    runTask(registry->deleteSkill("7", "m7", "again"));
    EXPECT_FALSE(hasSkillFolder("again"));
    EXPECT_FALSE(runTask(registry->get("7", "again")));
    const std::optional<SkillEntry> archived = runTask(repository->findById(first.id));
    ASSERT_TRUE(archived);

    const SkillEntry second = runTask(registry->create("7", "m7", draft("again")));
    EXPECT_NE(second.id, first.id);
    EXPECT_EQ(rowsNamed("again"), 2);
    EXPECT_TRUE(hasSkillFolder("again"));
}

TEST_F(MurnSkillRegistryTest, AFailedInsertRemovesTheFileAgain) {
    SkillEntry withId = draft("clash");
    withId.id = "fixed-id";
    withId.murnId = "7";
    runTask(registry->create("7", "m7", withId));
    runTask(registry->deleteSkill("7", "m7", "clash"));

    testing_support::LogCapture log;
    EXPECT_ANY_THROW(runTask(registry->create("7", "m7", withId)));
    EXPECT_FALSE(hasSkillFolder("clash"));
    EXPECT_TRUE(log.contains("insert skill failed: clash"));
    EXPECT_TRUE(
        log.contains("SkillRegistry.create rollback: deleted file after DB failure for clash"));
}

TEST_F(MurnSkillRegistryTest, TwoCreatesOfOneNameLeaveTheWinnersFolder) {
    QCoro::Task<SkillEntry> first = registry->create("7", "m7", draft("race", "winner"));
    QCoro::Task<SkillEntry> second = registry->create("7", "m7", draft("race", "loser"));
    const SkillEntry won = runTask(std::move(first));
    EXPECT_THROW(runTask(std::move(second)), SkillRegistryError);
    EXPECT_EQ(rowsNamed("race"), 1);
    EXPECT_TRUE(testing_support::contentOf(skillFile("race")).contains("winner"));
    EXPECT_EQ(runTask(registry->get("7", "race"))->id, won.id);
}

TEST_F(MurnSkillRegistryTest, DeletingAMissingSkillOnlyLogs) {
    testing_support::LogCapture log;
    runTask(registry->deleteSkill("7", "m7", "ghost"));
    EXPECT_TRUE(log.contains("SkillRegistry.delete: skill \"ghost\" not found, skipping"));
}

TEST_F(MurnSkillRegistryTest, UpdateAndPatchRewriteFileAndRow) {
    runTask(registry->create("7", "m7", draft("edit")));
    const SkillEntry updated = runTask(registry->update(
        "7", "m7", "edit", std::nullopt, QString("new summary"), QList<QString>{"t1"}));
    EXPECT_EQ(updated.description, "new summary");
    EXPECT_EQ(updated.content, "1. step");
    EXPECT_TRUE(updated.updatedAt.isValid());
    const SkillEntry patched = runTask(registry->patch("7", "m7", "edit", "step", "stride"));
    EXPECT_EQ(patched.content, "1. stride");
    const std::optional<SkillEntry> read = runTask(registry->get("7", "edit"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->content, "1. stride");
    EXPECT_EQ(read->description, "new summary");
    EXPECT_EQ(read->tags, QList<QString>{"t1"});
    EXPECT_EQ(QString::fromUtf8(testing_support::contentOf(skillFile("edit"))),
              read->toSkillMarkdown());

    struct Case {
        std::function<QCoro::Task<SkillEntry>()> call;
        SkillRegistryError::Kind kind;
    };
    const QList<Case> cases = {
        {[&] { return registry->patch("7", "m7", "edit", "absent", "x"); },
         SkillRegistryError::Kind::oldTextNotFound},
        {[&] { return registry->patch("7", "m7", "nope", "a", "b"); },
         SkillRegistryError::Kind::notFound},
        {[&] {
             return registry->update("7", "m7", "nope", QString("c"), std::nullopt, std::nullopt);
         },
         SkillRegistryError::Kind::notFound},
    };
    for (const Case& c : cases) {
        try {
            runTask(c.call());
            ADD_FAILURE() << "no refusal";
        } catch (const SkillRegistryError& e) {
            EXPECT_EQ(e.kind(), c.kind);
        }
    }
}

TEST_F(MurnSkillRegistryTest, AFailedRowUpdateRestoresTheOldFile) {
    runTask(registry->create("7", "m7", draft("keep")));
    const QByteArray before = testing_support::contentOf(skillFile("keep"));
    db->execute(
        "CREATE TRIGGER refuse_update BEFORE UPDATE ON murn_skills "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    struct Case {
        const char* operation;
        std::function<QCoro::Task<SkillEntry>()> call;
    };
    const QList<Case> cases = {
        {"patch", [&] { return registry->patch("7", "m7", "keep", "step", "stride"); }},
        {"update",
         [&] {
             return registry->update("7", "m7", "keep", QString("x"), std::nullopt, std::nullopt);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        testing_support::LogCapture log;
        EXPECT_ANY_THROW(runTask(c.call()));
        EXPECT_EQ(testing_support::contentOf(skillFile("keep")), before);
        EXPECT_TRUE(log.contains(QStringLiteral("SkillRegistry.%1 rollback: restored file after DB "
                                                "failure for keep")
                                     .arg(c.operation)));
    }
}

TEST_F(MurnSkillRegistryTest, EditsOfOneSkillNeverLoseEachOther) {
    SkillEntry entry = draft("shared");
    entry.content = "alpha beta";
    runTask(registry->create("7", "m7", entry));
    QCoro::Task<SkillEntry> first = registry->patch("7", "m7", "shared", "alpha", "ALPHA");
    QCoro::Task<SkillEntry> second = registry->patch("7", "m7", "shared", "beta", "BETA");
    QCoro::Task<SkillEntry> third =
        registry->update("7", "m7", "shared", std::nullopt, QString("both"), std::nullopt);
    runTask(std::move(first));
    runTask(std::move(second));
    runTask(std::move(third));
    const std::optional<SkillEntry> read = runTask(registry->get("7", "shared"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->content, "ALPHA BETA");
    EXPECT_EQ(read->description, "both");
    EXPECT_EQ(QString::fromUtf8(testing_support::contentOf(skillFile("shared"))),
              read->toSkillMarkdown());
}

TEST_F(MurnSkillRegistryTest, APatchReplacesTheFirstExactPassageOnly) {
    SkillEntry entry = draft("twice");
    entry.content = "go go";
    runTask(registry->create("7", "m7", entry));
    EXPECT_EQ(runTask(registry->patch("7", "m7", "twice", "go", "run")).content, "run go");
    EXPECT_EQ(runTask(registry->patch("7", "m7", "twice", "", "> ")).content, "> run go");
    EXPECT_THROW(runTask(registry->patch("7", "m7", "Twice", "go", "x")), SkillRegistryError);
}

TEST_F(MurnSkillRegistryTest, NeverUpdatedSkillsAreListedLast) {
    runTask(registry->create("7", "m7", draft("old")));
    runTask(registry->create("7", "m7", draft("fresh")));
    runTask(registry->update("7", "m7", "fresh", QString("c"), std::nullopt, std::nullopt));
    QStringList names;
    for (const SkillEntry& s : runTask(registry->listAll("7"))) names.append(s.name);
    EXPECT_EQ(names, (QStringList{"fresh", "old"}));
}

TEST_F(MurnSkillRegistryTest, TheIndexBlockListsLiveSkillsOnOneLineEach) {
    EXPECT_EQ(runTask(registry->buildSkillIndexBlock("7")), "");
    SkillEntry piped = draft("a", "  first line\nsecond | part  ");
    piped.category = "c|d";
    runTask(registry->create("7", "m7", piped));
    EXPECT_EQ(runTask(registry->buildSkillIndexBlock("7")),
              "## 可用技能\n\n> 以下是你掌握的可复用技能，遇到匹配场景时优先使用。\n"
              "> 如需查看完整内容，使用 `skill_manage(action=read, name=<名称>)`。\n\n"
              "| 名称 | 分类 | 描述 |\n|------|------|------|\n"
              "| a | c\\|d | first line second \\| part |\n\n");
}

TEST_F(MurnSkillRegistryTest, ReadsThatFailAreEmpty) {
    runTask(registry->create("7", "m7", draft("gone")));
    db->execute("ALTER TABLE murn_skills RENAME TO murn_skills_moved");
    testing_support::LogCapture log;
    EXPECT_TRUE(runTask(registry->listAll("7")).isEmpty());
    EXPECT_FALSE(runTask(registry->get("7", "gone")));
    EXPECT_TRUE(runTask(repository->findInstalledMarketSkillIds("7")).isEmpty());
    EXPECT_EQ(runTask(registry->buildSkillIndexBlock("7")), "");
    EXPECT_TRUE(log.contains("findAll failed: 7"));
    EXPECT_TRUE(log.contains("findByName failed: 7/gone"));
}

}  // namespace
}  // namespace quintarel
