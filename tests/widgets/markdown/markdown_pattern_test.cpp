#include "widgets/markdown/markdown_pattern.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace {

using widgets::markdownPattern;
using widgets::markdownPatterns;
using widgets::PatternId;

// The translation rules applied to an ECMAScript original, written independently of the table.
QString translated(QString ecma, bool multiLine) {
    const QString list = QStringLiteral(
        "\\t\\n\\x0b\\f\\r \\x{a0}\\x{1680}\\x{2000}-\\x{200a}\\x{2028}\\x{2029}\\x{202f}"
        "\\x{205f}\\x{3000}\\x{feff}");
    ecma.replace(QRegularExpression(QStringLiteral("\\\\x(?![0-9a-fA-F]{2})")),
                 QStringLiteral("x"));
    ecma.replace(QStringLiteral("[^\\s]"), QStringLiteral("[^") + list + u']');
    ecma.replace(QStringLiteral("\\S"), QStringLiteral("[^") + list + u']');
    ecma.replace(QStringLiteral("\\s"), u'[' + list + u']');
    if (!multiLine)
        ecma.replace(QRegularExpression(QStringLiteral("(?<!\\\\)\\$")), QStringLiteral("\\z"));
    return ecma;
}

TEST(MarkdownPatternTest, EveryPatternIsItsOriginalTranslatedByTheRulesAndCompiles) {
    const auto& table = markdownPatterns();
    ASSERT_EQ(table.size(), int(PatternId::TableEmptyCell) + 1);
    for (qsizetype i = 0; i < table.size(); ++i) {
        const auto& p = table[i];
        EXPECT_EQ(int(p.id), i) << p.name.toStdString();
        EXPECT_EQ(p.text, translated(p.ecmaScript, p.multiLine)) << p.name.toStdString();
        EXPECT_TRUE(p.exp().isValid()) << p.name.toStdString();
        EXPECT_TRUE(p.whole().isValid()) << p.name.toStdString();
        EXPECT_FALSE(p.exp().patternOptions() & QRegularExpression::UseUnicodePropertiesOption)
            << p.name.toStdString();
    }
}

struct Probe {
    const char* what;
    PatternId id;
    const char16_t* subject;
    bool matches;  // what ECMAScript's original gives, unless `decided`
    int group;     // the group compared with `captured` when it matches
    const char16_t* captured;
    bool decided = false;  // where this implementation departs from ECMAScript by choice
};

const Probe probes[] = {
    {"\\x is the letter x", PatternId::RadioButtonMd, u"(x) yes", true, 1, u"x"},
    {"\\x in a checkbox", PatternId::CheckBoxMd, u"[x] done", true, 1, u"x"},
    {"\\S takes a CJK label", PatternId::CheckBoxMd, u"[ ] 完成", true, 2, u"完成"},
    {"\\S refuses an ideographic space", PatternId::RadioButtonMd, u"(x) \u3000a", false, 0, u""},
    {"$ is the very end", PatternId::TableEmptyCell, u"--\n", false, 0, u""},
    {"$ at the end", PatternId::TableEmptyCell, u":--:", true, 0, u":--:"},
    {"\\s is ECMAScript's: ideographic space", PatternId::BoldMd, u"**a\u3000**", false, 0, u""},
    {"\\s is ECMAScript's: no-break space", PatternId::BoldMd, u"**a\u00a0**", false, 0, u""},
    {"\\s is ECMAScript's: vertical tab", PatternId::BoldMd, u"**a\u000b**", false, 0, u""},
    {"\\s is ECMAScript's: byte order mark", PatternId::BoldMd, u"**a\ufeff**", false, 0, u""},
    {"next line is no white space", PatternId::BoldMd, u"**a\u0085**", true, 1, u"a\u0085"},
    {"[^\\s] stops at an em space", PatternId::ATagMd, u"[a](b\u2003c)", false, 0, u""},
    {"[^\\s] in an image address", PatternId::ImageMd, u"![a](u\u3000v)", false, 0, u""},
    {"a link address", PatternId::ATagMd, u"[a](http://x)", true, 0, u"[a](http://x)"},
    {"\\d is ASCII only", PatternId::SourceTag, u"[１]", false, 0, u""},
    {"a source number", PatternId::SourceTag, u"【来源[12]", true, 1, u"12"},
    {"callout after an ideographic space", PatternId::CalloutMarker, u">\u3000[!NOTE]\u3000t", true,
     2, u"t"},
    {"underline ends at the line end", PatternId::UnderLineMd, u"<u>a\nb", true, 1, u"a"},
    {"strike stays on its line", PatternId::StrikeMd, u"~~a\nb~~", false, 0, u""},
    {"bold crosses lines", PatternId::BoldMd, u"**a\nb**", true, 1, u"a\nb"},
    {"a surrogate pair is one character", PatternId::HighlightedText, u"`😀`", true, 1, u"😀"},
    {"line separator is an ordinary character", PatternId::StrikeMd, u"~~a\u2028b~~", true, 1,
     u"a\u2028b", true},
    {"carriage return is an ordinary character", PatternId::HTag, u"# a\rb", true, 2, u"a\rb",
     true},
};

TEST(MarkdownPatternTest, TranslationsMatchWhatTheOriginalsMatch) {
    for (const Probe& p : probes) {
        const auto m = markdownPattern(p.id).exp().match(QString::fromUtf16(p.subject));
        const char* note = p.decided ? " (where this implementation departs by choice)" : "";
        EXPECT_EQ(m.hasMatch(), p.matches) << p.what << note;
        if (m.hasMatch() && p.matches) {
            EXPECT_EQ(m.captured(p.group), QString::fromUtf16(p.captured)) << p.what << note;
        }
    }
}

// The closing scans stand in for the engine: from closingAfter into any match, the next closing
// mark lies inside that match, and where a scan finds none the pattern matches nowhere after.
TEST(MarkdownPatternTest, EveryMatchHoldsTheClosingMarkItsScanFinds) {
    const QStringList subjects{
        QStringLiteral("a ~~b~~ c ~~ d~~ ~~e ~~ ~~f~~* ~~g~~"),
        QStringLiteral("**a** b **c ** **d***e** **\u3000** *f* *g * h* `i` ``j`` `k``l`"),
        QStringLiteral("\\(x\\) \\( y \\[ z \\] [1] [a] [12]x [ 3] \u3010s[4] [5"),
        QStringLiteral("*a\u00a0* *b\nc* ~~d\ne~~ **😀** `😀`"),
        QStringLiteral("*** ** * ~~~ ~~ ` `` [] [x] \\) \\]"),
    };
    int checked = 0;
    for (const auto& p : markdownPatterns()) {
        if (!p.nextClosing) continue;
        for (const QString& subject : subjects) {
            for (qsizetype from = 0; from <= subject.size(); ++from) {
                const auto m = p.exp().match(subject, from);
                const qsizetype scanFrom = from + p.closingAfter;
                const qsizetype mark = p.nextClosing(subject, std::min(scanFrom, subject.size()));
                if (!m.hasMatch()) continue;
                ++checked;
                const qsizetype inside = p.nextClosing(subject, m.capturedStart() + p.closingAfter);
                EXPECT_GE(mark, 0) << p.name.toStdString() << " from " << from;
                EXPECT_GE(inside, m.capturedStart() + p.closingAfter) << p.name.toStdString();
                EXPECT_LT(inside, m.capturedEnd())
                    << p.name.toStdString() << " at " << m.capturedStart();
            }
        }
    }
    EXPECT_GT(checked, 100);
}

}  // namespace
