#include "quintarel/widgets/hub/install_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <utility>

#include "framework/platform/circular_spinner.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"

namespace quintarel {

namespace {

constexpr qreal kInstallButtonRadius = 8;
constexpr int kInstallSpinnerSize = 14;
const QColor kInstalledGrey = QColor::fromRgba(0xFF888888);
const QColor kInstalledBorder = QColor::fromRgba(0xFFCCCCCC);

QString installButtonText(InstallState state) {
    switch (state) {
        case InstallState::notInstalled:
            return QStringLiteral("+ 安装");
        case InstallState::installed:
            return QStringLiteral("已安装");
        case InstallState::error:
            return QStringLiteral("重试");
        case InstallState::installing:
        case InstallState::uninstalling:
            break;
    }
    return {};
}

}  // namespace

InstallButton::InstallButton(InstallState state, std::function<void()> onInstall,
                             std::function<void()> onUninstall, bool compact, QWidget* parent)
    : QAbstractButton(parent),
      _state(state),
      _onInstall(std::move(onInstall)),
      _onUninstall(std::move(onUninstall)),
      _compact(compact),
      _installingSpinner(new framework::CircularSpinner(
          kInstallSpinnerSize, framework::AppTheme::tokens().scheme.onPrimary, this)),
      _uninstallingSpinner(
          new framework::CircularSpinner(kInstallSpinnerSize, kInstalledGrey, this)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QFont f = font();
    f.setPixelSize(13);
    setFont(f);
    connect(this, &QAbstractButton::clicked, this, &InstallButton::runPress);
    setState(state);
}

void InstallButton::setState(InstallState state) {
    _state = state;
    setText(installButtonText(state));
    setEnabled(!busy());
    _installingSpinner->setVisible(state == InstallState::installing);
    _uninstallingSpinner->setVisible(state == InstallState::uninstalling);
    update();
}

framework::CircularSpinner* InstallButton::spinner() const {
    if (_state == InstallState::installing) return _installingSpinner;
    if (_state == InstallState::uninstalling) return _uninstallingSpinner;
    return nullptr;
}

bool InstallButton::busy() const {
    return _state == InstallState::installing || _state == InstallState::uninstalling;
}

void InstallButton::runPress() {
    _lastClickInstalled = false;
    switch (_state) {
        case InstallState::notInstalled:
        case InstallState::error:
            _lastClickInstalled = true;
            if (_onInstall) _onInstall();
            break;
        case InstallState::installed:
            if (_onUninstall) _onUninstall();
            break;
        case InstallState::installing:
        case InstallState::uninstalling:
            break;
    }
}

void InstallButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click on "+ 安装" must not ask to remove, or install twice.
    if (_lastClickInstalled) {
        _pressDropped = true;
        event->accept();
        return;
    }
    QAbstractButton::mouseDoubleClickEvent(event);
}

void InstallButton::mouseReleaseEvent(QMouseEvent* event) {
    // Its release is no click either, nor a tap on the card around.
    if (std::exchange(_pressDropped, false) && !isDown()) {
        event->accept();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

QSize InstallButton::minimumSizeHint() const { return _compact ? QSize(80, 34) : QSize(88, 36); }

QSize InstallButton::sizeHint() const {
    const int iconWidth = _state == InstallState::installed ? 14 + 4 : 0;
    const int textWidth = fontMetrics().horizontalAdvance(text()) + iconWidth + 24;
    const QSize minimum = minimumSizeHint();
    return {qMax(minimum.width(), textWidth), minimum.height()};
}

void InstallButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    for (framework::CircularSpinner* ring : {_installingSpinner, _uninstallingSpinner})
        ring->move((width() - ring->width()) / 2, (height() - ring->height()) / 2);
}

void InstallButton::paintEvent(QPaintEvent*) {
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, kInstallButtonRadius, kInstallButtonRadius);

    QColor fill = Qt::transparent;
    QColor border = Qt::transparent;
    QColor ink = scheme.onPrimary;
    switch (_state) {
        case InstallState::notInstalled:
            fill = scheme.primary;
            break;
        case InstallState::installing:
            fill = scheme.onSurface;
            fill.setAlphaF(0.12);
            break;
        case InstallState::installed:
            border = kInstalledBorder;
            ink = kInstalledGrey;
            break;
        case InstallState::uninstalling:
            border = scheme.onSurface;
            border.setAlphaF(0.12);
            break;
        case InstallState::error:
            border = scheme.error;
            ink = scheme.error;
            break;
    }
    if (hasFocus()) border = _state == InstallState::notInstalled ? scheme.onPrimary : ink;
    painter.fillPath(shape, fill);
    if (border.alpha() > 0) {
        painter.setPen(QPen(border, 1));
        painter.drawPath(shape);
    }

    if (busy()) return;
    const QString label = text();
    const int textWidth = fontMetrics().horizontalAdvance(label);
    const int iconWidth = _state == InstallState::installed ? 14 + 4 : 0;
    int x = (width() - textWidth - iconWidth) / 2;
    if (iconWidth > 0) {
        painter.drawPixmap(
            x, (height() - 14) / 2,
            framework::kitIconPixmap(QStringLiteral("check_circle"), ink, 14, devicePixelRatioF()));
        x += iconWidth;
    }
    painter.setPen(ink);
    painter.drawText(QRect(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, label);
}

}  // namespace quintarel
