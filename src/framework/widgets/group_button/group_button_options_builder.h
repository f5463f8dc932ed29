#pragma once

#include <optional>

#include "framework/widgets/group_button/group_button_options.h"

namespace framework {

// What a caller may change of the kit's look of a button group; unset values take the kit's.
struct GroupButtonOptionsParams {
    std::optional<double> borderRadius{};
    std::optional<double> buttonHeight{};
    std::optional<double> buttonWidth{};
    GroupingType groupingType = GroupingType::wrap;
    QColor selectedBackgroundColor{};
    QColor selectedBorderColor{};
    QColor selectedColor{};
    std::optional<TextStyle> selectedTextStyle{};
    QColor unselectedBorderColor{};
    QColor unselectedColor{};
    std::optional<TextStyle> unselectedTextStyle{};
};

// New options in the kit's look: pill buttons, blue when selected and white otherwise, centred
// with 12 between buttons and runs, no shadows.
GroupButtonOptions buildGroupButtonOptions(GroupButtonOptionsParams params = {});

// One shared instance with every default, built on first use.
const GroupButtonOptions& defaultGroupButtonOptions();

}  // namespace framework
