#include "framework/theme/text_colour.h"

#include <QColor>
#include <QWidget>

namespace framework {

void setTextColour(QWidget* widget, const QColor& colour) {
    if (!colour.isValid()) return;
    const QString sheet = QStringLiteral("color: %1;").arg(colour.name(QColor::HexArgb));
    // Setting a sheet polishes the widget again even when it is the same one.
    if (widget->styleSheet() != sheet) widget->setStyleSheet(sheet);
}

}  // namespace framework
