#include "widgets/markdown/drisk_markdown.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>
#include <algorithm>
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
    connect(&_layout, &MarkdownLayout::repaintNeeded, this, [this] {
        stopWaiting();
        update();
    });
    connect(&_layout, &MarkdownLayout::regionRepaintNeeded, this, [this](const QRectF& region) {
        const QRect strip = region.toAlignedRect();
        if (!paintAside(strip)) update(strip);
    });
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

void DriskMarkdown::setContent(const QString& content) {
    if (_aside) {
        // The copy follows a text that goes on; any other text starts a new one when it grows.
        const QString& shown = _layout.content();
        if (content.size() >= shown.size() && QStringView(content).startsWith(shown)) {
            const QStringView added = QStringView(content).sliced(shown.size());
            _layout.setContent(content);
            _aside->append(added);
            return;
        }
        stopWaiting();
        dropAside();
    }
    _layout.setContent(content);
}

void DriskMarkdown::appendContent(QStringView chunk) {
    // A copy made while the layout takes the chunk starts from the text with it.
    MarkdownAsidePainter* copy = _aside;
    _layout.appendContent(chunk);
    if (copy) copy->append(chunk);
}

void DriskMarkdown::setPaintsGrowthAside(bool on, std::optional<QColor> ground) {
    _asideGround = ground;
    // Nothing is filled under what the view copies in: it fills its ground in its own paint, a
    // given one while on, and the background it filled from then on (handing that fill back to
    // Qt would repaint the whole view).
    if (_ground != OwnGround::Background) {
        const bool given = on && ground && ground->alpha() == 255;
        if (!given && on && autoFillBackground() && !testAttribute(Qt::WA_OpaquePaintEvent)) {
            _ground = OwnGround::Background;
            setAutoFillBackground(false);
            setAttribute(Qt::WA_OpaquePaintEvent);
        } else if (given != (_ground == OwnGround::Given)) {
            _ground = given ? OwnGround::Given : OwnGround::None;
            setAttribute(Qt::WA_OpaquePaintEvent, given);
        }
    }
    if (on == _asideOn) return;
    _asideOn = on;
    if (on) return;
    stopWaiting();
    dropAside();
}

void DriskMarkdown::dropAside() {
    delete _aside;
    _aside = nullptr;
}

std::optional<QColor> DriskMarkdown::asideGround() const {
    if (_asideGround) return _asideGround->alpha() == 255 ? _asideGround : std::nullopt;
    if (!autoFillBackground() && _ground != OwnGround::Background) return std::nullopt;
    const QBrush& brush = palette().brush(backgroundRole());
    if (brush.style() != Qt::SolidPattern || !brush.isOpaque()) return std::nullopt;
    return brush.color();
}

bool DriskMarkdown::paintAside(const QRect& strip) {
    // At a fractional pixel ratio a strip's edges fall inside pixels, which a copy cannot match.
    const qreal dpr = devicePixelRatioF();
    if (!_asideOn || strip.isEmpty() || dpr != std::floor(dpr) || !asideGround() ||
        !_layout.paintsAloneIn(strip)) {
        stopWaiting();
        return false;
    }
    if (!_aside) {
        _aside = new MarkdownAsidePainter(_layout.theme(), _layout.style(), this);
        _aside->setContent(_layout.content());
        connect(_aside, &MarkdownAsidePainter::painted, this, &DriskMarkdown::takeAside);
    }
    _awaiting += strip;
    for (Ask& ask : _asks) ask.changedSince += strip;
    // One ask for all that a frame's pieces changed.
    if (!_askPosted) {
        _askPosted = true;
        QMetaObject::invokeMethod(this, &DriskMarkdown::askAside, Qt::QueuedConnection);
    }
    return true;
}

void DriskMarkdown::askAside() {
    _askPosted = false;
    if (_awaiting.isEmpty() || !_aside) return;
    const std::optional<QColor> ground = asideGround();
    if (!ground || _layout.width() != width()) {
        stopWaiting();
        return;
    }
    MarkdownAsideRequest request;
    request.width = _layout.width();
    request.rect = _awaiting.boundingRect();
    request.dpr = devicePixelRatioF();
    request.ground = *ground;
    request.theme = _layout.theme();
    request.style = _layout.style();
    request.height = _layout.height();
    request.font = font().toString();
    _asks.append({_aside->request(request), QRegion()});
}

void DriskMarkdown::takeAside(quint64 ticket, const QImage& image, const QRectF& rect) {
    // An answer older than one taken, or to an ask that no longer counts, is left behind.
    const auto ask = std::find_if(_asks.cbegin(), _asks.cend(),
                                  [ticket](const Ask& a) { return a.ticket == ticket; });
    if (ask == _asks.cend()) return;
    const QRegion changed = ask->changedSince;
    _asks.erase(_asks.cbegin(), ask + 1);
    if (image.isNull()) {
        stopWaiting();
        return;
    }
    // The picture is true where nothing changed since the ask; strips that pieces coming
    // meanwhile changed wait for a later one, so a stream faster than the worker still shows.
    const QRegion shown = (_awaiting & rect.toAlignedRect()) - changed;
    _awaiting -= shown;
    _painted = image;
    _paintedRect = rect.toAlignedRect();
    update(shown);
}

void DriskMarkdown::stopWaiting() {
    _painted = QImage();
    _asks.clear();
    if (_awaiting.isEmpty()) return;
    update(_awaiting);
    _awaiting = QRegion();
}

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
    // What the worker paints shows its ground until then.
    QRegion region = event->region() - _awaiting;
    // The last answer stays true outside what changed since, which waits for the next one.
    const QRegion copied = !_painted.isNull() && _painted.devicePixelRatio() == devicePixelRatioF()
                               ? region & _paintedRect
                               : QRegion();
    if (_ground != OwnGround::None) {
        const QBrush ground = _ground == OwnGround::Background ? palette().brush(backgroundRole())
                                                               : QBrush(*_asideGround);
        for (const QRect& part : event->region() - copied) painter.fillRect(part, ground);
    }
    if (!copied.isEmpty()) {
        const qreal dpr = _painted.devicePixelRatio();
        for (const QRect& part : copied) {
            const QRectF source(QPointF(part.topLeft() - _paintedRect.topLeft()) * dpr,
                                QSizeF(part.size()) * dpr);
            painter.drawImage(part, _painted, source);
        }
        region -= copied;
    }
    if (region.isEmpty()) return;
    // A streamed piece that went on into new rows asks for the rest of its row and the rows
    // below: each part painted in its own clip leaves the start of that row alone.
    constexpr int kMostParts = 4;
    if (region.rectCount() > kMostParts) {
        const QRect bounds = region.boundingRect();
        painter.setClipRegion(region);
        _layout.paint(painter, QPointF(0, 0), bounds);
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
    if (opaque && old.width() == width() && old.height() > 0 && old.height() < height()) {
        const QRect strip(0, old.height() - 1, width(), height() - old.height() + 1);
        if (!paintAside(strip)) update(strip);
    }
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
