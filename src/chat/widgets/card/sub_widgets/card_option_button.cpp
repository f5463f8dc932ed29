#include "chat/widgets/card/sub_widgets/card_option_button.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/constants/app_colors.h"

namespace chat {

namespace {

QFont optionFont() {
    QFont font;
    font.setPixelSize(16);
    font.setWeight(QFont::DemiBold);
    return font;
}

// At most two lines of `text` within `width`, the second cut with an ellipsis.
QString twoLines(const QString& text, const QFont& font, double width) {
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(text) <= width) return text;
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    if (!first.isValid()) return text;
    first.setLineWidth(width);
    const int split = first.textLength();
    layout.endLayout();
    const QString rest = text.mid(split);
    return text.left(split) + QLatin1Char('\n') + metrics.elidedText(rest, Qt::ElideRight, width);
}

}  // namespace

CardOptionButton::CardOptionButton(QString label, bool selected, std::function<void()> onTap,
                                   double radius, QWidget* parent)
    : QAbstractButton(parent), _selected(selected), _radius(radius) {
    setText(label);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(label);
    if (onTap) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    } else {
        setFocusPolicy(Qt::NoFocus);
    }
}

void CardOptionButton::setSelected(bool selected) {
    if (_selected == selected) return;
    _selected = selected;
    update();
}

QSize CardOptionButton::sizeHint() const {
    return {int(QFontMetricsF(optionFont()).horizontalAdvance(text()) + 36), kHeight};
}

void CardOptionButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    // The arrows walk the options as Tab does.
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Right ||
        event->key() == Qt::Key_Up || event->key() == Qt::Key_Left) {
        focusNextPrevChild(event->key() == Qt::Key_Down || event->key() == Qt::Key_Right);
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void CardOptionButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor main = framework::AppColors::mainColor();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(_selected ? main : QColor(Qt::white), 1));
    if (hasFocus() && !_selected) p.setPen(QPen(main, 2, Qt::DashLine));
    p.setBrush(_selected ? main : QColor::fromRgba(0xFFF1F5FB));
    p.drawRoundedRect(box, _radius, _radius);
    if (hasFocus() && _selected) {
        // Filled with the main colour, a chosen option shows its focus inside, in white.
        p.setPen(QPen(Qt::white, 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        const double inset = 4;
        p.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset),
                          std::max(0.0, _radius - inset), std::max(0.0, _radius - inset));
    }
    const QFont font = optionFont();
    p.setFont(font);
    p.setPen(_selected ? QColor(Qt::white) : QColor(0, 0, 0, 222));
    const QRectF textBox = box.adjusted(18, 0, -18, 0);
    p.drawText(textBox, Qt::AlignCenter, twoLines(text(), font, textBox.width()));
}

CardOptionSelector::CardOptionSelector(
    QList<CardOptionPresentation> options, QSet<QString> selectedValues,
    std::function<void(const QString& value, bool selected)> onToggle, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (const CardOptionPresentation& option : options) {
        const bool selected = selectedValues.contains(option.value);
        auto* button = new CardOptionButton(
            option.label, selected,
            [onToggle, value = option.value, selected] {
                if (onToggle) onToggle(value, !selected);
            },
            28, this);
        layout->addWidget(button);
        _buttons.append(button);
    }
}

}  // namespace chat
