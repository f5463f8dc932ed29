#include "framework/components/quiz_percent_indicator.h"

#include "framework/theme/app_theme.h"
#include "framework/widgets/decorated_box.h"

namespace framework {

QuizPercentIndicator::QuizPercentIndicator(double value, double total, double radius,
                                           double lineWidth, double progressOpacity,
                                           QWidget* parent)
    : PercentRing(radius, lineWidth, parent) {
    const ThemeTokens& t = AppTheme::tokens();
    setRoundCap(true);
    setColors(colorWithOpacity(t.kit.grey, 0.6), colorWithOpacity(t.primaryColor, progressOpacity));
    setPercent(fraction(value, total));
}

double QuizPercentIndicator::fraction(double value, double total) {
    return total > 0 ? qBound(0.0, value / total, 1.0) : 0.0;
}

}  // namespace framework
