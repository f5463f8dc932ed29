#include "quintarel/widgets/hub/skill_category_style.h"

#include <gtest/gtest.h>

#include <QImage>

#include "framework/constants/app_colors.h"
#include "framework/platform/kit_icon.h"

namespace quintarel {
namespace {

struct CategoryCase {
    QString category;
    QString icon;
    QRgb color;  // 0: the app's main colour
};

class SkillCategoryStyleTest : public ::testing::TestWithParam<CategoryCase> {};

TEST_P(SkillCategoryStyleTest, CategoriesMapToTheirTileInEitherLanguageAndAnyCase) {
    const CategoryCase& c = GetParam();
    const SkillCategoryStyle style = skillCategoryStyle(c.category);
    EXPECT_EQ(style.icon, c.icon);
    EXPECT_EQ(style.color.rgba(),
              c.color == 0 ? framework::AppColors::mainColor().rgba() : c.color);

    // Every icon of the table draws something in the tile's colour.
    const QImage glyph = framework::kitIconPixmap(style.icon, style.color, 24).toImage();
    bool inked = false;
    for (int y = 0; y < glyph.height() && !inked; ++y)
        for (int x = 0; x < glyph.width() && !inked; ++x) inked = qAlpha(glyph.pixel(x, y)) > 0;
    EXPECT_TRUE(inked) << style.icon.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, SkillCategoryStyleTest,
                         ::testing::Values(CategoryCase{"clinical", "hospital", 0xFF009688},
                                           CategoryCase{"Clinical", "hospital", 0xFF009688},
                                           CategoryCase{"临床", "hospital", 0xFF009688},
                                           CategoryCase{"RESEARCH", "science", 0xFF2196F3},
                                           CategoryCase{"科研", "science", 0xFF2196F3},
                                           CategoryCase{"data", "bar_chart", 0xFF9C27B0},
                                           CategoryCase{"数据", "bar_chart", 0xFF9C27B0},
                                           CategoryCase{"General", "grid_view", 0},
                                           CategoryCase{"通用", "grid_view", 0},
                                           CategoryCase{"", "extension", 0xFF9E9E9E},
                                           CategoryCase{"clinical ", "extension", 0xFF9E9E9E},
                                           CategoryCase{"writing", "extension", 0xFF9E9E9E}));

}  // namespace
}  // namespace quintarel
