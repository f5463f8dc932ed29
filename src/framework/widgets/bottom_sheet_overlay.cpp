#include "framework/widgets/bottom_sheet_overlay.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/theme/app_theme.h"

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

}  // namespace

BottomSheetOverlay* BottomSheetOverlay::open(QWidget* context, QWidget* content, Shares shares) {
    QWidget* window = context ? context->window() : nullptr;
    auto* overlay = new BottomSheetOverlay(window, content, shares);
    overlay->show();
    overlay->raise();
    overlay->setFocus();
    overlay->animateTo(shares.initial);
    return overlay;
}

BottomSheetOverlay* BottomSheetOverlay::openSizedToContent(QWidget* context, QWidget* content,
                                                           double maximum) {
    QWidget* window = context ? context->window() : nullptr;
    const int width = window ? window->width() : content->sizeHint().width();
    const int windowHeight = std::max(1, window ? window->height() : content->sizeHint().height());
    const int contentHeight = content->hasHeightForWidth() ? content->heightForWidth(width)
                                                           : content->sizeHint().height();
    const double share =
        std::clamp(double(contentHeight + handleHeight) / windowHeight, 0.05, maximum);
    return open(context, content, {share, share * 0.5, share});
}

BottomSheetOverlay::BottomSheetOverlay(QWidget* window, QWidget* content, Shares shares)
    : QWidget(window), _shares(shares), _sheet(new QWidget(this)), _content(content) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    _sheet->setObjectName(QStringLiteral("bottomSheet"));
    _sheet->setAutoFillBackground(true);
    QPalette palette = _sheet->palette();
    palette.setColor(QPalette::Window, AppTheme::tokens().scheme.surface);
    _sheet->setPalette(palette);
    auto* layout = new QVBoxLayout(_sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new SheetHandle(this));
    layout->addWidget(content, 1);
    if (window) {
        window->installEventFilter(this);
        setGeometry(window->rect());
    }
    _animation.setDuration(200);
    _animation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _shown = value.toDouble();
        place();
    });
    connect(&_animation, &QVariantAnimation::finished, this, [this] {
        if (!_closing) return;
        Q_EMIT closed();
        deleteLater();
    });
}

void BottomSheetOverlay::animateTo(double share) {
    _target = share;
    _animation.stop();
    _animation.setStartValue(_shown);
    _animation.setEndValue(share);
    _animation.start();
}

void BottomSheetOverlay::dragTo(double share) {
    if (_closing) return;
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
    if (!_sheet->geometry().contains(event->position().toPoint())) close();
}

bool BottomSheetOverlay::focusNextPrevChild(bool next) {
    // Modal: Tab goes round the sheet's own controls, never to the window behind the scrim.
    QWidget* start = focusWidget() && isAncestorOf(focusWidget()) ? focusWidget() : this;
    for (QWidget* w = start;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start) return true;
        if (w != this && isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

void BottomSheetOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

}  // namespace framework
