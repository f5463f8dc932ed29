#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>

namespace client {

// The floating badge of the acquisition panel: a blue disc, 20 × 20, in which two arrows chase
// each other round a circle, one turn every 1.2 s, while a fainter ring pulses outwards: a
// painted stand-in for the device-sync animation. It runs only while shown. A click is the
// button's clicked signal. UI thread.
class SyncBadge : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSize = 20;
    static constexpr int kTurnMs = 1200;

    explicit SyncBadge(QWidget* parent = nullptr);

    // The animation's phase, 0 to 1 over one turn.
    double phase() const { return _phase; }
    bool isRunning() const { return _animation.state() == QAbstractAnimation::Running; }

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double _phase = 0;
    QVariantAnimation _animation;
};

}  // namespace client
