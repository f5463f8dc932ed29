#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

namespace framework {

// Three dots that rise and fall one after another, one cycle per period.
class BouncingDots : public QWidget {
    Q_OBJECT
public:
    BouncingDots(QColor color, int size, int periodMs = 1400, QWidget* parent = nullptr);

    // How far dot i (0..2) is lifted at the current moment, 0 to 1.
    double lift(int dot) const;
    double phase() const { return _phase; }
    QColor color() const { return _color; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor _color;
    int _size;
    double _phase = 0;
    QVariantAnimation _animation;
};

}  // namespace framework
