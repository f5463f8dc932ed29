#include "chat/widgets/card/sub_widgets/title_strip.h"

#include <QLabel>

namespace chat {

namespace {

QLabel* titleLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(20);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #1E88E5; background: transparent;"));
    return label;
}

framework::BoxDecoration stripDecoration() {
    framework::BoxDecoration d;
    d.fill = [] { return QColor(0xF5, 0xF9, 0xFF); };
    d.radii = framework::CornerRadii::all(18);
    d.shadow = framework::BoxShadow{QColor(0, 0, 0, 20), QPointF(0, 4), 12, 0};
    d.margin = QMargins(0, 0, 0, 6);
    d.padding = QMargins(16, 12, 16, 12);
    return d;
}

}  // namespace

TitleStrip::TitleStrip(const QString& text, QWidget* parent)
    : DecoratedBox(titleLabel(text), stripDecoration(), 0, 0, parent),
      _label(static_cast<QLabel*>(child())) {}

QString TitleStrip::text() const { return _label->text(); }

}  // namespace chat
