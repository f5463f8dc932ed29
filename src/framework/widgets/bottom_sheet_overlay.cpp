#include "framework/widgets/bottom_sheet_overlay.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "framework/platform/in_window_modal.h"
#include "framework/platform/toast_overlay.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/keyboard_inset.h"

namespace framework {

namespace {

constexpr int handleHeight = 24;

// The bar at the top of the sheet; dragging it resizes the sheet.
class SheetHandle final : public QWidget {
public:
    explicit SheetHandle(BottomSheetOverlay* overlay) : _overlay(overlay) {
        setFixedHeight(handleHeight);
        setCursor(Qt::SizeVerCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::tokens().scheme.outlineVariant);
        painter.drawRoundedRect(QRectF(width() / 2.0 - 18, 10, 36, 4), 2, 2);
    }
    void mousePressEvent(QMouseEvent* event) override {
        _pressY = event->globalPosition().y();
        _pressShare = _overlay->share();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton)) return;
        const double height = std::max(1, _overlay->height());
        _overlay->dragTo(_pressShare + (_pressY - event->globalPosition().y()) / height);
    }

private:
    BottomSheetOverlay* _overlay;
    double _pressY = 0;
    double _pressShare = 0;
};

QPainterPath topRounded(const QRectF& r, double radius) {
    QPainterPath path;
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + radius);
    path.arcTo(QRectF(r.left(), r.top(), 2 * radius, 2 * radius), 180, -90);
    path.lineTo(r.right() - radius, r.top());
    path.arcTo(QRectF(r.right() - 2 * radius, r.top(), 2 * radius, 2 * radius), 90, -90);
    path.lineTo(r.right(), r.bottom());
    path.closeSubpath();
    return path;
}

// The sheet's body: its colour with rounded top corners, which also clip the content.
class SheetSurface final : public QWidget {
public:
    SheetSurface(QColor color, int radius, QWidget* parent)
        : QWidget(parent), _color(color), _radius(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(_color);
        painter.drawPath(topRounded(rect(), std::min(_radius, height() / 2)));
    }
    void resizeEvent(QResizeEvent*) override {
        if (_radius <= 0) return;
        const QPainterPath path = topRounded(rect(), std::min(_radius, height() / 2));
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }

private:
    QColor _color;
    int _radius;
};

}  // namespace

BottomSheetOverlay* BottomSheetOverlay::open(QWidget* context, QWidget* content, Shares shares,
                                             Behaviour behaviour) {
    QWidget* window = context ? context->window() : nullptr;
    auto* overlay = new BottomSheetOverlay(window, content, shares, std::move(behaviour));
    overlay->show();
    overlay->raise();
    ToastOverlay::keepAbove(window);
    overlay->takeFocus();
    overlay->animateTo(shares.initial);
    return overlay;
}

BottomSheetOverlay* BottomSheetOverlay::openSizedToContent(QWidget* context, QWidget* content,
                                                           double maximum, Behaviour behaviour) {
    QWidget* window = context ? context->window() : nullptr;
    auto* overlay = new BottomSheetOverlay(window, content, {}, std::move(behaviour));
    overlay->_contentMaximum = maximum;
    overlay->followContent();
    overlay->show();
    overlay->raise();
    ToastOverlay::keepAbove(window);
    overlay->takeFocus();
    return overlay;
}

BottomSheetOverlay::BottomSheetOverlay(QWidget* window, QWidget* content, Shares shares,
                                       Behaviour behaviour)
    : QWidget(window),
      _shares(shares),
      _behaviour(std::move(behaviour)),
      _sheet(new SheetSurface(_behaviour.background.value_or(AppTheme::tokens().scheme.surface),
                              _behaviour.topRadius, this)),
      _content(content) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    _sheet->setObjectName(QStringLiteral("bottomSheet"));
    auto* layout = new QVBoxLayout(_sheet);
    layout->setContentsMargins(0, 0, 0, bottomPadding());
    layout->setSpacing(0);
    if (_behaviour.draggable) layout->addWidget(new SheetHandle(this));
    layout->addWidget(content, 1);
    _sheet->installEventFilter(this);
    if (window) {
        window->installEventFilter(this);
        setGeometry(window->rect());
    }
    if (_behaviour.keyboardPadding) {
        connect(&KeyboardInset::instance(), &KeyboardInset::changed, this, [this, layout] {
            layout->setContentsMargins(0, 0, 0, bottomPadding());
            followContent();
        });
    }
    _animation.setDuration(200);
    _animation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _shown = value.toDouble();
        place();
    });
    connect(&_animation, &QVariantAnimation::finished, this, [this] {
        if (_closing) finish();
    });
}

