#include "framework/platform/star_rating.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "support/print_to.h"

namespace {

TEST(StarRatingTest, ATapOnTheNthStarChoosesNAndOnlyTappableRatingsAnswer) {
    framework::StarRating rating(3, false);
    rating.resize(rating.sizeHint());
    EXPECT_EQ(rating.label(), "3.0/5.0");
    QSignalSpy chosen(&rating, &framework::StarRating::chosen);
    for (int n : {1, 3, 5}) {
        QTest::mouseClick(&rating, Qt::LeftButton, {}, rating.starRect(n).center());
        ASSERT_EQ(chosen.count(), 1) << n;
        EXPECT_EQ(chosen.takeFirst().first().toInt(), n)
            << "the caller decides what the same value means";
    }
    EXPECT_EQ(rating.value(), 3) << "a tap changes nothing itself";
    QTest::mouseClick(&rating, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(chosen.count(), 0) << "the label is no star";

    rating.setValue(9);
    EXPECT_EQ(rating.value(), 5);
    rating.setValue(-1);
    EXPECT_EQ(rating.label(), "0.0/5.0");

    framework::StarRating readOnly(2);
    readOnly.resize(readOnly.sizeHint());
    QSignalSpy none(&readOnly, &framework::StarRating::chosen);
    QTest::mouseClick(&readOnly, Qt::LeftButton, {}, readOnly.starRect(4).center());
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(readOnly.starRect(1).size(), QSize(25, 25));
}

TEST(StarRatingTest, WithoutItsLabelTheStarsStartAtTheLeftEdgeAndStillAnswer) {
    framework::StarRating rating(2, false);
    EXPECT_TRUE(rating.isLabelShown());
    const int labelled = rating.sizeHint().width();
    rating.setLabelShown(false);
    EXPECT_LT(rating.sizeHint().width(), labelled);
    EXPECT_EQ(rating.sizeHint(), QSize(5 * 25, 25));
    rating.resize(rating.sizeHint());
    EXPECT_EQ(rating.starRect(1).topLeft(), QPoint(0, 0));
    QSignalSpy chosen(&rating, &framework::StarRating::chosen);
    QTest::mouseClick(&rating, Qt::LeftButton, {}, QPoint(3, 12));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.takeFirst().first().toInt(), 1);
}

}  // namespace
