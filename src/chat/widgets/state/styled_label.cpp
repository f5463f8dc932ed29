#include "chat/widgets/state/styled_label.h"

#include <QLabel>

#include "framework/theme/text_colour.h"

namespace chat {

void applyTextStyle(QLabel* label, const framework::TextStyle& style) {
    label->setFont(style.font(label->font()));
    framework::setTextColour(label, style.color);
}

}  // namespace chat
