#include "chat/widgets/card/card_slider_controller.h"

#include <cmath>
#include <limits>

namespace chat {

void CardSliderController::setValue(double value, double min) {
    _value = std::isnan(value) || std::isnan(min) ? std::numeric_limits<double>::quiet_NaN()
                                                  : std::max(value, min);
    Q_EMIT valueChanged(_value);
}

void CardSliderController::setMaxMin(double, double min) {
    _value = min / 2;
    Q_EMIT valueChanged(_value);
}

}  // namespace chat