void BottomSheetOverlay::takeFocus() {
    if (parentWidget()) _focusBefore = parentWidget()->focusWidget();
    setFocus();
}

void BottomSheetOverlay::animateTo(double share) {
    _target = share;
    _animation.stop();
    _animation.setStartValue(_shown);
    _animation.setEndValue(share);
    _animation.start();
}

int BottomSheetOverlay::bottomPadding() const {
    return _behaviour.keyboardPadding ? KeyboardInset::instance().inset() : 0;
}

void BottomSheetOverlay::followContent() {
    if (!_contentMaximum || _closing) return;
    const QWidget* window = parentWidget();
    const int width = window ? window->width() : _content->sizeHint().width();
    const int windowHeight = std::max(1, window ? window->height() : _content->sizeHint().height());
    // What the sheet's layout will give the content: its hint within its own limits.
    const int hint = _content->hasHeightForWidth() ? _content->heightForWidth(width)
                                                   : _content->sizeHint().height();
    const int contentHeight =
        std::clamp(hint, _content->minimumHeight(),
                   std::max(_content->minimumHeight(), _content->maximumHeight()));
    const int extra = (_behaviour.draggable ? handleHeight : 0) + bottomPadding();
    const double share =
        std::clamp(double(contentHeight + extra) / windowHeight, 0.05, *_contentMaximum);
    _shares = {share, share * 0.5, share};
    if (std::abs(share - _target) * windowHeight >= 0.5) animateTo(share);
}

void BottomSheetOverlay::finish() {
    if (std::exchange(_finished, true)) return;
    _animation.stop();
    // Before the sheet goes, taking its focus with it; a focus moved elsewhere meanwhile stays.
    QWidget* focus = parentWidget() ? parentWidget()->focusWidget() : nullptr;
    if ((!focus || focus == this || isAncestorOf(focus)) && _focusBefore &&
        _focusBefore->isVisible() && _focusBefore->isEnabled())
        _focusBefore->setFocus(Qt::OtherFocusReason);
    Q_EMIT closed();
    deleteLater();
}

void BottomSheetOverlay::dragTo(double share) {
    if (_closing || !_behaviour.draggable) return;
    if (share < _shares.minimum) {
        close();
        return;
    }
    _animation.stop();
    _target = _shown = std::min(share, _shares.maximum);
    place();
}

void BottomSheetOverlay::close() {
    if (_closing) return;
    _closing = true;
    animateTo(0);
}

void BottomSheetOverlay::place() {
    const int h = int(height() * _shown);
    _sheet->setGeometry(0, height() - h, width(), h);
    update();
}

bool BottomSheetOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        place();
        followContent();
    } else if (watched == parentWidget() && event->type() == QEvent::Close) {
        _closing = true;
        finish();
    } else if (watched == _sheet && event->type() == QEvent::LayoutRequest) {
        followContent();
    }
    return QWidget::eventFilter(watched, event);
}

void BottomSheetOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor scrim = AppTheme::tokens().scheme.shadow;
    scrim.setAlphaF(0.32 * std::clamp(_shown / std::max(_shares.initial, 0.01), 0.0, 1.0));
    painter.fillRect(rect(), scrim);
}

void BottomSheetOverlay::mousePressEvent(QMouseEvent* event) {
    if (_behaviour.dismissible && !_sheet->geometry().contains(event->position().toPoint()))
        close();
}

bool BottomSheetOverlay::focusNextPrevChild(bool next) {
    // Modal: Tab goes round the sheet's own controls, never to the window behind the scrim.
    cycleFocusWithin(this, next);
    return true;
}

bool BottomSheetOverlay::event(QEvent* event) {
    // The window's back shortcuts would otherwise leave the page beneath while the sheet stays:
    // the sheet takes them (Escape closes it when dismissible; the others do nothing).
    if (event->type() == QEvent::ShortcutOverride &&
        isWindowBackKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void BottomSheetOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (_behaviour.dismissible) close();
    } else
        QWidget::keyPressEvent(event);
}

}  // namespace framework
