// The list difference: applying its steps in their order turns the old list into the new one,
// with no more steps than the shortest script needs, for insertions, removals, replacements,
// duplicates and empty lists.
#include "framework/platform/list_diff.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace {

using framework::ListEdit;

// The length of the longest common subsequence, by dynamic programming.
int commonLength(const QStringList& a, const QStringList& b) {
    QList<QList<int>> t(a.size() + 1, QList<int>(b.size() + 1, 0));
    for (qsizetype i = 1; i <= a.size(); ++i) {
        for (qsizetype j = 1; j <= b.size(); ++j) {
            t[i][j] =
                a[i - 1] == b[j - 1] ? t[i - 1][j - 1] + 1 : std::max(t[i - 1][j], t[i][j - 1]);
        }
    }
    return t[a.size()][b.size()];
}

QStringList keys(const char* letters) {
    QStringList out;
    for (const char* c = letters; *c; ++c) out << QString(QLatin1Char(*c));
    return out;
}

TEST(ListDiffTest, StepsTurnTheOldListIntoTheNewOneByTheShortestScript) {
    const struct {
        const char* from;
        const char* to;
    } cases[] = {{"", ""},         {"", "abc"},          {"abc", ""},
                 {"abc", "abc"},   {"abcd", "abxcd"},    {"abcd", "acd"},
                 {"abc", "xyz"},   {"aabbcc", "abcabc"}, {"abcabba", "cbabac"},
                 {"xabc", "abcx"}, {"aaaa", "aa"},       {"ab", "ba"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        const QStringList from = keys(c.from);
        const QStringList to = keys(c.to);
        const QList<ListEdit> edits = framework::listDiff(from, to);
        EXPECT_EQ(framework::applyListEdits(from, edits, to), to);
        EXPECT_EQ(edits.size(), from.size() + to.size() - 2 * commonLength(from, to));
        // From the end towards the start.
        for (qsizetype i = 1; i < edits.size(); ++i) {
            EXPECT_LE(edits[i].position, edits[i - 1].position);
        }
    }
}

TEST(ListDiffTest, AStreamThatKeepsItsKeyIsNoEditAndAReplacedPlaceholderIsTwo) {
    const QStringList before{"spacer-0", "typing-103", "m1-100"};
    const QStringList after{"spacer-0", "m2-100", "m1-100"};
    const QList<ListEdit> edits = framework::listDiff(before, after);
    ASSERT_EQ(edits.size(), 2);
    EXPECT_EQ(framework::applyListEdits(before, edits, after), after);
    EXPECT_TRUE(framework::listDiff(after, after).isEmpty());
}

}  // namespace
