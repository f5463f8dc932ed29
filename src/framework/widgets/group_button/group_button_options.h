#pragma once

#include <QColor>
#include <QList>
#include <QMargins>
#include <optional>

#include "framework/theme/text_style.h"
#include "framework/theme/ui_theme.h"

namespace framework {

enum class GroupingType { wrap, row, column };
enum class MainGroupAlignment { start, center, end };
enum class CrossGroupAlignment { start, center, end };
enum class GroupRunAlignment { start, center, end };

// The look and layout of a button group. An invalid colour means "not set".
struct GroupButtonOptions {
    GroupingType groupingType = GroupingType::wrap;
    double spacing = 10;
    double runSpacing = 0;
    TextStyle selectedTextStyle{};
    TextStyle unselectedTextStyle{};
    QColor selectedColor{};
    QColor selectedBackgroundColor{};
    QColor unselectedColor{};
    QColor selectedBorderColor{};
    QColor unselectedBorderColor{};
    std::optional<double> borderRadius{};
    QList<BoxShadow> selectedShadow{};
    QList<BoxShadow> unselectedShadow{};
    std::optional<double> buttonHeight{};
    std::optional<double> buttonWidth{};
    Qt::Alignment textAlign = Qt::AlignLeft;
    QMargins textPadding{};
    MainGroupAlignment mainGroupAlignment = MainGroupAlignment::center;
    CrossGroupAlignment crossGroupAlignment = CrossGroupAlignment::center;
    GroupRunAlignment groupRunAlignment = GroupRunAlignment::center;
};

}  // namespace framework
