#pragma once

#include "framework/platform/percent_ring.h"

namespace framework {

// How far a questionnaire score reaches its maximum, as a ring.
class QuizPercentIndicator : public PercentRing {
    Q_OBJECT
public:
    QuizPercentIndicator(double value, double total, double radius = 12, double lineWidth = 5,
                         double progressOpacity = 0.7, QWidget* parent = nullptr);

    // value / total within 0 and 1; 0 for a total that is not above 0.
    static double fraction(double value, double total);
};

}  // namespace framework
