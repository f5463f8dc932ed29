#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace framework {

// A rounded border around one child whose two-colour gradient runs round it, one loop every
// 4 s while it is active. The child sits inside the border's width. UI thread.
class RunningBorder : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLoopMs = 4000;

    RunningBorder(QWidget* child, QColor first, QColor second, int width = 2,
                  QWidget* parent = nullptr);

    // An inactive border draws nothing and stops its animation.
    void setActive(bool active);
    bool isActive() const { return _active; }
    // The gradient's turn, 0 to 1.
    double phase() const { return _phase; }
    QVariantAnimation* animation() const { return _animation; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _first;
    QColor _second;
    int _width;
    double _phase = 0;
    bool _active = true;
    QVariantAnimation* _animation;
};

}  // namespace framework
