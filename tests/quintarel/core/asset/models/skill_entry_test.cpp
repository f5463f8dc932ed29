#include "quintarel/core/asset/models/skill_entry.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quintarel
