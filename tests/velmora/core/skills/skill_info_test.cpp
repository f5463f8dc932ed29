#include "velmora/core/skills/skill_info.h"

#include <gtest/gtest.h>

#include "framework/core/json/format_error.h"
#include "velmora/core/skills/skill_front_matter.h"
#include "velmora/core/skills/velmic_routine.h"

namespace {

using velmora::SkillFrontMatter;
using velmora::SkillInfo;

SkillInfo parse(const QString& text) {
    return SkillInfo::fromMarkdown(QStringLiteral("/skills/demo/SKILL.md"), text);
}

TEST(SkillInfoTest, AFiveLineFileGivesNameDescriptionAndBody) {
    const QString text = "---\nname: demo\ndescription: Does things\n---\nStep one.";
    ASSERT_TRUE(SkillInfo::isValidSkillFile(text));
    const SkillInfo skill = parse(text);
    EXPECT_EQ(skill.name, QStringLiteral("demo"));
    EXPECT_EQ(skill.description, QStringLiteral("Does things"));
    EXPECT_EQ(skill.content, QStringLiteral("Step one."));
    EXPECT_TRUE(skill.allowedTools.isEmpty() && skill.tags.isEmpty() &&
                skill.requirements.isEmpty() && skill.requiredTools.isEmpty());
    EXPECT_EQ(skill.toJson(), (framework::Json{{"name", "demo"},
                                               {"description", "Does things"},
                                               {"location", "/skills/demo/SKILL.md"},
                                               {"content", "Step one."}}));
    EXPECT_EQ(velmora::VelmicRoutine::fromSkill(skill).toString(),
              QStringLiteral("VelmicRoutine(id: demo, type: RoutineType.skill, name: demo)"));
}

TEST(SkillInfoTest, ValidityNeedsANameAndANonEmptyDescription) {
    struct Case {
        const char* text;
        bool valid;
    };
    for (const Case& c :
         {Case{"---\nskillName: s\ndescription: d\n---\n", true},
          Case{"---\nname: s\ndescription:\n---\n", false}, Case{"---\nname: s\n---\n", false},
          Case{"name: s\ndescription: d\n", false}, Case{"---\nname: s\ndescription: d\n", false},
          Case{"---\nname: s\ndescription: |\n---\n", false}}) {
        EXPECT_EQ(SkillInfo::isValidSkillFile(c.text), c.valid) << c.text;
    }
    EXPECT_EQ(parse("---\nskillName: s\ndescription: d\n---\n").name, QStringLiteral("s"));
    EXPECT_EQ(parse("no front matter").name, QStringLiteral("SKILL"));
    EXPECT_EQ(parse("---\nname: \"quoted\"\ndescription: d\n---\n").name,
              QStringLiteral("\"quoted\""));
}

TEST(SkillInfoTest, ListValuedKeys) {
    EXPECT_EQ(parse("---\ntools: [read, write]\n---\n").allowedTools,
              (QList<QString>{"read", "write"}));
    EXPECT_EQ(parse("---\ntools: read, write\n---\n").allowedTools,
              (QList<QString>{"read", "write"}));
    EXPECT_TRUE(parse("---\ntools: []\n---\n").allowedTools.isEmpty());
    EXPECT_EQ(parse("---\ntags:\nskillTags: a, b\n---\n").tags, (QList<QString>{"a", "b"}));
    EXPECT_EQ(parse("---\ntags: x\nskillTags: a, b\n---\n").tags, QList<QString>{"x"});
    EXPECT_TRUE(parse("---\ntags:\n  - a\n  - b\n---\n").tags.isEmpty());
    EXPECT_THROW(parse("---\nname: [a, b]\n---\n"), framework::FormatError);
    EXPECT_THROW(parse("---\ndescription: [a]\n---\n"), framework::FormatError);
}

TEST(SkillInfoTest, BlocksKeepIndentationAndEndOnlyBeforeAnUnindentedLine) {
    EXPECT_EQ(parse("---\nname: s\ndescription: >\n  one\n  two\n---\n").description,
              QStringLiteral("  one  two"));
    EXPECT_EQ(parse("---\nname: s\ndescription: |\n  one\n  two\n\nx: y\n---\n").description,
              QStringLiteral("  one\n  two"));
    const SkillInfo swallowed = parse("---\nname: s\ndescription: |\n  one\ntools: read\n---\n");
    EXPECT_EQ(swallowed.description, QStringLiteral("  one\ntools: read"));
    EXPECT_TRUE(swallowed.allowedTools.isEmpty());
    const auto nested = SkillFrontMatter::extract("---\nouter:\n  sub: x\n# note\n: bad\n---");
    EXPECT_EQ(std::get<QString>(nested.value(QStringLiteral("sub"))), QStringLiteral("x"));
    EXPECT_FALSE(nested.contains(QStringLiteral("outer")));
}

TEST(SkillInfoTest, TheClosingMarkerIsFoundAnywhereAndEqualityIsNameAndLocation) {
    const SkillInfo cut = parse("---\nname: a---b\ndescription: d\n---\nbody");
    EXPECT_EQ(cut.name, QStringLiteral("a"));
    SkillInfo other = parse("---\nname: a\n---\n");
    other.description = QStringLiteral("changed");
    EXPECT_EQ(cut, other);
    other.location = QStringLiteral("/elsewhere/SKILL.md");
    EXPECT_NE(cut, other);
}

}  // namespace
