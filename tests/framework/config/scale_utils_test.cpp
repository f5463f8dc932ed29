#include "framework/config/scale_utils.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace {

TEST(SplitStringTest, CutsIntoPiecesOfNCharactersWithTheRestLast) {
    const QStringList pieces = framework::splitString(QString(70000, QLatin1Char('a')), 32768);
    ASSERT_EQ(pieces.size(), 3);
    EXPECT_EQ(pieces[0].size(), 32768);
    EXPECT_EQ(pieces[1].size(), 32768);
    EXPECT_EQ(pieces[2].size(), 4464);
    EXPECT_EQ(framework::splitString(QString(32768, QLatin1Char('b')), 32768).size(), 1);
    EXPECT_EQ(framework::splitString(QString(), 3), QStringList{QString()});
    EXPECT_EQ(framework::splitString("abcdefg", 3), (QStringList{"abc", "def", "g"}));
    EXPECT_THROW(framework::splitString("abc", 0), std::invalid_argument);
}

TEST(SplitListTest, CutsIntoTensWithTheRestLast) {
    QList<int> items(25);
    const auto pieces = framework::splitList(items);
    ASSERT_EQ(pieces.size(), 3);
    EXPECT_EQ(pieces[0].size(), 10);
    EXPECT_EQ(pieces[2].size(), 5);
    EXPECT_EQ(framework::splitList(QList<int>(10)).size(), 1);
    EXPECT_EQ(framework::splitList(QList<int>{}), QList<QList<int>>{QList<int>{}});
}

TEST(ScaleTest, LengthsScaleWithTheWindowAgainstTheDesignSize) {
    // No window exists in this test process: the configured 1280 × 800 window counts.
    EXPECT_DOUBLE_EQ(framework::getHorizontalSize(375), 1280);
    EXPECT_DOUBLE_EQ(framework::getVerticalSize(768), 800);
    const QMarginsF padding = framework::getPadding(768);
    EXPECT_DOUBLE_EQ(padding.left(), 0);
    EXPECT_DOUBLE_EQ(padding.top(), 10 * 800 / 768.0);
    EXPECT_DOUBLE_EQ(padding.bottom(), 800);
}

}  // namespace
