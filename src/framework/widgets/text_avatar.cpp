#include "framework/widgets/text_avatar.h"

#include <QFontMetricsF>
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

namespace {

constexpr int kAvatarFontPixels = 16;
// Below this a glyph no longer reads; a longer text then shows its leading characters.
constexpr int kAvatarSmallestPixels = 10;

QRectF avatarInner(const QRectF& box) {
    const double padding = 48 / (2 * std::numbers::pi);
    return box.adjusted(padding, padding, -padding, -padding);
}

}  // namespace

TextAvatar::Fitted TextAvatar::fitted() const {
    QFont f = font();
    f.setWeight(QFont::Bold);
    const double room = avatarInner(QRectF(0, 0, 48, 48)).width();
    for (int pixels = kAvatarFontPixels; pixels >= kAvatarSmallestPixels; --pixels) {
        f.setPixelSize(pixels);
        if (QFontMetricsF(f).horizontalAdvance(_shown) <= room) return {f, _shown};
    }
    // Whole characters only: a surrogate pair is never split.
    const QFontMetricsF metrics(f);
    QString text;
    for (qsizetype i = 0; i < _shown.size();) {
        const qsizetype n = _shown.at(i).isHighSurrogate() && i + 1 < _shown.size() ? 2 : 1;
        const QString longer = text + _shown.mid(i, n);
        if (!text.isEmpty() && metrics.horizontalAdvance(longer) > room) break;
        text = longer;
        i += n;
    }
    return {f, text};
}

void TextAvatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedBoxPath(QRectF(rect()), CornerRadii::all(cornerRadius())), _background);
    const Fitted shown = fitted();
    painter.setFont(shown.font);
    painter.setPen(AppTheme::tokens().kit.white);
    const QRectF inner = avatarInner(QRectF(rect()));
    painter.setClipRect(inner);
    painter.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine, shown.text);
}

}  // namespace framework
