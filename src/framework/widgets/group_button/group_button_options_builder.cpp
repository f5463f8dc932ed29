#include "framework/widgets/group_button/group_button_options_builder.h"

#include "framework/theme/app_theme.h"
#include "framework/widgets/decorated_box.h"

namespace framework {

namespace {

QColor orDefault(const QColor& given, const QColor& fallback) {
    return given.isValid() ? given : fallback;
}

}  // namespace

GroupButtonOptions buildGroupButtonOptions(GroupButtonOptionsParams p) {
    const KitColors& k = AppTheme::tokens().kit;
    return {.groupingType = p.groupingType,
            .spacing = 12,
            .runSpacing = 12,
            .selectedTextStyle = p.selectedTextStyle.value_or(
                TextStyle{.color = k.white, .size = 16, .weight = 600}),
            .unselectedTextStyle = p.unselectedTextStyle.value_or(
                TextStyle{.color = colorWithOpacity(k.black, 0.87), .size = 16, .weight = 500}),
            .selectedColor = orDefault(p.selectedColor, k.blue),
            .selectedBackgroundColor = orDefault(p.selectedBackgroundColor, k.blue),
            .unselectedColor = orDefault(p.unselectedColor, k.white),
            .selectedBorderColor = orDefault(p.selectedBorderColor, k.blue),
            .unselectedBorderColor = orDefault(p.unselectedBorderColor, k.white),
            .borderRadius = p.borderRadius.value_or(28),
            .selectedShadow = {},
            .unselectedShadow = {},
            .buttonHeight = p.buttonHeight,
            .buttonWidth = p.buttonWidth,
            .textAlign = Qt::AlignCenter,
            .textPadding = QMargins(18, 14, 18, 14),
            .mainGroupAlignment = MainGroupAlignment::center,
            .crossGroupAlignment = CrossGroupAlignment::center,
            .groupRunAlignment = GroupRunAlignment::center};
}

const GroupButtonOptions& defaultGroupButtonOptions() {
    static const GroupButtonOptions options = buildGroupButtonOptions();
    return options;
}

}  // namespace framework
