#include "velmora/core/artifact/diff_calculator.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <vector>

#include "support/run_task.h"
#include "velmora/core/artifact/line_lcs.h"

namespace {

using velmora::DiffCalculator;
using velmora::FileDiff;

QString numbered(int count, const std::map<int, QString>& replaced = {},
                 const std::set<int>& deleted = {}) {
    QString text;
    for (int i = 1; i <= count; ++i) {
        if (deleted.count(i)) continue;
        auto it = replaced.find(i);
        text += (it != replaced.end() ? it->second : QStringLiteral("line %1").arg(i)) + u'\n';
    }
    return text;
}

// The table algorithm the diff replaced: quadratic, kept as the oracle for small inputs.
QStringList tableLcs(const QStringList& a, const QStringList& b) {
    if (a.isEmpty() || b.isEmpty()) return {};
    const qsizetype n = a.size(), m = b.size();
    std::vector<std::vector<int>> t(size_t(n + 1), std::vector<int>(size_t(m + 1), 0));
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            t[i][j] =
                a[i - 1] == b[j - 1] ? t[i - 1][j - 1] + 1 : std::max(t[i - 1][j], t[i][j - 1]);
        }
    }
    QStringList out;
    for (qsizetype i = n, j = m; i > 0 && j > 0;) {
        if (a[i - 1] == b[j - 1]) {
            out.prepend(a[i - 1]);
            --i, --j;
        } else if (t[i - 1][j] > t[i][j - 1]) {
            --i;
        } else {
            --j;
        }
    }
    return out;
}

bool isSubsequence(const QStringList& sub, const QStringList& of) {
    qsizetype k = 0;
    for (const QString& line : of) {
        if (k < sub.size() && sub[k] == line) ++k;
    }
    return k == sub.size();
}

TEST(DiffCalculatorTest, IdenticalTextsHaveNoHunks) {
    const FileDiff diff = DiffCalculator::calculateDiff("a\nb\n", "a\nb", "f.txt");
    EXPECT_TRUE(diff.hunks.isEmpty());
    EXPECT_EQ(diff.additions, 0);
    EXPECT_EQ(diff.deletions, 0);
    EXPECT_EQ(diff.diffContent, "");
}

TEST(DiffCalculatorTest, HunksFollowTheContextRules) {
    struct Case {
        const char* what;
        QString oldText;
        QString newText;
        QList<velmora::DiffHunk> hunks;
        qint64 additions;
        qint64 deletions;
    };
    const Case cases[] = {
        {"empty old text", "", "a\nb\nc\n", {{1, 0, 1, 3, "+a\n+b\n+c"}}, 3, 0},
        {"one replaced line", "a\nb\nc\n", "a\nB\nc\n", {{1, 3, 1, 3, " a\n-b\n+B\n c"}}, 1, 1},
        {"line 10 of 30 replaced",
         numbered(30),
         numbered(30, {{10, "ten"}}),
         {{7, 6, 7, 6, " line 7\n line 8\n line 9\n-line 10\n+ten\n line 11\n line 12"}},
         1,
         1},
        {"lines 10 and 13 of 30 replaced",
         numbered(30),
         numbered(30, {{10, "ten"}, {13, "thirteen"}}),
         {{7, 7, 7, 7,
           " line 7\n line 8\n line 9\n-line 10\n+ten\n line 11\n line 12\n-line 13\n"
           "+thirteen"}},
         1 + 1,
         2},
        {"line 10 of 30 deleted",
         numbered(30),
         numbered(30, {}, {10}),
         {{7, 7, 7, 6, " line 7\n line 8\n line 9\n-line 10\n line 11\n line 12\n line 13"}},
         0,
         1},
        {"lines that look like diff headers",
         "--x\nkeep\n",
         "++y\nkeep\n",
         {{1, 2, 1, 2, "---x\n+++y\n keep"}},
         1,
         1},
    };
    for (const Case& c : cases) {
        const FileDiff diff = DiffCalculator::calculateDiff(c.newText, c.oldText, "p");
        EXPECT_EQ(diff.hunks, c.hunks) << c.what;
        EXPECT_EQ(diff.additions, c.additions) << c.what;
        EXPECT_EQ(diff.deletions, c.deletions) << c.what;
    }
}

TEST(DiffCalculatorTest, UnifiedDiffNamesThePathAndTheRanges) {
    const FileDiff diff = DiffCalculator::calculateDiff("a\nB\nc\n", "a\nb\nc\n", "/abs/f.txt");
    EXPECT_EQ(diff.diffContent,
              "--- a//abs/f.txt\n+++ b//abs/f.txt\n@@ -1,3 +1,3 @@\n a\n-b\n+B\n c\n");
    EXPECT_EQ(DiffCalculator::calculateDiff("x\n", "", "f").diffContent,
              "--- a/f\n+++ b/f\n@@ -1,0 +1 @@\n+x\n");
    EXPECT_EQ(diff.toString(), "FileDiff(path: /abs/f.txt, +1/-1)");
    EXPECT_EQ(diff.toJson()["hunks"][0]["oldLines"], 3);
    EXPECT_EQ(DiffCalculator::_splitLines("a\r\nb"), QStringList({"a\r", "b"}));
}

