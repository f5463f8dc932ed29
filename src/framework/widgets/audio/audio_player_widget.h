#pragma once

#include <QString>
#include <QWidget>
#include <optional>

#include "framework/platform/audio_backend.h"

class QLabel;
class QPushButton;
class QSlider;

namespace framework {

class AudioPlayQueue;

// Play, pause and stop over the queue's one player, with a seek slider and "position /
// duration" ("0:01:23"). Play resumes a paused player and sets the remembered source again only
// after a stop or the end; pause and stop go through the queue (which announces them); the
// player's own reports win over the buttons' settings. The slider seeks only once the length is
// known. Going away ends the subscriptions and leaves playback alone. UI thread only.
class AudioPlayerWidget : public QWidget {
    Q_OBJECT
public:
    using State = AudioPlayerBackend::State;

    explicit AudioPlayerWidget(AudioPlayQueue& queue, QWidget* parent = nullptr);
    // Over the application's queue.
    explicit AudioPlayerWidget(QWidget* parent = nullptr);

    // "0:01:23" for 83.5 s.
    static QString timeText(qint64 ms);
    // position ÷ duration when both are known and 1 ≤ position < duration, else 0.
    static double sliderValue(std::optional<qint64> position, std::optional<qint64> duration);

    std::optional<State> playerState() const { return _state; }
    std::optional<qint64> duration() const { return _duration; }
    std::optional<qint64> position() const { return _position; }
    QPushButton* playButton() const { return _play; }
    QPushButton* pauseButton() const { return _pause; }
    QPushButton* stopButton() const { return _stop; }
    QSlider* slider() const { return _slider; }
    QString shownTime() const;

    void play();
    void pause();
    void stop();
    // Seeks to the fraction v (0 to 1) of the known length.
    void seekTo(double v);

private:
    void redraw();

    AudioPlayQueue& _queue;
    std::optional<State> _state;
    std::optional<qint64> _duration;
    std::optional<qint64> _position;
    QString _rememberedSource;
    QPushButton* _play = nullptr;
    QPushButton* _pause = nullptr;
    QPushButton* _stop = nullptr;
    QSlider* _slider = nullptr;
    QLabel* _time = nullptr;
};

}  // namespace framework
