#include "framework/widgets/bottom_sheet_overlay.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace framework {

namespace {

// The panel: white, rounded at the top.
class SheetPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QRectF r = rect();
        path.addRoundedRect(r.adjusted(0, 0, 0, 16), 16, 16);
        p.fillPath(path, palette().window());
    }
};

// The grab handle: a short grey bar, dragged by the overlay's event filter.
class SheetHandle : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {64, 20}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawRoundedRect(QRectF(width() / 2.0 - 18, 8, 36, 4), 2, 2);
    }
};

}  // namespace

BottomSheetOverlay::BottomSheetOverlay(QWidget* window, QWidget* content, Shares shares)
    : QWidget(window),
      _window(window),
      _panel(new SheetPanel(this)),
      _handle(new SheetHandle(_panel)),
      _content(content),
      _shares(shares) {
    setFocusPolicy(Qt::StrongFocus);
    _panel->setAutoFillBackground(false);
    _handle->setCursor(Qt::SizeVerCursor);
    _handle->installEventFilter(this);
    auto* layout = new QVBoxLayout(_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_handle);
    layout->addWidget(content, 1);
    window->installEventFilter(this);
    _opening.setDuration(kOpenMs);
    _opening.setEasingCurve(QEasingCurve::OutCubic);
    connect(&_opening, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setShare(v.toDouble()); });
    hide();
}

void BottomSheetOverlay::open() {
    setGeometry(_window->rect());
    show();
    raise();
    setFocus();
    _opening.setStartValue(0.0);
    _opening.setEndValue(_shares.initial);
    _opening.start();
}

void BottomSheetOverlay::setShare(double share) {
    _share = _opening.state() == QAbstractAnimation::Running
                 ? share
                 : std::clamp(share, _shares.min, _shares.max);
    place();
}

void BottomSheetOverlay::place() {
    const int h = static_cast<int>(height() * _share);
    _panel->setGeometry(0, height() - h, width(), h);
}

void BottomSheetOverlay::dismiss() { close(true); }
void BottomSheetOverlay::finish() { close(false); }

void BottomSheetOverlay::close(bool dismissed) {
    if (_closed) return;
    _closed = true;
    _dismissed = dismissed;
    _opening.stop();
    hide();
    Q_EMIT finished();
    deleteLater();
}

bool BottomSheetOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _window && event->type() == QEvent::Resize) {
        setGeometry(_window->rect());
        place();
    }
    if (watched == _handle) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress) {
            _opening.stop();
            _dragStartY = mouse->globalPosition().toPoint().y();
            _dragStartShare = _share;
            return true;
        }
        if (event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
            const int dy = mouse->globalPosition().toPoint().y() - _dragStartY;
            setShare(_dragStartShare - double(dy) / qMax(1, height()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BottomSheetOverlay::mousePressEvent(QMouseEvent* event) {
    if (!_panel->geometry().contains(event->position().toPoint())) dismiss();
}

void BottomSheetOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

void BottomSheetOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 82));
}

}  // namespace framework
