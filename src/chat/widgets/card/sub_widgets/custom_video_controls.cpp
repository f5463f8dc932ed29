#include "chat/widgets/card/sub_widgets/custom_video_controls.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMediaPlayer>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "framework/platform/kit_icon.h"

namespace chat {

namespace {

const QColor kPlayed(0xF4, 0x43, 0x36);

QPushButton* chip(const QString& text, const QString& style) {
    auto* button = new QPushButton(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    button->setStyleSheet(style);
    return button;
}

QPushButton* iconButton(const QString& icon) {
    auto* button = new QPushButton;
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(framework::kitIcon(icon, Qt::white, 24));
    button->setIconSize(QSize(24, 24));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    return button;
}

QString choiceStyle(bool current) {
    return QStringLiteral(
               "QPushButton { color: white; background: %1; border-radius: 4px; padding: 6px "
               "12px; font-weight: %2; }")
        .arg(current ? QStringLiteral("#F44336") : QStringLiteral("rgba(0, 0, 0, 128)"))
        .arg(current ? 700 : 400);
}

}  // namespace

const QList<double>& CustomVideoControls::speeds() {
    static const QList<double> list{0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
    return list;
}

QString CustomVideoControls::formatPosition(qint64 ms) {
    const qint64 total = std::max<qint64>(0, ms / 1000);
    const qint64 h = total / 3600;
    const qint64 m = total / 60 % 60;
    const qint64 s = total % 60;
    const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (h == 0) return two(m) + QLatin1Char(':') + two(s);
    return two(h) + QLatin1Char(':') + two(m) + QLatin1Char(':') + two(s);
}

QString CustomVideoControls::speedLabel(double speed) {
    QString number = QString::number(speed, 'g', 4);
    if (!number.contains(QLatin1Char('.'))) number += QStringLiteral(".0");
    return number + QLatin1Char('x');
}

double CustomVideoControls::draggedTarget(double targetMs, int dx, double durationMs) {
    return std::clamp(targetMs + 2.0 * dx, 0.0, std::max(0.0, durationMs));
}

CustomVideoControls::CustomVideoControls(QMediaPlayer* player, QWidget* parent)
    : QWidget(parent), _player(player) {
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    _hideTimer.setSingleShot(true);
    _hideTimer.setInterval(kHideDelayMs);
    connect(&_hideTimer, &QTimer::timeout, this, [this] {
        if (!_dragging) setBarOpacity(0);
    });

    _bar = new QWidget(this);
    _bar->setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(_bar);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(0);
    column->addSpacing(5);
    _progress = new VideoProgressBar(player);
    column->addWidget(_progress);
    column->addSpacing(8);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    _play = iconButton(QStringLiteral("play"));
    connect(_play, &QPushButton::clicked, this, [this] { togglePlay(); });
    row->addWidget(_play);
    _position = new QLabel(formatPosition(0));
    _position->setStyleSheet(QStringLiteral("color: white;"));
    row->addWidget(_position);
    row->addStretch();
    _speedChip = chip(speedLabel(_speed),
                      QStringLiteral("QPushButton { color: white; background: rgba(0, 0, 0, 128); "
                                     "border-radius: 4px; padding: 4px 8px; }"));
    connect(_speedChip, &QPushButton::clicked, this, [this] {
        _speedMenuShown = !_speedMenuShown;
        _speedMenu->setVisible(_speedMenuShown);
        placeBar();
        showBar();
    });
    row->addWidget(_speedChip);
    row->addSpacing(8);
    _fullScreen = iconButton(QStringLiteral("fullscreen"));
    connect(_fullScreen, &QPushButton::clicked, this, [this] { Q_EMIT fullScreenToggled(); });
    row->addWidget(_fullScreen);
    column->addLayout(row);
    _speedMenu = new QWidget;
    auto* menu = new QHBoxLayout(_speedMenu);
    menu->setContentsMargins(0, 8, 0, 8);
    for (const double s : speeds()) {
        auto* choice = chip(speedLabel(s), choiceStyle(s == _speed));
        connect(choice, &QPushButton::clicked, this, [this, s] { chooseSpeed(s); });
        menu->addWidget(choice);
        _speedChoices.append(choice);
    }
    _speedMenu->hide();
    column->addWidget(_speedMenu);

    if (_player) {
        connect(_player, &QMediaPlayer::positionChanged, this, [this] { showPlayerState(); });
        connect(_player, &QMediaPlayer::durationChanged, this, [this] { showPlayerState(); });
        connect(_player, &QMediaPlayer::bufferProgressChanged, _progress,
                qOverload<>(&QWidget::update));
        connect(_player, &QMediaPlayer::playbackStateChanged, this, [this] { showPlayerState(); });
    }
    showPlayerState();
    restartHideTimer();
}

void CustomVideoControls::showPlayerState() {
    const bool playing = _player && _player->playbackState() == QMediaPlayer::PlayingState;
    _play->setIcon(framework::kitIcon(playing ? QStringLiteral("pause") : QStringLiteral("play"),
                                      Qt::white, 24));
    _position->setText(formatPosition(_player ? _player->position() : 0));
    _progress->update();
}

void CustomVideoControls::restartHideTimer() { _hideTimer.start(); }

void CustomVideoControls::setBarOpacity(double opacity) {
    _barOpacity = opacity;
    _bar->setVisible(opacity > 0);
    update();
}

void CustomVideoControls::showBar() {
    setBarOpacity(1);
    restartHideTimer();
}

void CustomVideoControls::togglePlay() {
    if (!_player) return;
    if (_player->playbackState() == QMediaPlayer::PlayingState) {
        _player->pause();
    } else {
        _player->play();
    }
}

void CustomVideoControls::beginDrag(QPoint at) {
    _dragStart = at;
    _seekTarget = _player ? double(_player->position()) : 0;
    _dragging = true;
    _hideTimer.stop();
    setBarOpacity(1);
}

void CustomVideoControls::updateDrag(QPoint at) {
    if (!_dragStart) return;
    const double duration = _player ? double(std::max<qint64>(0, _player->duration())) : 0;
    _seekTarget = draggedTarget(_seekTarget, at.x() - _dragStart->x(), duration);
    update();
}

void CustomVideoControls::endDrag() {
    if (!_dragStart) return;
    if (_player) _player->setPosition(qint64(std::round(_seekTarget)));
    _dragging = false;
    _dragStart.reset();
    restartHideTimer();
    update();
}

void CustomVideoControls::chooseSpeed(double speed) {
    _speed = speed;
    _speedMenuShown = false;
    _speedMenu->hide();
    _speedChip->setText(speedLabel(speed));
    for (int i = 0; i < _speedChoices.size(); ++i) {
        _speedChoices[i]->setStyleSheet(choiceStyle(speeds()[i] == speed));
    }
    if (_player) _player->setPlaybackRate(speed);
    placeBar();
}

void CustomVideoControls::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    showBar();
}

void CustomVideoControls::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) _pressAt = event->position().toPoint();
}

