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
    // While growing aside, a change the layout makes by itself (a theme, a formula ready, a
    // selection) ends the growth: the layout takes the text once its signal is done.
    connect(&_layout, &MarkdownLayout::repaintNeeded, this, [this] {
        if (_quiet) return;
        if (_growing) stopGrowingSoon();
        stopWaiting();
        update();
    });
    connect(&_layout, &MarkdownLayout::regionRepaintNeeded, this, [this](const QRectF& region) {
        if (_quiet) return;
        const QRect strip = region.toAlignedRect();
        if (_growing) {
            stopGrowingSoon();
            update(strip);
        } else if (!paintAside(strip)) {
            update(strip);
        }
    });
    connect(&_layout, &MarkdownLayout::layoutChanged, this, [this] {
        if (_quiet) return;
        if (_growing) {
            stopGrowingSoon();
            return;
        }
        if (_tellLater) return;
        setLaidOutHeight(int(std::ceil(_layout.height())));
        Q_EMIT laidOut();
    });
}

DriskMarkdown::DriskMarkdown(const QString& content, QWidget* parent) : DriskMarkdown(parent) {
    setContent(content);
}

void DriskMarkdown::setContent(const QString& content) {
    if (_aside) {
        // The copy follows a text that goes on; any other text starts a new one when it grows.
        const QString& shown = this->content();
        if (content.size() >= shown.size() && QStringView(content).startsWith(shown)) {
            appendContent(QStringView(content).sliced(shown.size()));
            return;
        }
        stopGrowing();
        stopWaiting();
        dropAside();
    }
    _layout.setContent(content);
}

void DriskMarkdown::appendContent(QStringView chunk) {
    if (chunk.isEmpty()) return;
    if (_stopPosted) stopGrowing();
    if (_growing || startGrowing()) {
        _text += chunk;
        _aside->append(chunk);
        // One ask for all the pieces of a frame.
        if (!_growthPosted) {
            _growthPosted = true;
            QMetaObject::invokeMethod(this, &DriskMarkdown::askGrowth, Qt::QueuedConnection);
        }
        return;
    }
    // A copy made while the layout takes the chunk starts from the text with it.
    MarkdownAsidePainter* copy = _aside;
    _layout.appendContent(chunk);
    if (copy) copy->append(chunk);
}

void DriskMarkdown::setStyle(std::optional<framework::TextStyle> style) {
    stopGrowing();
    _layout.setStyle(std::move(style));
}

void DriskMarkdown::setLinkBuilder(MarkdownLinkBuilder builder) {
    // The copy stands in for the layout's link builder, as it was when the copy was made.
    stopGrowing();
    stopWaiting();
    dropAside();
    _layout.setLinkBuilder(std::move(builder));
}

QSizeF DriskMarkdown::laidOutSize() const {
    return {_layout.width(), _growing ? qreal(_laidOutHeight) : _layout.height()};
}

void DriskMarkdown::setLaidOutHeight(int height) {
    if (height == _laidOutHeight) return;
    _laidOutHeight = height;
    updateGeometry();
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
    // What the copy has not shown yet comes first; its answer ends the growth.
    if (_growing && _shownLength < _text.size()) return;
    stopGrowing();
    dropAside();
}

void DriskMarkdown::dropAside() {
    if (!_aside) return;
    // Later, as it may be the one delivering the answer being taken.
    disconnect(_aside, nullptr, this, nullptr);
    _aside->deleteLater();
    _aside = nullptr;
}

std::optional<QColor> DriskMarkdown::asideGround() const {
    if (_asideGround) return _asideGround->alpha() == 255 ? _asideGround : std::nullopt;
    if (!autoFillBackground() && _ground != OwnGround::Background) return std::nullopt;
    const QBrush& brush = palette().brush(backgroundRole());
    if (brush.style() != Qt::SolidPattern || !brush.isOpaque()) return std::nullopt;
    return brush.color();
}

bool DriskMarkdown::atWholePixels() const {
    // At a fractional pixel ratio a strip's edges fall inside pixels, which a copy cannot match.
    const qreal dpr = devicePixelRatioF();
    return dpr == std::floor(dpr);
}

void DriskMarkdown::makeAside() {
    if (_aside) return;
    _aside = new MarkdownAsidePainter(_layout, this);
    _aside->setContent(_layout.content());
    connect(_aside, &MarkdownAsidePainter::painted, this, &DriskMarkdown::takeAside);
    connect(_aside, &MarkdownAsidePainter::grown, this, &DriskMarkdown::takeGrowth);
}

