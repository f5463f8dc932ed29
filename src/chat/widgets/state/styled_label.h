#pragma once

#include "framework/theme/text_style.h"

class QLabel;

namespace chat {

// Sets the label's font and text colour from the style; the colour is the label's style sheet
// (framework::setTextColour), so it shows on the chat's list rows too. UI thread.
void applyTextStyle(QLabel* label, const framework::TextStyle& style);

}  // namespace chat
