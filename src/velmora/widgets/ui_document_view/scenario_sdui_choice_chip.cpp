#include "velmora/widgets/ui_document_view/scenario_sdui_choice_chip.h"

#include <QPainter>
#include <QPainterPath>

#include "framework/theme/app_theme.h"

namespace velmora {

namespace {

constexpr int kChipPaddingX = 12;
constexpr int kChipPaddingY = 6;

}  // namespace

ScenarioSduiChoiceChip::ScenarioSduiChoiceChip(const QString& text, bool selected, QWidget* parent)
    : QAbstractButton(parent) {
    setText(text);
    setCheckable(true);
    setChecked(selected);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void ScenarioSduiChoiceChip::setPalettes(Palette unselected, Palette selected) {
    _palettes.emplace(std::move(unselected), std::move(selected));
    update();
}

const ScenarioSduiChoiceChip::Palette* ScenarioSduiChoiceChip::chipPalette(bool selected) const {
    if (!_palettes) return nullptr;
    return selected ? &_palettes->second : &_palettes->first;
}

QSize ScenarioSduiChoiceChip::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 2 * kChipPaddingX,
            metrics.height() + 2 * kChipPaddingY};
}

void ScenarioSduiChoiceChip::paintEvent(QPaintEvent*) {
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, box.height() / 2, box.height() / 2);
    const bool selected = isChecked();
    const Palette* own = chipPalette(selected);
    painter.fillPath(path, own ? own->fill : selected ? scheme.secondaryContainer : scheme.surface);
    QColor border = own        ? own->border
                    : selected ? scheme.secondaryContainer
                               : scheme.outlineVariant;
    if (hasFocus()) border = scheme.primary;
    painter.setPen(QPen(border, 1));
    painter.drawPath(path);
    QColor ink = own ? own->ink : selected ? scheme.onSecondaryContainer : scheme.onSurfaceVariant;
    if (!isEnabled()) ink.setAlphaF(0.38f);
    painter.setPen(ink);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace velmora
