#include "velmora/widgets/ui_document_view/scenario_pill_label.h"

#include <QLabel>

namespace velmora {

QLabel* scenarioPillLabel(const QString& text, const QString& objectName, const QColor& fill,
                          const QColor& ink, QWidget* parent) {
    auto* pill = new QLabel(text, parent);
    pill->setObjectName(objectName);
    QFont font = pill->font();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    pill->setFont(font);
    pill->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    const QString rule = QStringLiteral("QLabel#%1 { background: %2; color: %3; padding: 3px 8px;")
                             .arg(objectName, fill.name(), ink.name());
    // The label's own height, as its style lays its text out, gives the rounding of its ends.
    pill->setStyleSheet(rule + u'}');
    const int radius = pill->sizeHint().height() / 2;
    pill->setStyleSheet(rule + QStringLiteral(" border-radius: %1px; }").arg(radius));
    return pill;
}

}  // namespace velmora
