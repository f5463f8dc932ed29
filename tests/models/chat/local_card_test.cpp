#include "models/chat/local_card.h"

#include <gtest/gtest.h>

namespace {

TEST(LocalCardTest, NamesAndOptionsWithoutAnEmptyHalf) {
    EXPECT_EQ(models::toString(models::LocalCardKind::completed), "LocalCardKind.completed");
    EXPECT_EQ(models::toString(models::LocalCardKind::slider), "LocalCardKind.slider");
    const QList<models::LocalCardOption> kept = models::LocalCardMessage::withOptions(
        {{"是", "yes"}, {"", "no"}, {"也许", ""}, {"否", "no"}});
    EXPECT_EQ(kept, (QList<models::LocalCardOption>{{"是", "yes"}, {"否", "no"}}));
}

}  // namespace
