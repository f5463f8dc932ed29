#include "framework/theme/text_colour.h"

#include <QColor>
#include <QWidget>

namespace framework {

void setTextColour(QWidget* widget, const QColor& colour) {
    if (!colour.isValid()) return;
    widget->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name(QColor::HexArgb)));
}

}  // namespace framework
