#include "quintarel/core/asset/models/skill_entry.h"

#include <gtest/gtest.h>

#include "framework/data/sqlite/sqlite_row.h"
#include "velmora/core/utils/yaml_to_json.h"

namespace quintarel {
namespace {

TEST(SkillEntryTest, NamesAreLowerCaseLettersDigitsAndInnerHyphens) {
    struct Case {
        QString name;
        bool valid;
    };
    const QList<Case> cases = {
        {"a", true},
        {"7", true},
        {"a-1", true},
        {"his-batch-import", true},
        {QString(64, 'a'), true},
        {QString(65, 'a'), false},
        {"", false},
        {"His", false},
        {"-ab", false},
        {"ab-", false},
        {"a_b", false},
        {"a b", false},
        {"技能", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SkillEntry::isValidName(c.name), c.valid) << c.name.toStdString();
}

TEST(SkillEntryTest, TheMarkdownHasFrontMatterThenTheBody) {
    SkillEntry entry;
    entry.name = "his-import";
    entry.description = "导入 HIS 数据";
    entry.category = "data";
    entry.tags = {"his", "import"};
    entry.createdBy = "agent";
    entry.createdAt = QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7, 8));
    entry.content = "# Steps\n1. go";
    EXPECT_EQ(entry.toSkillMarkdown(),
              "---\nname: his-import\ndescription: 导入 HIS 数据\ncategory: data\ntags:\n"
              "  - his\n  - import\ncreated_by: agent\ncreated_at: 2025-03-04T05:06:07.008\n"
              "---\n\n# Steps\n1. go");
    entry.tags.clear();
    entry.marketSkillId = "mk-9";
    EXPECT_TRUE(entry.toSkillMarkdown().contains("tags:\n  []\ncreated_by: agent"));
    EXPECT_TRUE(entry.toSkillMarkdown().contains("\nmarket_skill_id: mk-9\n---\n\n"));
}

TEST(SkillEntryTest, ValuesThatWouldChangeTheFrontMatterAreQuoted) {
    struct Case {
        QString description;
        QString written;
    };
    const QList<Case> cases = {
        {"line\ncategory: evil", "\"line\\ncategory: evil\""},
        {"a: b", "\"a: b\""},
        {"text #comment", "\"text #comment\""},
        {"- item", "\"- item\""},
        {"[list]", "\"[list]\""},
        {"\"quoted\" \\ back", "\"\\\"quoted\\\" \\\\ back\""},
        {"plain: text", "\"plain: text\""},
        {"a:b#tag", "a:b#tag"},
        {"tab\there\r", "\"tab\\there\\r\""},
    };
    for (const Case& c : cases) {
        SkillEntry entry;
        entry.name = "n";
        entry.description = c.description;
        const QString markdown = entry.toSkillMarkdown();
        EXPECT_TRUE(markdown.contains("\ndescription: " + c.written + "\ncategory: general\n"))
            << markdown.toStdString();
        const qsizetype end = markdown.indexOf("\n---\n\n");
        const framework::Json front = velmora::yamlToJson(markdown.mid(4, end - 4));
        QStringList keys;
        for (const auto& item : front.items()) keys.append(QString::fromStdString(item.key()));
        EXPECT_EQ(keys, (QStringList{"name", "description", "category", "tags", "created_by",
                                     "created_at"}));
        EXPECT_EQ(front["description"], framework::Json(c.description)) << markdown.toStdString();
    }
}

TEST(SkillEntryTest, AnEmptyDescriptionIsWrittenAsTheName) {
    SkillEntry entry;
    entry.name = "bare";
    EXPECT_TRUE(entry.toSkillMarkdown().contains("\ndescription: bare\ncategory: general\n"));
    EXPECT_EQ(entry.description, "");
}

TEST(SkillEntryTest, ColumnsReadBackWithTheirDefaults) {
    const QVariantMap minimal = {{"id", "u1"}, {"murn_id", "7"}, {"name", "n"}};
    const SkillEntry read = SkillEntry::fromMap(minimal);
    EXPECT_EQ(read.description, "");
    EXPECT_EQ(read.category, "general");
    EXPECT_EQ(read.createdBy, "agent");
    EXPECT_EQ(read.useCount, 0);
    EXPECT_EQ(read.createdAt.toMSecsSinceEpoch(), 0);
    EXPECT_FALSE(read.updatedAt.isValid());
    EXPECT_FALSE(read.lastUsedAt.isValid());
    EXPECT_EQ(read.marketSkillId, std::nullopt);
    EXPECT_EQ(read.marketVersion, std::nullopt);
    EXPECT_EQ(read.marketSource, "local");

    struct Case {
        QVariant tags;
        QList<QString> read;
    };
    const QList<Case> cases = {
        {QVariant(), {}},
        {QString(""), {}},
        {QString("not json"), {}},
        {QString("{\"a\":1}"), {}},
        {QString("[\"x\",3,2.5]"), {"x", "3", "2.5"}},
    };
    for (const Case& c : cases) {
        QVariantMap map = minimal;
        map["tags"] = c.tags;
        EXPECT_EQ(SkillEntry::fromMap(map).tags, c.read) << c.tags.toString().toStdString();
    }
}

TEST(SkillEntryTest, ColumnsOfAnotherKindFailTheConversion) {
    const QVariantMap minimal = {{"id", "u1"}, {"murn_id", "7"}, {"name", "n"}};
    const QList<std::pair<QString, QVariant>> cases = {
        {"id", qint64(1)},           {"murn_id", QVariant()},
        {"name", qint64(3)},         {"created_at", QString("x")},
        {"use_count", QString("2")}, {"updated_at", QString("t")},
        {"last_used_at", 1.5},
    };
    for (const auto& [column, value] : cases) {
        QVariantMap map = minimal;
        map[column] = value;
        EXPECT_THROW(SkillEntry::fromMap(map), framework::RowTypeError) << column.toStdString();
    }
}

TEST(SkillEntryTest, TheMapRoundTripsEveryField) {
    SkillEntry entry;
    entry.id = "u1";
    entry.murnId = "7";
    entry.name = "n";
    entry.description = "d";
    entry.category = "data";
    entry.content = "body";
    entry.tags = {"a", "b"};
    entry.createdBy = "market";
    entry.useCount = 4;
    entry.createdAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123);
    entry.lastUsedAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'456);
    entry.marketSkillId = "mk";
    entry.marketSource = "installed_from_market";
    entry.displayName = "市场专长";
    const QVariantMap map = entry.toMap();
    EXPECT_EQ(map.size(), 16);
    EXPECT_EQ(map["display_name"], QVariant(QString("市场专长")));
    EXPECT_EQ(map["tags"], QVariant(QString("[\"a\",\"b\"]")));
    EXPECT_EQ(map["created_at"], QVariant(qint64(1'700'000'000'123)));
    EXPECT_TRUE(map["updated_at"].isNull());
    EXPECT_TRUE(map["market_version"].isNull());
    EXPECT_EQ(SkillEntry::fromMap(map), entry);

