#include "framework/theme/ui_theme.h"

#include "framework/theme/app_theme.h"

namespace framework {

const QList<BoxShadow>& UITheme::mainShadow() {
    static const QList<BoxShadow> shadows = [] {
        QColor strong = AppTheme::tokens().kit.glassShadow;
        QColor weak = strong;
        strong.setAlphaF(0.08);
        weak.setAlphaF(0.04);
        return QList<BoxShadow>{{strong, {0, 12}, 32, -8}, {weak, {0, 4}, 8, -2}};
    }();
    return shadows;
}

const QColor& UITheme::cardBg() {
    static const QColor color = [] {
        QColor c = AppTheme::tokens().kit.white;
        c.setAlpha(180);
        return c;
    }();
    return color;
}

const QColor& UITheme::cardBorder() { return cardBg(); }

}  // namespace framework
