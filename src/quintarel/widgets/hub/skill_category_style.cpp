#include "quintarel/widgets/hub/skill_category_style.h"

#include "framework/constants/app_colors.h"

namespace quintarel {

SkillCategoryStyle skillCategoryStyle(const QString& category) {
    const QString key = category.toLower();
    if (key == QLatin1String("clinical") || key == QStringLiteral("临床"))
        return {QStringLiteral("hospital"), QColor::fromRgba(0xFF009688)};
    if (key == QLatin1String("research") || key == QStringLiteral("科研"))
        return {QStringLiteral("science"), QColor::fromRgba(0xFF2196F3)};
    if (key == QLatin1String("data") || key == QStringLiteral("数据"))
        return {QStringLiteral("bar_chart"), QColor::fromRgba(0xFF9C27B0)};
    if (key == QLatin1String("general") || key == QStringLiteral("通用"))
        return {QStringLiteral("grid_view"), framework::AppColors::mainColor()};
    return {QStringLiteral("extension"), QColor::fromRgba(0xFF9E9E9E)};
}

}  // namespace quintarel
