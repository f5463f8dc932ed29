#include "agent_benches/scholar/tools/scholar_value_counts.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <string>
#include <utility>

namespace agent_benches {
namespace {

QList<std::pair<QByteArray, qint64>> countsOf(ScholarValueCounts& counts) {
    QList<std::pair<QByteArray, qint64>> listed;
    for (const ScholarValueCounts::Entry& entry : counts.entries()) {
        listed.append({entry.value.toByteArray(), entry.count});
    }
    return listed;
}

TEST(ScholarValueCountsTest, CountsValuesByTheirBytesInTheOrderFirstSeen) {
    // Equal bytes at different places are one value; a prefix, a NUL and the empty text are not.
    const QByteArray text = QByteArray("b,a,ab,b,a\0,,a", 14);
    const QList<QByteArray> values = text.split(',');
    ScholarValueCounts counts;
    for (const QByteArray& value : values) counts.add(value);
    const QList<std::pair<QByteArray, qint64>> expected = {
        {"b", 2}, {"a", 2}, {"ab", 1}, {QByteArray("a\0", 2), 1}, {"", 1}};
    EXPECT_EQ(countsOf(counts), expected);
    EXPECT_EQ(counts.size(), 5);
    // Counting goes on after the counts were read.
    counts.add(values[2]);
    EXPECT_EQ(counts.entries()[2].count, 2);
}

// Past the small table the counts grow many times and hold values back while their lookups run:
// every value must still be counted once per add, in order, up to the last held one.
TEST(ScholarValueCountsTest, ManyValuesKeepTheirCountsAsTheTableGrows) {
    constexpr int kDistinct = 200'000;
    std::vector<std::string> values;
    values.reserve(kDistinct);
    for (int i = 0; i < kDistinct; ++i) values.push_back("key-" + std::to_string(i));
    ScholarValueCounts counts;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < kDistinct; i += round + 1) {
            counts.add(QByteArrayView(values[std::size_t(i)].data(),
                                      qsizetype(values[std::size_t(i)].size())));
        }
    }
    counts.add("key-7");
    ASSERT_EQ(counts.size(), kDistinct);
    const std::vector<ScholarValueCounts::Entry>& entries = counts.entries();
    for (int i = 0; i < kDistinct; ++i) {
        const qint64 expected = 1 + (i % 2 == 0) + (i % 3 == 0) + (i == 7);
        ASSERT_EQ(
            entries[std::size_t(i)].value,
            QByteArrayView(values[std::size_t(i)].data(), qsizetype(values[std::size_t(i)].size())))
            << i;
        ASSERT_EQ(entries[std::size_t(i)].count, expected) << i;
    }
}

}  // namespace
}  // namespace agent_benches
