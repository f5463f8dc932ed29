#include "velmora/widgets/input/widgets/picker_row.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>

#include "framework/platform/picker_keys.h"

namespace velmora {

PickerRow::PickerRow(std::function<void()> onTap, QWidget* parent)
    : QFrame(parent), _onTap(std::move(onTap)) {}

void PickerRow::mousePressEvent(QMouseEvent* event) { event->accept(); }

void PickerRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) _onTap();
}

void PickerRow::keyPressEvent(QKeyEvent* event) {
    if (!framework::handlePickerRowKey(*this, *event, _onTap)) QFrame::keyPressEvent(event);
}

QScrollArea* pickerScrollArea(QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

}  // namespace velmora
