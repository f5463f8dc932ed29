#include "widgets/markdown/drisk_markdown.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>
#include <cmath>

#include "framework/platform/selection_area.h"

namespace widgets {

DriskMarkdown::DriskMarkdown(QWidget* parent) : QWidget(parent) {
    // The text stands from the top left: growing taller paints only the new strip (what a
    // chunk changed above it is asked for by the layout), and a new width lays out and
    // repaints everything.
    setAttribute(Qt::WA_StaticContents);
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&_layout, &MarkdownLayout::repaintNeeded, this, qOverload<>(&QWidget::update));
    connect(&_layout, &MarkdownLayout::regionRepaintNeeded, this,
            [this](const QRectF& region) { update(region.toAlignedRect()); });
    connect(&_layout, &MarkdownLayout::layoutChanged, this, [this] {
        const int h = int(std::ceil(_layout.height()));
        if (h != _laidOutHeight) {
            _laidOutHeight = h;
            updateGeometry();
        }
    });
}

DriskMarkdown::DriskMarkdown(const QString& content, QWidget* parent) : DriskMarkdown(parent) {
    setContent(content);
}

void DriskMarkdown::setContent(const QString& content) { _layout.setContent(content); }

int DriskMarkdown::heightForWidth(int width) const {
    // Measured apart from the width painted: a host that asks for another width than it gives
    // (a bubble's padding) lays out each streamed piece once per width.
    if (width <= 0) return 0;
    return int(std::ceil(_layout.heightAt(width)));
}

QSize DriskMarkdown::sizeHint() const {
    const int w = width() > 0 ? width() : 760;
    return {w, heightForWidth(w)};
}

void DriskMarkdown::paintEvent(QPaintEvent* event) {
    if (_layout.width() != width()) _layout.layout(width());
    QPainter painter(this);
    // A streamed piece that went on into new rows asks for the rest of its row and the rows
    // below: each part painted in its own clip leaves the start of that row alone.
    constexpr int kMostParts = 4;
    const QRegion& region = event->region();
    if (region.rectCount() > kMostParts) {
        _layout.paint(painter, QPointF(0, 0), event->rect());
        return;
    }
    for (const QRect& part : region) {
        painter.setClipRect(part);
        _layout.paint(painter, QPointF(0, 0), part);
    }
}

void DriskMarkdown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _layout.layout(width());
    // Qt paints an opaque widget's own updates apart from the strip a resize uncovers unless the
    // two meet. Asking for the strip and the row above it joins them: a streamed chunk's rows
    // and the rows it added are painted in one paint of the layout.
    const QSize old = event->oldSize();
    const bool opaque = autoFillBackground() || testAttribute(Qt::WA_OpaquePaintEvent);
    if (opaque && old.width() == width() && old.height() > 0 && old.height() < height())
        update(0, old.height() - 1, width(), height() - old.height() + 1);
}

void DriskMarkdown::mouseMoveEvent(QMouseEvent* event) {
    _layout.mouseMove(event->position());
    const Qt::CursorShape shape = _layout.cursorAt(event->position());
    setCursor(shape == Qt::ArrowCursor && framework::SelectionArea::of(this) ? Qt::IBeamCursor
                                                                             : shape);
}

void DriskMarkdown::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    framework::SelectionArea* area = framework::SelectionArea::of(this);
    if (!area) return;
    _layout.setSelectionArea(area, [this, area](QPointF p) { return mapTo(area->host(), p); });
}

void DriskMarkdown::mousePressEvent(QMouseEvent* event) {
    if (!_layout.mousePress(event->position(), event->button())) {
        event->ignore();
        return;
    }
    // A code panel's body scrolls by dragging: that drag selects nothing.
    if (_layout.hitAt(event->position()).kind == MarkdownHit::Kind::CodeBody)
        framework::SelectionArea::takeDrag(this);
}

void DriskMarkdown::mouseReleaseEvent(QMouseEvent* event) {
    if (!_layout.mouseRelease(event->position(), event->button())) event->ignore();
}

void DriskMarkdown::wheelEvent(QWheelEvent* event) {
    if (!_layout.wheel(event->position(), event->angleDelta(), event->modifiers())) event->ignore();
}

void DriskMarkdown::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    _layout.leave();
    unsetCursor();
}

}  // namespace widgets
