#include "velmora/widgets/common/chat_widget_kit.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLayout>

#include "framework/platform/measured_label.h"
#include "framework/theme/app_theme.h"

namespace velmora {

const framework::ColorScheme& chatScheme() { return framework::AppTheme::tokens().scheme; }

QString cssColor(const QColor& color) { return color.name(QColor::HexArgb); }

QLabel* plainTextLabel(const QString& text, QWidget* parent, bool selectable) {
    auto* label = new framework::MeasuredLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    if (selectable)
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

QLabel* monospaceLabel(const QString& text, QWidget* parent) {
    QLabel* label = plainTextLabel(text, parent);
    label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return label;
}

void invalidateLayouts(QWidget* root) {
    // The layouts, and the sizes their parents' layouts keep of every widget.
    for (QWidget* child : root->findChildren<QWidget*>()) {
        if (child->layout()) child->layout()->invalidate();
        child->updateGeometry();
    }
    if (root->layout()) root->layout()->invalidate();
}

void invalidateUpTo(QWidget* widget, QWidget* top) {
    for (QWidget* w = widget; w && w != top; w = w->parentWidget()) {
        if (w->layout()) w->layout()->invalidate();
        w->updateGeometry();
    }
    if (top->layout()) top->layout()->invalidate();
}

void discardLayoutItems(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
}

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

}  // namespace velmora
