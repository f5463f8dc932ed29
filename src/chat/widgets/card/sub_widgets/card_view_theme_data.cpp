#include "chat/widgets/card/sub_widgets/card_view_theme_data.h"

namespace chat {

QString showTypeName(ShowType type) {
    return type == ShowType::doctor ? QStringLiteral("ShowType.doctor")
                                    : QStringLiteral("ShowType.patient");
}

CardViewThemeData CardViewThemeData::from(ShowType showType, int variant) {
    CardViewThemeData t;
    t.showType = showType;
    if (showType == ShowType::patient) {
        t.backgroundColor = QColor::fromRgba(0xFFF6F2E9);
        t.panelColor = QColor::fromRgba(0xFFFCFAF5);
        t.closeButtonFill = QColor(255, 255, 255, 200);
        t.closeButtonBorder = QColor::fromRgba(0xFFB9D8CF);
        t.closeIconColor = QColor::fromRgba(0xFF2D6F63);
        t.gradientTop = QColor::fromRgba(variant == 1 ? 0xFFDDF0EA : 0xFFD8EDE7);
        t.gradientBottom = QColor::fromRgba(variant == 1 ? 0xFFF3F5EA : 0xFFF1F4E8);
        t.panelTopPadding = 12;
    } else {
        t.backgroundColor = variant == 1 ? QColor(Qt::white) : QColor::fromRgba(0xFFC2BDAD);
        t.panelColor = t.backgroundColor;
        t.closeButtonFill = QColor::fromRgba(0xFFF5F5F5);
        t.closeButtonBorder = QColor::fromRgba(0xFFE0E0E0);
        t.closeIconColor = QColor::fromRgba(0xDD000000);
        t.gradientTop = QColor::fromRgba(0xFFE6EFEA);
        t.gradientBottom = QColor::fromRgba(0xFFF7F8F3);
    }
    return t;
}

}  // namespace chat