MarkdownAsideRequest DriskMarkdown::asideRequest() const {
    MarkdownAsideRequest request;
    request.width = _layout.width();
    request.dpr = devicePixelRatioF();
    request.ground = asideGround().value_or(QColor());
    if (!_askedTheme || !(*_askedTheme == _layout.theme()))
        _askedTheme = std::make_shared<const GptMarkdownThemeData>(_layout.theme());
    request.theme = _askedTheme;
    request.style = _layout.style();
    request.height = _layout.height();
    const QFont shown = font();
    if (_askedFontText.isEmpty() || shown != _askedFont) {
        _askedFont = shown;
        _askedFontText = shown.toString();
    }
    request.font = _askedFontText;
    return request;
}

bool DriskMarkdown::startGrowing() {
    if (!_asideOn || width() <= 0 || _layout.width() != width() || !atWholePixels() ||
        !asideGround() || !_layout.isUntouched())
        return false;
    stopWaiting();
    makeAside();
    _followTicket = _aside->follow(asideRequest());
    _text = _layout.content();
    _shownLength = _text.size();
    _growing = true;
    return true;
}

void DriskMarkdown::askGrowth() {
    _growthPosted = false;
    if (!_growing) return;
    if (!asideGround() || _layout.width() != width()) {
        stopGrowing();
        return;
    }
    _aside->grow(asideRequest());
}

namespace {

// The layout takes the text the screen shows in batches of this many characters: each of its
// lines is laid out a few times at most, and a batch adds well under a millisecond to its frame
// (4,096 characters cost the card chat's frames 2 ms and more).
constexpr qsizetype kShownBatch = 1024;

}  // namespace

template <typename Drop>
void DriskMarkdown::dropPictures(Drop drop) {
    std::vector<QImage> dropped;
    std::erase_if(_pictures, [&](Picture& p) {
        if (!drop(p)) return false;
        dropped.push_back(std::move(p.image));
        return true;
    });
    if (_aside && !dropped.empty()) _aside->release(std::move(dropped));
}

void DriskMarkdown::takeGrowth(quint64 ticket, const MarkdownAsideGrowth& growth) {
    // The answer to the follow itself has nothing to show; older answers no longer count.
    if (!_growing || ticket <= _followTicket) return;
    if (growth.declined) {
        stopGrowing();
        return;
    }
    _shownLength = growth.length;
    if (!growth.region.isEmpty()) {
        // Only what changed is copied: the rest of the picture shows what the screen shows.
        for (Picture& picture : _pictures) picture.shows -= growth.region;
        dropPictures([](const Picture& p) { return p.shows.isEmpty(); });
        _pictures.push_back({growth.image, growth.rect.toRect(), growth.region});
        update(growth.region);
    }
    const int height = int(std::ceil(growth.height));
    if (height != _laidOutHeight) {
        setLaidOutHeight(height);
        Q_EMIT laidOut();
    }
    if (!_asideOn && growth.length == _text.size()) {
        stopGrowing();
    } else if (growth.length - _layout.content().size() >= kShownBatch) {
        takeShownText(growth.length);
        dropShownPictures();
    }
}

void DriskMarkdown::takeShownText(qsizetype length) {
    const qsizetype laid = _layout.content().size();
    _quiet = true;
    _layout.appendContent(QStringView(_text).sliced(laid, length - laid));
    _quiet = false;
    // The copy and the layout lay the same text out alike; should they not, all of it repaints
    // (once the growth has stopped, when stopping is what called this).
    if (int(std::ceil(_layout.height())) != _laidOutHeight) {
        stopGrowing();
        update();
    }
}

void DriskMarkdown::dropShownPictures() {
    // What is on screen the window keeps; what lies below it a follower's scroll brings in
    // later, which the pictures paint instead of the layout. The band kept is a window's height,
    // so a view scrolled away does not hoard the pictures of all it grows.
    const QRect visible = visibleRegion().boundingRect();
    const QRect below(0, visible.bottom() + 1, width(), visible.isEmpty() ? 0 : window()->height());
    dropPictures([&below](Picture& p) {
        p.shows &= below;
        return p.shows.isEmpty();
    });
}

void DriskMarkdown::stopGrowing(bool tellNow) {
    if (!_growing) return;
    _growing = false;
    // What the screen shows the layout takes without a repaint, the rest as a streamed piece
    // that repaints what it changed, over no picture.
    takeShownText(_shownLength);
    dropPictures([](const Picture&) { return true; });
    if (_aside) _aside->sendReleased();
    const QString rest = QStringView(_text).sliced(_shownLength).toString();
    _text.clear();
    _tellLater = !tellNow;
    _layout.appendContent(rest);
    _tellLater = false;
    // Painting aside went off while the copy still had pieces to show.
    if (!_asideOn) dropAside();
    if (tellNow) {
        setLaidOutHeight(int(std::ceil(_layout.height())));
        Q_EMIT laidOut();
        return;
    }
    _laidOutHeight = int(std::ceil(_layout.height()));
    QMetaObject::invokeMethod(
        this,
        [this] {
            updateGeometry();
            Q_EMIT laidOut();
        },
        Qt::QueuedConnection);
}

