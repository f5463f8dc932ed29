#include "framework/widgets/audio/audio_player_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

#include "framework/constants/app_colors.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/audio/audio_play_queue.h"

namespace framework {

namespace {

constexpr int kSliderTicks = 1000;

QPushButton* roundButton(const QString& icon, const QString& name) {
    auto* button = new QPushButton;
    button->setObjectName(name);
    button->setFixedSize(64, 64);
    button->setIcon(kitIcon(icon, AppColors::mainColor(), 48));
    button->setIconSize(QSize(48, 48));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: none; border-radius: 32px; background: transparent; }"
                       "QPushButton:hover { background: rgba(67, 138, 255, 30); }"
                       "QPushButton:disabled { background: transparent; }"));
    return button;
}

}  // namespace

QString AudioPlayerWidget::timeText(qint64 ms) {
    const qint64 total = std::max<qint64>(0, ms) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(total / 3600)
        .arg(total / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(total % 60, 2, 10, QLatin1Char('0'));
}

double AudioPlayerWidget::sliderValue(std::optional<qint64> position,
                                      std::optional<qint64> duration) {
    if (!position || !duration || *position < 1 || *position >= *duration) return 0;
    return double(*position) / double(*duration);
}

AudioPlayerWidget::AudioPlayerWidget(QWidget* parent)
    : AudioPlayerWidget(AudioPlayQueue::instance(), parent) {}

AudioPlayerWidget::AudioPlayerWidget(AudioPlayQueue& queue, QWidget* parent)
    : QWidget(parent), _queue(queue) {
    auto* column = new QVBoxLayout(this);
    column->setSpacing(20);
    auto* row = new QHBoxLayout;
    row->setSpacing(32);
    row->addStretch();
    _play = roundButton(QStringLiteral("play"), QStringLiteral("play_button"));
    _pause = roundButton(QStringLiteral("pause"), QStringLiteral("pause_button"));
    _stop = roundButton(QStringLiteral("stop"), QStringLiteral("stop_button"));
    for (auto* button : {_play, _pause, _stop}) row->addWidget(button);
    row->addStretch();
    column->addLayout(row);
    connect(_play, &QPushButton::clicked, this, [this] { play(); });
    connect(_pause, &QPushButton::clicked, this, [this] { pause(); });
    connect(_stop, &QPushButton::clicked, this, [this] { stop(); });
    _slider = new QSlider(Qt::Horizontal);
    _slider->setRange(0, kSliderTicks);
    connect(_slider, &QSlider::sliderMoved, this,
            [this](int ticks) { seekTo(double(ticks) / kSliderTicks); });
    column->addWidget(_slider);
    _time = new QLabel;
    QFont f = _time->font();
    f.setPixelSize(16);
    _time->setFont(f);
    _time->setAlignment(Qt::AlignCenter);
    column->addWidget(_time);

    AudioPlayerBackend* player = _queue.player();
    _rememberedSource = player->source();
    if (player->knownDuration() > 0) _duration = player->knownDuration();
    _position = player->position();
    bindTo(
        this, player->duration(),
        [this](std::optional<qint64> length) {
            if (length) _duration = *length;
            redraw();
        },
        QStringLiteral("audio length"));
    connect(player, &AudioPlayerBackend::durationChanged, this, [this](qint64 ms) {
        _duration = ms;
        redraw();
    });
    connect(player, &AudioPlayerBackend::positionChanged, this, [this](qint64 ms) {
        _position = ms;
        redraw();
    });
    connect(player, &AudioPlayerBackend::completed, this, [this] {
        _state = State::stopped;
        _position = 0;
        redraw();
    });
    connect(player, &AudioPlayerBackend::stateChanged, this, [this](State state) {
        // The end is handled above: the buttons treat it as stopped.
        if (state == State::completed) return;
        _state = state;
        redraw();
    });
    redraw();
}

void AudioPlayerWidget::play() {
    const bool fromStart = !_state || _state == State::stopped || _state == State::completed;
    if (fromStart && !_rememberedSource.isEmpty()) _queue.setSourceUrl(_rememberedSource);
    _queue.resume();
    _state = State::playing;
    redraw();
}

void AudioPlayerWidget::pause() {
    _queue.pause();
    _state = State::paused;
    redraw();
}

void AudioPlayerWidget::stop() {
    _queue.stop();
    _state = State::stopped;
    _position = 0;
    redraw();
}

void AudioPlayerWidget::seekTo(double v) {
    if (!_duration || *_duration <= 0) return;
    _queue.player()->seek(std::llround(std::clamp(v, 0.0, 1.0) * double(*_duration)));
}

QString AudioPlayerWidget::shownTime() const {
    if (!_position) return _duration ? timeText(*_duration) : QString();
    return timeText(*_position) + QStringLiteral(" / ") +
           (_duration ? timeText(*_duration) : QString());
}

void AudioPlayerWidget::redraw() {
    const bool playing = _state == State::playing;
    _play->setEnabled(!playing);
    _pause->setEnabled(playing);
    _stop->setEnabled(playing || _state == State::paused);
    if (!_slider->isSliderDown()) {
        const QSignalBlocker quiet(_slider);
        _slider->setValue(int(std::lround(sliderValue(_position, _duration) * kSliderTicks)));
    }
    _slider->setEnabled(_duration.has_value() && *_duration > 0);
    _time->setText(shownTime());
}

}  // namespace framework
