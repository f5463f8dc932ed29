#include "framework/widgets/text_avatar.h"

#include <QPainter>
#include <numbers>

#include "framework/theme/app_theme.h"
#include "framework/utils/text_to_color.h"
#include "framework/widgets/decorated_box.h"

namespace framework {

TextAvatar::TextAvatar(QString text, Shape shape, QColor background, QWidget* parent)
    : QWidget(parent), _shown(textConfiguration(text)), _shape(shape) {
    _background =
        background.isValid() ? background : colorWithOpacity(TextToColor::toColor(text), 0.4);
    setFixedSize(48, 48);
}

bool TextAvatar::isChineseCharacter(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text) {
        if (c.unicode() < 0x4E00 || c.unicode() > 0x9FA5) return false;
    }
    return true;
}

QString TextAvatar::textConfiguration(const QString& text) {
    if (isChineseCharacter(text)) return text.size() == 3 ? text.right(2) : text;
    if (text.isEmpty()) return {};
    // The first character whole, so that a surrogate pair (an emoji) is not split.
    return text.left(text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1);
}

double TextAvatar::cornerRadius() const {
    switch (_shape) {
        case Shape::Rectangle:
            return 6;
        case Shape::Circular:
            return 24;
        case Shape::None:
            break;
    }
    return 0;
}

void TextAvatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedBoxPath(QRectF(rect()), CornerRadii::all(cornerRadius())), _background);
    QFont f = font();
    f.setPixelSize(16);
    f.setWeight(QFont::Bold);
    painter.setFont(f);
    painter.setPen(AppTheme::tokens().kit.white);
    const double padding = 48 / (2 * std::numbers::pi);
    const QRectF inner = QRectF(rect()).adjusted(padding, padding, -padding, -padding);
    painter.setClipRect(inner);
    painter.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine, _shown);
}

}  // namespace framework