    const SkillEntry copy =
        entry.copyWith("new", std::nullopt, std::optional<QString>(), QList<QString>{});
    EXPECT_EQ(copy.content, "new");
    EXPECT_EQ(copy.description, "d");
    EXPECT_EQ(copy.marketSkillId, std::nullopt);
    EXPECT_TRUE(copy.tags.isEmpty());
    EXPECT_EQ(copy.updatedAt, entry.updatedAt);
}

TEST(SkillEntryTest, TheSourceComesFromTheMarketIdThenTheCreator) {
    struct Case {
        std::optional<QString> marketSkillId;
        QString createdBy;
        QString text;
    };
    const QList<Case> cases = {
        {"m1", "user", "SkillSource.market"},
        {std::nullopt, "user", "SkillSource.user"},
        {std::nullopt, "background_reviewer", "SkillSource.autoLearned"},
        {std::nullopt, "agent", "SkillSource.agent"},
        {std::nullopt, "market", "SkillSource.unknown"},
        {std::nullopt, "", "SkillSource.unknown"},
    };
    for (const Case& c : cases) {
        SkillEntry entry;
        entry.marketSkillId = c.marketSkillId;
        entry.createdBy = c.createdBy;
        EXPECT_EQ(skillSourceText(skillSourceOf(entry)), c.text) << c.createdBy.toStdString();
    }
}

}  // namespace
}  // namespace quintarel
