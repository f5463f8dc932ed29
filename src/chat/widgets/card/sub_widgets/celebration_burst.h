#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace chat {

// A short confetti burst drawn with QPainter, shown where a flow says goodbye. It plays once
// (about 1.6 s) and then stops its timer.
class CelebrationBurst : public QWidget {
    Q_OBJECT
public:
    CelebrationBurst(int width, int height, QWidget* parent = nullptr);

    bool isPlaying() const { return _timer.isActive(); }

    static constexpr int kDurationMs = 1600;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QTimer _timer;
    QElapsedTimer _clock;
};

}  // namespace chat
