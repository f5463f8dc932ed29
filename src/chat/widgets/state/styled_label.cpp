#include "chat/widgets/state/styled_label.h"

#include <QLabel>
#include <QPalette>

namespace chat {

void applyTextStyle(QLabel* label, const framework::TextStyle& style) {
    label->setFont(style.font(label->font()));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style.color);
    label->setPalette(palette);
}

}  // namespace chat