TEST(DiffCalculatorTest, AgreesWithTheTableAlgorithmOnRandomInputs) {
    QRandomGenerator random(20260317);
    for (int round = 0; round < 400; ++round) {
        const auto randomLines = [&] {
            QStringList lines;
            const int count = int(random.bounded(0, 25));
            const int alphabet = int(random.bounded(2, 8));
            for (int i = 0; i < count; ++i)
                lines << QString(QChar(u'a' + random.bounded(alphabet)));
            return lines;
        };
        const QStringList a = randomLines();
        const QStringList b = randomLines();
        const QStringList fast = velmora::longestCommonLines(a, b).value();
        const QStringList oracle = tableLcs(a, b);
        ASSERT_EQ(fast.size(), oracle.size())
            << a.join("").toStdString() << " / " << b.join("").toStdString();
        EXPECT_TRUE(isSubsequence(fast, a) && isSubsequence(fast, b));
        const QString oldText = a.join('\n');
        const QString newText = b.join('\n');
        const FileDiff diff = DiffCalculator::calculateDiff(newText, oldText, "f");
        if (fast == oracle) {
            const auto lines = DiffCalculator::_diffLines(a, b, oracle);
            EXPECT_EQ(diff.hunks, DiffCalculator::_generateHunks(lines));
        }
        EXPECT_EQ(diff.deletions, a.size() - oracle.size());
        EXPECT_EQ(diff.additions, b.size() - oracle.size());
    }
}

// `count` lines "<word> <i>", between a first and a last line every version shares.
QString wordLines(const QString& word, int count) {
    QString text = QStringLiteral("head\n");
    for (int i = 0; i < count; ++i) text += word + u' ' + QString::number(i) + u'\n';
    return text + QStringLiteral("tail\n");
}

// Before: a 40,000-line rewrite took the search minutes; past its step limit it is now counted.
TEST(DiffCalculatorTest, ADiffPastTheCapsIsCountedByLinesAndSaysSo) {
    struct Case {
        const char* what;
        QString oldText;
        QString newText;
        bool lineCountsOnly;
        qint64 additions;
        qint64 deletions;
    };
    const QString longLine(DiffCalculator::kMaxDiffCharacters / 2, u'x');
    const Case cases[] = {
        {"a 40,000-line rewrite", wordLines("line", 40000), wordLines("row", 40000), true, 40000,
         40000},
        {"a 40,000-line rewrite that also grows", wordLines("line", 40000), wordLines("row", 40100),
         true, 40100, 40000},
        {"1,000 lines rewritten: within the step limit", wordLines("line", 1000),
         wordLines("row", 1000), false, 1000, 1000},
        {"texts past the size cap", QStringLiteral("a\n") + longLine + QStringLiteral("\nz\n"),
         QStringLiteral("a\n") + longLine + QStringLiteral("y\nz\n"), true, 1, 1},
    };
    for (const Case& c : cases) {
        const FileDiff diff = DiffCalculator::calculateDiff(c.newText, c.oldText, "f.txt");
        EXPECT_EQ(diff.lineCountsOnly, c.lineCountsOnly) << c.what;
        EXPECT_EQ(diff.additions, c.additions) << c.what;
        EXPECT_EQ(diff.deletions, c.deletions) << c.what;
        EXPECT_EQ(diff.hunks.isEmpty(), c.lineCountsOnly) << c.what;
        EXPECT_EQ(diff.toJson()["lineCountsOnly"], c.lineCountsOnly) << c.what;
        EXPECT_EQ(diff.changesText().contains(QStringLiteral("counted by lines")), c.lineCountsOnly)
            << c.what;
    }
}

// The calling thread is not the one that computes: the task is still waiting when the call
// returns, and the result arrives through the caller's event loop.
TEST(DiffCalculatorTest, TheWorkerDiffLeavesTheCallingThreadFree) {
    QCoro::Task<FileDiff> diffing = DiffCalculator::calculateDiffOnWorker(
        wordLines("row", 40000), wordLines("line", 40000), QStringLiteral("f.txt"));
    EXPECT_FALSE(diffing.isReady());
    const FileDiff diff = testing_support::runTask(std::move(diffing));
    EXPECT_TRUE(diff.lineCountsOnly);
    EXPECT_EQ(diff.additions, 40000);
}

}  // namespace
