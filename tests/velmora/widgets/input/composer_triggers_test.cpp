#include "velmora/widgets/input/composer_triggers.h"

#include <gtest/gtest.h>

namespace {

using velmora::ComposerEdit;
using velmora::MentionKind;

struct TriggerCase {
    const char* text;
    int caret;
    std::optional<QString> skill;
    std::optional<QString> file;
};

TEST(ComposerTriggers, MentionsOpenOnlyAtTheEndOfTheTextBeforeTheCaret) {
    const std::optional<QString> none;
    const TriggerCase cases[] = {
        {"Hello @skill:da", 15, "da", none},
        {"@skill:", 7, "", none},
        {"@skill:Data_An-x", 16, "data_an-x", none},
        {"@skill", 6, none, "skill"},  // without the colon: a file query
        {"see @Rep", 8, none, "rep"},
        {"see @rep.MD", 11, none, "rep.md"},
        {"@", 1, none, ""},
        {"@文件", 3, none, none},   // ASCII word characters only
        {"@rep\n", 5, none, none},  // a final line break ends the mention
        {"@skill:ab\n", 10, none, none},
        {"a@rep b", 7, none, none},
        {"@rep then", 4, none, "rep"},       // the caret decides, not the end of the text
        {"start @skill:ab", 0, "ab", none},  // caret 0 counts as no caret: the whole text
    };
    for (const TriggerCase& c : cases) {
        const QString trigger = velmora::composerTriggerText(QString::fromUtf8(c.text), c.caret);
        EXPECT_EQ(velmora::skillMentionQuery(trigger), c.skill) << c.text;
        EXPECT_EQ(velmora::fileMentionQuery(trigger), c.file) << c.text;
    }
}

TEST(ComposerTriggers, ThePaletteFiltersTheWholeTextByNamePrefix) {
    const auto names = [](const char* text) -> std::optional<QStringList> {
        const auto matches =
            velmora::slashCommandMatches(QString::fromUtf8(text), velmora::builtinSlashCommands());
        if (!matches) return std::nullopt;
        QStringList out;
        for (const velmora::SlashCmd& c : *matches) out << c.name;
        return out;
    };
    EXPECT_EQ(names("/"), QStringList({"clear", "save", "fork", "compact", "plan"}));
    EXPECT_EQ(names("/c"), QStringList({"clear", "compact"}));
    EXPECT_EQ(names("/CO"), QStringList({"compact"}));
    EXPECT_EQ(names("/x"), QStringList());
    EXPECT_EQ(names("/clear "), QStringList());
    EXPECT_EQ(names("a /clear"), std::nullopt);
    EXPECT_EQ(names(""), std::nullopt);
}

TEST(ComposerTriggers, AChosenMentionLeavesTheTextAroundIt) {
    EXPECT_EQ(velmora::removeMention("Hello @skill:da", 15, MentionKind::skill),
              (ComposerEdit{"Hello ", 6}));
    EXPECT_EQ(velmora::removeMention("see @rep and more", 8, MentionKind::file),
              (ComposerEdit{"see  and more", 4}));
    // Without a caret the mention at the end of the text goes.
    EXPECT_EQ(velmora::removeMention("go @skill:ab", 0, MentionKind::skill),
              (ComposerEdit{"go ", 3}));
    EXPECT_EQ(velmora::removeMention("plain", 5, MentionKind::file), std::nullopt);
}

TEST(ComposerTriggers, NameMatchesKeepTheFirstEightInOrder) {
    QList<QString> names;
    for (int i = 0; i < 12; ++i) names << QStringLiteral("Report-%1.md").arg(i);
    names.insert(3, QStringLiteral("notes.txt"));
    const QList<int> hits = velmora::firstNameMatches(names, "rep");
    ASSERT_EQ(hits.size(), 8);
    EXPECT_EQ(hits.first(), 0);
    EXPECT_FALSE(hits.contains(3));
    EXPECT_EQ(hits.last(), 8);
    EXPECT_EQ(velmora::firstNameMatches(names, "").size(), 8);
    EXPECT_EQ(velmora::firstNameMatches(names, "zzz"), QList<int>());
}

}  // namespace
