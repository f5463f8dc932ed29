#include "widgets/snapshot/app_navigation_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolButton>

#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"

namespace widgets {

namespace {

constexpr int kBlurRadius = 8;  // two passes approximate a Gaussian of 15

}  // namespace

AppNavigationBar::AppNavigationBar(int selectedIndex, std::function<void(int)> onTap,
                                   QList<framework::SideBarTiles> tiles, QWidget* parent)
    : QWidget(parent), _selected(selectedIndex), _onTap(std::move(onTap)) {
    setFixedHeight(64);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 12, 24, 8);
    // The theme has no secondary roles: the primary ones stand in.
    const QColor secondary = framework::AppTheme::tokens().scheme.primary;
    for (int i = 0; i < tiles.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("navTile_") + tiles[i].key);
        button->setIcon(framework::kitIcon(tiles[i].icon, secondary, 28));
        button->setIconSize(QSize(28, 28));
        button->setToolTip(tiles[i].label);
        button->setAccessibleName(tiles[i].label);
        button->setAutoRaise(true);
        button->setCheckable(true);
        button->setChecked(i == _selected);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QToolButton::clicked, this, [this, i, count = tiles.size()] {
            if (i < count && _onTap) _onTap(i);
        });
        row->addWidget(button, 1);
        _buttons.append(button);
    }
}

void AppNavigationBar::setSelectedIndex(int index) {
    _selected = index;
    for (int i = 0; i < _buttons.size(); ++i) _buttons[i]->setChecked(i == index);
}

void AppNavigationBar::setBackdrop(QWidget* content) {
    if (_content) _content->removeEventFilter(this);
    _content = content;
    if (_content) _content->installEventFilter(this);
    QTimer::singleShot(0, this, &AppNavigationBar::takeBackdrop);
}

bool AppNavigationBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _content && !_taking &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest ||
         event->type() == QEvent::Show)) {
        QTimer::singleShot(0, this, &AppNavigationBar::takeBackdrop);
    }
    return QWidget::eventFilter(watched, event);
}

void AppNavigationBar::takeBackdrop() {
    if (!_content || !_content->isVisible() || width() <= 0) return;
    const QPoint topLeft = _content->mapFrom(window(), mapTo(window(), QPoint(0, 0)));
    const QRect under = QRect(topLeft, size()).intersected(_content->rect());
    if (under.isEmpty()) return;
    _taking = true;
    const QImage grabbed = _content->grab(under).toImage();
    _taking = false;
    _blurred = boxBlur(boxBlur(grabbed, kBlurRadius), kBlurRadius);
    update();
}

QImage AppNavigationBar::boxBlur(const QImage& image, int radius) {
    if (image.isNull() || radius <= 0) return image;
    QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage tmp(src.size(), src.format());
    auto pass = [radius](const QImage& in, QImage& out, bool horizontal) {
        const int w = in.width();
        const int h = in.height();
        const int lines = horizontal ? h : w;
        const int length = horizontal ? w : h;
        for (int l = 0; l < lines; ++l) {
            int sum[4] = {0, 0, 0, 0};
            auto at = [&](int i) {
                i = std::clamp(i, 0, length - 1);
                return horizontal ? in.pixel(i, l) : in.pixel(l, i);
            };
            for (int i = -radius; i <= radius; ++i) {
                const QRgb p = at(i);
                sum[0] += qAlpha(p), sum[1] += qRed(p), sum[2] += qGreen(p), sum[3] += qBlue(p);
            }
            const int n = 2 * radius + 1;
            for (int i = 0; i < length; ++i) {
                const QRgb value = qRgba(sum[1] / n, sum[2] / n, sum[3] / n, sum[0] / n);
                if (horizontal) {
                    out.setPixel(i, l, value);
                } else {
                    out.setPixel(l, i, value);
                }
                const QRgb leaving = at(i - radius);
                const QRgb entering = at(i + radius + 1);
                sum[0] += qAlpha(entering) - qAlpha(leaving);
                sum[1] += qRed(entering) - qRed(leaving);
                sum[2] += qGreen(entering) - qGreen(leaving);
                sum[3] += qBlue(entering) - qBlue(leaving);
            }
        }
    };
    pass(src, tmp, true);
    pass(tmp, src, false);
    return src;
}

void AppNavigationBar::paintEvent(QPaintEvent*) {
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), scheme.surface);
    QPainterPath curve;
    const QRectF r = rect();
    curve.moveTo(0, 16);
    curve.quadTo(r.width() / 2, -8, r.width(), 16);
    curve.lineTo(r.width(), r.height());
    curve.lineTo(0, r.height());
    curve.closeSubpath();
    p.save();
    p.setClipPath(curve);
    if (!_blurred.isNull()) p.drawImage(r, _blurred);
    QColor bar = scheme.primaryContainer.isValid() ? scheme.primaryContainer : scheme.primary;
    bar.setAlphaF(0.72);
    p.fillPath(curve, bar);
    p.restore();
}

}  // namespace widgets