void DriskMarkdown::stopGrowingSoon() {
    if (_stopPosted) return;
    _stopPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            _stopPosted = false;
            stopGrowing();
        },
        Qt::QueuedConnection);
}

bool DriskMarkdown::paintAside(const QRect& strip) {
    if (!_asideOn || strip.isEmpty() || !atWholePixels() || !asideGround() ||
        !_layout.paintsAloneIn(strip)) {
        stopWaiting();
        return false;
    }
    makeAside();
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
    MarkdownAsideRequest request = asideRequest();
    request.rect = _awaiting.boundingRect();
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
    if (_growing) {
        if (width == _layout.width()) return _laidOutHeight;
        // Asked in the middle of a host's layout: the host hears of the change after it.
        const_cast<DriskMarkdown*>(this)->stopGrowing(false);
    }
    return int(std::ceil(_layout.heightAt(width)));
}

QSize DriskMarkdown::sizeHint() const {
    const int w = width() > 0 ? width() : 760;
    return {w, heightForWidth(w)};
}

namespace {

// Copies `parts` (view coordinates) from `image`, which shows the view's `rect`.
void drawParts(QPainter& painter, const QImage& image, const QRect& rect, const QRegion& parts) {
    const qreal dpr = image.devicePixelRatio();
    for (const QRect& part : parts) {
        const QRectF source(QPointF(part.topLeft() - rect.topLeft()) * dpr,
                            QSizeF(part.size()) * dpr);
        painter.drawImage(part, image, source);
    }
}

}  // namespace

void DriskMarkdown::paintEvent(QPaintEvent* event) {
    const qreal dpr = devicePixelRatioF();
    if (_growing && (_stopPosted || _layout.width() != width() ||
                     std::any_of(_pictures.cbegin(), _pictures.cend(), [dpr](const Picture& p) {
                         return p.image.devicePixelRatio() != dpr;
                     })))
        stopGrowing();
    if (_layout.width() != width()) _layout.layout(width());
    QPainter painter(this);
    // What the worker paints shows its ground until then.
    QRegion region = event->region() - _awaiting;
    // The pictures of what grew, where no later one covers them.
    QRegion pictured;
    for (const Picture& picture : _pictures) {
        const QRegion part = region & picture.shows;
        drawParts(painter, picture.image, picture.rect, part);
        pictured += part;
    }
    region -= pictured;
    // The last answer stays true outside what changed since, which waits for the next one.
    const QRegion copied = !_painted.isNull() && _painted.devicePixelRatio() == dpr
                               ? region & _paintedRect
                               : QRegion();
    if (_ground != OwnGround::None) {
        const QBrush ground = _ground == OwnGround::Background ? palette().brush(backgroundRole())
                                                               : QBrush(*_asideGround);
        for (const QRect& part : event->region() - copied - pictured)
            painter.fillRect(part, ground);
    }
    if (!copied.isEmpty()) {
        drawParts(painter, _painted, _paintedRect, copied);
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
    if (event->oldSize().width() != width()) stopGrowing();
    _layout.layout(width());
    // Qt paints an opaque widget's own updates apart from the strip a resize uncovers unless the
    // two meet. Asking for the strip and the row above it joins them: a streamed chunk's rows
    // and the rows it added are painted in one paint of the layout.
    const QSize old = event->oldSize();
    const bool opaque = autoFillBackground() || testAttribute(Qt::WA_OpaquePaintEvent);
    if (opaque && old.width() == width() && old.height() > 0 && old.height() < height()) {
        const QRect strip(0, old.height() - 1, width(), height() - old.height() + 1);
        // While growing, the pictures show the strip.
        if (_growing || !paintAside(strip)) update(strip);
    }
}

void DriskMarkdown::mouseMoveEvent(QMouseEvent* event) {
    stopGrowing();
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
    stopGrowing();
    if (!_layout.mousePress(event->position(), event->button())) {
        event->ignore();
        return;
    }
    // A code panel's body scrolls by dragging: that drag selects nothing.
    if (_layout.hitAt(event->position()).kind == MarkdownHit::Kind::CodeBody)
        framework::SelectionArea::takeDrag(this);
}

void DriskMarkdown::mouseReleaseEvent(QMouseEvent* event) {
    stopGrowing();
    if (!_layout.mouseRelease(event->position(), event->button())) event->ignore();
}

void DriskMarkdown::wheelEvent(QWheelEvent* event) {
    stopGrowing();
    if (!_layout.wheel(event->position(), event->angleDelta(), event->modifiers())) event->ignore();
}

void DriskMarkdown::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    _layout.leave();
    unsetCursor();
}

}  // namespace widgets
