#include "chat/widgets/message/message_widget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "chat/widgets/chat_utils.h"
#include "chat/widgets/message/image_message_widgets.h"
#include "chat/widgets/message/status_message_widgets.h"
#include "chat/widgets/message/text_message_widgets.h"
#include "models/messages/agent_ready_message.h"
#include "models/messages/media_messages.h"
#include "models/messages/status_messages.h"
#include "models/messages/stream_messages.h"
#include "models/messages/text_messages.h"
#include "models/messages/timeline_message.h"

namespace chat {

namespace {

template <class T>
std::shared_ptr<T> as(const std::shared_ptr<models::MessageBody>& message) {
    return std::dynamic_pointer_cast<T>(message);
}

QPainterPath bubblePath(const QRectF& r, const std::array<double, 4>& radii) {
    const auto [tl, tr, br, bl] = radii;
    QPainterPath path;
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    path.arcTo(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr, 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    path.arcTo(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br, 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    path.arcTo(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl, 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    path.arcTo(r.left(), r.top(), 2 * tl, 2 * tl, 180, -90);
    path.closeSubpath();
    return path;
}

bool isPicture(const models::MessageBody& message) {
    return message.type == 7 || message.type == 8;
}

// The plain opaque colour that the row's parent fills under a bubble; invalid when the row is
// not a MessageWidget (its rows paint nothing themselves) or the parent paints otherwise.
QColor groundOf(const QWidget& bubble) {
    const QWidget* row = bubble.parentWidget();
    const QWidget* ground = row ? row->parentWidget() : nullptr;
    if (!row || !ground || !qobject_cast<const MessageWidget*>(row) || row->autoFillBackground() ||
        row->testAttribute(Qt::WA_StyledBackground) || ground->isWindow() ||
        !ground->autoFillBackground() || ground->testAttribute(Qt::WA_StyledBackground))
        return {};
    const QBrush& brush = ground->palette().brush(ground->backgroundRole());
    if (brush.style() != Qt::SolidPattern || !brush.isOpaque()) return {};
    return brush.color();
}

}  // namespace

MessageContent* createMessageContent(const MessageWidgetValues& values,
                                     const ChatContext& context) {
    const auto& m = values.message;
    if (!m) return nullptr;
    switch (m->type) {
        case 7:
            if (auto p = as<models::ImageMessage>(m))
                return new ImageMessageWidget(p, values.maxBubbleWidth, context);
            break;
        case 8:
            if (auto p = as<models::GifMessage>(m))
                return new GifMessageWidget(p, values.maxBubbleWidth, context);
            break;
        case 100:
            if (auto p = as<models::TextMessage>(m))
                return new TextMessageWidget(p, values.showName, context);
            break;
        case 103:
            if (auto p = as<models::EnteringMessage>(m))
                return new EnteringMessageWidget(p, context);
            break;
        case 130:
            if (auto p = as<models::MarkdownMessage>(m))
                return new MarkdownMessageWidget(p, values.showName, context);
            break;
        case 132:
            if (auto p = as<models::StreamTextMessage>(m))
                return new StreamTextMessageWidget(p, context);
            break;
        case 136:
            if (auto p = as<models::ProgressTextMessage>(m))
                return new ProgressMessageWidget(p, values.showName, context);
            break;
        case 137:
            if (auto p = as<models::StreamAsrMessage>(m))
                return new StreamAsrMessageWidget(p, values.showName, context);
            break;
        case 146:
            if (auto p = as<models::StreamReasonMessage>(m))
                return new StreamReasonMessageWidget(p, context);
            break;
        case 538:
            if (auto p = as<models::TimelineMessage>(m))
                return new TimelineMessageWidget(p, context);
            break;
        case 543:
            if (auto p = as<models::RecommendsMessage>(m))
                return new RecommendsMessageWidget(p, context);
            break;
        case 545:
            if (auto p = as<models::AgentReadyMessage>(m))
                return new AgentMessageWidget(p, context);
            break;
        default:
            break;
    }
    return nullptr;
}

MessageBubble::MessageBubble(QWidget* parent) : QWidget(parent) {
    // A bubble that grows (a streamed answer) paints the strip it gains and its bottom corners;
    // its content stays where it is.
    setAttribute(Qt::WA_StaticContents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void MessageBubble::setShape(QColor background, std::array<double, 4> radii, bool clipsContent) {
    if (_background == background && _radii == radii && _clips == clipsContent) return;
    _background = background;
    _radii = radii;
    _clips = clipsContent;
    updateGround();
    updateMask();
    update();
}

void MessageBubble::updateGround() {
    // A picture's bubble is masked to its shape: the ground paints round it as before.
    _ground = _background.isValid() && !_clips ? groundOf(*this) : QColor();
    if (testAttribute(Qt::WA_OpaquePaintEvent) != _ground.isValid())
        setAttribute(Qt::WA_OpaquePaintEvent, _ground.isValid());
}

void MessageBubble::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) updateGround();
}

void MessageBubble::paintEvent(QPaintEvent* event) {
    if (!_background.isValid()) return;
    QPainter p(this);
    // Between the corners the shape is a plain fill: the path's straight edges lie on whole
    // pixels, so it gives the same pixels. Only the corner bands the region reaches are
    // rasterised, so a growing answer's strip with its bottom corners costs a strip.
    const int topCorner = int(std::ceil(std::max(_radii[0], _radii[1])));
    const int bottomCorner = int(std::ceil(std::max(_radii[2], _radii[3])));
    const QRect middle(0, topCorner, width(), height() - topCorner - bottomCorner);
    const QRegion& asked = event->region();
    for (const QRect& plain : asked& middle) p.fillRect(plain, _background);
    const QRegion corners = asked - middle;
    if (corners.isEmpty()) return;
    p.setClipRegion(corners);
    // What the ground would have filled there before the shape.
    if (_ground.isValid()) p.fillRect(rect(), _ground);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(bubblePath(QRectF(rect()), _radii), _background);
}

void MessageBubble::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateMask();
    const QSize old = event->oldSize();
    if (old.width() != width()) {
        update();
        return;
    }
    // The bottom corners move with the bottom edge.
    const int corner = int(std::ceil(std::max(_radii[2], _radii[3])));
    const int bottom = std::min(old.height(), height());
    update(0, bottom - corner, width(), corner);
}

void MessageBubble::updateMask() {
    // A new mask repaints the whole bubble: only a picture's corners need one.
    if (!_clips || !_background.isValid() || width() <= 0 || height() <= 0) {
        clearMask();
        return;
    }
    setMask(QRegion(bubblePath(QRectF(rect()), _radii).toFillPolygon().toPolygon()));
}

MessageWidget::MessageWidget(QWidget* parent)
    : QWidget(parent), _bubble(new MessageBubble), _slot(new QWidget) {
    // Paints nothing itself: a row that grows leaves its bubble's pixels where they are.
    setAttribute(Qt::WA_StaticContents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 0, 0, 4);
    row->setSpacing(0);
    row->addStretch(0);
    row->addWidget(_bubble, 0, Qt::AlignBottom);
    _slot->setFixedWidth(8);
    row->addWidget(_slot);
    row->addStretch(0);
    _bubble->installEventFilter(this);
}

bool MessageWidget::isOwn() const {
    return _values.message && _values.message->author.id == _context.user.id;
}

bool MessageWidget::isBare() const {
    const auto& m = _values.message;
    if (!m) return true;
    if (m->type == 103) return true;
    if (auto text = as<models::TextMessage>(m)) return isConsistsOfEmojis(*text);
    return false;
}

void MessageWidget::setValues(MessageWidgetValues values, const ChatContext& context) {
    // Only pictures are sized by the bubble's width; any other content follows a new width by
    // its layout, so a streamed answer is not built again when a scroll bar comes or goes.
    const bool sizedByWidth = values.message && isPicture(*values.message);
    const bool sameMessage = _content && values.message == _values.message &&
                             values.showName == _values.showName &&
                             (!sizedByWidth || values.maxBubbleWidth == _values.maxBubbleWidth);
    _values = std::move(values);
    const bool contextChanged = _context.differs(context);
    _context = context;
    if (sameMessage) {
        // The same object redraws with its current content (a stream grew).
        if (contextChanged) {
            _content->setContext(context);
        } else {
            _content->refresh();
        }
    } else {
        if (_content) {
            _content->hide();
            _content->deleteLater();
        }
        _content = createMessageContent(_values, context);
        if (_content) _bubble->layout()->addWidget(_content);
    }
    if (_content) watch(_content);
    _bubble->setMaximumWidth(_values.maxBubbleWidth);
    _bubble->setVisible(_content != nullptr);
    applyShape();
}

void MessageWidget::clear() {
    if (_content) {
        _content->hide();
        _content->deleteLater();
    }
    _content = nullptr;
    _values = {};
}

void MessageWidget::applyShape() {
    const bool own = isOwn();
    const bool next = _values.nextMessageInGroup;
    const double r = _context.theme.messageBorderRadius;
    const std::array<double, 4> radii{r, r, !own || next ? r : 0, own || next ? r : 0};
    QColor background;
    if (!isBare()) {
        const bool grey = !own || (_values.message && _values.message->type == 7);
        background = grey ? _context.theme.secondaryColor : _context.theme.primaryColor;
    }
    _bubble->setShape(background, radii, _values.message && isPicture(*_values.message));
    auto* row = static_cast<QHBoxLayout*>(layout());
    // Own rows stand at the right with the trailing slot; others at the left.
    row->setStretch(0, own ? 1 : 0);
    row->setStretch(3, own ? 0 : 1);
    _slot->setVisible(own);
}

void MessageWidget::watch(QWidget* widget) {
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
}

bool MessageWidget::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) _bubble->updateGround();
    return QWidget::event(event);
}

bool MessageWidget::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if ((type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && _values.message) {
        // An event a child ignored reaches its parents too: it counts once.
        const quint64 stamp = static_cast<QMouseEvent*>(event)->timestamp();
        if (type == _lastType && stamp == _lastStamp) return QWidget::eventFilter(watched, event);
        _lastType = type;
        _lastStamp = stamp;
        const auto message = _values.message;
        if (type == QEvent::MouseButtonDblClick) {
            if (_values.onDoubleTap) _values.onDoubleTap(message);
        } else if (_values.onTap) {
            _values.onTap(message);
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace chat
