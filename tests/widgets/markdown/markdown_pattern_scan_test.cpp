#include "widgets/markdown/markdown_pattern_scan.h"

#include <gtest/gtest.h>

#include <QRegularExpressionMatch>
#include <string>

namespace {

using widgets::MarkdownPattern;
using widgets::PatternId;
using widgets::PatternScan;

// Texts at the edges of the patterns the grammar reads by hand: each reading must give the
// engine's first match, groups and whole-match answer for every one of them.
const char16_t* const scanCases[] = {
    u"",
    u"plain words",
    u"```py\nprint(1)\n```",
    u"```\ncode\n:\n```\nafter",
    u"```js\na\n  \n\t```\nmore",
    u"```\nnever closed\n````",
    u"```no line break",
    u"text\n  ```sh\nls\n```",
    u"- a\n* b\n-c\n- ",
    u"  1. one\n10.ten\n2. ",
    u"####### seven\n###### six\n#no\n# ",
    u"   \n    x\n  ",
    u"  ",
    u"> a\n  > b\n>\n> c",
    u"| a | b |\n|:-|-:|\n| 1 | 2 |   \n|x|y",
    u"|a||b|\n|c|d|",
    u"| a |\n|b| c",
    u"(x) yes\n( ) no\n(x)  spaced\n[x] done\n[ ]\tx\n[X] no",
    u"a b  \\[x\\] c\n\\[y\n\\]",
    u"  \\[open",
    u"word ---\n\u2E3B\n--",
    u"\n\n\n",
    u"**a** b**\n***c***\n**d **e**",
    u"*a* **b** *c *d*",
    u"~~a\nb~~ ~~c~~ ~~ d~~",
    u"`a` ``b`` `c\nd` `e``f`",
    u"\\(x\\) \\(y",
    u"\u3010a [1] \u3010b\n[22] [x]",
    u"\u3010[3]",
    u"[a](u) [b](c d)",
    u"[t](u v)x)",
    u"> [!NOTE]  Title",
    u"> [!TIP]\nnext",
    u"  > x",
    u"a\u3000**b\u3000**",
    u"\U0001F600`\U0001F600`",
    u"![a](u) ![b\nc](d)x) ![e](f g) ![[h](i) ![j]k](l)",
    u"![a](b ![c](d)e)",
    u"<u>a</u> <u>b\nc <u></u",
    u"a ----\n  \u2E3B x\n--\n---",
};

TEST(MarkdownPatternScanTest, HandReadingsGiveTheEnginesMatches) {
    for (const char16_t* c : scanCases) {
        const QString text = QString::fromUtf16(c);
        for (const MarkdownPattern& pattern : widgets::markdownPatterns()) {
            if (const std::optional<PatternScan> scan = widgets::scanPattern(pattern.id, text)) {
                const QRegularExpressionMatch m = pattern.exp().match(text);
                ASSERT_EQ(scan->matched, m.hasMatch())
                    << pattern.name.toStdString() << " in " << text.toStdString();
                const int groups = pattern.id == PatternId::TableMd ? 1 : PatternScan::groups;
                for (int g = 0; m.hasMatch() && g < groups; ++g) {
                    const bool captured = g <= m.lastCapturedIndex() && m.hasCaptured(g);
                    EXPECT_EQ(scan->start[g], captured ? m.capturedStart(g) : -1)
                        << pattern.name.toStdString() << " group " << g << " in "
                        << text.toStdString();
                    EXPECT_EQ(scan->end[g], captured ? m.capturedEnd(g) : -1)
                        << pattern.name.toStdString() << " group " << g << " in "
                        << text.toStdString();
                }
            }
            if (const std::optional<bool> whole = widgets::scanWhole(pattern.id, text)) {
                EXPECT_EQ(*whole, pattern.whole().match(text).hasMatch())
                    << pattern.name.toStdString() << " whole in " << text.toStdString();
            }
        }
    }
}

// A search from any offset, whose look-behinds and line starts see the text before it; the
// same with the text's lines found beforehand.
TEST(MarkdownPatternScanTest, HandReadingsFromAnOffsetGiveTheEnginesSearchFromThere) {
    for (const char16_t* c : scanCases) {
        const QString text = QString::fromUtf16(c);
        const widgets::MarkdownLines lines(text);
        for (qsizetype from = 0; from <= text.size(); ++from) {
            if (from < text.size() && text[from].isLowSurrogate()) continue;
            for (const MarkdownPattern& pattern : widgets::markdownPatterns()) {
                for (const widgets::MarkdownLines* known :
                     {static_cast<const widgets::MarkdownLines*>(nullptr), &lines}) {
                    const std::optional<PatternScan> scan =
                        widgets::scanPatternFrom(pattern.id, text, from, known);
                    if (!scan) continue;
                    const QRegularExpressionMatch m = pattern.exp().match(text, from);
                    const std::string where = pattern.name.toStdString() + " from " +
                                              std::to_string(from) + " in " + text.toStdString() +
                                              (known ? " with its lines" : "");
                    ASSERT_EQ(scan->matched, m.hasMatch()) << where;
                    const int groups = pattern.id == PatternId::TableMd ? 1 : PatternScan::groups;
                    for (int g = 0; m.hasMatch() && g < groups; ++g) {
                        const bool captured = g <= m.lastCapturedIndex() && m.hasCaptured(g);
                        EXPECT_EQ(scan->start[g], captured ? m.capturedStart(g) : -1)
                            << where << " group " << g;
                        EXPECT_EQ(scan->end[g], captured ? m.capturedEnd(g) : -1)
                            << where << " group " << g;
                    }
                }
            }
        }
    }
}

// A lone surrogate makes the engine refuse the text: so do the readings.
TEST(MarkdownPatternScanTest, IllFormedTextMatchesNothing) {
    const QString text = QStringLiteral("**a") + QChar(0xD800) + QStringLiteral("**");
    EXPECT_FALSE(widgets::scanPattern(PatternId::BoldMd, text)->matched);
    EXPECT_FALSE(*widgets::scanWhole(PatternId::BoldMd, text));
    EXPECT_FALSE(widgets::patternTakesWhole(PatternId::BoldMd, text));
}

}  // namespace
