#include "widgets/markdown/markdown_link_match.h"

#include <gtest/gtest.h>

#include <random>

#include "support/print_to.h"
#include "widgets/markdown/markdown_pattern.h"

namespace {

using widgets::findLinkMatch;
using widgets::MatchRange;

std::optional<MatchRange> patternMatch(const QString& text, qsizetype from) {
    const auto m = widgets::markdownPattern(widgets::PatternId::ATagMd).exp().match(text, from);
    if (!m.hasMatch()) return std::nullopt;
    return MatchRange{m.capturedStart(), m.capturedEnd()};
}

// Every short text over the characters that matter, from every start: the same match as the
// link pattern itself.
TEST(MarkdownLinkMatchTest, FindsWhatTheLinkPatternFinds) {
    const QString alphabet = QStringLiteral("[]()! \na\u3000");
    std::mt19937 random(12);
    std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1);
    std::uniform_int_distribution<int> length(0, 14);
    for (int round = 0; round < 20000; ++round) {
        QString text;
        for (int i = length(random); i > 0; --i) text += alphabet[pick(random)];
        for (qsizetype from = 0; from <= text.size(); ++from) {
            ASSERT_EQ(findLinkMatch(text, from), patternMatch(text, from))
                << text.toStdString() << " from " << from;
        }
    }
}

TEST(MarkdownLinkMatchTest, TakesTheGreedyMatchOfALine) {
    const struct {
        const char* text;
        qsizetype start, end;
    } cases[] = {
        {"x [a](u) and [b](v) y", 2, 19},
        {"![i](u) [a](v)", 8, 14},
        {"[a](u v)", -1, -1},
        {"[a\n](u)", 3, -1},
    };
    for (const auto& c : cases) {
        const auto m = findLinkMatch(QString::fromUtf8(c.text), 0);
        if (c.start < 0 || c.end < 0) {
            EXPECT_FALSE(m) << c.text;
        } else {
            ASSERT_TRUE(m) << c.text;
            EXPECT_EQ(m->start, c.start) << c.text;
            EXPECT_EQ(m->end, c.end) << c.text;
        }
    }
}

}  // namespace