void CustomVideoControls::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (_pressAt && !_dragging) {
        const QPoint moved = at - *_pressAt;
        if (std::abs(moved.x()) >= QApplication::startDragDistance() &&
            std::abs(moved.x()) > std::abs(moved.y())) {
            beginDrag(*_pressAt);
        }
    }
    if (_dragging) {
        updateDrag(at);
    } else {
        // A pointer moving over the picture brings the bar back, as players on the desktop do.
        showBar();
    }
}

void CustomVideoControls::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (_dragging) {
        endDrag();
    } else if (_pressAt && _barOpacity == 0) {
        showBar();
    }
    _pressAt.reset();
}

void CustomVideoControls::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) togglePlay();
}

void CustomVideoControls::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBar();
}

void CustomVideoControls::placeBar() {
    const int height = _bar->sizeHint().height();
    _bar->setGeometry(0, this->height() - height, width(), height);
}

void CustomVideoControls::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (_barOpacity > 0) {
        const QRect area = _bar->geometry();
        QLinearGradient shade(area.bottomLeft(), area.topLeft());
        shade.setColorAt(0, QColor(0, 0, 0, 178));
        shade.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(area, shade);
    }
    if (_dragging) {
        QFont f = font();
        f.setPixelSize(16);
        f.setBold(true);
        p.setFont(f);
        const QString text = formatPosition(qint64(_seekTarget));
        const QSize box = p.fontMetrics().size(0, text) + QSize(24, 24);
        const QRect r(QPoint((width() - box.width()) / 2, (height() - box.height()) / 2), box);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 178));
        p.drawRoundedRect(r, 8, 8);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, text);
    }
}

VideoProgressBar::VideoProgressBar(QMediaPlayer* player, QWidget* parent)
    : QWidget(parent), _player(player) {
    setFixedHeight(10);
    setCursor(Qt::PointingHandCursor);
}

void VideoProgressBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect track(0, height() / 2 - 2, width(), 4);
    p.fillRect(track, QColor(255, 255, 255, 61));
    if (!_player || _player->duration() <= 0) return;
    const double played = double(_player->position()) / double(_player->duration());
    const double buffered = _player->bufferProgress();
    p.fillRect(QRect(track.x(), track.y(), int(track.width() * std::clamp(buffered, 0.0, 1.0)),
                     track.height()),
               QColor(0x9E, 0x9E, 0x9E));
    p.fillRect(QRect(track.x(), track.y(), int(track.width() * std::clamp(played, 0.0, 1.0)),
                     track.height()),
               kPlayed);
}

void VideoProgressBar::mousePressEvent(QMouseEvent* event) { seekTo(int(event->position().x())); }

void VideoProgressBar::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) seekTo(int(event->position().x()));
}

void VideoProgressBar::seekTo(int x) {
    if (!_player || _player->duration() <= 0 || width() <= 0) return;
    const double share = std::clamp(double(x) / width(), 0.0, 1.0);
    _player->setPosition(qint64(share * double(_player->duration())));
    update();
}

}  // namespace chat
