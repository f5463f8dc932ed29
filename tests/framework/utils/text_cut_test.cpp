#include "framework/utils/text_cut.h"

#include <gtest/gtest.h>

namespace {

using framework::cutLength;
using framework::cutText;
using framework::utf8CutLength;

TEST(TextCutTest, NeverSplitsASurrogatePair) {
    const QString face = QString::fromUtf8("😀");  // two code units
    const QString line = QString(1999, u'a') + face + QStringLiteral("tail");
    EXPECT_EQ(cutLength(line, 2000), 1999) << "the 2,000th unit starts the pair: cut before it";
    EXPECT_EQ(cutLength(line, 2001), 2001) << "the whole pair fits";
    EXPECT_EQ(cutText(line, 2000), QString(1999, u'a'));

    const struct {
        QString text;
        qsizetype limit;
        qsizetype kept;
    } cases[] = {{QStringLiteral("abc"), 5, 3},
                 {QStringLiteral("abc"), 3, 3},
                 {QStringLiteral("abc"), 0, 0},
                 {QStringLiteral("abc"), -2, 0},
                 {face + face, 3, 2},
                 {face, 1, 0},
                 {QStringLiteral("a") + face, 2, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(cutLength(c.text, c.limit), c.kept) << c.text.toStdString();
}

TEST(TextCutTest, CutsBytesAfterAWholeUtf8Sequence) {
    const QByteArray text = QByteArray("ab") + QString::fromUtf8("中😀").toUtf8();  // 2 + 3 + 4
    const std::pair<qsizetype, qsizetype> cases[] = {{1, 1}, {2, 2}, {3, 2}, {4, 2},  {5, 5},
                                                     {6, 5}, {8, 5}, {9, 9}, {20, 9}, {0, 0}};
    for (const auto& [limit, kept] : cases) EXPECT_EQ(utf8CutLength(text, limit), kept) << limit;
}

}  // namespace
