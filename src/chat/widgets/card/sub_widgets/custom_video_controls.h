#pragma once

#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <optional>

class QLabel;
class QMediaPlayer;
class QPushButton;
class QHBoxLayout;

namespace chat {

class VideoProgressBar;

// The controls over a playing video: a bottom bar (progress with its buffered part, play and
// pause, the position, the speed chip with its menu of six speeds, full screen) that hides 3 s
// after it was last shown unless a seek drag runs, and shows again when the pointer enters or a
// tap lands while it is hidden. A double click toggles playing; a horizontal drag seeks two
// milliseconds per pixel, clamped to the video, showing its target in a box. UI thread only.
class CustomVideoControls : public QWidget {
    Q_OBJECT
public:
    explicit CustomVideoControls(QMediaPlayer* player, QWidget* parent = nullptr);

    static constexpr int kHideDelayMs = 3000;
    static const QList<double>& speeds();
    // "05:07" below an hour, else "01:02:03".
    static QString formatPosition(qint64 ms);
    // "1.0x", "0.75x", "2.0x".
    static QString speedLabel(double speed);
    // The seek target after a drag update `dx` pixels from the drag's start: two milliseconds
    // per pixel added, clamped to 0 … the duration.
    static double draggedTarget(double targetMs, int dx, double durationMs);

    double barOpacity() const { return _barOpacity; }
    double speed() const { return _speed; }
    bool speedMenuShown() const { return _speedMenuShown; }
    bool dragging() const { return _dragging; }
    double seekTarget() const { return _seekTarget; }
    QPushButton* speedChip() const { return _speedChip; }
    QPushButton* playButton() const { return _play; }
    QPushButton* fullScreenButton() const { return _fullScreen; }
    QList<QPushButton*> speedChoices() const { return _speedChoices; }
    QLabel* positionLabel() const { return _position; }
    QWidget* bar() const { return _bar; }

    // What the gestures do; the mouse events call them.
    void showBar();
    void togglePlay();
    void beginDrag(QPoint at);
    void updateDrag(QPoint at);
    void endDrag();
    void chooseSpeed(double speed);

Q_SIGNALS:
    void fullScreenToggled();

protected:
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void restartHideTimer();
    void setBarOpacity(double opacity);
    void showPlayerState();
    void placeBar();

    QPointer<QMediaPlayer> _player;
    double _speed = 1.0;
    bool _speedMenuShown = false;
    std::optional<QPoint> _dragStart;
    std::optional<QPoint> _pressAt;
    double _seekTarget = 0;
    bool _dragging = false;
    QTimer _hideTimer;
    double _barOpacity = 1.0;
    QWidget* _bar = nullptr;
    VideoProgressBar* _progress = nullptr;
    QPushButton* _play = nullptr;
    QLabel* _position = nullptr;
    QPushButton* _speedChip = nullptr;
    QPushButton* _fullScreen = nullptr;
    QWidget* _speedMenu = nullptr;
    QList<QPushButton*> _speedChoices;
};

// The played (red), buffered (grey) and remaining (white at 24 %) parts of a video; a press or
// drag seeks to the point under the pointer.
class VideoProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit VideoProgressBar(QMediaPlayer* player, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {100, 10}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void seekTo(int x);
    QPointer<QMediaPlayer> _player;
};

}  // namespace chat
