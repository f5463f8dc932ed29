#include "client/features/export/widgets/selectable_chip.h"

namespace client {

SelectableChip::SelectableChip(const QString& label, QColor color, QWidget* parent)
    : QPushButton(label, parent), _color(std::move(color)) {
    setCursor(Qt::PointingHandCursor);
    _fade.setDuration(200);
    connect(&_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { paintLook(value.toDouble()); });
    paintLook(0);
}

void SelectableChip::setSelected(bool selected) {
    if (_selected == selected) return;
    _selected = selected;
    _fade.stop();
    _fade.setStartValue(selected ? 0.0 : 1.0);
    _fade.setEndValue(selected ? 1.0 : 0.0);
    _fade.start();
}

void SelectableChip::paintLook(double selectedness) {
    const QColor white(Qt::white);
    const auto mix = [selectedness](const QColor& from, const QColor& to) {
        return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * selectedness,
                                from.greenF() + (to.greenF() - from.greenF()) * selectedness,
                                from.blueF() + (to.blueF() - from.blueF()) * selectedness);
    };
    QColor border = _color;
    border.setAlphaF(0.3 + 0.7 * selectedness);
    const QColor text = mix(_color.darker(140), white);
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: %3px solid %4;"
                                 " border-radius: 8px; padding: 4px 12px; font-weight: %5; }")
                      .arg(mix(white, _color).name(), text.name())
                      .arg(selectedness > 0.5 ? 2 : 1)
                      .arg(border.name(QColor::HexArgb))
                      .arg(selectedness > 0.5 ? 600 : 400));
}

}  // namespace client
