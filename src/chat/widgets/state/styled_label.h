#pragma once

#include "framework/theme/text_style.h"

class QLabel;

namespace chat {

// Sets the label's font and text colour from the style.
void applyTextStyle(QLabel* label, const framework::TextStyle& style);

}  // namespace chat
