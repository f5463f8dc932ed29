#pragma once

class QWidget;

namespace testing_support {

// How far a field's frame stands out from what surrounds it, as drawn in its window: for each of
// the field's four sides, the largest colour distance (drawnInk's measure) between the side's
// two outermost pixel lines and the window's pixel four pixels outside that side; the smallest of
// the four. Near 0 for a field without a frame. The field must be shown and laid out with four
// free pixels around it.
int frameContrast(QWidget* field);

}  // namespace testing_support
