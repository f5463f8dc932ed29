#include "framework/widgets/buttons.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "framework/platform/circular_spinner.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/decorated_box.h"

namespace framework {

namespace {

// Elevation 5 of a raised button.
void addButtonElevation(QPushButton* button) {
    auto* shadow = new QGraphicsDropShadowEffect(button);
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 3);
    shadow->setColor(colorWithAlpha(AppTheme::tokens().kit.black, 60));
    button->setGraphicsEffect(shadow);
}

void connectPress(QAbstractButton* button, std::function<void()> onPressed) {
    button->setEnabled(bool(onPressed));
    if (onPressed) QObject::connect(button, &QAbstractButton::clicked, button, onPressed);
}

}  // namespace

IconTextButton::IconTextButton(std::function<void()> onPressed, QString icon, QString text,
                               IconTextButtonOptions o, QWidget* parent)
    : QAbstractButton(parent) {
    const ThemeTokens& t = AppTheme::tokens();
    const QColor color = o.mainColor.isValid() ? o.mainColor : t.primaryColor;
    const int iconSize = qRound(o.iconSize);
    setText(text);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(5);
    if (o.mainAxisSize == MainAxisSize::max) row->addStretch(1);
    if (o.busy) {
        _spinner = new CircularSpinner(iconSize, color, this);
        row->addWidget(_spinner);
    } else {
        _icon = new QLabel(this);
        _icon->setPixmap(kitIconPixmap(icon, color, iconSize, devicePixelRatioF()));
        _icon->setFixedSize(iconSize, iconSize);
        row->addWidget(_icon);
    }
    _text = new QLabel(text, this);
    QString style = QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb));
    if (o.fontSize) style += QStringLiteral(" font-size: %1px;").arg(qRound(*o.fontSize));
    _text->setStyleSheet(style);
    row->addWidget(_text);
    if (o.mainAxisSize == MainAxisSize::max) row->addStretch(1);
    setSizePolicy(o.mainAxisSize == MainAxisSize::max ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                  QSizePolicy::Fixed);
    connectPress(this, o.busy ? std::function<void()>{} : std::move(onPressed));
}

QSize IconTextButton::sizeHint() const { return layout()->sizeHint(); }
QSize IconTextButton::minimumSizeHint() const { return layout()->minimumSize(); }

void IconTextButton::paintEvent(QPaintEvent*) {
    const bool highlighted = isEnabled() && (underMouse() || isDown());
    if (!highlighted && !hasFocus()) return;
    const ThemeTokens& t = AppTheme::tokens();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(hasFocus() ? QPen(t.focusRing, 2) : QPen(Qt::NoPen));
    painter.setBrush(highlighted ? QBrush(colorWithAlpha(t.primaryColor, isDown() ? 40 : 20))
                                 : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), t.textButtonRadius,
                            t.textButtonRadius);
}

TextElevatedButton::TextElevatedButton(QString text, std::function<void()> onPressed,
                                       double padding, QWidget* parent)
    : QPushButton(std::move(text), parent) {
    setProperty("kitButton", "elevated");
    QString style = QStringLiteral("font-size: 16px;");
    if (padding > 0) style += QStringLiteral(" padding: 0 %1px;").arg(qRound(padding));
    setStyleSheet(style);
    addButtonElevation(this);
    connectPress(this, std::move(onPressed));
}

IconTextElevatedButton::IconTextElevatedButton(std::function<void()> onPressed, QWidget* parent)
    : QPushButton(QStringLiteral("下载pdf"), parent) {
    setProperty("kitButton", "elevated");
    setIcon(kitIcon(QStringLiteral("print"), AppTheme::tokens().kit.white, 24));
    setIconSize(QSize(24, 24));
    setStyleSheet(QStringLiteral("padding: 0 20px;"));
    addButtonElevation(this);
    connectPress(this, std::move(onPressed));
}

TabItem::TabItem(bool selected, int index, QString text, std::function<void(int)> onTap,
                 TabItemOptions options, QWidget* parent)
    : QAbstractButton(parent), _selected(selected), _options(options) {
    setText(std::move(text));
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setPixelSize(14);
    setFont(f);
    if (onTap) connect(this, &QAbstractButton::clicked, this, [onTap, index] { onTap(index); });
}

void TabItem::setSelected(bool selected) {
    if (_selected == selected) return;
    _selected = selected;
    update();
}

QColor TabItem::backgroundColor() const {
    const KitColors& k = AppTheme::tokens().kit;
    if (!_selected) return k.white;
    return _options.selectedBgColor.isValid() ? _options.selectedBgColor : k.lightBlueAccent;
}

QColor TabItem::textColor() const {
    const KitColors& k = AppTheme::tokens().kit;
    return _selected ? k.white : k.grey;
}

CornerRadii TabItem::cornerRadii() const {
    if (_options.isFirst) return {.topLeft = 20, .bottomLeft = 20};
    if (_options.isLast) return {.topRight = 20, .bottomRight = 20};
    return {};
}

QSize TabItem::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 40, metrics.height() + 16};
}

void TabItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = roundedBoxPath(QRectF(rect()), cornerRadii());
    painter.fillPath(path, backgroundColor());
    painter.setPen(textColor());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace framework
