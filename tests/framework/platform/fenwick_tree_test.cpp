#include "framework/platform/fenwick_tree.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace {

// Against a plain list under random sets, inserts and removals: prefix sums and the row found
// at every offset, zero-height rows included.
TEST(FenwickTreeTest, MatchesPlainSumsUnderRandomEdits) {
    QRandomGenerator random(7);
    QList<int> plain;
    framework::FenwickTree tree;
    for (int step = 0; step < 400; ++step) {
        const int op = random.bounded(3);
        if (op == 0 || plain.isEmpty()) {
            const int at = random.bounded(plain.size() + 1);
            const QList<int> values{random.bounded(5) == 0 ? 0 : random.bounded(1, 50),
                                    random.bounded(1, 50)};
            for (int k = 0; k < values.size(); ++k) plain.insert(at + k, values[k]);
            tree.insert(at, values);
        } else if (op == 1) {
            const int at = random.bounded(plain.size());
            const int v = random.bounded(60);
            plain[at] = v;
            tree.set(at, v);
        } else {
            const int at = random.bounded(plain.size());
            const int count = qMin<int>(random.bounded(1, 3), plain.size() - at);
            plain.remove(at, count);
            tree.remove(at, count);
        }
        ASSERT_EQ(tree.size(), plain.size());
        qint64 sum = 0;
        for (int i = 0; i < plain.size(); ++i) {
            ASSERT_EQ(tree.prefix(i), sum);
            sum += plain[i];
        }
        ASSERT_EQ(tree.total(), sum);
        for (qint64 offset = 0; offset < sum; offset += 7) {
            const int row = tree.indexAt(offset);
            ASSERT_LE(tree.prefix(row), offset);
            ASSERT_GT(tree.prefix(row) + plain[row], offset) << "row " << row;
        }
    }
}

TEST(FenwickTreeTest, OffsetsOutsideTheListClampToItsEnds) {
    framework::FenwickTree empty;
    EXPECT_EQ(empty.indexAt(0), -1);
    const framework::FenwickTree tree(QList<int>{10, 20, 30});
    EXPECT_EQ(tree.indexAt(-5), 0);
    EXPECT_EQ(tree.indexAt(60), 2);
    EXPECT_EQ(tree.indexAt(1000), 2);
    EXPECT_EQ(tree.indexAt(10), 1);
}

}  // namespace
